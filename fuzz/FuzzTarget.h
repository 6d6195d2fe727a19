#pragma once
// Fuzz targets: one function per parser, fed arbitrary bytes. A target file is
// fuzz/targets/<name>_fuzz.cpp and holds
//
//   BH_FUZZ_TARGET(prefs) {                  // data, size: the input bytes
//       ... hand the bytes to the parser, check what it promises ...
//   }
//
// Its seed inputs live in fuzz/corpus/<name>/ and its dictionary, if any, in
// fuzz/dict/<name>.dict (else fuzz/dict/json.dict). The build finds new files by itself: the
// replay runner (fuzz_replay, a CTest test per target over its corpus plus a short seeded
// mutation run) and, in a clang build with BUNHOUSE_FUZZ, one libFuzzer program per target
// (`make fuzz`). docs/reliability.md tells the whole story.
//
// A target fails by crashing: a sanitizer report, an uncaught exception, or BH_FUZZ_CHECK,
// which names the broken promise and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bhfuzz {

using TargetFunction = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    TargetFunction run;
};

/// Called by BH_FUZZ_TARGET at start-up; returns a dummy so that it can initialise a static.
int registerTarget(const char* name, TargetFunction run);
const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

/// A folder of this process's own (under the system's temporary folder), made on first use
/// and removed at exit. Targets that parse files write the input there.
const std::filesystem::path& scratchFolder();
/// Removes everything inside `folder`, leaving the folder itself.
void emptyFolder(const std::filesystem::path& folder);
/// The source tree's assets folder (the shipped scenes and templates).
std::string assetsFolder();

/// The input as text (any bytes, NULs included).
inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void checkFailed(const char* condition, const char* file, int line,
                              const std::string& detail);

}  // namespace bhfuzz

#define BH_FUZZ_TARGET(name)                                              \
    static void bhFuzzTarget_##name(const uint8_t* data, size_t size);    \
    [[maybe_unused]] static const int bhFuzzRegistered_##name =           \
        ::bhfuzz::registerTarget(#name, &bhFuzzTarget_##name);            \
    static void bhFuzzTarget_##name([[maybe_unused]] const uint8_t* data, \
                                    [[maybe_unused]] size_t size)

/// A promise of the parser that the input broke: reported with `detail`, then abort().
#define BH_FUZZ_CHECK(condition, detail)                                                 \
    do {                                                                                 \
        if (!(condition)) ::bhfuzz::checkFailed(#condition, __FILE__, __LINE__, detail); \
    } while (0)
