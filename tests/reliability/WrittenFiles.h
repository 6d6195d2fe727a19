#pragma once
// The level's five progress files and a cached picture, written and read back as the game does,
// for the kill-safety and cut-file tests: the progress files through the level's file handler
// (written) and the progress holder's restore of the level's start (read), a picture through the
// media cache (stored) and the card's picture surface (shown from the cache).
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIImage.h"
#include "game/level/FileHandler.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "publisher/inhouse/ImageDownloader.h"
#include "publisher/inhouse/MediaCache.h"
#include "tests/support/TestMedia.h"

namespace bhtest {

using ProgressKind = LevelDataHolder_ForDatabase::Kind;

/// "AreaStatusFile_Unlock_0.json" and the others: the files of level index 0.
inline std::string progressFileName(ProgressKind kind) {
    static const char* bases[] = {"AreaStatusFile_Unlock", "AreaStatusFile_Upgrade",
                                  "Player_Upgrade_File", "Waiter_Upgrade_File",
                                  "Worker_Upgrade_File"};
    return FileHandler::fileName(bases[static_cast<int>(kind)], 0);
}

/// Records per file for value `n`: enough that a file spans a few pages, and a number that a
/// mix of two writes' records cannot match.
inline int progressRecords(int64_t n) {
    return 30 + static_cast<int>(n % 13);
}

/// The file's text for value `n`, in the kind's own record form: every record holds `n`.
inline std::string progressText(ProgressKind kind, int64_t n) {
    const std::string v = std::to_string(n);
    const std::string step = "{\"UpgradationCost\":" + v + ",\"Max_Capacity_of_Products\":" + v +
                             ",\"Current_Capacity_of_Products\":0,\"CurrentActive_Products\":" + v +
                             ",\"Curr_UpgradationCost\":" + v + "}";
    std::string record;
    switch (kind) {
        case ProgressKind::Unlock:
            record =
                "{\"unlockedParameters_Base\":null,\"areaStatus\":0,\"Area_Unlock_Cost\":" + v +
                ",\"isUnlockedOnce\":false,\"IsPrimaryUnlocked\":false}";
            break;
        case ProgressKind::Upgrade:
            record =
                "{\"productionArea_Upgrade\":null,\"current_upgrade_Orders\":" + step +
                ",\"Max_Capacity_of_Products\":0,\"UpgradeCost\":0,\"Current_UpgradeLevel\":" + v +
                "}";
            break;
        default: {
            const char* names[][2] = {
                {"player_Upgrade_Parameters", "current_player_Upgrade_Order"},
                {"waiterAI_Upgrade_Parameters", "current_waiterAI_Upgrade_Order"},
                {"workerAI_Upgrade_Parameters", "current_workerAI_Upgrade_Order"}};
            const auto& n2 = names[static_cast<int>(kind) - 2];
            record = std::string("{\"") + n2[0] + "\":null,\"" + n2[1] + "\":" + step +
                     ",\"Max_Capacity_of_Product_in_Player\":0,"
                     "\"Curr_Capacity_of_Product_in_Player\":" +
                     v + ",\"Current_Player_UpgradeLevel\":" + v + "}";
        }
    }
    std::string text = "{\"Items\":[";
    for (int i = 0; i < progressRecords(n); ++i) text += (i ? "," : "") + record;
    return text + "]}";
}

/// One write of value `n` as the level saves it (the preference store's folder is `dir`).
inline bool writeProgress(const std::filesystem::path& dir, ProgressKind kind, int64_t n) {
    if (!bh::PlayerPrefs::isOpen() || bh::PlayerPrefs::folder() != dir) bh::PlayerPrefs::open(dir);
    return FileHandler::WriteFile(progressFileName(kind), progressText(kind, n));
}

/// The value the level restores at its start: nothing when the file is missing or refused
/// (then kept aside), or when its records do not all hold the same whole value.
inline std::optional<int64_t> readProgress(const std::filesystem::path& dir, ProgressKind kind) {
    bh::PlayerPrefs::open(dir);
    ostra::LevelManager::currentlevel_ID = 0;
    std::optional<int64_t> out;
    {
        bh::World world(bh::Context::current());
        auto* holder = world.createObject("Level").addComponent<LevelDataHolder_ForDatabase>();
        std::vector<int> values;
        switch (kind) {
            case ProgressKind::Unlock:
                holder->ReadData_Unlcok();
                for (auto& r : holder->database_Parameters_Unlock)
                    values.push_back(r.Area_Unlock_Cost);
                break;
            case ProgressKind::Upgrade:
                holder->ReadData_Upgrade();
                for (auto& r : holder->database_Parameters_Updrade)
                    values.push_back(r.current_upgrade_Orders.Curr_UpgradationCost ==
                                             r.Current_UpgradeLevel
                                         ? r.Current_UpgradeLevel
                                         : -1);
                break;
            case ProgressKind::Player:
                holder->ReadData_Player_Upgrade();
                for (auto& r : holder->database_Parameters_Player_Upgrades)
                    values.push_back(r.Current_Player_UpgradeLevel);
                break;
            case ProgressKind::Waiter:
                holder->ReadData_Waiter_Upgrade();
                for (auto& r : holder->database_Parameters_Waiter_Upgrades)
                    values.push_back(r.Current_Player_UpgradeLevel);
                break;
            case ProgressKind::Worker:
                holder->ReadData_Worker_Upgrade();
                for (auto& r : holder->database_Parameters_Worker_Upgrades)
                    values.push_back(r.Current_Player_UpgradeLevel);
                break;
        }
        if (!values.empty() && values[0] >= 0 &&
            static_cast<int>(values.size()) == progressRecords(values[0]) &&
            std::all_of(values.begin(), values.end(), [&](int v) { return v == values[0]; }))
            out = values[0];
    }
    bh::PlayerPrefs::close();
    return out;
}

// A cached picture: the URL the card shows, and the picture stored for value `n`.
inline constexpr const char* kCachedPictureUrl = "https://quillory.invalid/inhouse/pizza.png";

inline std::filesystem::path mediaFolder(const std::filesystem::path& dir) {
    return dir / MediaCache::kFolderName;
}

/// The name of the picture's cache file ("<hash>.png").
inline std::string cachedPictureName() {
    return MediaCache::fileNameFor(kCachedPictureUrl, MediaKind::Image, "png");
}

/// The pixels of the picture stored for value `n` (RGB): noise that does not compress, so the
/// file spans a few pages, with `n` in the first pixel.
inline std::vector<uint8_t> picturePixels(int64_t n, int& width, int& height) {
    width = 48;
    height = 40 + static_cast<int>(n % 13);
    std::vector<uint8_t> px(static_cast<size_t>(width * height * 3));
    uint32_t x = static_cast<uint32_t>(n) * 2654435761u + 1;
    for (uint8_t& b : px) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x >> 24);
    }
    px[0] = static_cast<uint8_t>(n);
    px[1] = static_cast<uint8_t>(n >> 8);
    px[2] = static_cast<uint8_t>(n >> 16);
    return px;
}

