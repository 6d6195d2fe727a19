/*
 * Locates one data folder per engine context and does whole-file reads, writes, renames and
 * removals in it with POSIX calls. The overloads without a folder resolve it through path(), which
 * also creates it, and hand over to the overloads that take one. Names pass through filePath()
 * before they reach the system, and errors come back as a FileResult instead of an exception.
 * Writes go to a temporary file named after the process, which lets a later cleanup tell an
 * abandoned file from one still being written. A lock file, held through an open descriptor in the
 * context's state, keeps a second game out of the folder.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

DataFolderState& state() {
    return Context::current().dataFolder();
}

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

FileResult failure(FileStatus status, std::string message) {
    return FileResult{status, std::move(message)};
}

// Splits ENOENT from the other errors, so callers can treat a file that is not there yet
// differently from one the system refuses. `err` is passed in because building the message could
// change errno.
FileResult ioFailure(const char* what, const DataFolder::Path& p, int err) {
    return failure(err == ENOENT ? FileStatus::Missing : FileStatus::IoError,
                   std::string(what) + " " + p.string() + ": " + errnoText(err));
}

// Retries on signals and short writes; returns 0 or an errno value.
int writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write() may take only part of the data: if it takes 4 of 10 bytes, the next call starts
        // at byte 4 with 6 left.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// Makes the rename itself durable. Some file systems refuse fsync on a directory; the data is
// already on the disk then, so that refusal is not worth failing the write for.
void syncDirectory(const DataFolder::Path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without ever replacing an existing file. Returns 0 or an errno value (EEXIST when the
// target is taken).
int renameNoReplace(const DataFolder::Path& from, const DataFolder::Path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    // These two errors mean that the kernel or the file system lacks the no-replace flag. Any
    // other error, EEXIST included, is the real answer and goes back to the caller.
    if (err != EINVAL && err != ENOSYS) return err;
    // The file system has no no-replace rename: a hard link fails on an existing target too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    err = errno;
    if (err == EEXIST) return err;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// One-second resolution, so two calls in the same second give the same text; keepAside() adds
// numbers for that case.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

DataFolder::Path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the account has no entry, leaving `found` null, so both are
    // checked. pw_dir points into `buf`; the return copies it into a Path before `buf` is
    // destroyed.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir &&
        *pw.pw_dir)
        return pw.pw_dir;
    return {};
}

// False only when no process of that id exists; EPERM means one exists that we may not signal.
bool processAlive(long pid) {
    // kill() treats zero and negative ids as process groups, and an id too large for pid_t would
    // be cut by the cast below to some other process's id.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    if (pid == ::getpid()) return true;
    // Signal 0 delivers nothing and only checks that the process can be found.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The writer's process id in "<pid>-<n>", or -1 when the rest of the name has no such form.
long writerPid(std::string_view rest) {
    size_t dash = rest.find('-');
    // At most 10 digits, which a 64-bit long holds without overflow. "4321-7" has its dash at
    // index 4 and gives 4321; "-7" and "4321" give -1.
    if (dash == 0 || dash == std::string_view::npos || dash > 10) return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

}  // namespace

// Closing the descriptor drops the flock, so the lock lasts no longer than the context's state.
DataFolderState::~DataFolderState() {
    if (lockFd >= 0) ::close(lockFd);
}

void DataFolder::setDirectory(Path dir) {
    std::error_code ec;
    if (!dir.empty()) {
        // Made absolute now, so that a later change of working directory does not move the folder.
        // If that fails, the path is kept as given.
        Path abs = std::filesystem::absolute(dir, ec);
        if (!ec) dir = abs;
    }
    state().directory = std::move(dir);
    // Forgotten so that a failure to create the newly chosen folder is logged even if the same
    // folder failed before.
    state().lastCreateFailure.clear();
}

DataFolder::Path DataFolder::defaultDirectory() {
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        Path p(xdg);
        if (p.is_absolute()) return p / "bunhouse";
    }
    Path home = homeDirectory();
    if (!home.empty()) return home / ".local" / "share" / "bunhouse";
    // Relative to the working directory; reached only when neither the environment nor the account
    // gives a home.
    return Path("bunhouse-data");
}

DataFolder::Path DataFolder::path() {
    Path dir = state().directory.empty() ? defaultDirectory() : state().directory;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Creation is tried on each call, but a folder that keeps failing is logged only when it
    // differs from the last one that failed.
    if (ec && state().lastCreateFailure != dir) {
        state().lastCreateFailure = dir;
        Log::error("data folder " + dir.string() + " cannot be created: " + ec.message());
    }
    return dir;
}

// Keeps a name from leading out of the folder. NUL is refused because c_str() would end there, and
// the system would open a file with a shorter name.
bool DataFolder::isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// `out` is set only on success; callers return the failure before they use it.
FileResult DataFolder::filePath(const Path& dir, std::string_view name, Path& out) {
    if (!isPlainFileName(name))
        return failure(FileStatus::BadName, "not a plain file name: \"" + std::string(name) + "\"");
    out = dir / Path(std::string(name));
    return {};
}

// Shared by writeFileAtomic() and removeLeftoverTemporaries(), which must agree on it: the cleanup
// expects the process id to start right after this prefix.
std::string DataFolder::temporaryPrefix(std::string_view name) {
    return std::string(name) + ".tmp-";
}

FileResult DataFolder::writeFileAtomic(std::string_view name, std::string_view bytes) {
    return writeFileAtomic(path(), name, bytes);
}

// The order matters: the bytes are written and flushed before the rename, so the new name never
// points at data that is not yet on the disk. The temporary file sits in the same folder because
// rename() cannot cross file systems. On failure it is removed and the old target stays as it was.
FileResult DataFolder::writeFileAtomic(const Path& dir, std::string_view name,
                                       std::string_view bytes) {
    Path target;
    if (FileResult r = filePath(dir, name, target); !r.ok()) return r;

    // A name unique to this process and call, so two writers never share a temporary file.
    // Atomic: progress files are written from a thread of their own while the main thread
    // writes the preferences.
    static std::atomic<unsigned> counter{0};
    Path tmp;
    int fd = -1;
    // O_EXCL refuses an existing file, such as one left by a dead process that had the same id.
    // Each retry takes the next number: process 4321 tries "prefs.json.tmp-4321-1", then "-2".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir / (temporaryPrefix(name) + std::to_string(::getpid()) + "-" +
                     std::to_string(++counter));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return ioFailure("cannot create", tmp, errno);
    }
    if (fd < 0) return ioFailure("cannot create", tmp, EEXIST);

    int err = writeAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // close() can report a write error that came late, so it counts as a failure too, but an
    // earlier error is kept because it is nearer the cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return failure(FileStatus::IoError, "cannot write " + tmp.string() + ": " + errnoText(err));
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        // Saved before unlink(), which may overwrite errno.
        err = errno;
        ::unlink(tmp.c_str());
        return failure(FileStatus::IoError,
                       "cannot rename into place " + target.string() + ": " + errnoText(err));
    }
    syncDirectory(dir);
    return {};
}

FileResult DataFolder::readFile(std::string_view name, std::string& out) {
    return readFile(path(), name, out);
}

FileResult DataFolder::readFile(const Path& dir, std::string_view name, std::string& out) {
    out.clear();
    Path p;
    if (FileResult r = filePath(dir, name, p); !r.ok()) return r;
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ioFailure("cannot open", p, errno);
    struct stat st;
    // The size only spares reallocations; the loop below reads to the end of the file whatever
    // fstat said.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            return ioFailure("cannot read", p, err);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return {};
}

FileResult DataFolder::readRegularFile(const Path& file, size_t maxBytes, std::string& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ioFailure("cannot open", file, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return ioFailure("cannot read", file, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(FileStatus::NotRegular,
                       "cannot read " + file.string() + ": not a regular file (" +
                           (S_ISDIR(st.st_mode)                          ? "a directory"
                            : S_ISFIFO(st.st_mode)                       ? "a pipe"
                            : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                         : "a special file") +
                           ")");
    }
    // Closes the descriptor itself, so the caller must return its result at once.
    auto tooLarge = [&] {
        ::close(fd);
        out.clear();
        return failure(FileStatus::TooLarge, "cannot read " + file.string() +
                                                 ": larger than the limit of " +
                                                 std::to_string(maxBytes) + " bytes");
    };
    // Refuses an oversized file before reserving memory for it.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            return ioFailure("cannot read", file, err);
        }
        if (n == 0) break;
        // Catches a file that grew after fstat. out.size() never exceeds maxBytes, so the
        // subtraction cannot wrap: with a limit of 100 and 90 bytes read, 10 more fit and 11 are
        // refused.
        if (static_cast<size_t>(n) > maxBytes - out.size()) return tooLarge();
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return {};
}

FileResult DataFolder::keepAside(std::string_view name, Path* keptAs) {
    return keepAside(path(), name, keptAs);
}

FileResult DataFolder::keepAside(const Path& dir, std::string_view name, Path* keptAs) {
    Path from;
    if (FileResult r = filePath(dir, name, from); !r.ok()) return r;
    struct stat st;
    // lstat looks at a symbolic link itself, which is also what the rename moves, so a link whose
    // target is gone can still be kept aside.
    if (::lstat(from.c_str(), &st) != 0) return ioFailure("cannot keep aside", from, errno);
    const std::string base = std::string(name) + ".corrupt-" + utcStamp();
    // Tries the plain name, then "-2" up to "-1000". Only a taken name leads to another try; other
    // errors end the search.
    for (int n = 1; n <= 1000; ++n) {
        Path to = dir / (n == 1 ? base : base + "-" + std::to_string(n));
        int err = renameNoReplace(from, to);
        if (err == EEXIST) continue;
        if (err != 0) return ioFailure("cannot keep aside", from, err);
        if (keptAs) *keptAs = to;
        syncDirectory(dir);
        return {};
    }
    return failure(FileStatus::IoError, "cannot keep aside " + from.string() +
                                            ": too many kept-aside copies named " + base);
}

bool DataFolder::exists(std::string_view name) {
    return exists(path(), name);
}

// Follows symbolic links, so a dangling link counts as absent. A directory counts as present, and
// a bad name or a failing stat gives false.
bool DataFolder::exists(const Path& dir, std::string_view name) {
    Path p;
    if (!filePath(dir, name, p).ok()) return false;
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

FileResult DataFolder::removeFile(std::string_view name) {
    return removeFile(path(), name);
}

FileResult DataFolder::removeFile(const Path& dir, std::string_view name) {
    Path p;
    if (FileResult r = filePath(dir, name, p); !r.ok()) return r;
    // ENOENT is let through, so removing a file twice succeeds both times.
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) return ioFailure("cannot remove", p, errno);
    return {};
}

// Removes only files whose writer is gone. Those of running processes, this one included, stay
// because a write may be under way; so does a leftover whose process id has since been given to
// another process.
int DataFolder::removeLeftoverTemporaries(const Path& dir, std::string_view name) {
    if (!isPlainFileName(name)) return 0;
    const std::string prefix = temporaryPrefix(name);
    int removed = 0;
    std::error_code ec;
    // Gathered first and unlinked after the loop, so the folder does not change while it is being
    // listed.
    std::vector<Path> found;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = writerPid(std::string_view(file).substr(prefix.size()));
        if (pid > 0 && !processAlive(pid)) found.push_back(it->path());
    }
    for (const Path& p : found)
        if (::unlink(p.c_str()) == 0) ++removed;
    return removed;
}

}  // namespace bh

namespace bh {

FileResult DataFolder::lock() {
    DataFolderState& st = state();
    // Needed for repeated calls: flock belongs to the open file, so a second open in this same
    // process would find the folder busy.
    if (st.lockFd >= 0) return {};
    return lock(path(), st.lockFd);
}

FileResult DataFolder::lock(const Path& dir, int& fd) {
    Path p = dir / Path(std::string(kLockFileName));
    // Opened without O_TRUNC, since the file may hold the id of a running holder. O_CLOEXEC keeps
    // programs started from here from inheriting the descriptor and holding the lock after the
    // game ends.
    int f = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (f < 0) return ioFailure("cannot open the lock file", p, errno);
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        // EWOULDBLOCK means that someone else holds the lock; other errors are real failures.
        if (err != EWOULDBLOCK) {
            ::close(f);
            return ioFailure("cannot lock", p, err);
        }
        char buf[32] = {};
        ssize_t n = ::pread(f, buf, sizeof buf - 1, 0);
        ::close(f);
        std::string holder;
        // Takes the leading digits only. A failed read gives n = -1 and an empty file 0; both
        // leave `holder` empty, and the message then omits the process.
        for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder += buf[i];
        return failure(FileStatus::Busy,
                       "the data folder " + dir.string() + " is in use by another running game" +
                           (holder.empty() ? std::string() : " (process " + holder + ")"));
    }
    // The holder's id, for the message another instance shows; the lock itself is the flock.
    std::string pid = std::to_string(::getpid()) + "\n";
    // A failure to note it costs only the id in that message.
    [[maybe_unused]] bool noted =
        ::ftruncate(f, 0) == 0 &&
        ::pwrite(f, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    // Handed over only on success and left open: the caller now owns the descriptor, and closing
    // it releases the lock.
    fd = f;
    return {};
}

void DataFolder::unlock() {
    DataFolderState& st = state();
    if (st.lockFd < 0) return;
    ::close(st.lockFd);
    // Marks the lock as not held, so lock() can take it again and the destructor does not close
    // the same number twice.
    st.lockFd = -1;
}

}  // namespace bh
