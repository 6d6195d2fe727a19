// Every file the game writes, on a disk that fills up (a file-size limit on the writing process:
// each write past it fails as on a full disk): the game goes on, says so once however often it
// tries, keeps what it had saved, and saves again once there is room. A file joins with one
// entry in kFullDiskFiles.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct FullDiskFile {
    const char* name;
    /// Opens the file's writer on `dir` (as a run of the game does once).
    std::function<void(const fs::path& dir)> open;
    /// One save of `bytes` bytes of content, as the game saves; false when it failed.
    std::function<bool(size_t bytes)> save;
    /// Reads the file as the next start would: the size of the content saved last, 0 for none.
    std::function<size_t(const fs::path& dir)> read;
    /// Whether the game tries this save every frame or only once per run: a once-a-run save
    /// that fails is told each time.
    bool savesOften;
};

void PrintTo(const FullDiskFile& f, std::ostream* os) {
    *os << f.name;
}

// Each file's writer for the run in the child (one writer per process).
bh::PrefStore* fullDiskPrefs = nullptr;
bh::World* fullDiskWorld = nullptr;
QL_JSON_Controller* fullDiskController = nullptr;
ga::EventStore* fullDiskQueue = nullptr;
int fullDiskQueued = 0;
fs::path* fullDiskMedia = nullptr;

const FullDiskFile kFullDiskFiles[] = {
    {"prefs.json",
     [](const fs::path& dir) {
         fullDiskPrefs = new bh::PrefStore;
         fullDiskPrefs->open(dir);
     },
     [](size_t bytes) {
         fullDiskPrefs->SetString("Pad", std::string(bytes, 'p'));
         return fullDiskPrefs->Save();
     },
     [](const fs::path& dir) {
         bh::PrefStore s;
         s.open(dir);
         return s.GetString("Pad").size();
     },
     true},
    {"AdsNetworkData.json",
     [](const fs::path& dir) {
         bh::DataFolder::setDirectory(dir);
         fullDiskWorld = new bh::World(bh::Context::current());
         fullDiskController = fullDiskWorld->createObject("C").addComponent<QL_JSON_Controller>();
     },
     [](size_t bytes) {
         fullDiskController->jsonObject().appLovinSettings.LovinID = std::string(bytes, 'k');
         return fullDiskController->UpdateDataToLocalMemory();
     },
     [](const fs::path& dir) -> size_t {
         bh::DataFolder::setDirectory(dir);
         bh::World world(bh::Context::current());
         auto* c = world.createObject("C").addComponent<QL_JSON_Controller>();
         return c->ReadDataFromLocalMemory().appLovinSettings.LovinID.size();
     },
     false},
    {"q.sqlite",
     [](const fs::path& dir) {
         fullDiskQueue = new ga::EventStore;
         std::string error;
         if (!fullDiskQueue->open(dir / "q.sqlite", error)) _exit(5);
     },
     [](size_t bytes) {
         fullDiskQueue->add("design", "s", 1700000000,
                            "{\"n\":" + std::to_string(++fullDiskQueued) + ",\"pad\":\"" +
                                std::string(bytes, 'q') + "\"}");
         return fullDiskQueue->flush();
     },
     [](const fs::path& dir) -> size_t {
         ga::EventStore s;
         std::string error;
         if (!s.open(dir / "q.sqlite", error)) return 0;
         auto rows = s.oldest(1000, SIZE_MAX);
         if (rows.empty()) return 0;
         const std::string& b = rows.back().body;
         return static_cast<size_t>(std::count(b.begin(), b.end(), 'q'));
     },
     true},
    // The card's picture in the media cache: stored once per download, so each failure is told.
    {"InHouseMedia",
     [](const fs::path& dir) { fullDiskMedia = new fs::path(bhtest::mediaFolder(dir)); },
     [](size_t bytes) {
         return !MediaCache(*fullDiskMedia)
                     .store(bhtest::kCachedPictureUrl, MediaKind::Image, "png",
                            std::string(bytes, 'm'))
                     .empty();
     },
     [](const fs::path& dir) -> size_t {
         const fs::path p =
             MediaCache(bhtest::mediaFolder(dir)).find(bhtest::kCachedPictureUrl, MediaKind::Image);
         std::error_code ec;
         return p.empty() ? 0 : static_cast<size_t>(fs::file_size(p, ec));
     },
     false},
};

class FullDisk : public ::testing::TestWithParam<FullDiskFile> {
  protected:
    bh::Context context;
    bhtest::TempFolder dir;
};

TEST_P(FullDisk, TheGameSaysSoOnceAndKeepsWhatItHadSaved) {
    const FullDiskFile& file = GetParam();
    bh::Log::setLevel(bh::LogLevel::Off);
    // Larger than the limit below, small enough that fifty of them stay under the analytics
    // queue's own cap while they wait in memory.
    constexpr size_t kSaved = 1000, kTooBig = 80000;
    // The child's findings: saves that worked before, during and after, and the lines it logged.
    struct Findings {
        int savedBefore = 0, savedWhileFull = 0, savedAfter = 0, complaints = 0;
    };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        bh::Context childContext;
        Findings f;
        bh::Log::setLevel(bh::LogLevel::Warning);
        bh::Log::setConsoleOutput(false);
        bh::Log::addSink([&](bh::LogLevel level, std::string_view) {
            if (level >= bh::LogLevel::Warning) ++f.complaints;
        });
        file.open(dir.path());
        f.savedBefore = file.save(kSaved);
        f.complaints = 0;
        // The disk is full: no file may grow past a few kilobytes beyond what is there.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        full.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &full);
        const int tries = file.savesOften ? 50 : 1;
        for (int i = 0; i < tries; ++i) f.savedWhileFull += file.save(kTooBig);
        const int whileFull = f.complaints;
        setrlimit(RLIMIT_FSIZE, &limit);
        f.savedAfter = file.save(kSaved + 1);
        f.complaints = whileFull;
        if (::write(fds[1], &f, sizeof f) != sizeof f) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    Findings f;
    ASSERT_EQ(read(fds[0], &f, sizeof f), static_cast<ssize_t>(sizeof f));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer did not go on";
    EXPECT_EQ(f.savedBefore, 1);
    EXPECT_EQ(f.savedWhileFull, 0) << "a save past the limit reported success";
    EXPECT_EQ(f.complaints, 1) << "the full disk is to be told once";
    EXPECT_EQ(f.savedAfter, 1) << "no save once there was room again";
    // The next start reads the last save that worked, whole.
    EXPECT_EQ(file.read(dir.path()), kSaved + 1) << "the save after the full disk is not there";
    EXPECT_TRUE(dir.filesStartingWith(std::string(file.name) + ".corrupt").empty());
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, FullDisk, ::testing::ValuesIn(kFullDiskFiles),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

}  // namespace
