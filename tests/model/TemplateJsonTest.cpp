/*
 * Tests the JSON twin of a template: export through TemplateToJson or TemplateJsonText, import
 * through TemplateFromJson or TemplateFromJsonText, and DiffTemplates, which lists each differing
 * field as one line. Round trips start from file bytes loaded the way the program loads them. An
 * import must then give exactly the bytes a save would write, reserved and leftover bytes
 * included, which the export keeps as hex in raw members. Format 2 uses names and booleans, and
 * format 1 numbers still import. A refused import reports errors by path and leaves the template
 * as it was.
 */
#include "model/TemplateJson.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/TemplateDiff.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

Template NewTemplate() {
    Template t{};
    ResetNewTemplate(t);
    return t;
}

// An unreadable path gives an empty vector, because the stream then yields no characters.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens file bytes as the program does and checks that the JSON text of the
// export imports to exactly the bytes a save would write.
void ExpectRoundTrip(const std::vector<uint8_t>& file, const std::string& what) {
    // The load writes into an existing template, so it starts from a new one.
    Template loaded = NewTemplate();
    ASSERT_EQ(LoadTemplateBytes(loaded, file.data(), file.size()).status, LoadStatus::Loaded) << what;
    // The twin's own writer writes what the JSON library would.
    EXPECT_EQ(TemplateJsonText(loaded), TemplateToJson(loaded).dump(2)) << what;
    // Each import starts from a zeroed template, so anything an export leaves out must come back
    // from the import's own defaults.
    for (const Json& json : {TemplateToJson(loaded), ChangedTemplateToJson(loaded)}) {
        Template imported{};
        const JsonImportResult result = TemplateFromJsonText(json.dump(2), imported);
        ASSERT_TRUE(result.ok) << what << ": " << result.error;
        // Comparing serialised bytes also covers the 100-byte zero tail a save adds.
        EXPECT_EQ(SerialiseTemplate(imported), SerialiseTemplate(loaded)) << what;
    }
}

TEST(TemplateJson, NewTemplateExportsToTheReviewedText) {
    // ZEMLIX_SOURCE_DIR is defined at build time; the reviewed file ends with a newline, which
    // dump does not add.
    const std::vector<uint8_t> expected = ReadFile(std::string(ZEMLIX_SOURCE_DIR) + "/tests/model/new-template.json");
    EXPECT_EQ(TemplateToJson(NewTemplate()).dump(2) + "\n", std::string(expected.begin(), expected.end()));
}

// A twin written by the release before format 2 imports as it did.
TEST(TemplateJson, FormatOneImportsToTheSameBytes) {
    const std::vector<uint8_t> v1 = ReadFile(std::string(ZEMLIX_SOURCE_DIR) + "/tests/model/new-template-v1.json");
    Template t{};
    const JsonImportResult result = TemplateFromJsonText(std::string(v1.begin(), v1.end()), t);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(SerialiseTemplate(t), SerialiseTemplate(NewTemplate()));
    // A changed field as the old release wrote it: codes and flags as numbers.
    const Json old = Json::parse(R"({"forms": [{"recordAction": 3, "escTarget": 12, "rows": [{"fixedLenOn": 1}]}],
                                     "lookups": [{"keyField": 2}], "terminalSettings": {"protect": [0, 1]}})");
    // Applied on top of the format-1 result: only the members given here change.
    ASSERT_TRUE(TemplateFromJson(old, t).ok);
    EXPECT_EQ(t.forms[0].recordAction, 3);
    EXPECT_EQ(t.forms[0].escTarget, 12);
    EXPECT_EQ(t.forms[0].rowFixedLenOn[0], 1);
    // A format-1 keyField is stored exactly as given, while format 2 exports the stored value plus
    // one.
    EXPECT_EQ(t.lookups[0].keyField, 2);
    EXPECT_EQ(t.terminalSettings.protect[1], 1);
}

