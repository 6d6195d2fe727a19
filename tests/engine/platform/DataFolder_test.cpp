// The data folder: where it is, and the file operations inside it.
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>

#include "engine/core/Context.h"
#include "tests/engine/platform/TempFolder.h"

using bh::DataFolder;
using bh::FileStatus;
using bhtest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    // Changes the variable at once and remembers what was there. An empty string and nullopt are
    // different requests: the first sets the variable to nothing, the second removes it.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The text is copied before the change, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind empty, so later tests
    // see the same environment.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The test framework builds a new fixture for each test, so a folder set in one test doesn't reach
// the next.
class DataFolderTest : public ::testing::Test {
  protected:
    bh::Context context;  // the folder setting of the test's own
    TempFolder dir;
};

}  // namespace

// XDG_DATA_HOME is used only when it holds an absolute path. In the other cases the folder goes
// under .local/share in HOME: "rel/data" with /home/u gives /home/u/.local/share/bunhouse.
TEST_F(DataFolderTest, DefaultFolderFollowsXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"xdg set", "/x/data", "/home/u", "/x/data/bunhouse"},
        {"xdg empty", "", "/home/u", "/home/u/.local/share/bunhouse"},
        {"xdg unset", std::nullopt, "/home/u", "/home/u/.local/share/bunhouse"},
        {"xdg relative is ignored", "rel/data", "/home/u", "/home/u/.local/share/bunhouse"},
    };
    for (const Case& c : cases) {
        // Both guards live for one pass of the loop, so each case starts from the real environment
        // and not from the values of the case before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::defaultDirectory(), fs::path(c.expected)) << c.name;
    }
}

TEST_F(DataFolderTest, WithoutHomeTheAccountsHomeDirectoryIsUsed) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    fs::path p = DataFolder::defaultDirectory();
    // The home directory depends on the account that runs the test, so only the last part of the
    // path can be compared.
    EXPECT_EQ(p.filename(), "bunhouse");
    EXPECT_FALSE(p.empty());
}

// Asking for the path also creates the folder, with any parents it lacks. The variable stays set
// throughout, which shows that a folder given by setDirectory goes before it.
TEST_F(DataFolderTest, PathCreatesTheFolderAndTheDataDirFlagWins) {
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "xdg").string());
    EXPECT_EQ(DataFolder::path(), dir.path() / "xdg" / "bunhouse");
    EXPECT_TRUE(fs::is_directory(dir.path() / "xdg" / "bunhouse"));

    DataFolder::setDirectory(dir.path() / "given" / "deeper");
    EXPECT_EQ(DataFolder::path(), dir.path() / "given" / "deeper");
    EXPECT_TRUE(fs::is_directory(dir.path() / "given" / "deeper"));

    // An empty path takes the setting back, and the default is worked out again.
    DataFolder::setDirectory({});
    EXPECT_EQ(DataFolder::path(), dir.path() / "xdg" / "bunhouse");
}

TEST_F(DataFolderTest, NamesThatAreNotPlainAreRefusedByEveryOperation) {
    // The last entry gives its length explicitly. Without it the string would end at the zero byte
    // and become "a", which is a plain name and would be accepted.
    const std::string bad[] = {"",
                               ".",
                               "..",
                               "a/b",
                               "../prefs.json",
                               "/etc/passwd",
                               "a\\b",
                               "sub/",
                               std::string("a\0b", 3)};
    // This file is the witness for the checks after the loop: "../prefs.json" must not be reduced
    // to it, and no refused call may change it.
    dir.write("prefs.json", "keep");
    for (const std::string& name : bad) {
        // The string starts with text in it, so the check below proves that a refused read clears
        // its output.
        std::string out = "x";
        EXPECT_FALSE(DataFolder::isPlainFileName(name)) << name;
        EXPECT_EQ(DataFolder::writeFileAtomic(dir.path(), name, "data").status, FileStatus::BadName)
            << name;
        EXPECT_EQ(DataFolder::readFile(dir.path(), name, out).status, FileStatus::BadName) << name;
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(DataFolder::keepAside(dir.path(), name).status, FileStatus::BadName) << name;
        EXPECT_EQ(DataFolder::removeFile(dir.path(), name).status, FileStatus::BadName) << name;
        // This call has no status to return, so a bad name simply counts as a file that isn't
        // there.
        EXPECT_FALSE(DataFolder::exists(dir.path(), name)) << name;
    }
    // Nothing was written, moved or removed anywhere.
    EXPECT_EQ(dir.read("prefs.json"), "keep");
    // The one entry left is the witness file, so no temporary file or copy was created on the way
    // to a refusal.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "prefs.json.tmp-"));
}

