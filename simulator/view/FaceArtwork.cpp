/*
 * Paints the simulated terminal's face with QPainter: DrawBody draws the housing, glass, trigger
 * and keypad well, and DrawKey draws each cap in the style of the cap kind its key code maps to.
 * DrawTerminalPicture paints the whole face with every key up. DrawKeyPicture paints one key's
 * rectangle, in either state, with the body and any neighbouring caps that reach into it.
 * LoadFaceBitmaps reuses a cached BMP of the face when its device size matches, otherwise paints
 * and saves it, and records each key's rectangle. Drawing is in logical pixels on images scaled by
 * the device pixel ratio.
 */
#include "simulator/view/FaceArtwork.h"

#include "simulator/DisplayFont.h"
#include "simulator/DisplayPicture.h"
#include "simulator/FaceKeys.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>


namespace zemlix {
namespace {

constexpr int kWidth = kFaceWidth;
constexpr int kHeight = kFaceHeight;

QColor ColourOf(Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// Cap kinds group the keys by colours and legend layout: Escape and Back share their legend
// drawing, and Arrow and Back share their colours.
enum class Cap { Digit, Function, Power, Arrow, Escape, Back, Side };

// How each key's cap is coloured and lettered.
Cap CapOf(int code) {
    // Every code not listed here, the digit keys included, gets the digit cap.
    switch (code) {
        case kKeyAlpha: return Cap::Function;
        case kKeyPower: return Cap::Power;
        case kKeyUp:
        case kKeyDown: return Cap::Arrow;
        case kKeyEsc: return Cap::Escape;
        case kKeyBackspace: return Cap::Back;
        case kKeyEnterLeft:
        case kKeyEnterRight: return Cap::Side;
        default: return Cap::Digit;
    }
}

// Sizes are set in pixels rather than points, so legends follow the painter's logical pixel grid.
QFont LegendFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

struct CapColours {
    // top and bottom are the ends of the cap's vertical gradient, edge is its outline, text is the
    // main legend and smallText is the letters beside a digit.
    QColor top, bottom, edge, text, smallText;
};

CapColours ColoursOf(Cap cap) {
    switch (cap) {
        case Cap::Digit:
            return {QColor(238, 240, 243), QColor(196, 201, 208), QColor(70, 74, 82), QColor(20, 22, 26),
                    QColor(24, 92, 190)};
        case Cap::Function:
            return {QColor(255, 190, 80), QColor(226, 132, 24), QColor(110, 60, 10), QColor(30, 20, 10),
                    QColor(30, 20, 10)};
        case Cap::Power:
            return {QColor(92, 96, 106), QColor(52, 55, 62), QColor(18, 19, 22), QColor(230, 40, 36),
                    QColor(230, 40, 36)};
        case Cap::Arrow:
            return {QColor(120, 126, 138), QColor(74, 79, 90), QColor(22, 24, 28), QColor(255, 255, 255),
                    QColor(255, 255, 255)};
        case Cap::Escape:
            return {QColor(232, 96, 84), QColor(180, 46, 38), QColor(80, 16, 12), QColor(255, 255, 255),
                    QColor(255, 255, 255)};
        case Cap::Back:
            return {QColor(120, 126, 138), QColor(74, 79, 90), QColor(22, 24, 28), QColor(255, 255, 255),
                    QColor(255, 255, 255)};
        case Cap::Side:
            return {QColor(96, 156, 240), QColor(30, 86, 190), QColor(10, 34, 90), QColor(255, 255, 255),
                    QColor(255, 255, 255)};
    }
    // Reached only for a value outside the enumerators; every colour is then default-constructed.
    return {};
}

void DrawPowerSymbol(QPainter& p, QPointF centre, qreal radius, const QColor& colour) {
    QPen pen(colour, 2.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt angles are in sixteenths of a degree: starting at 120 and spanning 300 degrees leaves a
    // 60-degree gap centred on the top, where the stroke goes.
    p.drawArc(ring, 120 * 16, 300 * 16);
    // The stroke runs from 1.5 pixels above the ring down to 1 pixel above the centre.
    p.drawLine(QPointF(centre.x(), centre.y() - radius - 1.5), QPointF(centre.x(), centre.y() - 1));
}

void DrawArrow(QPainter& p, const QRectF& face, bool up, const QColor& colour) {
    const QPointF c = face.center();
    // The triangle is 14 pixels wide and 6 tall around the face centre, with its tip pushed one
    // more pixel outward.
    const qreal half = 7, tall = 6;
    QPainterPath path;
    if (up) {
        path.moveTo(c.x(), c.y() - tall / 2 - 1);
        path.lineTo(c.x() + half, c.y() + tall / 2);
        path.lineTo(c.x() - half, c.y() + tall / 2);
    } else {
        path.moveTo(c.x(), c.y() + tall / 2 + 1);
        path.lineTo(c.x() + half, c.y() - tall / 2);
        path.lineTo(c.x() - half, c.y() - tall / 2);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// One key cap inside its picture rectangle. A pressed cap sits lower, has
// no drop shadow and a darker, reversed shading, so it looks pushed in.
void DrawKey(QPainter& p, const FaceKey& key, bool pressed) {
    const Cap kind = CapOf(key.code);
    const CapColours colours = ColoursOf(kind);
    const qreal radius = kind == Cap::Side ? 9 : 6;
    // The cap is inset 2.5 left and 1.5 top and is 5 pixels narrower and shorter. Its bottom
    // therefore ends 3.5 above the key's, so both the 2.5-pixel shadow and the 2-pixel press
    // offset stay inside the key rectangle.
    QRectF cap(key.originX + 2.5, key.originY + 1.5, key.width - 5, key.height - 5);
    if (pressed) cap.translate(0, 2);

    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        // The drop shadow is the cap's own shape in translucent black, shifted down behind it.
        p.drawRoundedRect(cap.translated(0, 2.5), radius, radius);
    }
    QLinearGradient shade(cap.topLeft(), cap.bottomLeft());
    // When pressed, the gradient runs from the darkened bottom colour to the darkened top colour,
    // reversing the light.
    shade.setColorAt(0, pressed ? colours.bottom.darker(112) : colours.top);
    shade.setColorAt(1, pressed ? colours.top.darker(118) : colours.bottom);
    p.setPen(QPen(colours.edge, 1));
    p.setBrush(shade);
    p.drawRoundedRect(cap, radius, radius);
    if (!pressed) {
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        // A faint highlight runs near the top edge between the corner radii, on a raised cap only.
        p.drawLine(QPointF(cap.left() + radius, cap.top() + 1.5), QPointF(cap.right() - radius, cap.top() + 1.5));
    }

    // Legends are laid out in this inner area, 3 pixels in from the sides and 2 from the top and
    // bottom.
    const QRectF face = cap.adjusted(3, 2, -3, -2);
    switch (kind) {
        case Cap::Digit: {
            p.setPen(colours.text);
            p.setFont(LegendFont(16, true));
            // The digit takes a 14-pixel column on the left, and the letters get the rest of the
            // face.
            const QRectF digit(face.left(), face.top(), 14, face.height());
            p.drawText(digit, Qt::AlignCenter, QString::fromUtf8(key.legend));
            // The letters take the largest size that fits beside the digit.
            p.setPen(colours.smallText);
            const QString small = QString::fromUtf8(key.subLegend);
            const QRectF letters(digit.right() + 1, face.top(), face.right() - digit.right() - 1, face.height());
            // The size steps down from 9 but never below 6; at 6 the letters are drawn even if
            // they are still wider than their space.
            int size = 9;
            while (size > 6 && QFontMetricsF(LegendFont(size, true)).horizontalAdvance(small) > letters.width())
                --size;
            p.setFont(LegendFont(size, true));
            p.drawText(letters, Qt::AlignCenter, small);
            break;
        }
        case Cap::Function: {
            p.setPen(colours.text);
            p.setFont(LegendFont(8, true));
            // The small legend sits bottom-aligned in the upper half and the main legend
            // top-aligned in the lower half, so the two meet at the centre line.
            p.drawText(QRectF(face.left(), face.top() - 1, face.width(), face.height() / 2 + 1),
                       Qt::AlignHCenter | Qt::AlignBottom, QString::fromUtf8(key.subLegend));
            p.setFont(LegendFont(9, true));
            p.drawText(QRectF(face.left(), face.center().y(), face.width(), face.height() / 2),
                       Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(key.legend));
            break;
        }
        case Cap::Power:
            // The power symbol has a 6-pixel radius and sits 1 pixel below the centre.
            DrawPowerSymbol(p, face.center() + QPointF(0, 1), 6, colours.text);
            break;
        case Cap::Arrow:
            DrawArrow(p, face, key.code == kKeyUp, colours.text);
            break;
        case Cap::Escape:
        case Cap::Back:
            p.setPen(colours.text);
            p.setFont(LegendFont(12, true));
            p.drawText(face, Qt::AlignCenter, QString::fromUtf8(key.legend));
            break;
        case Cap::Side:
            p.setPen(QPen(QColor(255, 255, 255, 80), 1.2));
            for (int i = -1; i <= 1; ++i) {
                const qreal y = face.center().y() + 5 * i;
                p.drawLine(QPointF(face.left() + 9, y), QPointF(face.right() - 9, y));
            }
            break;
    }
}

void DrawBody(QPainter& p) {
    // The canvas has no alpha channel, so the whole image is filled first; this covers the corners
    // outside the rounded shell.
    p.fillRect(0, 0, kWidth, kHeight, QColor(46, 48, 54));

    // The housing: a dark rounded shell with a lighter rim.
    QRectF shell(1.5, 1.5, kWidth - 3, kHeight - 3);
    // A horizontal dark-light-dark gradient gives the shell a rounded look.
    QLinearGradient body(shell.topLeft(), shell.topRight());
    body.setColorAt(0, QColor(44, 47, 54));
    body.setColorAt(0.5, QColor(70, 74, 84));
    body.setColorAt(1, QColor(40, 43, 50));
    p.setPen(QPen(QColor(110, 116, 128), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(shell, 24, 24);

    // Speaker grille and status lamp above the display.
    p.setPen(QPen(QColor(22, 23, 27), 2, Qt::SolidLine, Qt::RoundCap));
    // The five grille slots are 9 pixels apart, starting at x 84.
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(84 + 9 * i, 12), QPointF(84 + 9 * i, 20));
    QRadialGradient lamp(QPointF(176, 16), 4);
    lamp.setColorAt(0, QColor(170, 255, 170));
    lamp.setColorAt(1, QColor(20, 150, 50));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(lamp);
    p.drawEllipse(QPointF(176, 16), 3.5, 3.5);

    // Display bezel and glass; the glass is plain display green so the
    // display's redraw areas show nothing but the background.
    p.setPen(QPen(QColor(14, 15, 18), 1));
    p.setBrush(QColor(24, 26, 30));
    p.drawRoundedRect(QRectF(12.5, 26.5, 185, 132), 10, 10);
    p.setPen(QPen(QColor(0, 90, 72), 2));
    p.setBrush(ColourOf(kDisplayGreen));
    // The outline sits around the glass edge, and the fill that follows repaints the glass
    // rectangle so no outline pixel remains inside it.
    p.drawRect(QRectF(kDisplayGlass.left - 1, kDisplayGlass.top - 1, kDisplayGlassWidth + 1, kDisplayGlassHeight + 1));
    p.fillRect(QRect(kDisplayGlass.left, kDisplayGlass.top, kDisplayGlassWidth, kDisplayGlassHeight),
               ColourOf(kDisplayGreen));

    // Maker's name under the display.
    p.setPen(QColor(214, 218, 226));
    p.setFont(LegendFont(11, true));
    p.drawText(QRectF(0, 164, kWidth, 16), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("KESTRAVON"));
    p.setPen(QColor(150, 156, 168));
    p.setFont(LegendFont(9, false));
    p.drawText(QRectF(0, 180, kWidth, 12), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("T650"));

    // The yellow scan trigger between the side keys: part of the picture.
    QRectF trigger(72.5, 205.5, 66, 30);
    QLinearGradient yellow(trigger.topLeft(), trigger.bottomLeft());
    yellow.setColorAt(0, QColor(255, 226, 90));
    yellow.setColorAt(1, QColor(226, 170, 10));
    p.setPen(QPen(QColor(120, 86, 0), 1));
    p.setBrush(yellow);
    p.drawRoundedRect(trigger, 14, 14);
    p.setPen(QPen(QColor(150, 110, 0), 1.2));
    // Four grooves cross the trigger, 9 pixels apart.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(92 + 9 * i, 212), QPointF(92 + 9 * i, 229));

    // Keypad well.
    p.setPen(QPen(QColor(26, 28, 32), 1));
    p.setBrush(QColor(36, 38, 44));
    p.drawRoundedRect(QRectF(16.5, 240.5, 177, 194), 12, 12);

    // Grip and charging contacts at the foot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 150, 60));
    for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(88 + 12 * i, 446, 8, 5), 1.5, 1.5);
}

// An image of `logical` size at `ratio`, with a painter that draws in
// logical pixels, so the artwork is as sharp at any scale.
QImage Canvas(QSize logical, qreal ratio) {
    // The device size is rounded to whole pixels: a 100 x 50 logical size at ratio 1.25 becomes
    // 125 x 63.
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

void PrepareArtworkPainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

}  // namespace

QImage DrawTerminalPicture(qreal ratio) {
    QImage picture = Canvas(QSize(kWidth, kHeight), ratio);
    QPainter p(&picture);
    PrepareArtworkPainter(p);
    DrawBody(p);
    for (const FaceKey& key : FaceKeys()) DrawKey(p, key, false);
    return picture;
}

QImage DrawKeyPicture(int code, bool pressed, qreal ratio) {
    // Key codes are 1-based, so FaceKeys() is indexed by code - 1 and code must be a valid key
    // code.
    const FaceKey& key = FaceKeys()[code - 1];
    QImage image = Canvas(QSize(key.width, key.height), ratio);
    QPainter p(&image);
    PrepareArtworkPainter(p);
    // After this translation the body and caps are painted in face coordinates, and only the part
    // inside this key's rectangle lands in the image.
    p.translate(-key.originX, -key.originY);
    DrawBody(p);
    // Neighbours whose edges or shadows reach into the picture, as in the whole terminal.
    const QRect area = QRect(key.originX, key.originY, key.width, key.height).adjusted(-6, -6, 6, 6);
    for (const FaceKey& other : FaceKeys())
        if (area.intersects(QRect(other.originX, other.originY, other.width, other.height)))
            DrawKey(p, other, other.code == code && pressed);
    return image;
}

FaceBitmaps LoadFaceBitmaps(qreal ratio, const ArtworkCache& cache) {
    FaceBitmaps b;
    // An empty folder turns the cache off, and nothing is then read or written.
    const bool cached = !cache.folder.isEmpty();
    const QString name = QStringLiteral("face-%1@%2.bmp").arg(cache.stamp).arg(ratio);
    const QDir folder(cache.folder);
    if (cached) {
        b.picture.load(folder.filePath(name), "BMP");
        // A missing or unreadable file leaves a null image, which fails the size check below.
        b.picture.setDevicePixelRatio(ratio);
    }
    // A picture whose device size differs from the face at this ratio counts as missing and is
    // painted again.
    if (b.picture.size() != (QSizeF(kWidth, kHeight) * ratio).toSize()) {
        b.picture = DrawTerminalPicture(ratio);
        // mkpath of "." creates the cache folder itself when it does not exist yet.
        if (cached && folder.mkpath(QStringLiteral("."))) {
            // Pictures of earlier builds go; the new one is written whole
            // under a temporary name, so no reader sees half a picture.
            for (const QString& old : folder.entryList({QStringLiteral("face-*.bmp")}, QDir::Files))
                if (!old.contains(QLatin1Char('-') + cache.stamp + QLatin1Char('@'))) QFile::remove(folder.filePath(old));
            QSaveFile file(folder.filePath(name));
            // commit runs only after a successful save; otherwise QSaveFile discards its temporary
            // file and no cache file appears.
            if (file.open(QIODevice::WriteOnly) && b.picture.save(&file, "BMP")) file.commit();
        }
    }
    // keyArea is indexed by key code in logical face pixels, and it is filled whether or not the
    // picture came from the cache.
    for (const FaceKey& key : FaceKeys()) b.keyArea[key.code] = QRect(key.originX, key.originY, key.width, key.height);
    return b;
}

QImage DrawProgramIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling maps a 64-unit design grid onto any icon size: at size 32 everything is drawn at
    // half size.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient body(QPointF(16, 0), QPointF(48, 0));
    body.setColorAt(0, QColor(44, 47, 54));
    body.setColorAt(0.5, QColor(84, 88, 100));
    body.setColorAt(1, QColor(40, 43, 50));
    p.setPen(QPen(QColor(20, 20, 24), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(15, 2, 34, 60), 7, 7);
    p.setPen(QPen(QColor(0, 90, 72), 1));
    p.setBrush(ColourOf(kDisplayGreen));
    p.drawRect(QRectF(19, 7, 26, 18));
    p.setPen(QPen(Qt::black, 1.4));
    // Three black strokes stand for text lines on the screen, with the middle one shorter.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(22, 11 + 5 * i), QPointF(i == 1 ? 36 : 41, 11 + 5 * i));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 170, 10));
    p.drawRoundedRect(QRectF(27, 28, 10, 5), 2, 2);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // The icon's keypad is four rows of three keys, with the bottom-left key orange.
            p.setBrush(row == 3 && col == 0 ? QColor(240, 150, 40) : QColor(220, 224, 230));
            p.drawRoundedRect(QRectF(20 + 9 * col, 36 + 6 * row, 7, 4), 1, 1);
        }
    return icon;
}

}  // namespace zemlix
