#include "model/DownloadImage.h"

#include <cstring>

#include "model/FormRecord.h"
#include "model/TextField.h"

namespace zemlix {

static_assert(kImageMenus == kImageReaderSettings + sizeof(ReaderSettings), "layout");
static_assert(kImageForms == kImageMenus + sizeof(Template::menus), "layout");
static_assert(kImageLookups == kImageForms + sizeof(Template::forms), "layout");
static_assert(kImagePrompts == kImageLookups + sizeof(Template::lookups), "layout");
static_assert(kImageReservedBlock == kImagePrompts + sizeof(PromptTables), "layout");
static_assert(kImageTerminalSettings == kImageReservedBlock + sizeof(Template::reservedBlock), "layout");
static_assert(kDownloadImageUsed == kImageTerminalSettings + sizeof(TerminalSettings), "layout");

namespace {

// Each slot travels as its text padded with blanks to width - 1 characters
// and a zero. A text that fills its slot without a terminator (possible in a
// file from elsewhere) is cut to width - 1 so it stays inside its slot.
void ConvertPromptSlot(const uint8_t* slot, size_t width, uint8_t* out) {
    size_t length = TextFieldLength(slot, width);
    if (length > width - 1) length = width - 1;
    std::memcpy(out, slot, length);
    std::memset(out + length, ' ', width - 1 - length);
    out[width - 1] = 0;
}

// The terminal numbers several codes differently from the editor.
TerminalSettings ConvertTerminalSettings(const TerminalSettings& held) {
    TerminalSettings sent = held;
    sent.startTarget = held.startTarget == 0 ? NavTargetOfForm(1) : NavTargetOfMenu(1);
    sent.sendPort = static_cast<uint8_t>(held.sendPort + 1);
    sent.receivePort = static_cast<uint8_t>(held.receivePort + 1);
    sent.baudRate = static_cast<uint8_t>(held.baudRate + 1);
    sent.backlight = static_cast<uint8_t>(held.backlight + 1);
    sent.backlightTimeout = static_cast<uint8_t>(held.backlightTimeout + '0');
    sent.dataClearing = static_cast<uint8_t>(held.dataClearing + 1);
    sent.recordDisplay = static_cast<uint8_t>(held.recordDisplay + 1);
    // The terminal takes the password's letters in upper case; bytes 10 and 11 go as held.
    for (int i = 0; i < 10; ++i) {
        if (sent.password[i] >= 'a' && sent.password[i] <= 'z') sent.password[i] = static_cast<uint8_t>(sent.password[i] - 0x20);
    }
    return sent;
}

}  // namespace

void BuildDownloadImage(const Template& t, DownloadImage& image) {
    uint8_t* out = image.data();
    std::memcpy(out + kImageReaderSettings, &t.readerSettings, sizeof t.readerSettings);
    std::memcpy(out + kImageMenus, t.menus, sizeof t.menus);
    std::memcpy(out + kImageForms, t.forms, sizeof t.forms);
    std::memcpy(out + kImageLookups, t.lookups, sizeof t.lookups);
    for (int table = 1; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        for (int slot = 0; slot < info.slots; ++slot) {
            ConvertPromptSlot(PromptSlot(t.prompts, table, slot), info.width,
                              out + kImagePrompts + info.offset + slot * info.width);
        }
    }
    std::memcpy(out + kImageReservedBlock, t.reservedBlock, sizeof t.reservedBlock);
    const TerminalSettings sent = ConvertTerminalSettings(t.terminalSettings);
    std::memcpy(out + kImageTerminalSettings, &sent, sizeof sent);
}

void MakeDownloadImage(Template& t, DownloadImage& image) {
    NormaliseForms(t.forms);
    PrepareForDownload(t);
    image.fill(0);
    BuildDownloadImage(t, image);
}

}  // namespace zemlix