TEST(TemplateJson, FormatTwoSpeaksInWords) {
    Template t = NewTemplate();
    t.forms[0].recordAction = 3;
    t.forms[0].nextTarget = NavTargetOfMenu(2);
    // Row 2 of form 1 reads lookup field 11, so the export has to name a minus field.
    t.forms[0].rowLookupField[2] = 11;  // "-pole  3"
    t.lookups[0].keyField = 2;
    t.terminalSettings.protect[4] = 1;
    t.forms[1].rowJustify[0] = 9;  // no page writes it: kept as its number
    const Json json = TemplateToJson(t);
    EXPECT_EQ(json["$schema"], kJsonSchemaName);
    EXPECT_EQ(json["format"], 2);
    EXPECT_EQ(json["forms"][0]["recordAction"], "send");
    EXPECT_EQ(json["forms"][0]["nextTarget"], "menu 2");
    EXPECT_EQ(json["forms"][0]["escTarget"], "main menu");
    EXPECT_EQ(json["forms"][0]["rows"][2]["lookupField"], "minus-field-3");
    // The new template's stampSplit is set, and format 2 exports it as a boolean.
    EXPECT_EQ(json["forms"][0]["stampSplit"], true);
    // The stored keyField 2 appears as 3 because format 2 counts fields from one.
    EXPECT_EQ(json["lookups"][0]["keyField"], 3);
    // protect[4] is exported under the name template-loading, not as an array element.
    EXPECT_EQ(json["terminalSettings"]["protect"]["template-loading"], true);
    EXPECT_EQ(json["forms"][1]["rows"][0]["justify"], 9);
    Template back{};
    ASSERT_TRUE(TemplateFromJson(json, back).ok);
    // Names, booleans and the kept number all import back to the same bytes.
    EXPECT_EQ(SerialiseTemplate(back), SerialiseTemplate(t));
}

TEST(TemplateJson, NewTemplateRoundTrips) { ExpectRoundTrip(SerialiseTemplate(NewTemplate()), "new template"); }

TEST(TemplateJson, FuzzSeedsRoundTrip) {
    // Seeds of both fuzz corpora; only files that would load as a template are round-tripped.
    for (const char* corpus : {"/fuzz/seeds/template_file", "/fuzz/seeds/template_json"}) {
        const std::string dir = std::string(ZEMLIX_SOURCE_DIR) + corpus;
        DIR* d = ::opendir(dir.c_str());
        ASSERT_NE(d, nullptr) << dir;
        while (const dirent* entry = ::readdir(d)) {
            // Skips ".", ".." and hidden files.
            if (entry->d_name[0] == '.') continue;
            const std::vector<uint8_t> file = ReadFile(dir + "/" + entry->d_name);
            // The same two conditions a load needs: a matching signature and at least the layout
            // size.
            if (TemplateSignatureMatches(file.data(), file.size()) && file.size() >= kTemplateLayoutSize) {
                ExpectRoundTrip(file, entry->d_name);
            }
        }
        ::closedir(d);
    }
}

