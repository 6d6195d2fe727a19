#pragma once
// The assets folder (scenes, templates, built-in configuration) and the cache of parsed
// template files. One per engine context (Context::assets()); the folder is found on first use
// (see root()), or set with setRoot (the `--assets DIR` flag).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/data/Json.h"
#include "engine/data/Result.h"

namespace bh {

class Assets {
  public:
    /// The assets folder. Unless set, the first that holds a scenes/ folder of: the
    /// executable's ../assets, the source tree's assets/ (BUNHOUSE_SOURCE_DIR at build time),
    /// ./assets.
    const std::string& root();
    /// Sets the folder and forgets every cached template.
    void setRoot(std::string dir);

    /// "<root>/scenes/<name>.scene.json"
    std::string scenePath(std::string_view sceneName);
    /// "<root>/templates/<name>.template.json"
    std::string templatePath(std::string_view templateName);
    /// The path as error messages show it: "assets/scenes/Level_01.scene.json" (the root's
    /// own folder name, then the part inside it).
    std::string displayPath(const std::string& path);

    /// The parsed template, read and parsed once and kept. An unknown name or a file that does
    /// not parse is an error naming the file.
    Result<const Json*> templateDocument(std::string_view name);
    void clearCache() { templates_.clear(); }

    /// True for names that stay inside their folder: "Level_01", "Furniture/Table"; false for
    /// empty, absolute or climbing names. Scene and template names come from data files and the
    /// driver, so they never reach the file system unchecked.
    static bool isAssetName(std::string_view name);

  private:
    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<Json>> templates_;
};

}  // namespace bh
