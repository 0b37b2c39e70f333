#pragma once
// The screen of the simulated terminal: eight lines of Windows-1250 text,
// the highlighted line, the cursor cell, the pending multi-tap character and
// the main screen's status line, with where each is drawn on the terminal
// picture and which areas a change asks to redraw.
//
// The runtime (SimRuntime.h) writes this state and records redraw requests;
// the view paints it. Painting: call DisplayDrawing() and carry out its
// operations in order on top of the picture (bitmap 500 and the key
// pictures), drawing text one character per 9-pixel cell, then act on the
// requests: TakeRedrawRequests() and invalidate each RedrawRect().
#include <array>
#include <string>
#include <vector>

namespace zemlix {

constexpr int kDisplayLines = 8;
constexpr int kDisplayColumns = 16;       // the display area is 16 cells wide
constexpr int kStatusLineLength = 16;

// Client pixels of the face window, left/top inclusive, right/bottom exclusive.
struct DisplayRect {
    int left, top, right, bottom;
    bool operator==(const DisplayRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

enum class RedrawArea {
    WholeDisplay,        // 28,42 - 182,141
    MainWithoutStatus,   // 28,42 - 182,124: only the selection moved on the main screen
    Line,                // one form line: 28,42+12r - 182,59+12r
    StatusLine,          // the status strip at 29,126 and the text's glyphs, drawn by the clock
    AlphaIndicator,      // the A at 176,117
    CursorCell,          // the cell at the cursor, where a pending character shows
};

struct RedrawRequest {
    RedrawArea area;
    int line = 0;  // RedrawArea::Line only
    bool operator==(const RedrawRequest& o) const { return area == o.area && line == o.line; }
};

struct SimDisplay {
    // Lines 0..7 as Windows-1250 bytes. Lines are kept whole: a prompt and a
    // value together can run past the 16 cells the display shows, and the
    // view clips them at the display's right edge.
    std::array<std::string, kDisplayLines> lines;
    int selectedLine = 1;     // 1-based highlighted line, 0 for none
    int widePitch = 1;        // 1: lines 17 pixels apart (main and transfer screens), 0: 12
    int cursorLine = 0;
    int cursorColumn = 0;
    bool cursorShown = false;       // on the form screen only
    bool alphaShown = false;        // the A indicator: the runtime's alphaMode
    char pendingChar = 0;           // multi-tap character drawn over the cursor cell, 0 none
    int clockPhase = 0;             // 0..9, one step every 100 ms
    std::string statusLine;         // built by the clock on the main screen
    bool statusShown = false;       // set by a tick, cleared by a whole-display redraw
    std::vector<RedrawRequest> redraws;
};

// Writers: set a line, and ask for a redraw.
void ClearLines(SimDisplay& d);
void RequestRedraw(SimDisplay& d, RedrawArea area, int line = 0);

// The redraw requests made since the last call, oldest first.
std::vector<RedrawRequest> TakeRedrawRequests(SimDisplay& d);

// Geometry on the terminal picture.
int LinePitch(const SimDisplay& d);                    // 17 or 12
int ColumnX(int column);                               // 29 + 9 n
int LineTextY(const SimDisplay& d, int line);          // 42 + pitch * line
int SelectionBarY(const SimDisplay& d, int line);      // 44 + pitch * line
DisplayRect CursorCellRect(int line, int column);      // 9 x 13 at 29 + 9 c, 43 + 12 l
constexpr int kAlphaIndicatorX = 176, kAlphaIndicatorY = 117;
constexpr int kStatusX = 29, kStatusY = 126;
// The glass of the display on the terminal picture, display green; nothing
// of the display is drawn outside it. Text is cut at the 16th cell's edge.
constexpr DisplayRect kDisplayGlass{22, 35, 189, 148};
constexpr int kDisplayTextRight = 29 + 9 * kDisplayColumns;
// A line's glyphs fill the 12 pixels from 2 below its text y, 8 pixels of
// each 9-pixel cell: at the narrow pitch every line keeps its ink inside its
// own 12-pixel band, and the band lies within the selection bar.
constexpr int kGlyphTop = 2, kGlyphHeight = 12, kGlyphWidth = 8;
DisplayRect RedrawRect(const SimDisplay& d, const RedrawRequest& request);

// One step of painting the display: a bitmap (FaceBitmap number) at x, y,
// or text whose first character's cell starts at x (9 pixels a character)
// with its top at y, drawn transparently in black or white.
struct DisplayDrawOp {
    enum Kind { Bitmap, Text } kind = Bitmap;
    int bitmap = 0;
    int x = 0, y = 0;
    std::string text;   // Windows-1250 bytes
    bool white = false;
};

// Everything the display shows, in painting order: the cursor cell, the
// alpha indicator, each line (a selected line as its bar and white text),
// the status line over its blank strip, the pending character in its cell.
std::vector<DisplayDrawOp> DisplayDrawing(const SimDisplay& d);

}  // namespace zemlix
