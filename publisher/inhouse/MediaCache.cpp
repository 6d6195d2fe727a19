/*
 * Keeps downloaded media on disk, one file per URL, under names derived from a hash of the URL.
 * store writes a file and then evicts older ones, and find looks a file up and renews its
 * modification time. That time is the only record of use, so the eviction order survives a restart
 * without an index. The folder is the whole state: contents reads it afresh on each call, and
 * names that do not fit the cache's pattern are neither counted nor evicted.
 */
#include "publisher/inhouse/MediaCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

const char* const kImageExtensions[] = {"png", "jpg"};
const char* const kVideoExtensions[] = {"mp4", "m4v", "mov", "webm", "mkv"};

// The match is exact and per kind: "mp4" is refused for a picture, and so is "PNG", which
// extensionOfUrl would have lowered first.
bool allowed(MediaKind kind, std::string_view ext) {
    if (kind == MediaKind::Image) {
        for (const char* e : kImageExtensions)
            if (ext == e) return true;
        return false;
    }
    for (const char* e : kVideoExtensions)
        if (ext == e) return true;
    return false;
}

std::vector<const char*> extensionsOf(MediaKind kind) {
    if (kind == MediaKind::Image) return {std::begin(kImageExtensions), std::end(kImageExtensions)};
    return {std::begin(kVideoExtensions), std::end(kVideoExtensions)};
}

bool isCacheName(const std::string& name) {
    // 64 hex digits, a dot and an extension: anything else in the folder (temporaries, a file
    // someone put there) is not ours to count or evict.
    if (name.size() < 66 || name[64] != '.') return false;
    for (size_t i = 0; i < 64; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    const std::string ext = name.substr(65);
    return allowed(MediaKind::Image, ext) || allowed(MediaKind::Video, ext);
}

}  // namespace

MediaCache::MediaCache() : MediaCache(bh::DataFolder::path() / kFolderName) {}

MediaCache::MediaCache(fs::path folder, uint64_t capBytes)
    : folder_(std::move(folder)), cap_(capBytes) {}

std::string MediaCache::hashOf(std::string_view url) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Each byte gives two digits, high half first, so the 32 bytes of SHA-256 make the 64 digits
    // that isCacheName expects.
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string MediaCache::extensionOfUrl(std::string_view url) {
    size_t end = url.find_first_of("?#");
    std::string_view path = url.substr(0, end);
    // Scheme and host are cut off first; otherwise a URL with no path would yield the end of its
    // host name as an extension.
    const size_t scheme = path.find("://");
    if (scheme != std::string_view::npos) {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    }
    const size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot + 1 >= last.size()) return "";
    std::string ext(last.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Both spellings share one extension, as only "jpg" is in the allowed list: "Photo.JPEG?x=1"
    // gives "jpg".
    if (ext == "jpeg") ext = "jpg";
    return ext;
}

std::string MediaCache::fileNameFor(std::string_view url, MediaKind kind,
                                    std::string_view extension) {
    std::string ext(extension);
    if (!allowed(kind, ext)) ext = kind == MediaKind::Image ? "png" : "mp4";
    return hashOf(url) + "." + ext;
}

bool MediaCache::isInside(const fs::path& path) const {
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // tail, so store can test a file before writing it.
    const fs::path dir = fs::weakly_canonical(folder_, ec);
    if (ec) return false;
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Comparing the names as well catches a link to another file in the same folder, where the
    // parent alone would match.
    return file.parent_path() == dir && file.filename() == path.filename();
}

