// Every file the game reads back, cut short at many lengths (as a full disk, a copy that broke
// off or a file system without ordered writes may leave it): the game reads it as missing or as
// the part that is whole, keeps the broken bytes aside unchanged, and goes on saving. A file
// joins with one entry in kTornFiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/PrefStore.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "sdk/analytics/EventStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/reliability/WrittenFiles.h"

namespace fs = std::filesystem;

namespace {

struct TornFile {
    std::string name;
    /// Writes a whole file as the game does.
    std::function<void(const fs::path& dir)> writeWhole;
    /// Reads it as the game does at start-up, then saves once; false when what it read is
    /// neither empty nor what the whole file held.
    std::function<bool(const fs::path& dir)> readThenSave;
    /// The folder in the data folder that holds the file ("": the data folder itself).
    std::string folder;
    /// A broken file is kept aside as "<name>.corrupt-<time>"; else (a cached copy of what the
    /// server has) it is deleted and fetched again.
    bool keptAside = true;
};

void PrintTo(const TornFile& f, std::ostream* os) {
    *os << f.name;
}

QL_JSON_Controller& controllerOver(bh::World& world, const fs::path& dir) {
    bh::DataFolder::setDirectory(dir);
    return *world.createObject("Controller").addComponent<QL_JSON_Controller>();
}

// A level's progress file holding value 77 (bhtest::progressText); the level's start reads it
// and a save writes 78.
TornFile tornProgressFile(bhtest::ProgressKind kind) {
    return {bhtest::progressFileName(kind),
            [kind](const fs::path& dir) { ASSERT_TRUE(bhtest::writeProgress(dir, kind, 77)); },
            [kind](const fs::path& dir) {
                std::optional<int64_t> read = bhtest::readProgress(dir, kind);
                const bool whole = !read || *read == 77 || *read == 78;
                return whole && bhtest::writeProgress(dir, kind, 78);
            },
            "", true};
}

const TornFile kTornFiles[] = {
    tornProgressFile(bhtest::ProgressKind::Unlock),
    tornProgressFile(bhtest::ProgressKind::Upgrade),
    tornProgressFile(bhtest::ProgressKind::Player),
    tornProgressFile(bhtest::ProgressKind::Waiter),
    tornProgressFile(bhtest::ProgressKind::Worker),
    // The card's cached picture: shown whole, or deleted (and downloaded again), then stored.
    {bhtest::cachedPictureName(),
     [](const fs::path& dir) { ASSERT_TRUE(bhtest::storePicture(dir, 77)); },
     [](const fs::path& dir) {
         const fs::path file = bhtest::mediaFolder(dir) / bhtest::cachedPictureName();
         const bool there = fs::exists(file);
         int refusals = 0;
         std::optional<int64_t> shown = bhtest::showCachedPicture(dir, &refusals);
         const bool whole = shown ? *shown == 77 || *shown == 78 : !there || refusals == 1;
         return whole && !fs::exists(file) == !shown && bhtest::storePicture(dir, 78);
     },
     MediaCache::kFolderName, false},
    {"prefs.json",
     [](const fs::path& dir) {
         bh::PrefStore s;
         s.open(dir);
         for (int i = 0; i < 40; ++i) s.SetInt("Key" + std::to_string(i), i * 1000 + 7);
         s.SetString("Name", "caf\u00e9");
         ASSERT_TRUE(s.Save());
     },
     [](const fs::path& dir) {
         bh::PrefStore s;
         s.open(dir);
         // A store either reads whole or, partly unreadable, keeps the entries that are whole.
         for (auto& [key, v] : s.entries())
             if (key.rfind("Key", 0) == 0 && v.intValue != std::stoi(key.substr(3)) * 1000 + 7)
                 return false;
         s.SetInt("After", 1);
         return s.Save();
     },
     "", true},
    {"AdsNetworkData.json",
     [](const fs::path& dir) {
         bh::World world(bh::Context::current());
         QL_JSON_Controller& c = controllerOver(world, dir);
         c.jsonObject().DelayBTWTwoInterstitials = 77;
         c.jsonObject().appLovinSettings.LovinID = std::string(3000, 'k');
         ASSERT_TRUE(c.UpdateDataToLocalMemory());
     },
     [](const fs::path& dir) {
         bh::World world(bh::Context::current());
         QL_JSON_Controller& c = controllerOver(world, dir);
         AdsNetworkData read = c.ReadDataFromLocalMemory();
         // The whole copy, or the built-in document (written back as the new copy).
         bool whole = read.DelayBTWTwoInterstitials == 77 &&
                      read.appLovinSettings.LovinID == std::string(3000, 'k');
         bool builtIn = read.toJson() == AdsNetworkData{}.toJson();
         return (whole || builtIn) && fs::exists(dir / QL_JSON_Controller::localFileName());
     },
     "", true},
    {"q.sqlite",
     [](const fs::path& dir) {
         ga::EventStore s;
         std::string error;
         ASSERT_TRUE(s.open(dir / "q.sqlite", error)) << error;
         for (int i = 0; i < 300; ++i)
             s.add("design", "s", 1700000000 + i,
                   "{\"n\":" + std::to_string(i) + ",\"pad\":\"" + std::string(200, 'p') + "\"}");
         ASSERT_TRUE(s.flush());
         s.close();
         // The game's queue lives without its write-ahead log between runs only after a
         // checkpoint; a copy of the main file alone is what a broken copy would be.
         fs::remove(dir / "q.sqlite-wal");
         fs::remove(dir / "q.sqlite-shm");
     },
     [](const fs::path& dir) {
         ga::EventStore s;
         std::string error;
         if (!s.open(dir / "q.sqlite", error)) {
             ADD_FAILURE() << error;
             return false;
         }
         auto rows = s.oldest(1000, SIZE_MAX);
         for (const auto& r : rows)
             if (r.body != "{\"after\":1}" &&
                 r.body.find("\"pad\":\"" + std::string(200, 'p') + "\"}") == std::string::npos) {
                 ADD_FAILURE() << "a row read back damaged: " << r.body.substr(0, 80);
                 return false;
             }
         return s.add("design", "t", 1700000000, "{\"after\":1}") && s.flush();
     },
     "", true},
};

class TornFiles : public ::testing::TestWithParam<TornFile> {
  protected:
    bh::Context context;
};

TEST_P(TornFiles, ACutFileReadsAsMissingOrWholeAndIsKeptAsItWas) {
    const TornFile& file = GetParam();
    bh::Log::setLevel(bh::LogLevel::Off);
    const std::string at = file.folder.empty() ? file.name : file.folder + "/" + file.name;
    auto keptCopies = [&](const bhtest::TempFolder& dir) {
        std::vector<std::string> out;
        std::error_code ec;
        const std::string prefix = file.name + ".corrupt-";
        for (auto it = fs::directory_iterator(dir.path() / file.folder, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->path().filename().string().rfind(prefix, 0) == 0)
                out.push_back((file.folder.empty() ? "" : file.folder + "/") +
                              it->path().filename().string());
        return out;
    };
    std::string whole;
    {
        bhtest::TempFolder dir;
        file.writeWhole(dir.path());
        whole = dir.read(at);
    }
    ASSERT_GT(whole.size(), 1000u);
    std::vector<size_t> lengths = {0, 1, 2, whole.size() - 1};
    for (size_t i = 1; i < 32; ++i) lengths.push_back(whole.size() * i / 32);
    int keptAside = 0;
    for (size_t length : lengths) {
        SCOPED_TRACE(file.name + " cut to " + std::to_string(length) + " of " +
                     std::to_string(whole.size()) + " bytes");
        bhtest::TempFolder dir;
        const std::string cut = whole.substr(0, length);
        fs::create_directories(dir.path() / file.folder);
        dir.write(at, cut);
        ASSERT_TRUE(file.readThenSave(dir.path()));
        auto kept = keptCopies(dir);
        ASSERT_LE(kept.size(), 1u);
        if (!kept.empty()) {
            ++keptAside;
            EXPECT_EQ(dir.read(kept[0]), cut) << "the kept copy differs from the broken file";
        }
        // A second start reads the file the first one saved, without keeping anything aside.
        ASSERT_TRUE(file.readThenSave(dir.path()));
        EXPECT_EQ(keptCopies(dir).size(), kept.size());
    }
    if (file.keptAside)
        EXPECT_GT(keptAside, 0) << "no cut was found broken";
    else
        EXPECT_EQ(keptAside, 0) << "a cached copy was kept aside";
}

INSTANTIATE_TEST_SUITE_P(EveryReadFile, TornFiles, ::testing::ValuesIn(kTornFiles),
                         [](const auto& info) {
                             std::string n = info.param.folder.empty()
                                                 ? info.param.name
                                                 : info.param.folder + "_picture";
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

}  // namespace
