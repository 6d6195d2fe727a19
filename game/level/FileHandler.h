#pragma once
// The progress files of the level being played: "<base name>_<level index>.json" in the folder
// the preference store keeps its file in (the persistent data folder). A preference store kept
// in memory only (tests, tools) keeps the progress files in memory too, in the world.
//
// Writes go to a temporary file in the same folder, flushed to the disk and renamed into place,
// so a reader sees the old file or the new one and never a torn one. A file that cannot be read
// or makes no sense is moved aside (kept for inspection) and reads as missing.
#include <filesystem>
#include <string>
#include <string_view>

class FileHandler {
  public:
    /// A progress file larger than this is refused (the largest level writes about 2 KB).
    static constexpr size_t kMaxFileBytes = 1 << 20;

    enum class ReadStatus { Ok, Missing, Unreadable };

    /// Letters, digits and underscores only: a base name becomes part of a file name.
    static bool isPlainBaseName(std::string_view base);
    /// "<base>_<level index>.json" for the current level index.
    static std::string fileName(std::string_view base);
    /// "<base>_<levelIndex>.json".
    static std::string fileName(std::string_view base, int levelIndex);
    /// The file's full path (a memory-only store answers "memory:<file name>"); logged at debug.
    static std::string GetPath(std::string_view base);
    /// Replaces the file with `content`; false on a write error (the old file stands), with the
    /// reason in `error` when given.
    static bool WriteFile(const std::string& file, std::string_view content,
                          std::string* error = nullptr);
    /// The whole text of the file; Missing when there is none.
    static ReadStatus ReadFile(const std::string& file, std::string& out);
    static bool IsFile_Exist(std::string_view base);
    /// Moves an unreadable file aside; returns where it went ("" when it could not).
    static std::string keepAside(const std::string& file);
    /// True when the files live in the data folder, false while they live in memory.
    static bool writesToDisk();
    /// The folder the files live in; empty while they live in memory.
    static std::filesystem::path folder();
};
