/*
 * Tests reading and writing template files on disk. A save writes the template's bytes, then 100
 * zero bytes, and renames a temporary file into place. A load checks the signature and the length
 * before it changes the template. Both report a successful path to a RecentFileHook. The fixture
 * makes a fresh temporary folder and a new template for each test, and RecordingHook keeps the
 * paths handed to the hook so tests can check when the recent list is touched.
 */
#include "model/TemplateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/TextField.h"

namespace zemlix {
namespace {

// Keeps each path in call order, so a test can compare both the count and the order of hook calls.
struct RecordingHook : RecentFileHook {
    std::vector<std::string> paths;
    void AddRecentFile(const std::string& path) override { paths.push_back(path); }
};

class TemplateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so pattern holds the new folder's name afterwards.
        char pattern[] = "/tmp/zemlix-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The store starts as a new template; tests that load over it compare against this state
        // when a load is refused.
        ResetNewTemplate(store_.tmpl);
    }
    // rm -rf removes the folder together with anything a test left in it; the single quotes keep
    // the path as one argument.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    static std::vector<uint8_t> ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Copies the template's object bytes; the tests compare these with file contents byte for
    // byte, because the file begins with exactly this layout.
    static std::vector<uint8_t> Bytes(const Template& t) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&t);
        return std::vector<uint8_t>(p, p + sizeof t);
    }

    std::string dir_;
    TemplateStore store_;
    RecordingHook hook_;
};

TEST_F(TemplateFileTest, NewTemplateSavedAndReopenedIsIdentical) {
    // Set beforehand so the test sees the save clear it.
    store_.modified = true;
    const std::string path = Path("new.ZMX");
    ASSERT_TRUE(WriteTemplateFile(store_, path, &hook_).ok);
    EXPECT_FALSE(store_.modified);

    const std::vector<uint8_t> file = ReadAll(path);
    // 18842 template bytes followed by 100 zero bytes.
    ASSERT_EQ(file.size(), 18942u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 18842), Bytes(store_.tmpl));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18842, file.end()), std::vector<uint8_t>(100, 0));

    TemplateStore reopened;
    ResetNewTemplate(reopened.tmpl);
    // LoadTemplateFile reads from currentFileName rather than from a path argument.
    reopened.currentFileName = path;
    const LoadResult result = LoadTemplateFile(reopened, &hook_);
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    // A successful load gives message number 0; a refused format gives 11310.
    EXPECT_EQ(result.messageNumber, 0);
    EXPECT_EQ(Bytes(reopened.tmpl), Bytes(store_.tmpl));
    // One hook call for the save and one for the load, both with the same path.
    EXPECT_EQ(hook_.paths, (std::vector<std::string>{path, path}));
}

TEST_F(TemplateFileTest, EveryByteOfALoadedFileSurvivesASave) {
    // Arbitrary bytes everywhere, reserved ones included, with a valid signature.
    std::vector<uint8_t> original(18942);
    // The uint8_t cast wraps i * 7 + 3 modulo 256, so all byte values appear.
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 + 3);
    // Copies ten bytes: nine signature characters and the terminator.
    std::memcpy(original.data(), "T650-1.00", 10);
    original[18574] = 1;  // leadFlag as a loader leaves it
    // The tail must be zero because a save always writes zeros there; only then can the written
    // file equal the original.
    std::fill(original.begin() + 18842, original.end(), 0);
    const std::string in = Path("in.ZMX");
    WriteBytes(in, original);

    store_.currentFileName = in;
    ASSERT_EQ(LoadTemplateFile(store_, &hook_).status, LoadStatus::Loaded);
    const std::string out = Path("out.ZMX");
    ASSERT_TRUE(WriteTemplateFile(store_, out, &hook_).ok);
    EXPECT_EQ(ReadAll(out), original);
}

TEST_F(TemplateFileTest, SignatureCheckLooksAtTheFirstNineBytesOnly) {
    std::vector<uint8_t> file = SerialiseTemplate(store_.tmpl);
    file[9] = 'X';              // the tenth byte is not examined
    file[18574] = 5;            // leadFlag above 1 becomes 1
    file[12] = 0x11;            // reader settings taken as they stand
    Template t = store_.tmpl;
    // LoadTemplateBytes works on a buffer, so the signature and leadFlag rules are tested without
    // a file.
    ASSERT_EQ(LoadTemplateBytes(t, file.data(), file.size()).status, LoadStatus::Loaded);
    EXPECT_EQ(t.terminalSettings.leadFlag, 1);
    EXPECT_EQ(t.readerSettings.bytes[0], 0x11);
    EXPECT_EQ(t.signature[9], 0);  // the signature member is not read
}

