// The publisher's file and list helpers.
#include "publisher/boot/FileHandler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"
#include "publisher/boot/AdsNetworkData.h"
#include "tests/engine/platform/TempFolder.h"

namespace {
// The helper logs every path it is given at debug level. The tests of this binary that make no
// world of their own run on this context.
const bool kQuiet = [] {
    // Static, so that the context outlives the lambda; a plain local would be gone before the
    // first test runs.
    static bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Error);
    return true;
}();
std::string at(const bhtest::TempFolder& f, const char* name) {
    return (f.path() / name).string();
}
}  // namespace

TEST(FileHandler, AWriteReplacesTheFileWholeForItsOwnerOnly) {
    bhtest::TempFolder f;
    // The old text is longer than the new one on purpose: written over in place without being cut,
    // the file would read "new and longer".
    f.write("a.json", "old and longer");
    ::umask(022);
    ASSERT_TRUE(QL::FileHandler::WriteFile(at(f, "a.json"), "new").ok());
    EXPECT_EQ(f.read("a.json"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(at(f, "a.json").c_str(), &st), 0);
    // Under the umask of 022 a file created with the usual 0666 would end up as 0644, so 0600
    // shows that the write itself narrows the mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(f.filesStartingWith("a.json.tmp").size(), 0u);
    // The parent folder is not created on demand: the write fails, and its message must name the
    // path.
    auto failed = QL::FileHandler::WriteFile(at(f, "missing-folder/a.json"), "x");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.message.find("missing-folder"), std::string::npos);
}

TEST(FileHandler, ReadsTellAMissingFileFromAnUnreadableOne) {
    bhtest::TempFolder f;
    // The result starts filled, so the check for "" proves that a failed read clears what the
    // caller passed in.
    std::string out = "stale";
    EXPECT_EQ(QL::FileHandler::ReadFile(at(f, "none"), out).status,
              QL::FileHandler::Status::Missing);
    EXPECT_EQ(out, "");
    // A folder exists but has no content to read, which gives IoError instead of Missing, while
    // IsFileExist still answers false for it.
    std::filesystem::create_directory(f.path() / "dir");
    EXPECT_EQ(QL::FileHandler::ReadFile(at(f, "dir"), out).status,
              QL::FileHandler::Status::IoError);
    // The overload without a status returns an empty string for a missing file.
    EXPECT_EQ(QL::FileHandler::ReadFile(at(f, "none")), "");
    EXPECT_FALSE(QL::FileHandler::IsFileExist(at(f, "dir")));
}

TEST(FileHandler, Utf16FilesReadAsUtf8) {
    bhtest::TempFolder f;
    // "Aé€😀" in big-endian UTF-16 without a mark, and little-endian with one.
    f.write("be", std::string("\x00\x41\x00\xe9\x20\xac\xd8\x3d\xde\x00", 10));
    // The lengths are passed because the bytes hold zeros, where a C string would end. Five code
    // units make 10 bytes, as the emoji takes the pair D83D DE00, and the mark adds 2.
    f.write("le", std::string("\xff\xfe\x41\x00\xe9\x00\xac\x20\x3d\xd8\x00\xde", 12));
    const std::string want = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    EXPECT_EQ(QL::FileHandler::ReadEncodedFile(at(f, "be")), want);
    EXPECT_EQ(QL::FileHandler::ReadEncodedFile(at(f, "le")), want);
}

TEST(FileHandler, RecordsAndListsGoThroughJson) {
    bhtest::TempFolder f;
    f.write("empty", "{}");
    EXPECT_FALSE(QL::FileHandler::ReadFromJSON<AdsNetworkData>(at(f, "empty")));
    EXPECT_FALSE(QL::FileHandler::ReadFromJSON<AdsNetworkData>(at(f, "none")));
    AdsNetworkData d;
    d.DelayBTWTwoInterstitials = 12;
    ASSERT_TRUE(QL::FileHandler::SaveToJSON(d, at(f, "doc")).ok());
    auto back = QL::FileHandler::ReadFromJSON<AdsNetworkData>(at(f, "doc"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DelayBTWTwoInterstitials, 12);

    std::vector<std::string> keys = {"SkipAd_LvlComplete", "SkipAd_LvlFail"};
    ASSERT_TRUE(QL::FileHandler::SaveToJSON(keys, at(f, "list")).ok());
    EXPECT_EQ(f.read("list"), R"({"Items":["SkipAd_LvlComplete","SkipAd_LvlFail"]})");
    EXPECT_EQ(QL::FileHandler::ReadListFromJSON<std::string>(at(f, "list")), keys);
    EXPECT_TRUE(QL::FileHandler::ReadListFromJSON<std::string>(at(f, "empty")).empty());
    // One item of the wrong type empties the whole list.
    EXPECT_TRUE(QL::JsonHelper::FromJson<int>(R"({"Items":["x"]})").empty());
    // Found by the progress fuzz target: a number beyond an int's range (undefined in C++).
    for (const char* beyond :
         {R"({"Items":[6.6e106]})", R"({"Items":[1.5]})", R"({"Items":[2147483648]})",
          R"({"Items":[-2147483649]})", R"({"Items":[18446744073709551615]})"})
        EXPECT_TRUE(QL::JsonHelper::FromJson<int>(beyond).empty()) << beyond;
    // Both ends of the range are accepted; the refused 2147483648 and -2147483649 lie one past
    // them.
    EXPECT_EQ(QL::JsonHelper::FromJson<int>(R"({"Items":[-2147483648, 2147483647]})"),
              (std::vector<int>{INT32_MIN, INT32_MAX}));
    EXPECT_EQ(QL::JsonHelper::ToJson(std::vector<int>{1, 2}, true),
              "{\n    \"Items\": [\n        1,\n        2\n    ]\n}");
}