fs::path MediaCache::find(std::string_view url, MediaKind kind) const {
    const std::string hash = hashOf(url);
    // The extension used by store is not known here, so each one of the kind is tried, in list
    // order.
    for (const char* ext : extensionsOf(kind)) {
        // A store cut short by a kill leaves its temporary file, which no store of this URL
        // may come to clear; the reader clears it as the progress files' reader does.
        bh::DataFolder::removeLeftoverTemporaries(folder_, hash + "." + ext);
        const fs::path p = folder_ / (hash + "." + ext);
        std::error_code ec;
        // symlink_status looks at the link itself, so a link is passed over even when it points to
        // a regular file.
        if (!fs::is_regular_file(fs::symlink_status(p, ec))) continue;
        if (!isInside(p)) continue;
        // A failure here is ignored: the file is still returned, but keeps its older place in the
        // eviction order.
        fs::last_write_time(p, fs::file_time_type::clock::now(), ec);  // a use: most recent
        return p;
    }
    return {};
}

fs::path MediaCache::store(std::string_view url, MediaKind kind, std::string_view extension,
                           std::string_view bytes, std::string* error) {
    const std::string name = fileNameFor(url, kind, extension);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path target = folder_ / name;
    // A copy under another extension goes, and so does a link in the way. The file itself
    // stays until the rename replaces it: a store killed before then keeps the old copy.
    const std::string hash = hashOf(url);
    for (const char* ext : extensionsOf(kind))
        if (hash + "." + ext != name) bh::DataFolder::removeFile(folder_, hash + "." + ext);
    // This has to precede the isInside test, which follows links and would refuse the target
    // because of a link still in the way.
    if (!fs::is_regular_file(fs::symlink_status(target, ec)))
        bh::DataFolder::removeFile(folder_, name);
    if (!bh::DataFolder::isPlainFileName(name) || !isInside(target)) {
        if (error) *error = "the cache path leaves the cache folder";
        bh::Log::error("[QL] media cache: refused a path outside " + folder_.string());
        return {};
    }
    bh::DataFolder::removeLeftoverTemporaries(folder_, name);
    bh::FileResult r = bh::DataFolder::writeFileAtomic(folder_, name, bytes);
    if (!r.ok()) {
        if (error) *error = r.message;
        bh::Log::error("[QL] media cache: " + r.message);
        return {};
    }
    // Runs after the write so that the new file's size counts towards the total.
    evict(name);
    return target;
}

void MediaCache::remove(std::string_view url, MediaKind kind) {
    const std::string hash = hashOf(url);
    for (const char* ext : extensionsOf(kind))
        bh::DataFolder::removeFile(folder_, hash + "." + ext);
}

std::vector<MediaCache::Entry> MediaCache::contents() const {
    struct Found {
        Entry e;
        fs::file_time_type used;
    };
    std::vector<Found> found;
    std::error_code ec;
    // A missing or unreadable folder ends the loop at once and gives an empty list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so links need their own test to be left out.
        if (!isCacheName(name) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        std::error_code e2;
        Found f{{name, static_cast<uint64_t>(it->file_size(e2))}, it->last_write_time(e2)};
        found.push_back(std::move(f));
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Equal times fall back to the name, which keeps the order the same from one call to the
        // next.
        return a.used != b.used ? a.used < b.used : a.e.name < b.e.name;
    });
    std::vector<Entry> out;
    for (Found& f : found) out.push_back(std::move(f.e));
    return out;
}

uint64_t MediaCache::totalBytes() const {
    uint64_t total = 0;
    for (const Entry& e : contents()) total += e.bytes;
    return total;
}

// Goes from the least recently used file until the total is at or below the cap. With a cap of 100
// and files of 50, 40 and a kept 30, the total of 120 drops to 70 after the first removal and the
// 40 stays. The kept file counts but is skipped, so one larger than the cap leaves the folder
// above it. Only store calls this, so a lowered cap takes effect at the next store.
void MediaCache::evict(const std::string& keep) {
    std::vector<Entry> all = contents();
    uint64_t total = 0;
    for (const Entry& e : all) total += e.bytes;
    for (const Entry& e : all) {
        if (total <= cap_) break;
        if (e.name == keep) continue;
        // A file that could not be removed still counts, and the loop goes on to the next one.
        if (bh::DataFolder::removeFile(folder_, e.name).ok()) {
            total -= e.bytes;
            bh::Log::debug("[QL] media cache: evicted " + e.name);
        }
    }
}
