// The preference store: values and types, the file it keeps, and how it survives bad files.
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "tests/engine/platform/TempFolder.h"

using bh::PlayerPrefs;
using bhtest::LogCapture;
using bhtest::TempFolder;
using json = nlohmann::json;

namespace {

// Runs the static PlayerPrefs store against a real temporary folder, mostly by setting values,
// saving, closing and opening again to see what came back from disk. SetUp opens the store on the
// empty folder `dir`, and loading happens in open(), so a test that plants its own file closes the
// store first, writes the bytes and then opens. The store is shared static state: the value set
// last is what later calls see until close() or another open(). LogCapture stands in for the
// console wherever a test counts or searches warnings.
class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::open(dir.path()); }
    /// Saves, forgets everything in memory and loads the folder again, as a restart does.
    void restart() {
        // An ASSERT in a helper returns from the helper alone, so after a failed save the calling
        // test carries on with the store still open.
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::close();
        PlayerPrefs::open(dir.path());
    }
    // Declared before `dir`, so it is built first and destroyed last: the folder is deleted while
    // this context still exists.
    bh::Context context;  // a store of the test's own
    TempFolder dir;
};

// Compares the bytes because == calls -0.0f and 0.0f equal, which would hide a lost sign. NaN is
// not sent through here; the caller tests it with isnan.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Pushes the edge values of each type through a save and a reload, then reads them back with
// defaults that none of them equal.
TEST_F(PlayerPrefsTest, EveryTypeSurvivesARestartExactly) {
    using L = std::numeric_limits<int32_t>;
    using F = std::numeric_limits<float>;
    const std::pair<const char*, int32_t> ints[] = {
        {"zero", 0}, {"min", L::min()}, {"max", L::max()}, {"neg", -1}};
    // Infinity and NaN have no number form in JSON, so the file must carry them some other way.
    // The value 1.0f / 3.0f needs nine significant decimal digits to come back with the same bits.
    const std::pair<const char*, float> floats[] = {
        {"f.max", F::max()},           {"f.lowest", F::lowest()},  {"f.min", F::min()},
        {"f.denorm", F::denorm_min()}, {"f.negzero", -0.0f},       {"f.third", 1.0f / 3.0f},
        {"f.inf", F::infinity()},      {"f.-inf", -F::infinity()}, {"f.nan", F::quiet_NaN()}};
    // The NUL case gives its length of 3 explicitly; built from the bare literal, the string would
    // end at the NUL and hold just "a".
    const std::pair<const char*, std::string> strings[] = {
        {"s.empty", ""},
        {"s.accents", "héllo wörld"},
        {"s.cjk", "漢字かな"},
        {"s.emoji", "🍔🍩 \U0001F600"},
        {"s.escapes", "quote\" backslash\\ newline\n tab\t"},
        {"s.nul", std::string("a\0b", 3)},
    };
    for (auto& [k, v] : ints) PlayerPrefs::SetInt(k, v);
    for (auto& [k, v] : floats) PlayerPrefs::SetFloat(k, v);
    for (auto& [k, v] : strings) PlayerPrefs::SetString(k, v);
    // Keys outside ASCII and the empty key are ordinary keys. These two are the "+ 2" in the count
    // at the end.
    PlayerPrefs::SetInt("ключ 🔑", 7);
    PlayerPrefs::SetInt("", 9);

    restart();

    // 12345 is not among the stored values, so a lost key shows up as 12345 and cannot pass for
    // the stored zero.
    for (auto& [k, v] : ints) EXPECT_EQ(PlayerPrefs::GetInt(k, 12345), v) << k;
    for (auto& [k, v] : floats) {
        float got = PlayerPrefs::GetFloat(k, 12345.0f);
        // NaN is unequal even to itself, and its exact bits are not part of the promise, so being
        // NaN is enough.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(got)) << k;
        else
            EXPECT_TRUE(sameBits(got, v)) << k << " read " << got;
    }
    for (auto& [k, v] : strings) EXPECT_EQ(PlayerPrefs::GetString(k, "default"), v) << k;
    EXPECT_EQ(PlayerPrefs::GetInt("ключ 🔑"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 9);
    // 4 ints, 9 floats, 6 strings and the 2 extra keys make 21; a higher count would mean that
    // loading invented entries.
    EXPECT_EQ(PlayerPrefs::count(), std::size(ints) + std::size(floats) + std::size(strings) + 2);
}

TEST_F(PlayerPrefsTest, ReadingAnotherTypeOrAnAbsentKeyGivesTheDefault) {
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Each row reads one key through all three getters. Key "i" holds 3, so GetInt gives 3, while
    // GetFloat gives its default -1.0f and not 3.0f: numbers are not converted between types.
    const Case cases[] = {
        {"i", 3, -1.0f, "dflt"},
        {"f", -1, 2.5f, "dflt"},
        {"s", -1, -1.0f, "text"},
        {"absent", -1, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asString) << c.key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0) << "the default default is 0";
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
}

// A key has one value whatever its type: the int takes the place of the string, so the string
// getter falls back to its default.
TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetString("k", "text");
    PlayerPrefs::SetInt("k", 4);
    PlayerPrefs::Type t;
    // `t` has no initial value, so the ASSERT ends the test before it would be read unset.
    ASSERT_TRUE(PlayerPrefs::typeOf("k", t));
    EXPECT_EQ(t, PlayerPrefs::Type::Int);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAllPersist) {
    PlayerPrefs::SetInt("Cash_pref", 0);
    PlayerPrefs::SetInt("LevelPref", 2);
    PlayerPrefs::SetString("name", "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("Cash_pref")) << "a stored 0 is still a key";
    EXPECT_FALSE(PlayerPrefs::HasKey("Start_Gift_Coin"));

    PlayerPrefs::DeleteKey("LevelPref");
    // Deleting a key that does not exist is allowed and does nothing.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelPref"));
    restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("Cash_pref"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelPref"));
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::count(), 0u);
    // An empty store has to be written as well. If this save were skipped, the previous file would
    // bring "Cash_pref" and "name" back.
    restart();
    EXPECT_EQ(PlayerPrefs::count(), 0u);
}

// Follows the dirty flag through a new key, a flush, changes that alter nothing, a change of type
// and a close.
TEST_F(PlayerPrefsTest, ChangesMarkTheStoreDirtyUntilFlushed) {
    EXPECT_FALSE(PlayerPrefs::isDirty());
    PlayerPrefs::SetInt("a", 0);
    EXPECT_TRUE(PlayerPrefs::isDirty()) << "a new key is a change even with a zero value";
    EXPECT_FALSE(dir.has("prefs.json")) << "nothing is written before a flush";
    EXPECT_TRUE(PlayerPrefs::flushIfDirty());
    EXPECT_FALSE(PlayerPrefs::isDirty());
    EXPECT_TRUE(dir.has("prefs.json"));

    // Neither call alters the store: "a" already holds the int 0, and "absent" has nothing to
    // delete. The flag therefore stays clear after the flush above.
    PlayerPrefs::SetInt("a", 0);
    PlayerPrefs::DeleteKey("absent");
    EXPECT_FALSE(PlayerPrefs::isDirty()) << "writing the same value changes nothing";
    // 0 and 0.0f compare equal as numbers, so the check for an unchanged value must look at the
    // type too, or the change to Float would be lost.
    PlayerPrefs::SetFloat("a", 0.0f);
    EXPECT_TRUE(PlayerPrefs::isDirty()) << "same number, other type";

    // Closing flushes what is pending.
    PlayerPrefs::close();
    // Nothing saved the float explicitly, so finding Type::Float after this open proves that
    // close() wrote it.
    PlayerPrefs::open(dir.path());
    PlayerPrefs::Type t;
    ASSERT_TRUE(PlayerPrefs::typeOf("a", t));
    EXPECT_EQ(t, PlayerPrefs::Type::Float);
}

// Pins the layout on disk: a version number and a "values" object whose entries hold a type tag
// "t" and the value "v". Changing any of these makes existing files unreadable to the loader.
TEST_F(PlayerPrefsTest, TheFileKeepsEachValuesType) {
    PlayerPrefs::SetInt("key", 3);
    PlayerPrefs::SetFloat("speed", 1.5f);
    PlayerPrefs::SetString("who", "me");
    ASSERT_TRUE(PlayerPrefs::Save());
    json doc = json::parse(dir.read("prefs.json"));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["key"], (json{{"t", "int"}, {"v", 3}}));
    EXPECT_EQ(doc["values"]["speed"], (json{{"t", "float"}, {"v", 1.5}}));
    EXPECT_EQ(doc["values"]["who"], (json{{"t", "string"}, {"v", "me"}}));
    // A save goes through a temporary file, and none may be left once it has succeeded.
    EXPECT_TRUE(dir.filesStartingWith("prefs.json.tmp-").empty());
}

