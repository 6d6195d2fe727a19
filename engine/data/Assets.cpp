/*
 * Finds the asset folder once, builds scene and template paths under it, and loads template JSON
 * on demand into a cache. Paths all start from root(), which searches on first use unless
 * setRoot() has already chosen a folder. templateDocument() checks the name, reads and parses the
 * file, and keeps only documents that pass every step, so a failed load is tried again on the next
 * call.
 */
#include "engine/data/Assets.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/data/SceneLoader.h"

namespace bh {

namespace fs = std::filesystem;

static bool hasScenes(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

// The first candidate holding a scenes folder wins: an executable at /opt/game/bin/run tries
// /opt/game/assets first. The result is kept, even the fallback, so later calls do not search.
const std::string& Assets::root() {
    if (!root_.empty()) return root_;
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(exe.parent_path().parent_path() / "assets");
#ifdef BUNHOUSE_SOURCE_DIR
    candidates.push_back(fs::path(BUNHOUSE_SOURCE_DIR) / "assets");
#endif
    candidates.push_back(fs::current_path(ec) / "assets");
    for (auto& c : candidates)
        if (hasScenes(c)) {
            root_ = c.lexically_normal().string();
            return root_;
        }
    root_ = "assets";
    return root_;
}

// Trailing slashes go because displayPath() expects the separator right after the root; a lone "/"
// stays. Clearing the cache frees the documents, so pointers from templateDocument() must not be
// held across this call.
void Assets::setRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    root_ = std::move(dir);
    templates_.clear();
}

std::string Assets::scenePath(std::string_view sceneName) {
    return root() + "/scenes/" + std::string(sceneName) + ".scene.json";
}

std::string Assets::templatePath(std::string_view templateName) {
    return root() + "/templates/" + std::string(templateName) + ".template.json";
}

std::string Assets::displayPath(const std::string& path) {
    const std::string& r = root();
    // The separator test keeps a root of "/g/assets" from matching "/g/assets2/x".
    if (path.size() > r.size() && path.compare(0, r.size(), r) == 0 && path[r.size()] == '/') {
        std::string folder = fs::path(r).filename().string();
        if (folder.empty()) folder = "assets";
        return folder + path.substr(r.size());
    }
    return path;
}

bool Assets::isAssetName(std::string_view name) {
    // Template names come from data files: keep them to plain relative paths inside
    // templates/ ("Box", "Furniture/Table"), never absolute or climbing out.
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/')
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
              c == ' ' || c == '/'))
            return false;
    // Single dots pass, but "a..b" is refused along with "../a".
    return name.find("..") == std::string_view::npos && name.find("//") == std::string_view::npos;
}

Result<const Json*> Assets::templateDocument(std::string_view name) {
    std::string key(name);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();
    if (!isAssetName(name)) return Error{"unknown template \"" + key + "\" (not a template name)"};
    std::string path = templatePath(name);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return Error{"unknown template \"" + key + "\" (no file " + displayPath(path) + ")"};
    auto text = json::readFile(path, LoadLimits::kTemplateFileBytes);
    if (!text) return Error{displayPath(path) + ": " + text.error()};
    json::ParseFailure failure;
    auto doc = json::parse(*text, &failure);
    if (!doc) return Error{SceneLoader::parseError(displayPath(path), failure, key)};
    if (!doc->is_object())
        return Error{displayPath(path) + ": a template file holds one object, got " +
                     json::describe(*doc)};
    // The map owns the document through a pointer, so the returned address stays valid when later
    // inserts rehash it.
    auto owned = std::make_unique<Json>(std::move(doc.value()));
    const Json* p = owned.get();
    templates_.emplace(std::move(key), std::move(owned));
    return p;
}

}  // namespace bh