// Only the complete names "." and ".." are special. Two dots inside a name, or one in front, do
// not lead out of the folder.
TEST_F(DataFolderTest, PlainNamesWithDotsInsideAreAccepted) {
    for (const char* name : {"AreaStatusFile_Unlock_0.json", "a..b", ".hidden", "video.v2.mp4"})
        EXPECT_TRUE(DataFolder::isPlainFileName(name)) << name;
}

TEST_F(DataFolderTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    // The length is given because the text has a zero byte in it: 5 bytes for the line and its
    // newline, 1 zero, 6 letters and 1 byte 0xff make 13.
    const std::string bytes("line\n\0binary\xff", 13);
    // The first content has 24 bytes and its replacement 13, so writing over the old file without
    // cutting it would leave 11 old bytes at the end.
    ASSERT_TRUE(DataFolder::writeFileAtomic(dir.path(), "f.bin", "an older, longer content").ok());
    ASSERT_TRUE(DataFolder::writeFileAtomic(dir.path(), "f.bin", bytes).ok());
    std::string out;
    ASSERT_TRUE(DataFolder::readFile(dir.path(), "f.bin", out).ok());
    EXPECT_EQ(out, bytes);
    EXPECT_TRUE(dir.filesStartingWith("f.bin.tmp-").empty());

    ASSERT_TRUE(DataFolder::writeFileAtomic(dir.path(), "empty", "").ok());
    // The string still holds the 13 bytes of the previous read. An empty file must replace them
    // and still count as a success.
    ASSERT_TRUE(DataFolder::readFile(dir.path(), "empty", out).ok());
    EXPECT_EQ(out, "");
}

TEST_F(DataFolderTest, FailuresAreReportedNotThrown) {
    std::string out;
    // A file that isn't there has a status of its own, so a caller can tell a first start from a
    // real read error.
    EXPECT_EQ(DataFolder::readFile(dir.path(), "absent", out).status, FileStatus::Missing);

    // The target is a directory: the rename fails and the temporary file is cleaned up.
    fs::create_directory(dir.path() / "taken");
    auto r = DataFolder::writeFileAtomic(dir.path(), "taken", "x");
    EXPECT_EQ(r.status, FileStatus::IoError);
    EXPECT_NE(r.message.find("taken"), std::string::npos) << r.message;
    EXPECT_TRUE(dir.filesStartingWith("taken.tmp-").empty());
    // This plain read reports a directory as an I/O error, whereas readRegularFile names it as not
    // a regular file.
    EXPECT_EQ(DataFolder::readFile(dir.path(), "taken", out).status, FileStatus::IoError);

    // The folder itself is missing.
    EXPECT_FALSE(DataFolder::writeFileAtomic(dir.path() / "nowhere", "f", "x").ok());
}