// Keys go in as b, a, c and must come out sorted, so e[0] is "a" although it was set second.
TEST_F(PlayerPrefsTest, EntriesListEveryKeyInOrderWithItsType) {
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("c", 0.5f);
    auto e = PlayerPrefs::entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].first, "a");
    EXPECT_EQ(e[0].second.type, PlayerPrefs::Type::Int);
    EXPECT_EQ(e[0].second.intValue, 1);
    EXPECT_EQ(e[1].first, "b");
    EXPECT_EQ(e[1].second.stringValue, "x");
    EXPECT_EQ(e[2].second.floatValue, 0.5f);
    EXPECT_EQ(PlayerPrefs::typeName(e[2].second.type), "float");
    // The list is a copy: changing the store while walking it is safe.
    for (auto& [k, v] : PlayerPrefs::entries()) PlayerPrefs::DeleteKey(k);
    EXPECT_EQ(PlayerPrefs::count(), 0u);
}

TEST_F(PlayerPrefsTest, ACorruptStoreIsKeptAsideAndTheStoreGoesOn) {
    // The cases break at different depths: text that does not parse, a top level that is not an
    // object, "values" missing or of the wrong kind, and a version that is absent or not 1. Each
    // rejects the whole file, unlike a single bad entry.
    const std::pair<const char*, std::string> bad[] = {
        {"torn JSON", "{\"version\":1,\"values\":{\"Cash_pref\":{\"t\":\"int\",\"v\":12"},
        {"empty file", ""},
        {"garbage bytes", std::string("\x00\xff\xfe{{", 5)},
        {"array", "[1,2]"},
        {"no values", "{\"version\":1}"},
        {"values not an object", "{\"version\":1,\"values\":[]}"},
        {"no version", "{\"values\":{}}"},
        {"future version", "{\"version\":2,\"values\":{}}"},
    };
    for (auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        // Lets go of the folder opened by SetUp, so that the open below is what loads the planted
        // file.
        PlayerPrefs::close();
        TempFolder d;
        d.write("prefs.json", text);
        LogCapture log;
        PlayerPrefs::open(d.path());

        EXPECT_EQ(PlayerPrefs::count(), 0u);
        EXPECT_TRUE(log.contains("kept aside")) << (log.lines.empty() ? "" : log.lines[0]);
        auto kept = d.filesStartingWith("prefs.json.corrupt-");
        // Guards the kept[0] reads below, which would be out of range if no copy had been made.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(d.read(kept[0]), text);

        // Values set afterwards work and are saved; the kept-aside copy stays as it was.
        PlayerPrefs::SetInt("Cash_pref", 40);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::close();
        PlayerPrefs::open(d.path());
        EXPECT_EQ(PlayerPrefs::GetInt("Cash_pref"), 40);
        // Comparing the whole list shows that opening the newly saved, valid file made no second
        // copy and did not rename the first.
        EXPECT_EQ(d.filesStartingWith("prefs.json.corrupt-"), kept);
        EXPECT_EQ(d.read(kept[0]), text);
        // Must run before `d` is destroyed at the end of the round, or the store would still be
        // open on a deleted folder.
        PlayerPrefs::close();
    }
}

