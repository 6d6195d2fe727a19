// Every file the game writes, written by a child process that is killed with SIGKILL at random
// moments, over and over: after each kill the file reads back whole, as the last completed
// write or the one under way, never torn, never kept aside as unreadable, and no progress goes
// back further than the last completed write. A file joins with one entry in kFiles.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

/// One file the game writes: how the game writes value `n` into `dir`, and how the game reads
/// it back (nothing when the file reads as missing or unreadable).
struct WrittenFile {
    std::string name;
    std::function<void(const fs::path& dir, int64_t n)> write;
    std::function<std::optional<int64_t>(const fs::path& dir)> read;
    /// The folder in the data folder that holds the file ("": the data folder itself).
    std::string folder;
};

void PrintTo(const WrittenFile& f, std::ostream* os) {
    *os << f.name;
}

// Padding that makes each write span several pages, and that encodes the value, so a torn or
// mixed file cannot pass for a whole one.
std::string padding(int64_t n) {
    std::string one = "<" + std::to_string(n) + ">";
    std::string out;
    while (out.size() < 6000 + static_cast<size_t>(n % 997) * 7) out += one;
    return out;
}

std::optional<int64_t> prefsRead(const fs::path& dir) {
    bh::PrefStore store;
    store.open(dir);
    if (!store.HasKey("Counter")) return std::nullopt;
    int64_t n = store.GetInt("Counter");
    if (store.GetString("Pad") != padding(n)) return std::nullopt;
    return n;
}

void prefsWrite(const fs::path& dir, int64_t n) {
    bh::PrefStore store;
    store.open(dir);
    store.SetInt("Counter", static_cast<int32_t>(n));
    store.SetString("Pad", padding(n));
    if (!store.Save()) _exit(3);
}

QL_JSON_Controller& controllerIn(bh::World& world, const fs::path& dir) {
    bh::DataFolder::setDirectory(dir);
    return *world.createObject("Controller").addComponent<QL_JSON_Controller>();
}

void configWrite(const fs::path& dir, int64_t n) {
    bh::World world(bh::Context::current());
    QL_JSON_Controller& c = controllerIn(world, dir);
    c.jsonObject().DelayBTWTwoInterstitials = static_cast<int32_t>(n);
    c.jsonObject().appLovinSettings.LovinID = padding(n);
    if (!c.UpdateDataToLocalMemory()) _exit(3);
}

std::optional<int64_t> configRead(const fs::path& dir) {
    if (!fs::exists(dir / QL_JSON_Controller::localFileName())) return std::nullopt;
    bh::World world(bh::Context::current());
    QL_JSON_Controller& c = controllerIn(world, dir);
    c.jsonObject().DelayBTWTwoInterstitials = -1;  // the built-in document, if the copy is unusable
    AdsNetworkData read = c.ReadDataFromLocalMemory();
    if (read.DelayBTWTwoInterstitials < 0 ||
        read.appLovinSettings.LovinID != padding(read.DelayBTWTwoInterstitials))
        return std::nullopt;
    return read.DelayBTWTwoInterstitials;
}

// The analytics queue: value n is n events stored, each write one transaction of one event.
std::optional<int64_t> queueRead(const fs::path& dir) {
    ga::EventStore store;
    std::string error;
    if (!fs::exists(dir / "q.sqlite") || !store.open(dir / "q.sqlite", error)) return std::nullopt;
    int64_t n = store.storedCount();
    // Every row, now and then: reading them all after each kill would make the test quadratic.
    static int reads = 0;
    if (++reads % 50 == 0) {
        auto rows = store.oldest(static_cast<size_t>(n) + 1, SIZE_MAX);
        if (static_cast<int64_t>(rows.size()) != n) return std::nullopt;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].body != "{\"n\":" + std::to_string(i + 1) + "}") return std::nullopt;
    }
    return n;
}

void queueWrite(const fs::path& dir, int64_t n) {
    static ga::EventStore store;
    std::string error;
    if (!store.isOpen() && !store.open(dir / "q.sqlite", error)) _exit(3);
    store.add("design", "s", 1700000000, "{\"n\":" + std::to_string(n) + "}");
    if (!store.flush()) _exit(3);
}

// A level's progress file: value n is every record's number (writeProgress).
WrittenFile killedProgressFile(bhtest::ProgressKind kind) {
    return {bhtest::progressFileName(kind),
            [kind](const fs::path& dir, int64_t n) {
                if (!bhtest::writeProgress(dir, kind, n)) _exit(3);
            },
            [kind](const fs::path& dir) { return bhtest::readProgress(dir, kind); }, ""};
}

// The promotion card's picture in the media cache: value n is the picture's pixels.
const WrittenFile killedPicture = {bhtest::cachedPictureName(),
                                   [](const fs::path& dir, int64_t n) {
                                       if (!bhtest::storePicture(dir, n)) _exit(3);
                                   },
                                   [](const fs::path& dir) {
                                       int refusals = 0;
                                       std::optional<int64_t> shown =
                                           bhtest::showCachedPicture(dir, &refusals);
                                       // A picture that is there and does not decode is deleted: a
                                       // torn file.
                                       return refusals == 0 ? shown : std::nullopt;
                                   },
                                   MediaCache::kFolderName};

const WrittenFile kFiles[] = {
    {"prefs.json", prefsWrite, prefsRead, ""},
    {"AdsNetworkData.json", configWrite, configRead, ""},
    {"q.sqlite", queueWrite, queueRead, ""},
    killedProgressFile(bhtest::ProgressKind::Unlock),
    killedProgressFile(bhtest::ProgressKind::Upgrade),
    killedProgressFile(bhtest::ProgressKind::Player),
    killedProgressFile(bhtest::ProgressKind::Waiter),
    killedProgressFile(bhtest::ProgressKind::Worker),
    killedPicture,
};

