#include "simulator/view/FaceArtwork.h"

#include "base/view/Screenshots.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace zemlix {
namespace {

TEST(FaceArtwork, DisplayPiecesHaveTheirSizesAndColours) {
    const FaceBitmaps b = DrawFaceBitmaps();
    struct Piece {
        const QImage& image;
        int w, h;
        QRgb colour;
    };
    const Piece pieces[] = {
        {b.cursorCell, 9, 13, qRgb(0, 160, 127)},
        {b.selectionBar, 144, 13, qRgb(0, 160, 127)},
        {b.blankStrip, 144, 13, qRgb(0, 195, 166)},
        {b.alphaOff, 6, 12, qRgb(0, 195, 166)},
    };
    for (const Piece& piece : pieces) {
        EXPECT_EQ(piece.image.size(), QSize(piece.w, piece.h));
        EXPECT_EQ(piece.image.pixel(0, 0), piece.colour);
        EXPECT_EQ(piece.image.pixel(piece.w - 1, piece.h - 1), piece.colour);
    }
    EXPECT_EQ(b.alphaOn.size(), QSize(6, 12));
    int dark = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x) dark += qGray(b.alphaOn.pixel(x, y)) < 60;
    EXPECT_GT(dark, 6) << "the indicator shows a black letter";
}

TEST(FaceArtwork, PictureAndKeysMatchTheFaceGeometry) {
    const FaceBitmaps b = DrawFaceBitmaps();
    EXPECT_EQ(b.picture.size(), QSize(210, 464));
    // The display area that the face repaints is plain display green.
    for (QPoint p : {QPoint(28, 42), QPoint(182, 141), QPoint(100, 90), QPoint(176, 117)})
        EXPECT_EQ(b.picture.pixel(p), qRgb(0, 195, 166)) << p.x() << "," << p.y();
    struct Key {
        int code, x, y, w, h;
    };
    const Key keys[] = {{1, 29, 309, 50, 28},  {6, 131, 339, 48, 29}, {7, 34, 370, 46, 29},
                        {12, 129, 401, 44, 28}, {14, 80, 251, 52, 25}, {17, 24, 243, 52, 36},
                        {20, 144, 200, 45, 39}};
    for (const Key& k : keys) {
        EXPECT_EQ(b.keyOrigin[k.code], QPoint(k.x, k.y)) << k.code;
        EXPECT_EQ(b.keyUp[k.code].size(), QSize(k.w, k.h)) << k.code;
        EXPECT_EQ(b.keyPressed[k.code].size(), QSize(k.w, k.h)) << k.code;
        EXPECT_NE(b.keyUp[k.code], b.keyPressed[k.code]) << "key " << k.code << " looks pressed";
    }
    // Every key pressed at once, kept beside the screenshots for review.
    QImage sheet = b.picture;
    QPainter painter(&sheet);
    for (int code = 1; code <= 20; ++code) {
        ASSERT_FALSE(b.keyPressed[code].isNull()) << code;
        painter.drawImage(b.keyOrigin[code], b.keyPressed[code]);
    }
    painter.end();
    EXPECT_TRUE(SaveScreenshot(sheet, "face-keys-pressed.png"));
}

}  // namespace
}  // namespace zemlix
