/*
 * Tests of DataFile, which takes a path with Create, gathers records passed to Append with a time
 * in milliseconds, and writes them out only on Commit. A FileCalls object can be handed to
 * DataFile, so the tests override its Write and Allocate to count writes and to make them fail.
 * The tests check three things: records go out in large pieces or one by one depending on whether
 * Allocate works, time alone can push gathered records out, and a failed write leaves the chosen
 * path untouched while KeptPath holds what was written.
 */
#include "link/DataFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zemlix {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// 251 letters plus ".TXT" make a 255-byte name, the usual limit for a single name on Linux file
// systems.
TEST(DataFile, ANameAtTheFileSystemLimitStillTakesTheRecords) {
    char folder[] = "/tmp/zemlix-datafile-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/" + std::string(251, 'd') + ".TXT";
    DataFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append("r1\r\n", 0));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(path), "r1\r\n");
    std::remove(path.c_str());
    rmdir(folder);
}

// Counts the writes; room cannot be set aside when `allocateError` is set,
// and every write fails with `writeError` when that is set.
struct CountingCalls : FileCalls {
    // Zero in either error field passes the call through to the real FileCalls; writes counts
    // every Write call, including failed ones.
    int allocateError = 0;
    int writeError = 0;
    int writes = 0;
    ssize_t Write(int fd, const void* data, size_t size) override {
        ++writes;
        if (writeError == 0) return FileCalls::Write(fd, data, size);
        errno = writeError;
        return -1;
    }
    int Allocate(int fd, off_t offset, off_t length) override {
        if (allocateError == 0) return FileCalls::Allocate(fd, offset, length);
        errno = allocateError;
        return -1;
    }
};

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zemlix-datafile-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        path = folder + "/DATA.TXT";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder, path;
};

TEST_F(DataFileTest, RecordsGoOutInPiecesWhereRoomCanBeSetAsideAndOneByOneElsewhere) {
    // 2000 records of 20 bytes make 40000 bytes. With room set aside they must go out in fewer
    // than five writes; when Allocate fails with any of the three errors, there is one write per
    // record.
    constexpr int kRecords = 2000;
    const std::string record = "4006381333931;1;12\r\n";
    const struct {
        const char* name;
        int allocateError;
        bool inPieces;
    } cases[] = {
        {"room set aside", 0, true},
        {"disk full", ENOSPC, false},
        {"file size limit", EFBIG, false},
        {"file system without reservations", EOPNOTSUPP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingCalls calls;
        calls.allocateError = c.allocateError;
        DataFile file(calls);
        ASSERT_TRUE(file.Create(path));
        for (int i = 0; i < kRecords; ++i) ASSERT_TRUE(file.Append(record, 0));
        ASSERT_TRUE(file.Commit()) << file.Error();
        std::string expected;
        for (int i = 0; i < kRecords; ++i) expected += record;
        // The file must be exactly the records, with no trailing space left over from the room set
        // aside.
        EXPECT_EQ(ReadAll(path), expected) << "nothing of the room set aside is left";
        if (c.inPieces) EXPECT_LT(calls.writes, 5);
        else EXPECT_EQ(calls.writes, kRecords);
    }
}

// A slow terminal's records do not wait for 16 KiB: what came within 200 ms
// goes out with the next record after that.
TEST_F(DataFileTest, RecordsGatheredFor200MsGoOutWithTheNextOne) {
    CountingCalls calls;
    DataFile file(calls);
    ASSERT_TRUE(file.Create(path));
    const struct {
        uint64_t at;
        int writesAfter;
    } steps[] = {{1000, 0}, {1100, 0}, {1199, 0}, {1200, 1}, {1399, 1}, {1400, 2}, {5000, 3}};
    for (const auto& step : steps) {
        ASSERT_TRUE(file.Append("r\r\n", step.at));
        EXPECT_EQ(calls.writes, step.writesAfter) << "after the record at " << step.at << " ms";
    }
    ASSERT_TRUE(file.Commit()) << file.Error();
    std::string expected;
    for (size_t i = 0; i < std::size(steps); ++i) expected += "r\r\n";
    EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(DataFileTest, GatheredRecordsThatCannotBeWrittenKeepTheFileAside) {
    // Each case: how many records of 100 bytes are gathered before the disk
    // fails: a few fail at the end, many already while gathering.
    for (const int records : {2, 400}) {
        SCOPED_TRACE(records);
        std::ofstream(path) << "earlier data\r\n";
        CountingCalls calls;
        DataFile file(calls);
        ASSERT_TRUE(file.Create(path));
        const std::string record = std::string(98, 'r') + "\r\n";
        bool stored = true;
        for (int i = 0; i < records && stored; ++i) {
            stored = file.Append(record, 0);
            // The error is set only after the first Append, so Create and the first record go
            // through normally.
            if (i == 0) calls.writeError = EIO;
        }
        EXPECT_EQ(stored, records == 2);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), path + ": chyba čtení nebo zápisu na disku");
        EXPECT_EQ(ReadAll(path), "earlier data\r\n") << "an incomplete file does not take the chosen path";
        // The kept file is empty here, which shows that nothing from the failed writes is left in
        // it.
        EXPECT_EQ(ReadAll(file.KeptPath()), "") << "the file is cut back to whole records";
    }
}

}  // namespace
}  // namespace zemlix