// Kills per file; BUNHOUSE_KILLS sets it for a long run. The sanitizer build, whose forks and
// writes are several times slower, kills 200 times: its point is the memory errors of a
// reader meeting what a kill left, which the first hundred kills already show.
int killsPerFile() {
    const char* env = std::getenv("BUNHOUSE_KILLS");
    if (env && std::atoi(env) > 0) return std::atoi(env);
#if defined(__SANITIZE_ADDRESS__)
    return 200;
#else
    return 1000;
#endif
}

// Microseconds a fresh writer of `file` takes for its first write (which may open the file) and
// three more (the median of 20), measured in a child of its own: a writer may keep the file
// open between writes, which must not cross into the children that are killed.
int writeMicros(const WrittenFile& file) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 2000;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        bh::Context childContext;
        bh::Log::setLevel(bh::LogLevel::Off);
        int64_t micros = 2000;
        {
            bhtest::TempFolder scratch;
            const auto first = std::chrono::steady_clock::now();
            file.write(scratch.path(), 1);
            const int64_t firstMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - first)
                                            .count();
            std::vector<int64_t> times;
            for (int n = 2; n <= 21; ++n) {
                const auto start = std::chrono::steady_clock::now();
                file.write(scratch.path(), n);
                times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
            }
            std::sort(times.begin(), times.end());
            // A killed writer's successor starts with a first write again (opening the queue
            // database, for one), so the window covers that and three more.
            micros = firstMicros + 3 * times[times.size() / 2];
        }
        if (::write(pipeFds[1], &micros, sizeof micros) != sizeof micros) _exit(4);
        _exit(0);
    }
    close(pipeFds[1]);
    int64_t micros = 2000;
    if (read(pipeFds[0], &micros, sizeof micros) != sizeof micros) micros = 2000;
    close(pipeFds[0]);
    waitpid(pid, nullptr, 0);
    return static_cast<int>(std::clamp<int64_t>(micros, 500, 100000));
}

std::vector<std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    return out;
}

class KillSafety : public ::testing::TestWithParam<WrittenFile> {
  protected:
    bh::Context context;
    bhtest::TempFolder dir;
};

TEST_P(KillSafety, AKilledWriterLeavesTheLastWholeFile) {
    const WrittenFile& file = GetParam();
    bh::Log::setLevel(bh::LogLevel::Off);
    std::mt19937 random(12345);
    // A kill lands anywhere from the writer's first byte to about four writes in; the writes'
    // time is measured first, on this machine as loaded as it is now.
    const int window = writeMicros(file);
    std::uniform_int_distribution<int> delayMicros(0, window);
    int64_t last = 0;  // the value on disk after the previous round (0: none yet)
    int writesCompleted = 0, killsMidWrite = 0;
    const int kills = killsPerFile();
    for (int round = 0; round < kills; ++round) {
        int marks[2];
        ASSERT_EQ(pipe(marks), 0);
        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(marks[0]);
            bh::Context childContext;
            bh::Log::setLevel(bh::LogLevel::Off);
            const int64_t ready = 0;
            if (::write(marks[1], &ready, sizeof ready) != sizeof ready) _exit(4);
            for (int64_t n = last + 1;; ++n) {
                file.write(dir.path(), n);
                if (::write(marks[1], &n, sizeof n) != sizeof n) _exit(4);
            }
        }
        close(marks[1]);
        int64_t mark = -1;
        ASSERT_EQ(read(marks[0], &mark, sizeof mark), static_cast<ssize_t>(sizeof mark));
        ASSERT_EQ(mark, 0) << "the writer did not start";
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << file.name << ": the writer failed by itself";
        int64_t completed = last;
        while (read(marks[0], &mark, sizeof mark) == sizeof mark) {
            completed = mark;
            ++writesCompleted;
        }
        close(marks[0]);

        std::optional<int64_t> onDisk = file.read(dir.path());
        if (completed == 0 && !onDisk) continue;  // killed before the first write ended
        ASSERT_TRUE(onDisk) << file.name << ", kill " << round << ": unreadable after " << completed
                            << " completed writes";
        ASSERT_TRUE(*onDisk == completed || *onDisk == completed + 1)
            << file.name << ", kill " << round << ": holds " << *onDisk << " after " << completed
            << " completed writes";
        if (*onDisk == completed + 1) ++killsMidWrite;
        ASSERT_TRUE(filesStartingWith(dir.path() / file.folder, file.name + ".corrupt").empty())
            << file.name << ": a whole file was taken for unreadable";
        last = *onDisk;
    }
    // Reading the file cleans up what the killed writers left half-made.
    for (const std::string& n : filesStartingWith(dir.path() / file.folder, file.name))
        EXPECT_EQ(n.find(".tmp-"), std::string::npos) << "left over: " << n;
    // About one kill in four ends a write here; one in ten leaves room for a machine whose
    // load changed since the window was measured.
    EXPECT_GT(writesCompleted, kills / 10) << "the kills came too early to test much";
    RecordProperty("kills", kills);
    RecordProperty("writes", writesCompleted);
    std::printf(
        "%s: %d kills within %d us of the writer's start, %d completed writes, value "
        "%lld, %d kills between the rename and the writer's mark\n",
        file.name.c_str(), kills, window, writesCompleted, static_cast<long long>(last),
        killsMidWrite);
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, KillSafety, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                             std::string n = info.param.folder.empty()
                                                 ? info.param.name
                                                 : info.param.folder + "_picture";
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

}  // namespace
