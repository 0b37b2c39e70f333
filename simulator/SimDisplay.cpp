/*
 * Helpers around SimDisplay: the runtime clears lines and queues redraw requests, and the view
 * takes the queue and maps each request to a rectangle with RedrawRect. The view also paints the
 * operations DisplayDrawing lists, in order, so each one draws over the ones before it.
 */
#include "simulator/SimDisplay.h"

#include "simulator/FaceKeys.h"

namespace zemlix {

void ClearLines(SimDisplay& d) {
    for (std::string& line : d.lines) line.clear();
}

void RequestRedraw(SimDisplay& d, RedrawArea area, int line) {
    // A redraw of the whole display paints the picture over the status strip;
    // the clock draws the status line again at its next tick.
    if (area == RedrawArea::WholeDisplay) d.statusShown = false;
    d.redraws.push_back(RedrawRequest{area, line});
}

std::vector<RedrawRequest> TakeRedrawRequests(SimDisplay& d) {
    std::vector<RedrawRequest> taken;
    // Swapping with an empty vector hands over the whole queue and empties it, so each request
    // comes out exactly once.
    taken.swap(d.redraws);
    return taken;
}

int LinePitch(const SimDisplay& d) { return d.widePitch ? 17 : 12; }
int ColumnX(int column) { return 29 + 9 * column; }
int LineTextY(const SimDisplay& d, int line) { return 42 + LinePitch(d) * line; }
int SelectionBarY(const SimDisplay& d, int line) { return 44 + LinePitch(d) * line; }

DisplayRect CursorCellRect(int line, int column) {
    int x = ColumnX(column), y = 43 + 12 * line;
    return DisplayRect{x, y, x + 9, y + 13};
}

DisplayRect RedrawRect(const SimDisplay& d, const RedrawRequest& request) {
    switch (request.area) {
    case RedrawArea::WholeDisplay: return DisplayRect{28, 42, 182, 141};
    case RedrawArea::MainWithoutStatus: return DisplayRect{28, 42, 182, 124};
    case RedrawArea::Line: return DisplayRect{28, 42 + 12 * request.line, 182, 59 + 12 * request.line};
    case RedrawArea::StatusLine:  // the blank strip and the glyph band below its last row
        return DisplayRect{kStatusX, kStatusY, kStatusX + 144, kStatusY + kGlyphTop + kGlyphHeight};
    case RedrawArea::AlphaIndicator:
        return DisplayRect{kAlphaIndicatorX, kAlphaIndicatorY, kAlphaIndicatorX + 6, kAlphaIndicatorY + 12};
    case RedrawArea::CursorCell: return CursorCellRect(d.cursorLine, d.cursorColumn);
    }
    // Reached only for a value outside the enumerators, and falls back to the whole display.
    return DisplayRect{28, 42, 182, 141};
}

std::vector<DisplayDrawOp> DisplayDrawing(const SimDisplay& d) {
    std::vector<DisplayDrawOp> ops;
    auto bitmap = [&](int number, int x, int y) {
        DisplayDrawOp op;
        op.kind = DisplayDrawOp::Bitmap;
        op.bitmap = number;
        op.x = x;
        op.y = y;
        ops.push_back(op);
    };
    auto text = [&](const std::string& bytes, int x, int y, bool white) {
        DisplayDrawOp op;
        op.kind = DisplayDrawOp::Text;
        op.text = bytes;
        op.x = x;
        op.y = y;
        op.white = white;
        ops.push_back(op);
    };
    if (d.cursorShown) {
        DisplayRect c = CursorCellRect(d.cursorLine, d.cursorColumn);
        bitmap(kBitmapCursorCell, c.left, c.top);
    }
    if (d.alphaShown) bitmap(kBitmapAlphaOn, kAlphaIndicatorX, kAlphaIndicatorY);
    for (int i = 0; i < kDisplayLines; ++i) {
        // selectedLine is 1-based, so 0 selects no line and line i is selected when it equals i +
        // 1.
        bool selected = d.selectedLine == i + 1;
        if (selected) bitmap(kBitmapSelectionBar, 29, SelectionBarY(d, i));
        text(d.lines[i], 29, LineTextY(d, i), selected);
    }
    if (d.statusShown) {
        bitmap(kBitmapBlankStrip, kStatusX, kStatusY);
        text(d.statusLine, kStatusX, kStatusY, false);
    }
    // A pending character first covers the line's text at the cursor with a fresh cell bitmap,
    // then draws itself in black at the narrow-pitch text y of the cursor line.
    if (d.pendingChar != 0) {
        DisplayRect c = CursorCellRect(d.cursorLine, d.cursorColumn);
        bitmap(kBitmapCursorCell, c.left, c.top);
        text(std::string(1, d.pendingChar), c.left, 42 + 12 * d.cursorLine, false);
    }
    return ops;
}

}  // namespace zemlix
