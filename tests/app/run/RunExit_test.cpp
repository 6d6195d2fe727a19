// How a run of `bunhouse` ends when its data or its flags are bad: the exit code and the one
// line that says why, as a script starting the game sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a scratch folder with its own copy of the assets, and run() starts the real
// binary through the shell with all three standard streams tied to files there. A test may
// therefore damage a scene or fill a data folder without touching the source tree. The out and err
// files are overwritten by each run, so a Run holds their text rather than their paths.
class RunExitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; the tests within one
        // process share the path, so each starts by clearing it.
        dir = fs::temp_directory_path() / ("bunhouse-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(BUNHOUSE_SOURCE_DIR) / "assets", dir / "assets",
                 fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int code = -1;
        std::string out, err;
    };
    /// Runs bunhouse with `flags` (shell words) and `input` on standard input.
    Run run(const std::string& flags, const std::string& input = "") {
        const fs::path exe = fs::path(BUNHOUSE_BINARY_DIR) / "app" / "bunhouse";
        // The temporary stream closes at the end of this statement, so the input is on disk before
        // the shell opens it.
        std::ofstream(dir / "in.txt") << input;
        // The shell splits `flags`, which is how `--data-dir ''` hands over an empty argument.
        std::string cmd = exe.string() + " " + flags + " < " + (dir / "in.txt").string() + " > " +
                          (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        Run r;
        // A shell reports a child killed by a signal as 128 plus its number; the same sum here
        // gives an abort (signal 6) 134 whether or not a shell stood in between.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = read(dir / "out.txt");
        r.err = read(dir / "err.txt");
        return r;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string data() const { return " --data-dir " + (dir / "data").string(); }
    std::string assets() const { return " --assets " + (dir / "assets").string(); }
    fs::path dir;
};

}  // namespace

TEST_F(RunExitTest, ALevelThatCannotLoadEndsARunWithExit1AndTheError) {
    // Text cut off inside the JSON, no text at all, and valid JSON that holds no objects.
    const std::pair<const char*, std::string> broken[] = {
        {"torn", "{\"objects\": ["},
        {"empty", ""},
        {"no level root", "{\"version\": 1, \"objects\": []}"},
    };
    for (auto& [what, text] : broken) {
        SCOPED_TRACE(what);
        std::ofstream(dir / "assets" / "scenes" / "Level_01.scene.json", std::ios::trunc) << text;
        Run r = run("--headless --seconds 5" + assets() + data());
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_NE(r.err.find("Level_01"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no summary of a run that did not happen";

        // The driver goes on, but the command during which the level failed says so.
        r = run("--headless --driver" + assets() + data(), "run 5\ntime\nquit\n");
        EXPECT_EQ(r.code, 0) << r.err;
        // Searching backwards from position 0 can match only at the start, so 0 means the output
        // begins with the error.
        EXPECT_EQ(r.out.rfind("{\"error\":", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\"ok\":false"), std::string::npos) << r.out;
    }
}

TEST_F(RunExitTest, BadFlagsAreRefusedWithExit2) {
    const std::pair<std::string, std::string> cases[] = {
        {"--data-dir ''", "--data-dir needs a folder, got \"\""},
        {"--seconds 3601", "from 0 to 3600 (one simulated hour)"},
        {"--seconds 1e9", "from 0 to 3600"},
    };
    for (auto& [flags, message] : cases) {
        SCOPED_TRACE(flags);
        Run r = run("--headless " + flags);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST_F(RunExitTest, ASecondGameOnOneDataFolderSaysSoAndExits) {
    fs::create_directories(dir / "data");
    // This process holds the lock while the child runs, so the message must name this process's
    // id.
    int held = -1;
    ASSERT_TRUE(bh::DataFolder::lock(dir / "data", held).ok());
    Run r = run("--headless --seconds 1" + data());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is in use by another running game (process " +
                         std::to_string(::getpid()) + ")"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "it saved nothing";
    ::close(held);
    // With the descriptor closed the same command succeeds, which shows that the lock alone caused
    // the refusal.
    r = run("--headless --seconds 1" + data());
    EXPECT_EQ(r.code, 0) << r.err;
}
