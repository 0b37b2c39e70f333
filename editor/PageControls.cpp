#include "editor/PageControls.h"

#include <climits>

#include "model/Cp1250.h"
#include "shell/MessageText.h"

namespace zemlix {

void SelectCode(Dialog& dialog, int id, int code) {
    const int count = static_cast<int>(dialog.State(id).items.size());
    dialog.SetValue(id, code >= 0 && code < count ? code : -1);
}

std::vector<std::string> NavTargetListItems(const std::vector<std::string>& numberTexts) {
    std::vector<std::string> items{MessageText(11501)};
    for (const std::string& n : numberTexts) items.push_back(MessageText(11503) + n);
    for (const std::string& n : numberTexts) items.push_back(MessageText(11502) + n);
    return items;
}

std::string BoxCharacters(const Dialog& dialog, int id, size_t limit) {
    std::string text = Utf8ToCp1250(dialog.Text(id));
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::string ShownCharacters(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }

std::optional<unsigned long> DecimalNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const unsigned digit = static_cast<unsigned>(c - '0');
        value = value > (ULONG_MAX - digit) / 10 ? ULONG_MAX : value * 10 + digit;
    }
    return value;
}

}  // namespace zemlix
