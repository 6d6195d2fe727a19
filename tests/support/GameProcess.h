#pragma once
// The game as shipped, run as a child process: `bunhouse --headless --driver` with a pipe each
// way, its error stream into a file, so a test speaks the driver protocol to a real start-up.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bhtest {

class GameProcess {
  public:
    /// Starts `program --headless --driver flags...`; the child's stderr goes to `errFile`.
    GameProcess(const std::string& program, const std::vector<std::string>& flags,
                const std::string& errFile);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Sends one command and returns its one-line answer, newline included (empty once the
    /// game has gone). Every answer is also kept in `transcript`.
    std::string ask(const std::string& command);
    /// Closes the game's input (the driver quits at its end) and waits for it: the exit code,
    /// or -1 when it did not exit by itself.
    int finish();
    /// Stops it at once, as a power cut would.
    void kill();

    std::string transcript;

  private:
    int wait();

    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

}  // namespace bhtest