TEST_F(TemplateFileTest, RefusedFilesLeaveTheTemplateAndTheRecentListAlone) {
    const std::vector<uint8_t> good = SerialiseTemplate(store_.tmpl);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> otherVersion = good;
    otherVersion[8] = '1';  // "T650-1.01"
    std::vector<uint8_t> firstByte = good;
    firstByte[0] = 't';
    // Each case fails at a different check: the version character, the first character, no bytes,
    // only the signature, and one byte short of the 18842 the layout needs.
    const Case cases[] = {
        {"other version", otherVersion},
        {"first byte", firstByte},
        {"empty", {}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.begin() + 18841)},
    };
    // A change the new template lacks, so a refused load that reset or overwrote the template
    // would show in the comparison.
    store_.tmpl.menus[0].title[0] = 'Q';
    const std::vector<uint8_t> before = Bytes(store_.tmpl);
    // Every case writes over the same path before the load.
    for (const Case& c : cases) {
        const std::string path = Path("bad.ZMX");
        WriteBytes(path, c.bytes);
        store_.currentFileName = path;
        const LoadResult result = LoadTemplateFile(store_, &hook_);
        EXPECT_EQ(result.status, LoadStatus::FormatRefused) << c.what;
        EXPECT_EQ(result.messageNumber, 11310) << c.what;
        EXPECT_EQ(Bytes(store_.tmpl), before) << c.what;
    }
    EXPECT_TRUE(hook_.paths.empty());
}

TEST_F(TemplateFileTest, NewAfterOpenKeepsTheFilesReservedBytes) {
    std::vector<uint8_t> file = SerialiseTemplate(store_.tmpl);
    // Bytes 10 and 11 become the reservedWord checked below, and the run up to 18574 becomes the
    // 55-byte reservedBlock.
    file[10] = 0x12;
    file[11] = 0x34;
    std::fill(file.begin() + 18519, file.begin() + 18574, 0xAB);
    file[3535 + 1015] = 0xCD;  // form 1's reserved tail
    Template t = store_.tmpl;
    ASSERT_EQ(LoadTemplateBytes(t, file.data(), file.size()).status, LoadStatus::Loaded);
    // The reset after a load keeps these reserved bytes from the file.
    ResetNewTemplate(t);
    EXPECT_EQ(t.reservedWord[0], 0x12);
    EXPECT_EQ(t.reservedWord[1], 0x34);
    EXPECT_EQ(std::count(t.reservedBlock, t.reservedBlock + 55, 0xAB), 55);
    EXPECT_EQ(t.forms[0].reserved[0], 0xCD);
}

// The import writes prompt tables 2 to 27 and the largeFonts byte into the caller's PromptTables
// and flag, not into a template.
TEST_F(TemplateFileTest, ImportTakesTablesTwoToTwentySevenAndTheLargeFontByte) {
    Template other = store_.tmpl;
    // Table 1 is filled with 'T', yet the imported titleScreen keeps the store's text.
    std::memset(other.prompts.titleScreen, 'T', sizeof other.prompts.titleScreen);
    std::memset(other.prompts.mainMenu[0], 'M', 16);  // full field, no terminator
    SetTextField(other.prompts.keyHints[1], 21, "druhy");
    SetTextField(other.prompts.keyHints[2], 21, "posledni");
    other.terminalSettings.largeFonts = 1;
    other.terminalSettings.startTarget = 1;
    std::vector<uint8_t> file = SerialiseTemplate(other);
    const std::string path = Path("other.ZMX");
    WriteBytes(path, file);

    PromptTables tables = store_.tmpl.prompts;
    uint8_t large = 0;
    const LoadResult result = ImportPromptTables(path, tables, large);
    ASSERT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(large, 1);
    EXPECT_EQ(TextFieldBytes(tables.titleScreen[0], 16), " KESTRAVON  ");  // table 1 is never imported
    // The 16-byte field with no terminator comes back as 15 'M's.
    EXPECT_EQ(TextFieldBytes(tables.mainMenu[0], 16), std::string(15, 'M'));
    EXPECT_EQ(TextFieldBytes(tables.keyHints[2], 21), "posledni");

    // A file ending inside keyHints[2]: that entry and largeFonts keep their values.
    file.resize(16051 + 2405 + 2 * 21 + 5);
    WriteBytes(path, file);
    PromptTables partial = store_.tmpl.prompts;
    large = 0;
    ASSERT_EQ(ImportPromptTables(path, partial, large).status, LoadStatus::Loaded);
    // largeFonts lies after the cut, so the flag keeps the 0 it was given.
    EXPECT_EQ(large, 0);
    // The cut entry keeps the store's own text, while keyHints[1], which lies wholly before the
    // cut, is imported.
    EXPECT_EQ(TextFieldBytes(partial.keyHints[2], 21), "[ ESC ]: Storno ");
    EXPECT_EQ(TextFieldBytes(partial.keyHints[1], 21), "druhy");

    // A wrong signature character is refused with 11310, and the tables stay bitwise unchanged.
    file[3] = '7';
    WriteBytes(path, file);
    const PromptTables untouched = tables;
    EXPECT_EQ(ImportPromptTables(path, tables, large).messageNumber, 11310);
    EXPECT_EQ(0, std::memcmp(&tables, &untouched, sizeof tables));
    // A file that does not exist is CannotOpen, not a format refusal.
    EXPECT_EQ(ImportPromptTables(Path("missing.ZMX"), tables, large).status, LoadStatus::CannotOpen);
}

