// The media cache's names and folder, as the picture and video surfaces use them: the input is
// a media URL, an extension, the downloaded bytes and the names of files already in the folder,
// separated by NUL bytes (the length's parity picks pictures or videos). Whatever the catalogue
// names, the cache's file is a hash inside its folder, stores and finds the bytes whole, never
// counts or evicts a file that is not its own, keeps to its cap, and finds nothing once removed.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"
#include "publisher/inhouse/MediaCache.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> parts(std::string_view in) {
    std::vector<std::string> out(1);
    for (char c : in) {
        if (c == '\0')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

bool isHashName(const std::string& name) {
    if (name.size() < 66 || name[64] != '.') return false;
    for (size_t i = 0; i < 64; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

/// A name the cache takes for one of its own (any case of hex digits, a media extension).
bool cacheShaped(const std::string& name) {
    if (name.size() < 66 || name[64] != '.') return false;
    for (size_t i = 0; i < 64; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    for (const char* e : {"png", "jpg", "mp4", "m4v", "mov", "webm", "mkv"})
        if (name.substr(65) == e) return true;
    return false;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

BH_FUZZ_TARGET(media_cache) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    std::vector<std::string> p = parts(bhfuzz::text(data, size));
    p.resize(std::max<size_t>(p.size(), 3));
    const std::string& url = p[0];
    const std::string& extension = p[1];
    const std::string& bytes = p[2];
    const MediaKind kind = size % 2 ? MediaKind::Video : MediaKind::Image;

    const fs::path root = bhfuzz::scratchFolder() / "media";
    fs::create_directories(root);
    bhfuzz::emptyFolder(root);
    const fs::path folder = root / MediaCache::kFolderName;
    fs::create_directories(folder);
    // Files already there: any plain name, some other cache's, some left by a killed writer.
    std::vector<std::string> strangers;
    for (size_t i = 3; i < p.size() && i < 12; ++i)
        if (bh::DataFolder::isPlainFileName(p[i]) && p[i].size() < 200) {
            std::ofstream(folder / p[i], std::ios::binary) << "stranger " << i;
            strangers.push_back(p[i]);
        }
    std::ofstream(root / "prefs.json") << "{}";

    const std::string ext = MediaCache::extensionOfUrl(url);
    BH_FUZZ_CHECK(ext.find_first_of("/?#") == std::string::npos,
                  "an extension with a path: " + ext);
    const std::string name = MediaCache::fileNameFor(url, kind, extension);
    BH_FUZZ_CHECK(isHashName(name) && bh::DataFolder::isPlainFileName(name),
                  "a cache name that is not a hash: " + name);
    BH_FUZZ_CHECK(name.substr(0, 64) == MediaCache::hashOf(url), "the name is not the URL's hash");

    // A cap of a few of the inputs' sizes, so that storing evicts now and then.
    MediaCache cache(folder, 64 + size * 3);
    std::string error;
    const fs::path stored = cache.store(url, kind, extension, bytes, &error);
    BH_FUZZ_CHECK(!stored.empty(), "a store in a sound folder failed: " + error);
    BH_FUZZ_CHECK(stored.parent_path() == folder && stored.filename() == name,
                  "stored outside the cache: " + stored.string());
    BH_FUZZ_CHECK(cache.isInside(stored), "the stored file is not inside the cache");
    BH_FUZZ_CHECK(readAll(stored) == bytes, "the stored bytes differ");
    BH_FUZZ_CHECK(cache.find(url, kind) == stored, "the stored file is not found");
    BH_FUZZ_CHECK(readAll(root / "prefs.json") == "{}", "a file outside the cache changed");

    // A second URL, stored after: the cap holds unless the newest file alone passes it.
    const std::string other = url + "#2";
    const fs::path second = cache.store(other, kind, "", bytes + bytes);
    BH_FUZZ_CHECK(!second.empty() && readAll(second) == bytes + bytes, "the second store failed");
    uint64_t total = 0;
    for (const MediaCache::Entry& e : cache.contents()) {
        BH_FUZZ_CHECK(cacheShaped(e.name), "a stranger counted as cached: " + e.name);
        total += e.bytes;
    }
    BH_FUZZ_CHECK(total <= cache.capBytes() || total == 2 * bytes.size(),
                  "the cache passed its cap: " + std::to_string(total));
    for (const std::string& s : strangers)
        // A name of the cache's shape is the cache's; a temporary of a dead writer goes.
        if (!cacheShaped(s) && s.find(".tmp-") == std::string::npos)
            BH_FUZZ_CHECK(fs::exists(folder / s) && readAll(folder / s).rfind("stranger", 0) == 0,
                          "a file not of the cache went: " + s);

    cache.remove(url, kind);
    cache.remove(other, kind);
    BH_FUZZ_CHECK(cache.find(url, kind).empty() && cache.find(other, kind).empty(),
                  "a removed file is still found");
}
