#pragma once
// The pictures of the terminal face, drawn for this program with QPainter:
// the whole terminal (picture 500), each key up (500 + code) and pressed
// (520 + code). The face blits them at their natural size, so every
// picture's size and origin is fixed here; the display itself, pieces 541 to
// 545 included, is drawn by the core (simulator/DisplayPicture.h).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

namespace zemlix {

struct FaceBitmaps {
    QImage picture;                    // 500: the terminal, keys up, 210 x 464 at its pixel ratio
    std::array<QRect, 21> keyArea;     // where both pictures of key k are drawn (index 0 unused)
    std::array<QImage, 21> keyPressed; // 521..540 by key code, each drawn at its first press
};

// Where the drawn terminal is kept between runs: a folder, and a stamp that
// changes whenever the artwork may have (the program's build). Empty: the
// picture is drawn every time.
struct ArtworkCache {
    QString folder;
    QString stamp;
};

// The face's pictures for a device pixel ratio. Drawing the terminal is the
// costly part of showing the window, so it comes from the cache when that
// holds it for this stamp and ratio, and is stored there when drawn; the key
// pictures are drawn on demand.
FaceBitmaps LoadFaceBitmaps(qreal ratio, const ArtworkCache& cache = {});

// The whole terminal with every key up, 210 x 464 logical pixels.
QImage DrawTerminalPicture(qreal ratio);

// One key's picture, up or pressed, at the key's origin and size.
QImage DrawKeyPicture(int code, bool pressed, qreal ratio);

// The program icon: a small terminal with its green display.
QImage DrawProgramIcon(int size);

}  // namespace zemlix
