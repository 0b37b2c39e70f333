#pragma once
// Where the program's dialogs open: centred over the window they belong to,
// placed before they are shown, so that it holds with or without a window
// manager, and kept on that window's screen.
class QWidget;

namespace zemlix {

// Moves `window` (sized first when it has no size yet) so that its centre
// is the centre of `anchor`'s top-level window.
void CentreOver(QWidget* window, const QWidget* anchor);

}  // namespace zemlix
