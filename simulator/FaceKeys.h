#pragma once
// The twenty keys of the terminal picture: key codes, legends, where their
// up and pressed pictures sit, and the client rectangles a click presses.
// HitTestKey turns a left click on the picture into a key code.
#include <array>

namespace zemlix {

// Key codes as the runtime receives them.
enum KeyCode : int {
    kKeyNone = 0,
    kKey1 = 1, kKey2, kKey3, kKey4, kKey5, kKey6, kKey7, kKey8, kKey9,
    kKeyAlpha = 10,      // FN / ALPHA: switches alpha mode on the form screen
    kKey0 = 11,
    kKeyPower = 12,      // opens the command menu; also passed to the runtime
    kKeyMinus = 13,
    kKeyUp = 14,
    kKeyDown = 15,
    kKeyPoint = 16,
    kKeyEsc = 17,
    kKeyBackspace = 18,
    kKeyEnterLeft = 19,  // the two blue side keys, both Enter
    kKeyEnterRight = 20,
    kKeyFormPageApplied = 51,  // not a key: sent when the editor's form page is applied
};

constexpr int kFaceKeyCount = 20;

// Size of the whole picture and of the face window.
constexpr int kFaceWidth = 210;
constexpr int kFaceHeight = 464;

// Bitmap numbers of the face pictures (the artwork draws them at the sizes given).
enum FaceBitmap : int {
    kBitmapTerminal = 500,        // the whole picture, 210 x 464
    kBitmapKeyUpFirst = 501,      // key k up: 500 + k
    kBitmapKeyPressedFirst = 521, // key k pressed: 520 + k
    kBitmapCursorCell = 541,      // 9 x 13, dark green (0,160,127)
    kBitmapSelectionBar = 542,    // 144 x 13, dark green (0,160,127)
    kBitmapBlankStrip = 543,      // 144 x 13, display green (0,195,166)
    kBitmapAlphaOn = 544,         // 6 x 12, black A on display green
    kBitmapAlphaOff = 545,        // 6 x 12, display green
};

struct FaceKey {
    int code;                 // 1..20
    const char* legend;       // main legend printed on the key, UTF-8 ("" for none)
    const char* subLegend;    // second, smaller legend, UTF-8 ("" for none)
    const char* description;  // what the key looks like, for tooltips and the artwork
    int upPicture;            // bitmap number 500 + code
    int pressedPicture;       // bitmap number 520 + code
    int originX, originY;     // where both pictures are drawn
    int width, height;        // size of both pictures
    int clickLeft, clickRight, clickTop, clickBottom;  // inclusive bounds
};

// The keys in code order: FaceKeys()[k - 1] is key k.
const std::array<FaceKey, kFaceKeyCount>& FaceKeys();

// The key of code 1..20; nullptr for any other code.
const FaceKey* FindFaceKey(int code);

struct KeyHit {
    int code = kKeyNone;  // 0 when the point is on no key (the click starts a window drag)
    int originX = 0;      // origin of the key's pictures, for a key
    int originY = 0;
};

// The key under client point (x, y). Bands are tried in a fixed order and the
// first band containing the point decides, even when the point falls between
// that band's keys: the down arrow wins over the minus and point keys on
// their shared rows, and the gap between the arrows is no key.
KeyHit HitTestKey(int x, int y);

}  // namespace zemlix