// The two bad files are set aside one right after the other and must get different names; with a
// shared name the second would replace the first, and one player's data would be gone.
TEST_F(PlayerPrefsTest, ASecondCorruptionKeepsBothCopies) {
    PlayerPrefs::close();
    dir.write("prefs.json", "bad one");
    PlayerPrefs::open(dir.path());
    PlayerPrefs::close();
    dir.write("prefs.json", "bad two");
    PlayerPrefs::open(dir.path());
    auto kept = dir.filesStartingWith("prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(dir.read(kept[0]), dir.read(kept[1]));
}

// A leftover temporary file never takes the place of the finished prefs.json. Opening deletes it
// and does not count it as a corrupt store, so no kept-aside copy appears.
TEST_F(PlayerPrefsTest, ATornTemporaryFileIsIgnoredAndRemoved) {
    PlayerPrefs::SetInt("LevelPref", 3);
    PlayerPrefs::SetString("s", "kept");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::close();
    // A crash in the middle of the next save left half a file behind.
    dir.write("prefs.json.tmp-4242-1", "{\"version\":1,\"values\":{\"LevelPref\":{\"t\":\"i");

    PlayerPrefs::open(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("LevelPref"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "kept");
    EXPECT_TRUE(dir.filesStartingWith("prefs.json.tmp-").empty());
    EXPECT_TRUE(dir.filesStartingWith("prefs.json.corrupt-").empty());
}

TEST_F(PlayerPrefsTest, ATornTemporaryFileWithNoStoreGivesAnEmptyStore) {
    PlayerPrefs::close();
    dir.write("prefs.json.tmp-1-1", "{\"vers");
    PlayerPrefs::open(dir.path());
    EXPECT_EQ(PlayerPrefs::count(), 0u);
    // The prefix ends in a dot, so it matches both "prefs.json.tmp-" and "prefs.json.corrupt-"
    // names but not prefs.json itself.
    EXPECT_TRUE(dir.filesStartingWith("prefs.json.").empty());
}

TEST_F(PlayerPrefsTest, BadEntriesAreSkippedAndTheRestKept) {
    PlayerPrefs::close();
    // Thirteen entries, three of them good. 2147483648 is one above the int32 maximum, -2147483649
    // one below the minimum, and 1e300 is beyond float's limit of about 3.4e38. The whole number 2
    // is accepted for a float, but 1.5 is refused for an int.
    dir.write("prefs.json", R"({"version":1,"values":{
        "good_int":{"t":"int","v":5},
        "good_float":{"t":"float","v":2},
        "good_string":{"t":"string","v":"ok"},
        "unknown_tag":{"t":"bool","v":true},
        "no_tag":{"v":1},
        "no_value":{"t":"int"},
        "int_too_big":{"t":"int","v":2147483648},
        "int_too_small":{"t":"int","v":-2147483649},
        "int_fraction":{"t":"int","v":1.5},
        "float_text":{"t":"float","v":"fast"},
        "float_too_big":{"t":"float","v":1e300},
        "string_number":{"t":"string","v":3},
        "not_object":7
    }})");
    LogCapture log;
    PlayerPrefs::open(dir.path());
    EXPECT_EQ(PlayerPrefs::count(), 3u);
    EXPECT_EQ(PlayerPrefs::GetInt("good_int"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("good_float"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("good_string"), "ok");
    // One line for each of the ten rejected entries.
    EXPECT_EQ(log.lines.size(), 10u);
    EXPECT_TRUE(log.contains("int_too_big"));
    EXPECT_TRUE(dir.filesStartingWith("prefs.json.corrupt-").empty())
        << "a file with some bad entries is not corrupt";
}

// Each broken sequence becomes U+FFFD, the bytes EF BF BD. Keys are repaired on lookup as well as
// on storing, so the raw key and its repaired spelling reach the same entry.
TEST_F(PlayerPrefsTest, InvalidUtf8IsRepairedOnTheWayInAndStillFound) {
    const std::string key = "bad\xff key";
    PlayerPrefs::SetString(key, "value \xc3");
    EXPECT_EQ(PlayerPrefs::GetString(key), "value \xEF\xBF\xBD");
    restart();
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    EXPECT_TRUE(PlayerPrefs::HasKey("bad\xEF\xBF\xBD key"));
    EXPECT_EQ(PlayerPrefs::GetString(key), "value \xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheStoreDirtyAndRetries) {
    PlayerPrefs::SetInt("a", 1);
    // A directory under the store's own file name makes the save fail without touching
    // permissions.
    std::filesystem::create_directory(dir.path() / "prefs.json");  // something in the way
    LogCapture log;
    // Both attempts fail, yet the flag stays set and one line is logged. Clearing the flag on
    // failure would make the later flush skip the write and lose "a".
    EXPECT_FALSE(PlayerPrefs::flushIfDirty());
    EXPECT_FALSE(PlayerPrefs::flushIfDirty());
    EXPECT_TRUE(PlayerPrefs::isDirty());
    EXPECT_EQ(log.lines.size(), 1u) << "a failure streak is reported once";

    std::filesystem::remove(dir.path() / "prefs.json");
    EXPECT_TRUE(PlayerPrefs::flushIfDirty());
    EXPECT_FALSE(PlayerPrefs::isDirty());
    EXPECT_NE(dir.read("prefs.json").find("\"a\""), std::string::npos);
}

// With no folder open, set and get still work in memory, Save() returns false and two failures log
// one line. close() then discards the values, as there is nowhere to write them.
TEST_F(PlayerPrefsTest, WithoutAFolderTheStoreIsMemoryOnly) {
    PlayerPrefs::close();
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::isOpen());
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.lines.size(), 1u);
    PlayerPrefs::close();
    EXPECT_EQ(PlayerPrefs::count(), 0u);
}

// Going straight from one folder to another must write the first one's pending values and drop
// them from memory, so "here" is missing in `other` and back again in `dir`.
TEST_F(PlayerPrefsTest, OpeningAnotherFolderFlushesTheFirst) {
    TempFolder other;
    PlayerPrefs::SetInt("here", 1);
    PlayerPrefs::open(other.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    PlayerPrefs::open(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("here"), 1);
}
