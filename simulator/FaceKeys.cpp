/*
 * Holds the fixed table of the twenty face keys and maps a client point to a key. Key() derives
 * each key's up and pressed bitmap numbers from its code (500 + code and 520 + code), so each
 * table row gives only legends and geometry. HitTestKey first picks a band by y, or the arrow
 * block by x and y. PickInBand then tests only that band's keys, so the first band that matches
 * decides the result.
 */
#include "simulator/FaceKeys.h"

namespace zemlix {

namespace {

constexpr FaceKey Key(int code, const char* legend, const char* subLegend, const char* description,
                      int ox, int oy, int w, int h, int l, int r, int t, int b) {
    return FaceKey{code, legend, subLegend, description, 500 + code, 520 + code,
                   ox, oy, w, h, l, r, t, b};
}

// Entries must stay in code order, because lookups index the table by code - 1. After the
// description come origin x and y, picture width and height, and the inclusive click left, right,
// top and bottom.
const std::array<FaceKey, kFaceKeyCount> kKeys = {{
    Key(1, "1", "SP", "1 and SP", 29, 309, 50, 28, 31, 76, 311, 335),
    Key(2, "2", "ABC", "2 and ABC", 82, 309, 50, 28, 84, 128, 311, 335),
    Key(3, "3", "DEF", "3 and DEF", 132, 309, 50, 28, 134, 179, 311, 335),
    Key(4, "4", "GHI", "4 and GHI", 31, 339, 48, 29, 33, 77, 342, 366),
    Key(5, "5", "JKL", "5 and JKL", 82, 339, 48, 29, 84, 128, 342, 366),
    Key(6, "6", "MNO", "6 and MNO", 131, 339, 48, 29, 133, 177, 342, 366),
    Key(7, "7", "PQRS", "7 and PQRS", 34, 370, 46, 29, 36, 78, 373, 396),
    Key(8, "8", "TUV", "8 and TUV", 83, 370, 46, 29, 85, 127, 373, 396),
    Key(9, "9", "WXYZ", "9 and WXYZ", 131, 370, 46, 29, 133, 175, 373, 396),
    Key(10, "ALPHA", "FN", "FN above ALPHA", 37, 401, 44, 28, 40, 79, 404, 427),
    Key(11, "0", "/ *", "0 and slash, star", 84, 401, 44, 28, 87, 126, 404, 427),
    Key(12, "\u23FB", "", "red power symbol", 129, 401, 44, 28, 132, 171, 404, 427),
    Key(13, "\u2212", "+ $", "minus, and plus, dollar", 27, 281, 48, 28, 28, 73, 283, 306),
    Key(14, "\u2191", "", "arrow up", 80, 251, 52, 25, 82, 125, 254, 273),
    Key(15, "\u2193", "", "arrow down", 80, 282, 52, 25, 82, 125, 284, 303),
    Key(16, "\u2022", "% #", "percent, hash, bullet", 136, 281, 48, 28, 137, 182, 283, 306),
    Key(17, "ESC", "", "ESC", 24, 243, 52, 36, 26, 78, 245, 277),
    Key(18, "BS", "", "BS", 135, 243, 52, 36, 137, 189, 245, 277),
    Key(19, "", "", "blue side key, left", 22, 200, 45, 39, 24, 65, 201, 236),
    Key(20, "", "", "blue side key, right", 144, 200, 45, 39, 145, 187, 201, 236),
}};

// Horizontal pick among the keys of one band, by their click x ranges.
KeyHit PickInBand(std::initializer_list<int> codes, int x, int y) {
    // Returns the first listed key whose inclusive click rectangle holds the point; a point in the
    // band but between keys gives the empty hit.
    for (int code : codes) {
        const FaceKey& k = kKeys[code - 1];
        if (x >= k.clickLeft && x <= k.clickRight && y >= k.clickTop && y <= k.clickBottom)
            return KeyHit{code, k.originX, k.originY};
    }
    return KeyHit{};
}

}  // namespace

const std::array<FaceKey, kFaceKeyCount>& FaceKeys() { return kKeys; }

const FaceKey* FindFaceKey(int code) {
    if (code < 1 || code > kFaceKeyCount) return nullptr;
    return &kKeys[code - 1];
}

KeyHit HitTestKey(int x, int y) {
    if (y >= 201 && y <= 236) return PickInBand({19, 20}, x, y);
    // The arrow block is tested before the minus and point band. (100, 290) lies in both and
    // resolves to the down arrow, while (100, 278) falls between the arrows and is no key.
    if (x >= 82 && x <= 125 && y >= 254 && y <= 303) {
        if (y <= 273) return PickInBand({14}, x, y);
        if (y >= 284) return PickInBand({15}, x, y);
        return KeyHit{};
    }
    if (y >= 283 && y <= 306) return PickInBand({13, 16}, x, y);
    if (y >= 245 && y <= 277) return PickInBand({17, 18}, x, y);
    if (y >= 311 && y <= 335) return PickInBand({1, 2, 3}, x, y);
    if (y >= 342 && y <= 366) return PickInBand({4, 5, 6}, x, y);
    if (y >= 373 && y <= 396) return PickInBand({7, 8, 9}, x, y);
    if (y >= 404 && y <= 427) return PickInBand({10, 11, 12}, x, y);
    return KeyHit{};
}

}  // namespace zemlix