// A file from elsewhere: garbage after terminators, slots without one,
// reserved bytes and bits set, a leadFlag the loader corrects.
std::vector<uint8_t> ForeignFile() {
    std::vector<uint8_t> file = SerialiseTemplate(NewTemplate());
    // The file buffer has the Template layout, so members can be set by name directly in the file
    // bytes.
    Template& t = *reinterpret_cast<Template*>(file.data());
    t.reservedWord[0] = 0x12;
    t.reservedBlock[54] = 0xEE;
    t.readerSettings.bytes[4] |= 0x41;  // kept bits
    t.readerSettings.bytes[8] = 0xA5;
    t.readerSettings.bytes[20] = 0x6F;  // a reserved field beside scanMode
    // Copies 12 bytes: "Menu", a terminator, then bytes that lie past the text.
    std::memcpy(t.menus[0].title, "Menu\0garbage", 12);
    std::memset(t.menus[1].itemName[9], 'x', 21);  // unterminated
    t.menus[2].reserved[99] = 1;
    t.forms[0].stampDateSep[0] = '-';
    t.forms[0].stampDateSep[1] = '-';
    std::memset(t.forms[1].rowPrompt[3], 0x81, 21);  // a byte the code page leaves undefined
    // Ten control bytes fill the 10-byte prefix slot, with no terminator.
    std::memcpy(t.forms[1].rowPrefix[0], "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10);
    std::memcpy(t.forms[1].rowLeadCode[7], "ABCDEF", 6);
    t.forms[2].rowReserved[5][49] = 0x7F;
    t.forms[9].reserved[0] = 0xFF;
    t.lookups[2].reserved[50] = 3;
    // 21 letters fill the slot, with no terminator.
    std::memcpy(PromptSlot(t.prompts, 27, 2), "abcdefghijklmnopqrstu", 21);
    t.terminalSettings.leadFlag = 5;
    // A short password, its terminator, then two more bytes behind it.
    std::memcpy(t.terminalSettings.password, "abc\0\x01\x02", 6);
    t.terminalSettings.reservedTail[198] = 9;
    return file;
}

TEST(TemplateJson, ForeignFilesRoundTrip) {
    ExpectRoundTrip(ForeignFile(), "foreign file");
    std::vector<uint8_t> truncated = ForeignFile();
    truncated.resize(kTemplateLayoutSize);
    ExpectRoundTrip(truncated, "file without its zero tail");
    // Every byte after the signature at random.
    std::mt19937 random(650);
    for (int n = 0; n < 300; ++n) {
        std::vector<uint8_t> file = ForeignFile();
        // Starting at byte 9 keeps the nine signature bytes, so every file still loads.
        for (size_t i = 9; i < file.size(); ++i) file[i] = static_cast<uint8_t>(random());
        ExpectRoundTrip(file, "random file " + std::to_string(n));
    }
}

TEST(TemplateJson, ForeignBytesStayInRawMembers) {
    Template loaded = NewTemplate();
    const std::vector<uint8_t> file = ForeignFile();
    ASSERT_EQ(LoadTemplateBytes(loaded, file.data(), file.size()).status, LoadStatus::Loaded);
    const Json json = TemplateToJson(loaded);
    // The text stops at the terminator in byte 4; the bytes from position 5 on go to raw as hex.
    EXPECT_EQ(json["menus"][0]["title"], "Menu");
    EXPECT_EQ(json["menus"][0]["raw"], Json::parse(R"({"title+5": "67617262616765"})"));
    // A 21-byte slot with no terminator exports 20 characters as text and its last byte as raw at
    // name+20.
    EXPECT_EQ(json["menus"][1]["items"][9]["name"], std::string(20, 'x'));
    EXPECT_EQ(json["menus"][1]["items"][9]["raw"], Json::parse(R"({"name+20": "78"})"));
    EXPECT_EQ(json["forms"][1]["rows"][0]["prefix"], "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a");
    EXPECT_EQ(json["forms"][1]["rows"][7]["leadCode"], "ABCDEF");
    // Six letters followed by the slot's zero bytes need no raw member.
    EXPECT_FALSE(json["forms"][1]["rows"][7].contains("raw"));
    // Raw holds only the bits that no named field takes: 0x41 in byte 4 and all of 0xA5 in byte 8,
    // with zero in between; in byte 20 it holds the low nibble of 0x6F, whose high nibble 6 is
    // scanMode.
    EXPECT_EQ(json["readerSettings"]["raw"], Json::parse(R"({"bytes+4": "41000000a5", "bytes+20": "0f"})"));
    EXPECT_EQ(json["readerSettings"]["scanMode"], "laser");
    // The load turned leadFlag 5 into 1, and the export shows that as true.
    EXPECT_EQ(json["terminalSettings"]["leadFlag"], true);
    // The top-level raw holds the reserved word and byte 54 of the reserved block; the signature
    // has no raw entry.
    EXPECT_EQ(json["raw"], Json::parse(R"({"reservedWord": "12", "reservedBlock+54": "ee"})"));
}

TEST(TemplateJson, ShortDocumentKeepsTheDefaultsAndFieldsWinOverRaw) {
    const Json json = Json::parse(R"({
        "readerSettings": {"scanMode": 2, "raw": {"bytes+20": "FF"}},
        "forms": [{}, {"rows": [{"type": 1, "prompt": "Kód", "raw": {"prompt+2": "ffffff"}}]}],
        "terminalSettings": {"protect": [1]}
    })");
    Template t{};
    // A document that gives only some members still imports into a zeroed template; every other
    // member keeps its default.
    ASSERT_TRUE(TemplateFromJson(json, t).ok);
    EXPECT_EQ(GetReaderField(t.readerSettings, "scanMode"), 2);
    // Raw FF would set the whole of byte 20, but scanMode 2 takes the high nibble, giving 0x2F:
    // the field wins over raw.
    EXPECT_EQ(t.readerSettings.bytes[20], 0x2F);
    // The raw bytes land after the text's terminator only.
    EXPECT_EQ(TextFieldBytes(t.forms[1].rowPrompt[0], 21), "K\xF3" "d");
    // prompt+2 covers bytes 2 to 4, but the text holds bytes 0 to 2 and its terminator byte 3, so
    // only byte 4 takes 0xFF; byte 5 keeps 0.
    EXPECT_EQ(t.forms[1].rowPrompt[0][4], 0xFF);
    EXPECT_EQ(t.forms[1].rowPrompt[0][5], 0);
    // The raw line compares the new template's low nibble, 06, with the imported 0f.
    const std::vector<std::string> expected = {
        "readerSettings.scanMode: \"laser\" → \"auto-disconnect\"",
        "readerSettings.raw.bytes+20: \"06\" → \"0f\"",
        "forms[1].rows[0].type: \"none\" → \"text\"",
        "forms[1].rows[0].prompt: \"\" → \"Kód\"",
        "terminalSettings.protect.settings: false → true",
    };
    EXPECT_EQ(DiffTemplates(NewTemplate(), t), expected);
}

