/*
 * Starts a program with its input and output on pipes and trades one line for one line with it.
 * The constructor forks, ask() writes a command and blocks until the answer line or the end of
 * output, and finish() or kill() ends the child. Both collect it through wait(), which clears the
 * pid so that it is never signalled or collected again.
 */
#include "tests/support/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace bhtest {

GameProcess::GameProcess(const std::string& program, const std::vector<std::string>& flags,
                         const std::string& errFile) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) throw std::runtime_error("pipe");
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error("pipe");
    }
    std::vector<std::string> args = {program, "--headless", "--driver"};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change before execv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Output still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) dup2(fileno(err), 2);
        // If the child kept this write end, it would never see the end of its own input.
        close(toChild[1]);
        close(fromChild[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
}

GameProcess::~GameProcess() {
    if (pid_ > 0) kill();
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
}

std::string GameProcess::ask(const std::string& command) {
    if (!in_ || !out_) return {};
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    char* line = nullptr;
    size_t size = 0;
    ssize_t n = getline(&line, &size, out_);
    std::string text = n > 0 ? std::string(line, static_cast<size_t>(n)) : "";
    std::free(line);
    transcript += text;
    return text;
}

int GameProcess::finish() {
    if (in_) std::fclose(in_);
    // Cleared so that the destructor does not close it a second time.
    in_ = nullptr;
    int status = wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void GameProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
}

int GameProcess::wait() {
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

}  // namespace bhtest
