// fuzz_replay: runs a fuzz target over its seed corpus, then over a seeded run of mutated
// inputs, with no libFuzzer and no clang needed. CTest runs it for every target (a few seconds
// each); a long coverage-guided run is `make fuzz`.
//
//   fuzz_replay --list
//   fuzz_replay TARGET --corpus DIR [--dict FILE] [--mutations N] [--seed S] [--max-seconds T]
//   fuzz_replay TARGET FILE...          one input per file, as libFuzzer reproduces a crash
//
// When an input crashes the target, it is written to "crash-<target>-<hash>" in the working
// directory first, so the case can be replayed and added to the corpus once mended.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/Mutator.h"

namespace {

namespace fs = std::filesystem;

// The input being run, for the crash handler (which may only make async-signal-safe calls).
const std::string* current = nullptr;
char crashPath[512];

void onCrash(int sig) {
    if (current) {
        int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] ssize_t n = ::write(fd, current->data(), current->size());
            ::close(fd);
        }
        const char note[] = "fuzz_replay: the crashing input is saved as ";
        [[maybe_unused]] ssize_t n = ::write(2, note, sizeof note - 1);
        n = ::write(2, crashPath, std::strlen(crashPath));
        n = ::write(2, "\n", 1);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint64_t hashOf(const std::string& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

void run(const bhfuzz::Target& target, const std::string& input) {
    std::snprintf(crashPath, sizeof crashPath, "crash-%s-%016llx", target.name,
                  static_cast<unsigned long long>(hashOf(input)));
    current = &input;
    target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    current = nullptr;
}

int usage() {
    std::cerr << "usage: fuzz_replay --list | TARGET --corpus DIR [--dict FILE] [--mutations N]"
                 " [--seed S] [--max-seconds T] | TARGET FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto& t : bhfuzz::targets()) std::cout << t.name << "\n";
        return 0;
    }
    if (args.empty()) return usage();
    const bhfuzz::Target* target = bhfuzz::findTarget(args[0]);
    if (!target) {
        std::cerr << "fuzz_replay: no target \"" << args[0] << "\" (--list names them)\n";
        return 2;
    }
    fs::path corpusDir, dictFile;
    long long mutations = 0;
    uint64_t seed = 1;
    double maxSeconds = 0;
    std::vector<fs::path> files;
    try {
        for (size_t i = 1; i < args.size(); ++i) {
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::invalid_argument(args[i]);
                return args[++i];
            };
            if (args[i] == "--corpus")
                corpusDir = value();
            else if (args[i] == "--dict")
                dictFile = value();
            else if (args[i] == "--mutations")
                mutations = std::stoll(value());
            else if (args[i] == "--seed")
                seed = std::stoull(value());
            else if (args[i] == "--max-seconds")
                maxSeconds = std::stod(value());
            else
                files.emplace_back(args[i]);
        }
    } catch (const std::exception&) {
        return usage();
    }

    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, onCrash);

    std::vector<std::string> corpus;
    if (!corpusDir.empty()) {
        std::error_code ec;
        std::vector<fs::path> seeds;
        for (auto& e : fs::directory_iterator(corpusDir, ec))
            if (e.is_regular_file()) seeds.push_back(e.path());
        std::sort(seeds.begin(), seeds.end());
        if (seeds.empty()) {
            std::cerr << "fuzz_replay: no seed inputs in " << corpusDir << "\n";
            return 1;
        }
        for (const auto& p : seeds) corpus.push_back(readAll(p));
    }
    for (const auto& p : files) corpus.push_back(readAll(p));
    if (corpus.empty()) return usage();

    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (const std::string& input : corpus) run(*target, input);

    std::vector<std::string> dictionary;
    if (!dictFile.empty()) dictionary = bhfuzz::Mutator::readDictionary(readAll(dictFile));
    bhfuzz::Mutator mutator(seed, dictionary);
    size_t largest = 4096;
    for (const std::string& s : corpus) largest = std::max(largest, s.size() * 2);
    long long done = 0;
    for (; done < mutations; ++done) {
        // A slow machine (a sanitizer build) stops early rather than time out; the inputs it
        // runs are still the first ones of the same seeded sequence.
        if (maxSeconds > 0 && done % 64 == 0 && seconds() > maxSeconds) break;
        std::string input = mutator.mutate(corpus, largest);
        run(*target, input);
    }
    std::cout << target->name << ": " << corpus.size() << " seed inputs and " << done
              << " mutated inputs (seed " << seed << ") in " << seconds() << " s\n";
    return 0;
}
