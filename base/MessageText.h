#pragma once
// The program's numbered user texts and the message-box conventions built on
// them. Every text shown to the user comes from MessageText by number, except
// the few fixed texts below. All texts are UTF-8.
#include <functional>
#include <initializer_list>
#include <string>

#include "base/PlatformServices.h"

namespace zemlix {

// Fixed texts of the frame.
inline constexpr const char* kProgramTitle = "Kestravon T650 Aplikační generátor";
inline constexpr const char* kMainWindowText = "Aplikační generátor  ";

// Text numbers used across the program.
enum : int {
    kTextError = 11000,          // "Chyba": caption of error reports
    kTextSaveQuestion = 11100,   // "Uložit aktuální šablonu?"
    kTextCannotCreate = 11309,   // "Otevření/vytvoření souboru selhalo!"
    kTextPathTooLong = 11311,    // a chosen path longer than 255 bytes
    kTextReplaceFile = 11312,    // "%s" = the file name
    kTextNotStored = 11313,      // a box's tip: "%s" = the value stored instead of the one shown
    kTextNewTemplate = 12450,    // "Nový": the name of a template not yet saved
    kTextReceiptDone = 12451,    // "%s" = the records received
    kTextReceiptStopped = 12452, // "%s" = the records received, "%s" = the file they are in
    kTextTransferFailed = 12453, // "%s" = why
    kTextHelpCaption = 12454,    // "Nápověda"
    kTextHelp = 12455,           // the keys of the face; "%s" = where README.md is
    kTextProgressCaption = 12456,     // "Průběh": the progress window's caption
    kTextWaitingForTerminal = 12457,  // "Čekám na terminál…"
};

// The text of the given number (10000..12285 and this program's additions);
// an empty text when there is none, so the result can always be used.
const char* MessageText(int number);

// Whether text `number` exists.
bool HasMessageText(int number);

// The three text buffers: a text loaded into one of them stays there until
// the next load of the same kind, so a caller uses it before it loads another
// text of that kind.
enum TextKind : int { kCaptionText = 1, kMessageText = 2, kListItemText = 3 };

struct TextBuffer {
    // Each buffer holds 128 bytes of Windows-1250 text: at most 127
    // characters and the terminator. Kept here as UTF-8.
    static constexpr int kCapacity = 128;
    std::string text[3];
};

// Empties the buffer of `kind`, then loads text `number` into it, cut to at
// most 127 characters. An absent number leaves the buffer empty. Returns the
// buffer, or nullptr for a kind other than 1..3 (nothing is changed then).
const std::string* LoadText(TextBuffer& buffers, int number, int kind);

// Text `number` with its "%s" replaced by value.
std::string TextWithValue(int number, const std::string& value);
// Text `number` with its "%s" replaced by the values, in order.
std::string TextWithValues(int number, std::initializer_list<std::string> values);

// The error report: caption 11000 "Chyba", text `number`, one OK button and
// the warning icon.
void ShowMessage(PlatformServices& services, int number);

// A message box whose caption and text are both numbered texts; for the
// reports that depart from ShowMessage's convention.
MessageAnswer ShowNumberedMessage(PlatformServices& services, int captionNumber, int textNumber,
                                  MessageButtons buttons, MessageIcon icon, Question question = Question::None);

// The question before New, Open and closing when the template is modified:
// caption kProgramTitle, text 11100, Yes/No/Cancel, warning icon. On Yes it
// runs `save`; when that fails or its dialog is cancelled the answer becomes
// Cancel, so the asking command stops and no unsaved work is lost. Callers go
// on unless the answer is Cancel.
MessageAnswer AskSaveChanges(PlatformServices& services, const std::function<bool()>& save);

}  // namespace zemlix
