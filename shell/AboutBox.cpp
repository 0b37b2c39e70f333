#include "shell/AboutBox.h"

namespace zemlix {

const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "AboutBox";
        t.caption = "VRN T650 Aplikační generátor";
        t.width = 200;
        t.height = 80;
        auto add = [&t](int id, ControlKind kind, const char* text, DialogRect rect) {
            ControlTemplate c;
            c.id = id;
            c.kind = kind;
            c.text = text;
            c.rect = rect;
            t.controls.push_back(c);
        };
        add(kNoId, ControlKind::Custom, "icon:ZEMLIX", {10, 10, 20, 20});
        add(kNoId, ControlKind::Label, "     VRN T650 Aplikační generátor (Ver 2.01)", {35, 12, 160, 10});
        add(kNoId, ControlKind::Label, "Návrh, zkoušení a nahrávání aplikací terminálu", {35, 28, 160, 10});
        add(kOkId, ControlKind::DefaultButton, "OK", {75, 56, 50, 14});
        return t;
    }();
    return dialog;
}

}  // namespace zemlix