TEST_F(TemplateFileTest, AFileOfExactlyTheLayoutLengthLoads) {
    std::vector<uint8_t> file = SerialiseTemplate(store_.tmpl);
    // Cut to the layout length, which drops the 100-byte tail.
    file.resize(18842);
    file[18841] = 0x77;  // last byte of the terminal settings
    file.push_back(0x55);  // and one extra byte, ignored
    Template t = store_.tmpl;
    // size() - 1 leaves out the extra byte, so exactly 18842 bytes load; the second call shows
    // that longer input loads too.
    ASSERT_EQ(LoadTemplateBytes(t, file.data(), file.size() - 1).status, LoadStatus::Loaded);
    // The last layout byte, 18841, lands in reservedTail[198].
    EXPECT_EQ(t.terminalSettings.reservedTail[198], 0x77);
    ASSERT_EQ(LoadTemplateBytes(t, file.data(), file.size()).status, LoadStatus::Loaded);
}

TEST_F(TemplateFileTest, AMissingFileIsNotAFormatError) {
    store_.currentFileName = Path("missing.ZMX");
    const LoadResult result = LoadTemplateFile(store_, &hook_);
    EXPECT_EQ(result.status, LoadStatus::CannotOpen);
    EXPECT_EQ(result.messageNumber, 0);
    store_.currentFileName = dir_;  // a folder opens but cannot be read
    EXPECT_EQ(LoadTemplateFile(store_, &hook_).status, LoadStatus::CannotOpen);
    EXPECT_TRUE(hook_.paths.empty());
}

TEST_F(TemplateFileTest, AFailedWriteKeepsTheOldFileAndTheModifiedFlag) {
    const std::string path = Path("keep.ZMX");
    WriteBytes(path, {1, 2, 3});
    store_.modified = true;

    // A missing parent folder fails, and the result carries an error text.
    const WriteResult noFolder = WriteTemplateFile(store_, Path("nofolder/x.ZMX"), &hook_);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.empty());

    // A folder in place of the file: the rename fails after the data was written.
    const WriteResult overFolder = WriteTemplateFile(store_, dir_, &hook_);
    EXPECT_FALSE(overFolder.ok);

    if (::geteuid() != 0) {  // root writes into read-only folders
        ::chmod(dir_.c_str(), 0555);
        EXPECT_FALSE(WriteTemplateFile(store_, path, &hook_).ok);
        ::chmod(dir_.c_str(), 0755);
    }
    // None of the failures clears modified or calls the hook.
    EXPECT_TRUE(store_.modified);
    EXPECT_TRUE(hook_.paths.empty());
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{1, 2, 3}));
    // No temporary file is left behind.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(TemplateFileTest, ASaveReplacesAnExistingFileAndKeepsItsPermissions) {
    const std::string path = Path("old.ZMX");
    WriteBytes(path, {9, 9, 9});
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteTemplateFile(store_, path, &hook_).ok);
    EXPECT_EQ(ReadAll(path).size(), 18942u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Exactly one hook call for one successful save.
    EXPECT_EQ(hook_.paths, std::vector<std::string>{path});
}

}  // namespace
}  // namespace zemlix