// Keeping aside moves the file and doesn't copy it. Each move gets a fresh name behind the
// "prefs.json.corrupt-" prefix, so both bad versions survive with their own content.
TEST_F(DataFolderTest, KeepingAsideNeverOverwritesAnEarlierCopy) {
    dir.write("prefs.json", "first bad");
    fs::path first, second;
    // The last argument is optional and receives the path of the copy.
    ASSERT_TRUE(DataFolder::keepAside(dir.path(), "prefs.json", &first).ok());
    dir.write("prefs.json", "second bad");
    ASSERT_TRUE(DataFolder::keepAside(dir.path(), "prefs.json", &second).ok());

    EXPECT_NE(first, second);
    EXPECT_FALSE(dir.has("prefs.json"));
    EXPECT_EQ(dir.read(first.filename().string()), "first bad");
    EXPECT_EQ(dir.read(second.filename().string()), "second bad");
    EXPECT_EQ(dir.filesStartingWith("prefs.json.corrupt-").size(), 2u);
    // The previous call moved the file away, so there is nothing left to keep.
    EXPECT_EQ(DataFolder::keepAside(dir.path(), "prefs.json").status, FileStatus::Missing);
}

// The match is on the file's name followed by ".tmp-", whatever the content, so the torn file and
// the empty one both go. The real file and another name's temporary stay.
TEST_F(DataFolderTest, LeftoverTemporariesOfOneNameAreRemoved) {
    dir.write("prefs.json", "{}");
    dir.write("prefs.json.tmp-12-1", "{\"torn");
    dir.write("prefs.json.tmp-99-7", "");
    dir.write("other.json.tmp-1-1", "not ours");
    EXPECT_EQ(DataFolder::removeLeftoverTemporaries(dir.path(), "prefs.json"), 2);
    EXPECT_TRUE(dir.filesStartingWith("prefs.json.tmp-").empty());
    EXPECT_TRUE(dir.has("prefs.json"));
    EXPECT_TRUE(dir.has("other.json.tmp-1-1"));
}

// These overloads take no folder and work in the one set here. They need setDirectory first, or
// they would touch the real data folder.
TEST_F(DataFolderTest, TheContextsFolderOperations) {
    DataFolder::setDirectory(dir.path());
    ASSERT_TRUE(DataFolder::writeFileAtomic("AdsNetworkData.json", "{}").ok());
    EXPECT_TRUE(DataFolder::exists("AdsNetworkData.json"));
    std::string out;
    ASSERT_TRUE(DataFolder::readFile("AdsNetworkData.json", out).ok());
    EXPECT_EQ(out, "{}");
    EXPECT_TRUE(DataFolder::removeFile("AdsNetworkData.json").ok());
    EXPECT_TRUE(DataFolder::removeFile("AdsNetworkData.json").ok()) << "missing is not an error";
    EXPECT_FALSE(DataFolder::exists("AdsNetworkData.json"));
}

TEST_F(DataFolderTest, ReadRegularFileRefusesSpecialFilesAndFilesOverTheCap) {
    ASSERT_TRUE(DataFolder::writeFileAtomic(dir.path(), "ten", "0123456789").ok());
    // Nothing ever writes to this pipe. A reader that simply opened it would block, so a wrong
    // order of checks shows up as a hanging test.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0644), 0);
    // The link is followed and its target is judged, which is why the message speaks of a device.
    // Reading this one would never reach an end.
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        size_t cap;
        FileStatus status;
        const char* message;  // part of the message
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9. An empty
    // message part matches any text, so the first row doesn't check it.
    const Case cases[] = {
        {"ten", 10, FileStatus::Ok, ""},
        {"ten", 9, FileStatus::TooLarge, "ten: larger than the limit of 9 bytes"},
        {"pipe", 100, FileStatus::NotRegular, "pipe: not a regular file (a pipe)"},
        {"zero", 100, FileStatus::NotRegular, "zero: not a regular file (a device)"},
        {"folder", 100, FileStatus::NotRegular, "folder: not a regular file (a directory)"},
        {"absent", 100, FileStatus::Missing, "absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old text in the output shows that every failure empties it. A file over the cap gives no
        // partial content either.
        std::string out = "stale";
        auto r = DataFolder::readRegularFile(dir.path() / c.name, c.cap, out);
        EXPECT_EQ(r.status, c.status) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_EQ(out, c.status == FileStatus::Ok ? "0123456789" : "");
    }
}
