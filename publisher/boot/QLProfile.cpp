/*
 * Turns a configuration name into an asset path, reads that file and parses it into a profile.
 * Failures are logged and not thrown, so a caller gets a profile back in these cases too.
 */
#include "publisher/boot/QLProfile.h"

#include "engine/core/Context.h"
#include "engine/data/Assets.h"
#include "engine/platform/Log.h"
#include "publisher/boot/FileHandler.h"

std::string QLProfile::assetPath(const std::string& name) {
    return bh::Context::current().assets().root() + "/config/" + name + ".json";
}

QLProfile QLProfile::load(const std::string& name) {
    QLProfile profile;
    // Checked before the name becomes part of a path, so a name that fails the check never reaches
    // the file system.
    if (!bh::Assets::isAssetName(name)) {
        bh::Log::error("[QL] the built-in configuration's name \"" + name +
                       "\" is not an asset name; using the defaults");
        return profile;
    }
    const std::string path = assetPath(name);
    const std::string shown = bh::Context::current().assets().displayPath(path);
    std::string text;
    auto read = QL::FileHandler::ReadFile(path, text);
    if (!read.ok()) {
        bh::Log::error("[QL] " + shown + ": " + read.message + "; using the default configuration");
        return profile;
    }
    auto result = AdsNetworkData::parse(text, profile.adsNetworkData);
    if (!result.accepted)
        bh::Log::error("[QL] " + shown + ": " + result.reason +
                       "; using the default configuration");
    // Fields that fell back are reported one by one; they do not by themselves reject the
    // document.
    for (const std::string& field : result.defaulted)
        bh::Log::error("[QL] " + shown + ": " + field + "; it takes its default");
    return profile;
}
