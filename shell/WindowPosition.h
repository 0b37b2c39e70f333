#pragma once
// Where the main window was when the program last closed, kept beside
// ZEMLIX.ini in a file of its own ("x y"), so that ZEMLIX.ini keeps its
// line layout.
#include <optional>
#include <string>

namespace zemlix {

inline constexpr const char* kWindowPositionFileName = "ZEMLIX.pos";

struct WindowPosition {
    int x = 0, y = 0;
};

// The position the file holds; none when it is missing or unreadable.
std::optional<WindowPosition> ReadWindowPosition(const std::string& path);

// Replaces the file; a failure is not reported (the position is a comfort).
void WriteWindowPosition(const std::string& path, WindowPosition position);

}  // namespace zemlix
