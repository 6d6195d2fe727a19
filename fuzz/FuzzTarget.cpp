/*
 * Keeps the list of fuzz targets and the helpers they share. Registration runs from static
 * initialisers, and the runners then look targets up by name or position. Targets that need files
 * work in one scratch folder per process, and a failed check ends in abort, which the replay
 * runner's signal handler catches.
 */
#include "fuzz/FuzzTarget.h"

#include <unistd.h>

#include <cstring>
#include <system_error>

namespace bhfuzz {

namespace {

// The local static is built on the first call, so registration works whatever order the target
// files initialise in.
std::vector<Target>& table() {
    static std::vector<Target> all;
    return all;
}

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::error_code ec;
        // A memory file system where there is one: the targets that write files sync them,
        // which on a disk costs milliseconds an input.
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path(ec);
        path = base / ("bunhouse-fuzz-" + std::to_string(::getpid()));
        // Clears leftovers of an earlier process with the same pid, such as one that aborted and
        // so never ran the destructor.
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int registerTarget(const char* name, TargetFunction run) {
    table().push_back({name, run});
    return static_cast<int>(table().size());
}

const std::vector<Target>& targets() {
    return table();
}

const Target* findTarget(std::string_view name) {
    for (const Target& t : table())
        if (name == t.name) return &t;
    return nullptr;
}

const std::filesystem::path& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void emptyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // A separate code, so an entry that can't be removed doesn't end the loop.
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

std::string assetsFolder() {
    return std::string(BUNHOUSE_SOURCE_DIR) + "/assets";
}

void checkFailed(const char* condition, const char* file, int line, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  %s\n", file, line, condition,
                 detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace bhfuzz