inline std::string pictureFor(int64_t n) {
    int w = 0, h = 0;
    auto px = picturePixels(n, w, h);
    return makePngOf(w, h, px);
}

/// One store of value `n`'s picture, as the picture surface stores a download.
inline bool storePicture(const std::filesystem::path& dir, int64_t n) {
    return !MediaCache(mediaFolder(dir))
                .store(kCachedPictureUrl, MediaKind::Image, "png", pictureFor(n))
                .empty();
}

/// What the card's picture surface shows from the cache in `dir`: the value whose picture it
/// shows, every pixel checked, or nothing when there is no cached file or it did not decode
/// (the surface then deletes it and downloads the picture again; `refusals` counts that).
inline std::optional<int64_t> showCachedPicture(const std::filesystem::path& dir,
                                                int* refusals = nullptr) {
    // Without a cached file the surface would start a download (and the network's threads,
    // which a test that forks must not have).
    if (MediaCache(mediaFolder(dir)).find(kCachedPictureUrl, MediaKind::Image).empty()) {
        if (refusals) *refusals = 0;
        return std::nullopt;
    }
    bh::DataFolder::setDirectory(dir);
    std::optional<int64_t> out;
    {
        bh::World world(bh::Context::current());
        bh::Object& o = world.createObject("Picture");
        bh::UIImage* image = o.addComponent<bh::UIImage>();
        ImageDownloader* picture = o.addComponent<ImageDownloader>();
        picture->image = bh::Ref<bh::UIImage>(image);
        picture->Initialize(kCachedPictureUrl, {});
        if (refusals) *refusals = picture->cacheRefusals();
        const bh::Texture2D* t = image->texture.get();
        if (picture->source() == "cache" && t && t->rgba.size() >= 4) {
            const int64_t n = t->rgba[0] | (t->rgba[1] << 8) | (t->rgba[2] << 16);
            int w = 0, h = 0;
            const auto px = picturePixels(n, w, h);
            bool same = t->width == w && t->height == h;
            for (size_t i = 0; same && i < px.size() / 3; ++i)
                same = t->rgba[i * 4] == px[i * 3] && t->rgba[i * 4 + 1] == px[i * 3 + 1] &&
                       t->rgba[i * 4 + 2] == px[i * 3 + 2];
            if (same) out = n;
        }
    }
    bh::DataFolder::setDirectory({});
    return out;
}

}  // namespace bhtest
