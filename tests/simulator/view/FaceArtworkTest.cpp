#include "simulator/view/FaceArtwork.h"

#include "base/view/Screenshots.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zemlix {
namespace {

// The largest difference of one colour channel between two same-sized images.
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(FaceArtwork, PictureAndKeysMatchTheFaceGeometry) {
    const FaceBitmaps b = LoadFaceBitmaps(1);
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
        EXPECT_EQ(b.keyArea[k.code], QRect(k.x, k.y, k.w, k.h)) << k.code;
        // A key drawn on its own looks as it does in the whole picture (a
        // gradient may round one step differently).
        const QImage up = DrawKeyPicture(k.code, false, 1);
        EXPECT_LE(LargestDifference(up, b.picture.copy(b.keyArea[k.code])), 2) << "key " << k.code;
        const QImage pressed = DrawKeyPicture(k.code, true, 1);
        EXPECT_EQ(pressed.size(), QSize(k.w, k.h)) << k.code;
        EXPECT_NE(up, pressed) << "key " << k.code << " looks pressed";
    }
    // Every key pressed at once, kept beside the screenshots for review.
    QImage sheet = b.picture;
    QPainter painter(&sheet);
    for (int code = 1; code <= 20; ++code) painter.drawImage(b.keyArea[code].topLeft(), DrawKeyPicture(code, true, 1));
    painter.end();
    EXPECT_TRUE(SaveScreenshot(sheet, "face-keys-pressed.png"));
}

TEST(FaceArtwork, TheDrawnTerminalIsKeptPerBuildAndPixelRatio) {
    QTemporaryDir dir;
    const ArtworkCache cache{dir.path() + "/cache", "build1"};
    const QImage drawn = LoadFaceBitmaps(1, cache).picture;
    const QStringList written = QDir(cache.folder).entryList(QDir::Files);
    ASSERT_EQ(written, QStringList{"face-build1@1.bmp"});
    // A later start reads it instead of drawing; what it reads is the picture.
    QImage marked = drawn;
    marked.setPixel(0, 0, qRgb(1, 2, 3));
    ASSERT_TRUE(marked.save(QDir(cache.folder).filePath(written[0]), "BMP"));
    EXPECT_EQ(LoadFaceBitmaps(1, cache).picture.pixel(0, 0), qRgb(1, 2, 3));

    const QImage twice = LoadFaceBitmaps(2, cache).picture;
    EXPECT_EQ(twice.size(), QSize(420, 928));
    EXPECT_EQ(twice.devicePixelRatio(), 2);
    EXPECT_EQ(LoadFaceBitmaps(2, cache).picture, twice);
    // Drawn at twice the size, not the small picture scaled up.
    EXPECT_NE(twice, drawn.scaled(420, 928));

    // A new build draws anew and leaves only its own pictures.
    const ArtworkCache rebuilt{cache.folder, "build2"};
    EXPECT_EQ(LoadFaceBitmaps(1, rebuilt).picture.pixel(0, 0), drawn.pixel(0, 0));
    EXPECT_EQ(QDir(cache.folder).entryList(QDir::Files), QStringList{"face-build2@1.bmp"});
}

}  // namespace
}  // namespace zemlix
