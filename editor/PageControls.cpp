/*
 * Helpers the editor pages share: refusal tips that name the limit, conversion between a delimiter
 * code and its one-character text, list selection by code, and the CP1250 check that text boxes
 * run before they store.
 */
#include "editor/PageControls.h"

#include "base/Cp1250.h"
#include "base/MessageText.h"

namespace zemlix {

namespace {
enum : int {
    kTipAtMost = 12401,
    kTipCharactersAtMost = 12402,
};
}  // namespace

bool RefuseNumberAbove(Dialog& dialog, int id, long limit) {
    return dialog.Refuse(id, TextWithValue(kTipAtMost, std::to_string(limit)));
}

bool RefuseTextLongerThan(Dialog& dialog, int id, size_t limit) {
    return dialog.Refuse(id, TextWithValue(kTipCharactersAtMost, std::to_string(limit)));
}

// Code 0 gives an empty text, so an empty character box and a zero code stand for each other.
std::string DelimiterCharacter(uint8_t code) { return code == 0 ? std::string() : Cp1250ToUtf8(&code, 1); }

bool DelimiterCharRule(Dialog& dialog, int charBox, uint8_t& code) {
    bool exact = true;
    const std::string bytes = Utf8ToCp1250(dialog.Text(charBox), &exact);
    // Only the first character is kept. The rewrite reruns the rule, so false means nothing was
    // stored on this pass.
    if (bytes.size() >= 2) {
        dialog.SetText(charBox, Cp1250ToUtf8(bytes.substr(0, 1)));
        return false;
    }
    if (!exact) {
        dialog.SetText(charBox, Cp1250ToUtf8(bytes));
        return false;
    }
    code = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
    return true;
}

void SelectCode(Dialog& dialog, int id, int code) {
    const int count = static_cast<int>(dialog.State(id).items.size());
    // A code outside the list's items selects nothing (-1) rather than a wrong item.
    dialog.SetValue(id, code >= 0 && code < count ? code : -1);
}

bool StorableBoxText(Dialog& dialog, int id, std::string& bytes) {
    bool exact = true;
    bytes = Utf8ToCp1250(dialog.Text(id), &exact);
    // The box gets the converted text back so it shows what would be stored, and false tells the
    // caller not to store this time.
    if (!exact) dialog.SetText(id, Cp1250ToUtf8(bytes));
    return exact;
}

}  // namespace zemlix
