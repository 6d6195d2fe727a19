/*
 * Keeps progress texts either in the data folder or, while the preference store is not open, in a
 * map owned by the current world. Each call asks inMemory() anew, so both kinds of storage sit
 * behind the same methods. GetPath and IsFile_Exist take a base name and build the file name for
 * the current level index, whereas WriteFile, ReadFile and keepAside take a finished file name as
 * fileName gives it.
 */
#include "game/level/FileHandler.h"

#include <map>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/level/LevelManager.h"

namespace {

/// The progress files of a world whose preference store is memory-only.
class ProgressFilesInMemory : public bh::WorldSystem {
  public:
    explicit ProgressFilesInMemory(bh::World&) {}
    // Keyed by the bare file name; the "memory:" prefix appears in reported paths and is never
    // part of a key.
    std::map<std::string, std::string, std::less<>> files;
};

ProgressFilesInMemory& memory() {
    return bh::World::current().system<ProgressFilesInMemory>();
}

bool inMemory() {
    return !bh::PlayerPrefs::isOpen();
}

}  // namespace

bool FileHandler::isPlainBaseName(std::string_view base) {
    // The length limit covers the base alone; the index and the extension come on top of it.
    if (base.empty() || base.size() > 64) return false;
    for (char c : base)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

std::string FileHandler::fileName(std::string_view base) {
    // The index is looked up at the call, so the same base gives another name once the level moves
    // on. Code that must stay with one level passes the index itself.
    return fileName(base, ostra::LevelManager::currentlevel_ID);
}

std::string FileHandler::fileName(std::string_view base, int levelIndex) {
    // Base "Player_Upgrade_File" with index 3 gives "Player_Upgrade_File_3.json".
    return std::string(base) + "_" + std::to_string(levelIndex) + ".json";
}

bool FileHandler::writesToDisk() {
    return !inMemory();
}

std::filesystem::path FileHandler::folder() {
    return inMemory() ? std::filesystem::path() : bh::PlayerPrefs::folder();
}

std::string FileHandler::GetPath(std::string_view base) {
    std::string name = fileName(base);
    std::string path = inMemory() ? "memory:" + name : (folder() / name).string();
    // The level is tested first so that the message is not put together when nobody would see it.
    if (bh::Log::level() <= bh::LogLevel::Debug) bh::Log::debug("progress file " + path);
    return path;
}

bool FileHandler::WriteFile(const std::string& file, std::string_view content, std::string* error) {
    if (inMemory()) {
        // Into the text the file had: a save at every landed coin reuses its room.
        memory().files[file].assign(content);
        return true;
    }
    bh::FileResult r = bh::DataFolder::writeFileAtomic(folder(), file, content);
    if (!r.ok() && error) *error = r.message;
    return r.ok();
}

FileHandler::ReadStatus FileHandler::ReadFile(const std::string& file, std::string& out) {
    // Cleared before anything else, so a caller reusing its string never finds old text beside
    // Missing.
    out.clear();
    if (inMemory()) {
        auto it = memory().files.find(file);
        if (it == memory().files.end()) return ReadStatus::Missing;
        out = it->second;
        return ReadStatus::Ok;
    }
    std::filesystem::path path;
    // A name the data folder refuses is reported as Missing, like a file that does not exist.
    if (!bh::DataFolder::filePath(folder(), file, path).ok()) return ReadStatus::Missing;
    // A write cut short by a kill leaves its temporary file; the file itself is whole.
    bh::DataFolder::removeLeftoverTemporaries(folder(), file);
    bh::FileResult r = bh::DataFolder::readRegularFile(path, kMaxFileBytes, out);
    if (r.status == bh::FileStatus::Missing) return ReadStatus::Missing;
    if (!r.ok()) {
        bh::Log::warning("progress file unreadable: " + r.message);
        // Drops whatever part of the text arrived before the failure.
        out.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

bool FileHandler::IsFile_Exist(std::string_view base) {
    std::string name = fileName(base);
    if (inMemory()) return memory().files.count(name) > 0;
    return bh::DataFolder::exists(folder(), name);
}

std::string FileHandler::keepAside(const std::string& file) {
    if (inMemory()) {
        auto it = memory().files.find(file);
        if (it == memory().files.end()) return "";
        std::string aside = file + ".corrupt";
        // An earlier text kept under the same name is replaced. After the erase, "a.json" reads as
        // Missing and its text is found under "a.json.corrupt".
        memory().files[aside] = it->second;
        memory().files.erase(file);
        return "memory:" + aside;
    }
    bh::DataFolder::Path keptAs;
    bh::FileResult r = bh::DataFolder::keepAside(folder(), file, &keptAs);
    if (!r.ok()) return "";
    return keptAs.string();
}
