#include "simulator/FaceKeys.h"

#include <gtest/gtest.h>

namespace zemlix {
namespace {

TEST(FaceKeysTest, PicturesFollowTheKeyCode) {
    const auto& keys = FaceKeys();
    for (int code = 1; code <= kFaceKeyCount; ++code) {
        const FaceKey& k = keys[code - 1];
        EXPECT_EQ(k.code, code);
        EXPECT_EQ(k.upPicture, 500 + code);
        EXPECT_EQ(k.pressedPicture, 520 + code);
        EXPECT_EQ(FindFaceKey(code), &k);
    }
    EXPECT_EQ(FindFaceKey(0), nullptr);
    EXPECT_EQ(FindFaceKey(21), nullptr);
    const FaceKey& k13 = keys[12];
    EXPECT_EQ(k13.originX, 27);
    EXPECT_EQ(k13.originY, 281);
    EXPECT_EQ(k13.width, 48);
    EXPECT_EQ(k13.height, 28);
}

TEST(FaceKeysTest, HitTestFollowsTheBandOrder) {
    struct Case {
        int x, y, code;
    } cases[] = {
        {100, 278, 0},    // between the arrows: no key, a drag
        {100, 290, 15},   // arrow band wins over the minus/point band
        {100, 273, 14}, {100, 274, 0}, {100, 283, 0}, {100, 284, 15}, {100, 303, 15},
        {82, 254, 14}, {81, 260, 0},  // left of the arrows, in the Esc band but outside Esc
        {126, 290, 0},   // right of the arrows: the minus/point band, between its keys
        {50, 290, 13}, {28, 283, 13}, {27, 283, 0}, {182, 306, 16}, {183, 300, 0},
        {105, 220, 0},   // the yellow trigger between the side keys
        {24, 201, 19}, {65, 236, 19}, {145, 201, 20}, {187, 236, 20}, {100, 200, 0},
        {26, 245, 17}, {78, 277, 17}, {137, 245, 18}, {189, 277, 18},
        {31, 311, 1}, {128, 335, 2}, {179, 320, 3}, {80, 320, 0},
        {33, 342, 4}, {84, 366, 5}, {177, 350, 6}, {130, 350, 0},
        {36, 373, 7}, {127, 396, 8}, {175, 380, 9},
        {40, 404, 10}, {126, 427, 11}, {132, 410, 12}, {172, 410, 0},
        {100, 400, 0}, {100, 430, 0}, {5, 5, 0},
    };
    for (const Case& c : cases) {
        KeyHit hit = HitTestKey(c.x, c.y);
        EXPECT_EQ(hit.code, c.code) << c.x << "," << c.y;
        if (c.code != 0) {
            EXPECT_EQ(hit.originX, FaceKeys()[c.code - 1].originX);
            EXPECT_EQ(hit.originY, FaceKeys()[c.code - 1].originY);
        }
    }
}

}  // namespace
}  // namespace zemlix
