#include "base/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zemlix-replace-XXXXXX";
        dir = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Write(const std::string& path, const std::string& bytes, std::string& error) {
        return WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};

TEST_F(FileReplacementTest, LinksAreFollowedAndStayLinks) {
    fs::create_directory(dir / "real");
    std::ofstream(Path("real/file")) << "old";
    chmod(Path("real/file").c_str(), 0640);
    fs::create_symlink("real/file", dir / "relative");     // relative to the link's folder
    fs::create_symlink(Path("relative"), dir / "chained");  // a link to a link
    fs::create_symlink("real/new", dir / "dangling");      // names a file still to come
    std::string error;
    for (const char* name : {"relative", "chained"}) {
        ASSERT_TRUE(Write(Path(name), name, error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(Read(Path("real/file")), name);
    }
    struct stat st {};
    ASSERT_EQ(stat(Path("real/file").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file keeps its mode";
    ASSERT_TRUE(Write(Path("dangling"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(Read(Path("real/new")), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 2) << "no temporary file is left";
}

TEST_F(FileReplacementTest, TargetsThatAreNotRegularFilesAreRefusedUntouched) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/null", dir / "to-null");
    for (const std::string& target : {Path("fifo"), Path("folder"), std::string("/dev/null"), Path("to-null")}) {
        std::string error;
        EXPECT_FALSE(Write(target, "data", error)) << target;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(dir / "to-null"));
    EXPECT_EQ(Entries(), 3u) << "nothing was created beside them";
}

TEST_F(FileReplacementTest, AFailedCommitLeavesTheOldFileAndTheCallerChoosesWhatToKeep) {
    std::ofstream(Path("target")) << "old";
    FileReplacement file;
    std::string error;
    ASSERT_TRUE(file.Begin(Path("target"), error));
    ASSERT_TRUE(file.Write(reinterpret_cast<const uint8_t*>("new"), 3));
    // The name is taken by a folder before the rename.
    fs::remove(dir / "target");
    fs::create_directory(dir / "target");
    EXPECT_FALSE(file.Commit(error));
    EXPECT_FALSE(error.empty());
    const std::string kept = file.Release();
    EXPECT_EQ(Read(kept), "new");
    EXPECT_EQ(fs::path(kept).parent_path(), dir);
    {
        FileReplacement discarded;
        ASSERT_TRUE(discarded.Begin(Path("other"), error));
    }
    EXPECT_EQ(Entries(), 2u) << "the discarded one left nothing behind";
}

}  // namespace
}  // namespace zemlix
