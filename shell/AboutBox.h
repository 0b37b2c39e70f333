#pragma once
// The modal "AboutBox". It closes only through its OK button (result 1);
// Esc and the close box do nothing.
#include "base/Dialog.h"

namespace zemlix {

const DialogTemplate& AboutBoxTemplate();

class AboutBoxProcedure : public DialogProcedure {
public:
    void OnOpen(Dialog&) override {}
    void OnClick(Dialog& dialog, int id) override {
        if (id == kOkId) dialog.End(1);
    }
};

}  // namespace zemlix
