// Progress files survive a kill at any moment: a child process pays coins on level 1 and saves
// after each, and is killed (SIGKILL) at random moments and started again, over a thousand
// saves and more. No file is ever torn, and a restart never goes back further than the last
// save that had finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

constexpr int32_t kStart = 1000000;  // the cooker's price in the child: a long way to count down

/// The child: opens level 1 on the data folder, reports the cooker's restored price, then pays
/// one coin after another, saving after each (flushed to the disk) and reporting each finished
/// save.
[[noreturn]] void payForever(const std::filesystem::path& dir, int fd) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    bh::PlayerPrefs::open(dir);
    ostra::LevelManager::currentlevel_ID = 0;
    bh::World world(context, 1);
    if (!world.system<bh::SceneManager>().loadScene("Level_01", bh::LoadMode::Single).ok())
        _exit(3);
    bh::Object* o = world.findByPath("Level_01/Level/Cooker_1");
    auto* cooker = o ? o->getComponent<UnlockedParameters_Cooker>() : nullptr;
    if (!cooker) _exit(4);
    cooker->Area_Unlock_Cost = kStart;
    world.tick(1.0 / 60.0);  // the level root reads the progress files
    auto* holder = LevelDataHolder_ForDatabase::Instance();
    int32_t v = cooker->Area_Unlock_Cost;
    if (::write(fd, &v, sizeof v) != sizeof v) _exit(5);
    for (int i = 0; i < kStart; ++i) {
        cooker->Area_Unlock_Cost -= 1;
        holder->Save_UnlockPrems();
        if (i % 3 == 0) holder->Save_UgradePrems();
        holder->flushSaves();  // on the disk from here: a finished save
        v = cooker->Area_Unlock_Cost;
        if (::write(fd, &v, sizeof v) != sizeof v) _exit(6);
    }
    _exit(0);
}

bool readInt(int fd, int32_t& out) {
    char* p = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, p + got, sizeof out - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

/// The file parses whole, with the record count of level 1 (or is not there yet).
void expectWhole(const std::filesystem::path& p, size_t records) {
    if (!std::filesystem::exists(p)) return;
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(s.str(), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << p << " is torn: " << s.str();
    ASSERT_TRUE(doc.contains("Items")) << p;
    EXPECT_EQ(doc["Items"].size(), records) << p;
}

}  // namespace

TEST(CrashSafety, KillsAtRandomMomentsDuringOverAThousandSavesTearNoFileAndLoseNoFinishedSave) {
    bhtest::TempFolder dir;
    std::mt19937 rng(12345);
    // Each child is killed after a random number of finished saves and a random part of a save
    // more, so the kills fall at every point of a write however fast the disk is.
    std::uniform_int_distribution<int> savesBeforeKill(0, 24);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int32_t lastSaved = kStart;  // the price after the last save known to have finished
    int saves = 0, rounds = 0;
    while (saves < 1000 && rounds < 400) {
        ++rounds;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            payForever(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        int32_t restored = 0;
        ASSERT_TRUE(readInt(fds[0], restored))
            << "the child did not start (round " << rounds << ")";
        // The save in progress at the kill may have finished without being reported.
        EXPECT_TRUE(restored == lastSaved || restored == lastSaved - 1)
            << "round " << rounds << ": restored " << restored << ", last saved " << lastSaved;
        lastSaved = restored;
        for (int n = savesBeforeKill(rng), v = 0; n > 0 && readInt(fds[0], v); --n) {
            lastSaved = v;
            ++saves;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (int32_t v; readInt(fds[0], v);) {
            lastSaved = v;
            ++saves;
        }
        ::close(fds[0]);
        expectWhole(dir.path() / "AreaStatusFile_Unlock_0.json", 3);
        expectWhole(dir.path() / "AreaStatusFile_Upgrade_0.json", 3);
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(saves, 1000) << rounds << " rounds";
    // Each start cleared the temporary files that the kills left behind.
    EXPECT_LE(dir.filesStartingWith("AreaStatusFile_Unlock_0.json.tmp-").size(), 1u);
    RecordProperty("saves", saves);
    RecordProperty("rounds", rounds);
}
