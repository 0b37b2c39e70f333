/*
 * Keeps the main window position as one line of two decimal integers, read back with bounds checks
 * and written by whole-file replacement.
 */
#include "shell/WindowPosition.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/FileReplacement.h"

namespace zemlix {

namespace {

// Far beyond any screen, yet safe to add window sizes to.
constexpr long kCoordinateLimit = 100000;

// strtol skips leading spaces, so "120 -40" yields 120 then -40. No digits, or a value beyond
// ±100000, refuses the line; text after the second number is ignored.
bool Coordinate(const char*& text, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || number < -kCoordinateLimit || number > kCoordinateLimit) return false;
    value = static_cast<int>(number);
    text = end;
    return true;
}

}  // namespace

std::optional<WindowPosition> ReadWindowPosition(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A missing file, an empty file or a first line over 64 bytes gives no position.
    if (!in || !std::getline(in, line) || line.size() > 64) return std::nullopt;
    WindowPosition position;
    const char* text = line.c_str();
    if (!Coordinate(text, position.x) || !Coordinate(text, position.y)) return std::nullopt;
    return position;
}

void WriteWindowPosition(const std::string& path, WindowPosition position) {
    char text[32];
    // At most 24 characters, so the buffer holds any pair.
    const int n = std::snprintf(text, sizeof text, "%d %d\n", position.x, position.y);
    std::string error;
    WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(n), error);
}

}  // namespace zemlix
