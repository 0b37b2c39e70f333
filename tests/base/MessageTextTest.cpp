/*
 * Tests the numbered message catalogue: the exact texts, numbers that are absent, and lists of
 * codes that must have no gaps. It also covers LoadText with one buffer per kind, and the two
 * message boxes shown through FakePlatform, whose answers are scripted and whose shown boxes are
 * recorded.
 */
#include "base/MessageText.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"

namespace zemlix {
namespace {

using testing::FakePlatform;

TEST(MessageText, ExactWordingWithTrailingBlanks) {
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {10000, "Soubory aplikačního generátoru (*.ZMX)"},
        {11000, "Chyba"},
        {11100, "Uložit aktuální šablonu?"},
        {11101, "Nahrávání hotovo!     "},
        {11305, "Chyba při nahrávání, zkusit znovu?          "},
        {11310, "Chybný formát!!!   "},
        {11502, "menu  "},
        {11503, "formulář "},
        {11613, "Třikrát    "},
        {11721, "rozšíření"},
        {11742, "+pole  "},
        {11801, "přidat na spodek záznamu        "},
        {12003, "Zobrazit chyby a vložit      "},
        {12211, " 2 "},
        {12260, "Hlavní menu "},
        {12285, "Různé - pokračování "},
    };
    // EXPECT_STREQ compares every character, so the trailing blanks in each expected text must
    // match too.
    for (const auto& c : cases) EXPECT_STREQ(MessageText(c.number), c.text) << c.number;
}

TEST(MessageText, AbsentNumbersGiveNothing) {
    // An absent number yields an empty string, never a null pointer.
    for (int number : {0, 9999, 11303, 11509, 12286, 20000}) {
        EXPECT_FALSE(HasMessageText(number)) << number;
        EXPECT_STREQ(MessageText(number), "") << number;
    }
}

// Every number from first to last in each range must have a text, since any gap would shift the
// later codes.
TEST(MessageText, EveryCodeListIsComplete) {
    // Lists fill by position, so a gap would shift every later code.
    const struct {
        int first, last;
    } ranges[] = {{11500, 11508}, {11600, 11608}, {11610, 11613}, {11700, 11705}, {11710, 11721},
                  {11730, 11732}, {11740, 11742}, {11800, 11801}, {11810, 11811}, {11820, 11822},
                  {11900, 11903}, {11910, 11912}, {12000, 12003}, {12100, 12102}, {12110, 12114},
                  {12120, 12121}, {12130, 12131}, {12140, 12142}, {12200, 12201}, {12210, 12211},
                  {12260, 12285}};
    for (const auto& r : ranges)
        for (int n = r.first; n <= r.last; ++n) EXPECT_TRUE(HasMessageText(n)) << n;
}

// Per the expectations, the caption, message and list-item kinds each fill their own slot (0, 1
// and 2) of TextBuffer.
TEST(LoadText, KindsKeepTheirOwnBuffer) {
    TextBuffer buffers;
    EXPECT_EQ(*LoadText(buffers, 11000, kCaptionText), "Chyba");
    EXPECT_EQ(*LoadText(buffers, 11310, kMessageText), "Chybný formát!!!   ");
    EXPECT_EQ(*LoadText(buffers, 11500, kListItemText), "nic");
    EXPECT_EQ(buffers.text[0], "Chyba");

    // An absent number empties only its own buffer; a wrong kind changes nothing.
    EXPECT_EQ(*LoadText(buffers, 11303, kMessageText), "");
    // Kinds 0 and 4 are refused with nullptr, and none of the three buffers is touched.
    EXPECT_EQ(LoadText(buffers, 11000, 4), nullptr);
    EXPECT_EQ(LoadText(buffers, 11000, 0), nullptr);
    EXPECT_EQ(buffers.text[0], "Chyba");
    EXPECT_EQ(buffers.text[1], "");
    EXPECT_EQ(buffers.text[2], "nic");
}

TEST(ShowMessage, ErrorConvention) {
    FakePlatform platform;
    // Showing a message by number uses the "Chyba" caption, a single OK button and the warning
    // icon.
    ShowMessage(platform, 11204);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Chyba");
    EXPECT_EQ(platform.messages[0].text, "Terminál není připraven!");
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
}

// AskSaveChanges runs the save only for Yes. When that save fails, the answer becomes Cancel, so
// the command that asked stops.
TEST(AskSaveChanges, AnswersAndTheSaveBehindYes) {
    const struct {
        MessageAnswer pressed;
        bool saveSucceeds;
        int savesExpected;
        MessageAnswer result;
    } cases[] = {
        {MessageAnswer::No, true, 0, MessageAnswer::No},
        {MessageAnswer::Cancel, true, 0, MessageAnswer::Cancel},
        {MessageAnswer::Yes, true, 1, MessageAnswer::Yes},
        // A failed or cancelled save must stop the asking command.
        {MessageAnswer::Yes, false, 1, MessageAnswer::Cancel},
    };
    for (const auto& c : cases) {
        FakePlatform platform;
        // FakePlatform returns the scripted answer to the one box it is shown.
        platform.answers = {c.pressed};
        int saves = 0;
        MessageAnswer result = AskSaveChanges(platform, [&] {
            ++saves;
            return c.saveSucceeds;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(saves, c.savesExpected);
        // Exactly one box is shown in every case, with the program's caption, the save question,
        // Yes/No/Cancel buttons and the warning icon.
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].caption, "Kestravon T650 Aplikační generátor");
        EXPECT_EQ(platform.messages[0].text, "Uložit aktuální šablonu?");
        EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
    }
}

}  // namespace
}  // namespace zemlix
