/*
 * Reads and replaces whole files and converts UTF-16 text to UTF-8. Writing goes through a
 * uniquely named temporary file, which is flushed before it is renamed over the target. The typed
 * JSON helpers in the header build on these calls, and a failure comes back as a Result or an
 * empty string.
 */
#include "publisher/boot/FileHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "publisher/boot/AdsNetworkData.h"

namespace QL {

namespace fs = std::filesystem;

std::string FileHandler::GetPath(const std::string& filename) {
    bh::Log::debug("FileHandle_GetPath()" + filename);
    bh::Log::debug(filename);
    return filename;
}

FileHandler::Result FileHandler::WriteFile(const std::string& path, std::string_view content) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    // The process id separates processes and the counter separates calls within one, so two
    // writers of the same target do not share a temporary file.
    const fs::path temp =
        target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    auto fail = [&](const char* what) {
        // The message is built before unlink, which may change errno.
        Result r{Status::IoError,
                 std::string("cannot ") + what + " " + path + ": " + std::strerror(errno)};
        ::unlink(temp.c_str());
        return r;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail("write");
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal that interrupts the write before any byte went out is no failure; the same
        // bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int saved = errno;
            ::close(fd);
            // close may overwrite errno, and fail() reads it for the message.
            errno = saved;
            return fail("write");
        }
        // write may take fewer bytes than asked for, so the loop goes on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) return fail("flush");
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("replace");
    // The rename must reach the disk too, or a crash could bring the old file back.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // The new content is already in place here, so a directory that cannot be opened does not turn
    // the result into an error.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

FileHandler::Result FileHandler::ReadFile(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    // exists() returns false both for a missing file and for a failed lookup; `ec` tells them
    // apart.
    if (!fs::exists(path, ec)) {
        if (ec) return {Status::IoError, "cannot look at " + path + ": " + ec.message()};
        return {Status::Missing, path + " does not exist"};
    }
    if (!fs::is_regular_file(path, ec)) return {Status::IoError, path + " is not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {Status::IoError, "cannot read " + path + ": " + std::strerror(errno)};
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return {Status::IoError, "cannot read " + path};
    }
    return {};
}

std::string FileHandler::ReadFile(const std::string& path) {
    std::string out;
    ReadFile(path, out);
    return out;
}

std::string FileHandler::ReadEncodedFile(const std::string& path) {
    std::string bytes = ReadFile(path);
    bool bigEndian = true;
    size_t i = 0;
    if (bytes.size() >= 2) {
        unsigned char a = bytes[0], b = bytes[1];
        // A byte-order mark is skipped, so it does not appear in the output. Without one, decoding
        // starts at byte 0 as big-endian.
        if (a == 0xfe && b == 0xff) i = 2;
        if (a == 0xff && b == 0xfe) {
            bigEndian = false;
            i = 2;
        }
    }
    auto unit = [&](size_t at) -> uint32_t {
        unsigned char a = bytes[at], b = bytes[at + 1];
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    auto put = [&](uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    };
    // Needs two bytes per unit, so an odd last byte is dropped.
    for (; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xd800 && c < 0xdc00 && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xdc00 && low < 0xe000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600, which put() writes as four bytes.
                put(0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00));
                i += 2;
                continue;
            }
        }
        // Only the lone unit becomes U+FFFD; the unit after it is decoded on the next turn.
        put(c >= 0xd800 && c < 0xe000 ? 0xfffd : c);  // a lone surrogate
    }
    return out;
}

// False for a directory, and also when the lookup fails.
bool FileHandler::IsFileExist(const std::string& filename) {
    std::error_code ec;
    return fs::is_regular_file(GetPath(filename), ec);
}

void FileHandler::logContent(std::string_view text) {
    bh::Log::debug("content=" + AdsNetworkData::fingerprint(text));
}

}  // namespace QL