TEST(TemplateJson, ImportRefusalsNameThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each refusal gives a single error text that starts with the path of the member at fault.
    const Case cases[] = {
        {R"([])", "the document: an object is expected"},
        {R"({"form": []})",
         "form: unknown member; the members here are readerSettings, menus, forms, lookups, prompts, "
         "terminalSettings, raw"},
        {R"({"lookups": [{"colour": 1}]})",
         "lookups[0].colour: unknown member; the members here are lineLength, fieldCount, keyField, fieldOffset, "
         "fieldLength, delimiter, sendToPc, notFoundAction, raw"},
        {R"({"forms": {}})", "forms: an array is expected"},
        {R"({"forms": [[]]})", "forms[0]: an object is expected"},
        {R"({"lookups": [{}, {}, {}, {}]})", "lookups: 4 elements, there are 3"},
        {R"({"menus": [{"fontSize": "1"}]})", "menus[0].fontSize: a number is expected"},
        {R"({"menus": [{"fontSize": true}]})", "menus[0].fontSize: a number is expected"},
        {R"({"menus": [{"fontSize": 1.5}]})", "menus[0].fontSize: 1.5 is not a whole number"},
        {R"({"menus": [{"fontSize": -1}]})", "menus[0].fontSize: -1 is below 0"},
        {R"({"format": 3})", "format: 3 is no format this program reads; it reads 1 and 2"},
        {R"({"menus": [{"items": [{"target": 256}]}]})",
         "menus[0].items[0].target: 256 is too large, a byte holds 0 to 255"},
        {R"({"readerSettings": {"scanMode": 16}})",
         "readerSettings.scanMode: 16 is too large, the field has 4 bits, 0 to 15"},
        {R"({"readerSettings": {"code39": 2}})",
         "readerSettings.code39: 2 is too large, the field has 1 bits, 0 to 1"},
        {R"({"terminalSettings": {"phoneNumber": 5}})", "terminalSettings.phoneNumber: a string is expected"},
        {R"({"forms": [{}, {}, {"rows": [{}, {}, {}, {}, {"prompt": "Příliš dlouhý text řádku"}]}]})",
         "forms[2].rows[4].prompt: 24 characters, the slot holds 20"},
        {R"({"forms": [{"rows": [{"prefix": "12345678901"}]}]})",
         "forms[0].rows[0].prefix: 11 characters, the slot holds 10"},
        {R"({"menus": [{"title": "☺"}]})", "menus[0].title: \"☺\" is not in the Windows-1250 code page"},
        {R"({"menus": [{"title": "a\u0000b"}]})", "menus[0].title: a text cannot hold the character U+0000"},
        {R"({"menus": [{"title": "Čaj € ☺ ♥"}]})", "menus[0].title: \"☺\" is not in the Windows-1250 code page"},
        {R"({"prompts": {"keyHints": ["", "", "", ""]}})", "prompts.keyHints: 4 elements, there are 3"},
        {R"({"raw": {"signature": "00"}})", "raw.signature: no field of that name has raw bytes"},
        {R"({"raw": {"reservedWord": "0g"}})", "raw.reservedWord: a string of hexadecimal digits is expected"},
        {R"({"raw": {"reservedWord": 1}})", "raw.reservedWord: a string of hexadecimal digits is expected"},
        {R"({"raw": {"reservedWord+1": "0102"}})", "raw.reservedWord+1: 2 bytes from byte 1, the field has 2"},
        {R"({"raw": {"reservedWord+x": "01"}})", "raw.reservedWord+x: the byte position after \"+\" is not a number"},
        {R"({"prompts": {"raw": {"keyHints[3]": "01"}}})",
         "prompts.raw.keyHints[3]: no field of that name has raw bytes"},
    };
    for (const Case& c : cases) {
        Template t = NewTemplate();
        // A marker checked after each refusal, to show the import did not write into the template.
        t.forms[0].fontSize = 7;
        // TemplateFromJson takes a document that has already been parsed.
        const JsonImportResult result = TemplateFromJson(Json::parse(c.json), t);
        EXPECT_FALSE(result.ok) << c.json;
        EXPECT_EQ(result.error, c.error) << c.json;
        EXPECT_EQ(t.forms[0].fontSize, 7) << "a refused import changed the template: " << c.json;
    }
}

