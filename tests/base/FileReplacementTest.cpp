/*
 * Tests whole-file replacement through WriteFileAtomically and the step-by-step FileReplacement
 * (Begin, Write, then Commit, Release or Discard). Each test gets its own temporary folder and
 * counts the entries in it to show that no staged file is left behind. FailingCalls swaps in a
 * FileCalls whose chosen step fails with a chosen errno, so each failure path can be checked for
 * its message and for the old file surviving. Further cases cover symbolic links, targets that are
 * not regular files, hard links, and files owned by another user or kept in a read-only folder.
 */
#include "base/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder from mkdtemp in SetUp, and TearDown deletes it with everything
// inside.
class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zemlix-replace-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the template is a writable
        // char array and not a string literal.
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
    // Wraps the byte-pointer API of WriteFileAtomically so tests can pass plain strings.
    bool Write(const std::string& path, const std::string& bytes, std::string& error) {
        return WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    }
    // Counts only the direct entries of the test folder; a leftover staged or backup file would
    // raise this count.
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};

TEST_F(FileReplacementTest, LinksAreFollowedAndStayLinks) {
    fs::create_directory(dir / "real");
    std::ofstream(Path("real/file")) << "old";
    chmod(Path("real/file").c_str(), 0640);
    // A relative link target is resolved from the link's own folder, so "relative" names
    // dir/real/file.
    fs::create_symlink("real/file", dir / "relative");     // relative to the link's folder
    fs::create_symlink(Path("relative"), dir / "chained");  // a link to a link
    fs::create_symlink("real/new", dir / "dangling");      // names a file still to come
    std::string error;
    // Each pass writes the link's own name as content, so reading real/file shows which write
    // landed there, and the link itself must still be a link afterwards.
    for (const char* name : {"relative", "chained"}) {
        ASSERT_TRUE(Write(Path(name), name, error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(Read(Path("real/file")), name);
    }
    struct stat st {};
    ASSERT_EQ(stat(Path("real/file").c_str(), &st), 0);
    // Only the permission bits are compared; the file written through the links keeps its 0640
    // mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file keeps its mode";
    // Writing through a link to a missing file creates that file at the link's target and leaves
    // the link in place.
    ASSERT_TRUE(Write(Path("dangling"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(Read(Path("real/new")), "new");
    // real/ holds exactly file and new, so no staged file was left in the folder where the writes
    // happened.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 2) << "no temporary file is left";
}

TEST_F(FileReplacementTest, TargetsThatAreNotRegularFilesAreRefusedUntouched) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/null", dir / "to-null");
    // A fifo, a folder, a device and a link to a device must each be refused.
    for (const std::string& target : {Path("fifo"), Path("folder"), std::string("/dev/null"), Path("to-null")}) {
        std::string error;
        EXPECT_FALSE(Write(target, "data", error)) << target;
        // rfind with position 0 succeeds only at the start, so this checks that the error begins
        // with the target path and ": ".
        EXPECT_EQ(error.rfind(target + ": ", 0), 0u) << error;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(dir / "to-null"));
    // The fifo, folder and link are still there, and no fourth entry was created beside them.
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
    // Release hands back the staged file's path. The staged file sits in the target's folder and
    // still holds the new bytes, and keeping or deleting it is left to the caller.
    const std::string kept = file.Release();
    EXPECT_EQ(Read(kept), "new");
    EXPECT_EQ(fs::path(kept).parent_path(), dir);
    {
        FileReplacement discarded;
        ASSERT_TRUE(discarded.Begin(Path("other"), error));
    }
    EXPECT_EQ(Entries(), 2u) << "the discarded one left nothing behind";
}

// Makes one kind of call fail with one error, every time.
struct FailingCalls : FileCalls {
    enum Step { kWrite, kFsync, kRename, kFolderFlush } step;
    int error;
    FailingCalls(Step s, int e) : step(s), error(e) {}
    // Sets errno before returning -1, as a failing system call does, so the code under test reads
    // the injected error.
    int Fail() {
        errno = error;
        return -1;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return step == kWrite ? Fail() : FileCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override { return step == kFsync ? Fail() : FileCalls::Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        return step == kRename ? Fail() : FileCalls::Rename(from, to);
    }
    int SyncFolder(int fd) override { return step == kFolderFlush ? Fail() : FileCalls::SyncFolder(fd); }
};

// Each failure at write, fsync or rename must return false with an error made of the path, ": "
// and a reason text chosen by errno. The warning must stay untouched, the target must still read
// "old", and only the target may remain.
TEST_F(FileReplacementTest, EveryFailingStepLeavesTheOldFileAndNoTemporaryOne) {
    const struct {
        FailingCalls::Step step;
        int error;
        const char* reason;
    } cases[] = {
        {FailingCalls::kWrite, EIO, "chyba čtení nebo zápisu na disku"},
        {FailingCalls::kWrite, ENOSPC, "na disku není místo"},
        {FailingCalls::kFsync, EIO, "chyba čtení nebo zápisu na disku"},
        {FailingCalls::kFsync, ENOSPC, "na disku není místo"},
        {FailingCalls::kRename, EIO, "chyba čtení nebo zápisu na disku"},
        {FailingCalls::kRename, ENOSPC, "na disku není místo"},
    };
    for (const auto& c : cases) {
        // The step and errno are printed as numbers to label which case failed.
        SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.error));
        // The target is reset to "old" each pass, so every case starts from the same file.
        std::ofstream(Path("target")) << "old";
        FailingCalls calls(c.step, c.error);
        std::string error, warning = "none";
        EXPECT_FALSE(WriteFileAtomically(Path("target"), reinterpret_cast<const uint8_t*>("new"), 3, error,
                                         &warning, calls));
        EXPECT_EQ(error, Path("target") + ": " + c.reason);
        EXPECT_EQ(warning, "none");
        EXPECT_EQ(Read(Path("target")), "old");
        EXPECT_EQ(Entries(), 1u);
    }
}

// When only the flush of the folder fails, the rename has already happened, so the call reports
// success with "new" in place. The warning starts with a fixed text followed by the folder path
// and ": ".
TEST_F(FileReplacementTest, AFailedFolderFlushAfterTheRenameIsASaveWithAWarning) {
    std::ofstream(Path("target")) << "old";
    for (const int e : {EIO, ENOSPC}) {
        FailingCalls calls(FailingCalls::kFolderFlush, e);
        std::string error, warning;
        EXPECT_TRUE(WriteFileAtomically(Path("target"), reinterpret_cast<const uint8_t*>("new"), 3, error,
                                        &warning, calls));
        EXPECT_EQ(Read(Path("target")), "new");
        EXPECT_EQ(warning.rfind("Soubor je uložen, ale zápis složky na disk selhal: " + dir.string() + ": ", 0), 0u)
            << warning;
        EXPECT_EQ(Entries(), 1u);
    }
}

TEST_F(FileReplacementTest, ANameTheFileSystemCannotTakeIsRefusedBeforeAnythingIsCreated) {
    std::string error;
    FileReplacement file;
    // A 256-byte file name is refused with the "name or path too long" reason, while a 255-byte
    // one is taken; Discard then leaves the folder empty.
    EXPECT_FALSE(file.Begin(Path(std::string(256, 'n')), error));
    EXPECT_NE(error.find("název nebo cesta je příliš dlouhá"), std::string::npos) << error;
    EXPECT_TRUE(file.Begin(Path(std::string(255, 'n')), error)) << error;
    file.Discard();
    EXPECT_EQ(Entries(), 0u);
}

// A file with a second hard link is written in place, not replaced by rename. Both names then read
// the new bytes, the link count stays 2, and the staged file and the copy are both removed.
TEST_F(FileReplacementTest, AHardLinkedFileIsWrittenInPlaceAndStaysOneFile) {
    std::ofstream(Path("target")) << "old content";
    fs::create_hard_link(dir / "target", dir / "other-name");
    std::string error;
    ASSERT_TRUE(Write(Path("target"), "new", error)) << error;
    EXPECT_EQ(Read(Path("other-name")), "new");
    EXPECT_EQ(fs::hard_link_count(dir / "target"), 2u);
    EXPECT_EQ(Entries(), 2u) << "neither the staged bytes nor the copy are left";

    // The overwrite fails half way: the old content is in the copy the
    // message names, and the new bytes are still staged.
    struct FailOnTarget : FailingCalls {
        using FailingCalls::FailingCalls;
        int fsyncs = 0;
        // The third fsync fails; per the note, the first two are the staged file and the copy of
        // the old content, and the third is the target.
        int Fsync(int fd) override { return ++fsyncs == 3 ? Fail() : FileCalls::Fsync(fd); }  // staged, copy, target
    } late(FailingCalls::kFsync, EIO);
    FileReplacement file(late);
    ASSERT_TRUE(file.Begin(Path("target"), error));
    // InPlace reports that Begin chose in-place writing because the target has two links.
    EXPECT_TRUE(file.InPlace());
    ASSERT_TRUE(file.Write(reinterpret_cast<const uint8_t*>("newer"), 5));
    EXPECT_FALSE(file.Commit(error));
    const std::string kept = "původní obsah souboru je uložen v ";
    const size_t at = error.find(kept);
    ASSERT_NE(at, std::string::npos) << error;
    // The error message ends with the path of the copy, and the copy holds the content from before
    // this write ("new").
    EXPECT_EQ(Read(error.substr(at + kept.size())), "new");
    // The new bytes stay staged after the failure, and Release returns their path.
    EXPECT_EQ(Read(file.Release()), "newer");
}

// Runs `body` in a child process as an unprivileged user; its result is the
// child's exit code. Skips when the test cannot change users.
int AsNobody(const std::function<int()>& body) {
    // Forks, and in the child switches group and then user to 65534. The group goes first because
    // setgid would no longer be permitted once the user id is dropped. The child exits with body's
    // result, or 99 when either switch fails.
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        // _exit ends the child without running atexit handlers or flushing stdio buffers shared
        // with the parent test process.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child's exit code is returned, or -1 when it did not exit normally, for example when a
    // signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileReplacementTest, OwnerAndGroupAreKeptAndAReadOnlyFolderIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand files to other users";
    // The folder is opened to everyone so the unprivileged child can reach and write the files
    // inside.
    chmod(dir.c_str(), 0777);
    // Another user's file that this user may write: a rename would make it
    // the saver's, so it is written in place.
    std::ofstream(Path("theirs")) << "old";
    // The file is given to another user and group with mode 0666, so the child may write it but
    // cannot pass that ownership to a new file.
    ASSERT_EQ(chown(Path("theirs").c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(Path("theirs").c_str(), 0666), 0);
    // A writable file in a folder that is not writable.
    fs::create_directory(dir / "locked");
    std::ofstream(Path("locked/file")) << "old";
    ASSERT_EQ(chmod(Path("locked/file").c_str(), 0666), 0);
    // With the folder at 0555 no staged file can be created beside locked/file, so only in-place
    // writing can succeed.
    ASSERT_EQ(chmod(Path("locked").c_str(), 0555), 0);
    for (const std::string& target : {Path("theirs"), Path("locked/file")}) {
        SCOPED_TRACE(target);
        struct stat before {};
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        EXPECT_EQ(AsNobody([&] {
                      std::string error;
                      return WriteFileAtomically(target, reinterpret_cast<const uint8_t*>("new"), 3, error) ? 0 : 1;
                  }),
                  0);
        struct stat after {};
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(Read(target), "new");
        // The same inode with the same owner and group shows that the file was written in place
        // and not swapped for a new one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
    // The locked folder holds only its one file, so nothing was staged there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "locked"), {}), 1);
    // Write permission is restored so TearDown can delete the folder.
    chmod(Path("locked").c_str(), 0755);

    // Root may hand the new file to the old owner: a plain replacement.
    struct stat before {};
    ASSERT_EQ(stat(Path("theirs").c_str(), &before), 0);
    std::string error;
    ASSERT_TRUE(Write(Path("theirs"), "root's", error)) << error;
    struct stat after {};
    ASSERT_EQ(stat(Path("theirs").c_str(), &after), 0);
    // Run as root, the write is a real replacement (a new inode), yet the old owner, group and
    // mode are carried over to the new file.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 4322u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
}

}  // namespace
}  // namespace zemlix
