#pragma once
// Box texts are UTF-8; the editor's rules count and cut them by characters.
#include <string>
#include <vector>

namespace zemlix {

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Utf8Characters(const std::string& text);

// The first `count` characters of a UTF-8 text.
std::string Utf8Prefix(const std::string& text, size_t count);

}  // namespace zemlix