// Hand-edited twins of format 2: every error with its path, at most 20, and
// the template untouched.
TEST(TemplateJson, HandEditedTwinsGiveEveryErrorWithItsPath) {
    struct Case {
        const char* json;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {R"({"format": 2, "forms": [{"recordAction": "sendd"}]})",
         {"forms[0].recordAction: \"sendd\" is not one of store, update-lookup, store-and-update, send, "
          "output-record, output-display"}},
        {R"({"format": 2, "forms": [{"nextTarget": "form 11"}]})",
         {"forms[0].nextTarget: \"form 11\" is not one of main menu, form 1 to form 10, menu 1 to menu 10"}},
        {R"({"format": 2, "forms": [{"stampSplit": "yes"}]})",
         {"forms[0].stampSplit: \"yes\" is no value of this field; a number is expected"}},
        {R"({"format": 2, "forms": [{"recordAction": true}]})",
         {"forms[0].recordAction: one of store, update-lookup, store-and-update, send, output-record, "
          "output-display is expected"}},
        {R"({"format": 2, "forms": [{"stampSplit": null}]})", {"forms[0].stampSplit: true or false is expected"}},
        {R"({"format": 2, "lookups": [{"keyField": 0}]})", {"lookups[0].keyField: 0 is below 1"}},
        {R"({"format": 2, "lookups": [{"keyField": 257}]})",
         {"lookups[0].keyField: 257 is too large, a byte holds 1 to 256"}},
        {R"({"format": 2, "terminalSettings": {"protect": {"setings": true}}})",
         {"terminalSettings.protect.setings: unknown member; the members here are settings, data-editing, "
          "data-deletion, date-time, template-loading, lookup-loading, send-port, receive-port, transfer-speed, "
          "backlight, data-clearing, record-properties"}},
        {R"({"format": 2, "forms": [{"fontSize": "large", "fontSize": "small"}]})",
         {"forms[0].fontSize: the member is given twice"}},
        {R"({"format": 2, "format": 2, "terminalSettings": {"protect": {"settings": true, "settings": false}},
             "menus": [{"raw": {"reserved+1": "00", "reserved+1": "01"}, "raw": {}}]})",
         {"format: the member is given twice", "terminalSettings.protect.settings: the member is given twice",
          "menus[0].raw: the member is given twice", "menus[0].raw.reserved+1: the member is given twice"}},
        // Members given twice come before the other errors.
        {R"({"format": 2, "colour": 1, "lookups": [{"keyField": 2, "keyField": 2}]})",
         {"lookups[0].keyField: the member is given twice",
          "colour: unknown member; the members here are readerSettings, menus, forms, lookups, prompts, "
          "terminalSettings, raw"}},
        {R"({"format": 2, "menus": [{"fontSize": 1e400}]})", {"not JSON: number overflow parsing '1e400'"}},
        {R"({"format": 2, "menus": [{}, {"title": 1, "items": [{"target": "menu 0"}], "passOn": 2.5}],
             "colour": "red"})",
         {"menus[1].title: a string is expected",
          "menus[1].items[0].target: \"menu 0\" is not one of main menu, form 1 to form 10, menu 1 to menu 10",
          "menus[1].passOn: 2.5 is not a whole number",
          "colour: unknown member; the members here are readerSettings, menus, forms, lookups, prompts, "
          "terminalSettings, raw"}},
    };
    for (const Case& c : cases) {
        Template t = NewTemplate();
        t.forms[0].fontSize = 7;
        // The text form parses the JSON itself, so members given twice and a number overflow can
        // be reported; errors keeps every error in order.
        const JsonImportResult result = TemplateFromJsonText(c.json, t);
        EXPECT_FALSE(result.ok) << c.json;
        EXPECT_EQ(result.errors, c.errors) << c.json;
        EXPECT_EQ(t.forms[0].fontSize, 7) << "a refused import changed the template: " << c.json;
    }
    // At most 20 errors.
    Json many = Json::parse(R"({"format": 2})");
    // Thirty unknown members give thirty errors, but only kMaxImportErrors are returned.
    for (int k = 0; k < 30; ++k) many["x" + std::to_string(k)] = 0;
    Template t{};
    EXPECT_EQ(TemplateFromJson(many, t).errors.size(), kMaxImportErrors);
    // "$schema" and format 2 with names and booleans.
    const JsonImportResult named = TemplateFromJsonText(
        R"({"$schema": "zemlix-template.schema.json", "format": 2, "forms": [{"recordAction": "send",
            "stampSplit": false, "nextTarget": "menu 3"}], "readerSettings": {"scanMode": "aiming"}})",
        t);
    ASSERT_TRUE(named.ok) << named.error;
    // "send" is stored as 3, "aiming" as scanMode 8, and false as stampSplit 0.
    EXPECT_EQ(t.forms[0].recordAction, 3);
    EXPECT_EQ(t.forms[0].stampSplit, 0);
    EXPECT_EQ(t.forms[0].nextTarget, NavTargetOfMenu(3));
    EXPECT_EQ(GetReaderField(t.readerSettings, "scanMode"), 8);
}

