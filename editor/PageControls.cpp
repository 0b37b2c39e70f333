#include "editor/PageControls.h"

#include "base/Cp1250.h"

namespace zemlix {

void SelectCode(Dialog& dialog, int id, int code) {
    const int count = static_cast<int>(dialog.State(id).items.size());
    dialog.SetValue(id, code >= 0 && code < count ? code : -1);
}

bool StorableBoxText(Dialog& dialog, int id, std::string& bytes) {
    bool exact = true;
    bytes = Utf8ToCp1250(dialog.Text(id), &exact);
    if (!exact) dialog.SetText(id, Cp1250ToUtf8(bytes));
    return exact;
}

}  // namespace zemlix
