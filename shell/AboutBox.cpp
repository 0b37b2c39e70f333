/*
 * Builds the about dialog's layout once, on the first call, and hands the same static instance to
 * every caller after that.
 */
#include "shell/AboutBox.h"

#include "base/Version.h"

namespace zemlix {

const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "AboutBox";
        t.caption = "VRN T650 Aplikační generátor";
        t.width = 200;
        t.height = 80;
        t.Add(kNoId, ControlKind::Custom, "icon:ZEMLIX", {10, 10, 20, 20});
        // The terminal's firmware the templates are made for, then this program's own build.
        t.Add(kNoId, ControlKind::Label, "     VRN T650 Aplikační generátor (Ver 2.01)", {35, 12, 160, 10});
        // The program's version comes from kVersion, joined into this label when the layout is
        // first built.
        t.Add(kNoId, ControlKind::Label, std::string("Program ZEMLIX, verze ") + kVersion, {35, 24, 160, 10});
        t.Add(kNoId, ControlKind::Label, "Návrh, zkoušení a nahrávání aplikací terminálu", {35, 36, 160, 10});
        // kOkId is the id AboutBoxProcedure ends the dialog on, with result 1.
        t.Add(kOkId, ControlKind::DefaultButton, "OK", {75, 56, 50, 14});
        return t;
    }();
    return dialog;
}

}  // namespace zemlix