TEST(TemplateJson, ValuesTheEditorWouldNotAllowAreImported) {
    Template t{};
    // Min above max and maxLen 60 import without error, even though CheckTemplate reports them as
    // findings.
    ASSERT_TRUE(TemplateFromJson(Json::parse(R"({"forms": [{"rows": [{"maxLen": 60, "minLen": 70}]}]})"), t).ok);
    EXPECT_EQ(t.forms[0].rowMaxLen[0], 60);
    EXPECT_EQ(t.forms[0].rowMinLen[0], 70);
}

// Two templates differing in one field of each record kind.
TEST(TemplateDiff, OneLinePerDifferingField) {
    struct Case {
        void (*change)(Template&);
        const char* line;
    };
    const Case cases[] = {
        {[](Template& t) { SetReaderField(t.readerSettings, "readDelay", 9); }, "readerSettings.readDelay: 3 → 9"},
        {[](Template& t) { t.readerSettings.bytes[8] = 0x10; }, "readerSettings.raw.bytes+8: \"00\" → \"10\""},
        {[](Template& t) { SetTextFieldUtf8(t.menus[0].itemName[3], 21, "Výdej"); },
         "menus[0].items[3].name: \"\" → \"Výdej\""},
        {[](Template& t) { t.menus[9].escTarget = 12; }, "menus[9].escTarget: main menu → menu 2"},
        {[](Template& t) { t.menus[9].escTarget = 33; }, "menus[9].escTarget: main menu → 33"},
        {[](Template& t) { SetReaderField(t.readerSettings, "matrix25StartStop", 0); },
         "readerSettings.matrix25StartStop: \"matrix\" → \"industrial\""},
        {[](Template& t) { t.lookups[0].keyField = 1; }, "lookups[0].keyField: 1 → 2"},
        {[](Template& t) { t.forms[2].rowMaxLen[4] = 20; }, "forms[2].rows[4].maxLen: 50 → 20"},
        {[](Template& t) { SetTextField(t.forms[0].stampDateSep, 2, "."); },
         "forms[0].stampDateSep: \"/\" → \".\""},
        {[](Template& t) { t.forms[4].reserved[17] = 0xAB; }, "forms[4].raw.reserved+17: \"00\" → \"ab\""},
        {[](Template& t) { t.forms[1].rowPrompt[0][7] = 'Z'; }, "forms[1].rows[0].raw.prompt+7: \"00\" → \"5a\""},
        {[](Template& t) { t.lookups[1].fieldOffset[2] = 9; }, "lookups[1].fieldOffset[2]: 1 → 9"},
        {[](Template& t) { SetTextField(PromptSlot(t.prompts, 2, 0), 16, "Sber"); },
         "prompts.mainMenu[0]: \"1.Sběr dat  \" → \"Sber\""},
        {[](Template& t) { t.terminalSettings.delimiter1 = ';'; }, "terminalSettings.delimiter1: 44 → 59"},
        {[](Template& t) { SetTextField(t.terminalSettings.password, 12, "TAJNE1"); },
         "terminalSettings.password: changed"},
        {[](Template& t) { t.reservedBlock[0] = 1; }, "raw.reservedBlock: \"00\" → \"01\""},
    };
    for (const Case& c : cases) {
        Template a = NewTemplate();
        Template b = NewTemplate();
        c.change(b);
        // Each single change gives exactly one line.
        EXPECT_EQ(DiffTemplates(a, b), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(DiffTemplates(NewTemplate(), NewTemplate()).empty());
}

}  // namespace
}  // namespace zemlix
