#pragma once
// The persistent data folder and the file operations that later code (preferences, progress
// files, the configuration cache, media) uses inside it.
//
// File names given to these functions are plain names inside the folder ("prefs.json"): a name
// that is empty, "." or "..", or holds a path separator or a NUL byte is refused with
// FileStatus::BadName and touches nothing. Each operation exists for the current engine context's
// folder (path()) and for an explicit folder (tests, tools).
#include <filesystem>
#include <string>
#include <string_view>

namespace bh {

enum class FileStatus {
    Ok,
    Missing,     ///< the file does not exist
    BadName,     ///< the name is not a plain file name
    IoError,     ///< the system refused (permissions, disk full, a directory in the way, ...)
    NotRegular,  ///< a FIFO, a device, a directory or a socket where a file was expected
    TooLarge,    ///< the file is larger than the reader accepts
};

struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string message;  ///< one line for the log; empty when ok
    bool ok() const { return status == FileStatus::Ok; }
};

/// One context's choice of data folder (Context::dataFolder()).
struct DataFolderState {
    std::filesystem::path directory;          ///< set with --data-dir; empty: the default
    std::filesystem::path lastCreateFailure;  ///< so a folder that cannot be made is reported once
};

class DataFolder {
  public:
    using Path = std::filesystem::path;

    /// The folder given with --data-dir; an empty path goes back to the default folder.
    static void setDirectory(Path dir);
    /// $XDG_DATA_HOME/bunhouse when XDG_DATA_HOME is an absolute path, else
    /// $HOME/.local/share/bunhouse (the account's home directory when HOME is unset). Not created.
    static Path defaultDirectory();
    /// The folder in use, created on demand (a failure to create it is logged once; the file
    /// operations then report their own errors).
    static Path path();

    static bool isPlainFileName(std::string_view name);
    /// `dir / name` for a plain name.
    static FileResult filePath(const Path& dir, std::string_view name, Path& out);

    /// Writes `bytes` to a temporary file beside the target, flushes it to the disk and renames
    /// it over `name`, so a reader sees the old file or the new one, never a torn one.
    static FileResult writeFileAtomic(std::string_view name, std::string_view bytes);
    static FileResult writeFileAtomic(const Path& dir, std::string_view name,
                                      std::string_view bytes);

    /// Reads the whole file into `out` (cleared first). A missing file gives FileStatus::Missing.
    static FileResult readFile(std::string_view name, std::string& out);
    static FileResult readFile(const Path& dir, std::string_view name, std::string& out);

    /// Reads the whole of the regular file at `file` (any path, not only inside the folder) into
    /// `out` (cleared first), refusing anything else: a FIFO or a device would block or never
    /// end, so it gives FileStatus::NotRegular without a single read; a file of more than
    /// `maxBytes` bytes (also one that grows past it while being read) gives
    /// FileStatus::TooLarge. Each refusal's message names the path and the limit.
    static FileResult readRegularFile(const Path& file, size_t maxBytes, std::string& out);

    /// Renames an unreadable file to "<name>.corrupt-<UTC time>" (with "-2", "-3", ... when that
    /// name is taken) so it is kept for inspection and never overwritten. `keptAs`, when given,
    /// receives the new path.
    static FileResult keepAside(std::string_view name, Path* keptAs = nullptr);
    static FileResult keepAside(const Path& dir, std::string_view name, Path* keptAs = nullptr);

    static bool exists(std::string_view name);
    static bool exists(const Path& dir, std::string_view name);
    /// Removes the file; a missing file is not an error.
    static FileResult removeFile(std::string_view name);
    static FileResult removeFile(const Path& dir, std::string_view name);

    /// Removes temporary files that an interrupted writeFileAtomic of `name` left behind. Returns
    /// how many were removed.
    static int removeLeftoverTemporaries(const Path& dir, std::string_view name);
    /// The prefix of those temporary files: "<name>.tmp-".
    static std::string temporaryPrefix(std::string_view name);
};

}  // namespace bh
