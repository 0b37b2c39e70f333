#include "editor/Utf8Text.h"

namespace zemlix {

std::vector<std::string> Utf8Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut short by the end of the text is what is left of it.
        while (n > 1 && (i + n > text.size())) --n;
        characters.push_back(text.substr(i, n));
        i += n;
    }
    return characters;
}

std::string Utf8Prefix(const std::string& text, size_t count) {
    std::string prefix;
    for (const std::string& c : Utf8Characters(text)) {
        if (count-- == 0) break;
        prefix += c;
    }
    return prefix;
}

}  // namespace zemlix
