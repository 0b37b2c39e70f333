#pragma once
// The pictures of the terminal face, drawn for this program with QPainter:
// the whole terminal (picture 500), each key up (500 + code) and pressed
// (520 + code), and the display pieces 541 to 545. The face blits them at
// their natural size, so every picture's size and origin is fixed here.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>

namespace zemlix {

// Colours of the simulated display.
inline const QColor kDisplayGreen(0, 195, 166);
inline const QColor kDisplayDarkGreen(0, 160, 127);

struct FaceBitmaps {
    QImage picture;                    // 500: the terminal, keys up, 210 x 464
    std::array<QImage, 21> keyUp;      // 501..520 by key code (index 0 unused)
    std::array<QImage, 21> keyPressed; // 521..540 by key code (index 0 unused)
    std::array<QPoint, 21> keyOrigin;  // where both pictures of a key are drawn
    QImage cursorCell;                 // 541: 9 x 13 dark green
    QImage selectionBar;               // 542: 144 x 13 dark green
    QImage blankStrip;                 // 543: 144 x 13 display green
    QImage alphaOn;                    // 544: 6 x 12, black A on display green
    QImage alphaOff;                   // 545: 6 x 12 display green
};

// Draws every picture; the key origins and sizes come from the key table.
FaceBitmaps DrawFaceBitmaps();

// The program icon: a small terminal with its green display.
QImage DrawProgramIcon(int size);

}  // namespace zemlix
