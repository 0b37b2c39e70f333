/*
 * Centres a window over its anchor's top-level window, measured by frame geometry, then clamps it
 * into that screen's available area. For example, a 400×300 frame over an 800×600 owner at
 * (100,100) moves to (300,250).
 */
#include "base/view/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zemlix {

void CentreOver(QWidget* window, const QWidget* anchor) {
    if (!window || !anchor) return;
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    const QRect over = anchor->window()->frameGeometry();
    QRect placed(QPoint(0, 0), window->frameGeometry().size());
    placed.moveCenter(over.center());
    if (const QScreen* screen = anchor->window()->screen()) {
        const QRect room = screen->availableGeometry();
        // When the window is wider than the available area, the left edge wins over the right.
        placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width())));
        placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - placed.height())));
    }
    window->move(placed.topLeft());
}

}  // namespace zemlix
