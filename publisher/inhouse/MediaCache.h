#pragma once
// The cross-promotion media cache: a folder of its own in the data folder ("InHouseMedia"),
// one file per media URL, named by the SHA-256 of the whole URL and an allowed extension
// ("<64 hex digits>.png"), so the catalogue never chooses a file name: "..", a query string, an
// empty name or the name of a progress file all land on a hash inside this folder.
//
// Files are written to a temporary file and renamed into place; every path is checked to lie
// inside the folder. The folder is capped in size: storing evicts the least recently used files
// (by their modification time, which a use refreshes) until it fits, never the file just stored.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class MediaKind { Image, Video };

class MediaCache {
  public:
    static constexpr const char* kFolderName = "InHouseMedia";
    /// The folder's cap. Bytes (a few videos of at most 20 MiB and many pictures).
    static constexpr uint64_t kDefaultCapBytes = 64ull << 20;

    /// The cache in the current data folder.
    MediaCache();
    explicit MediaCache(std::filesystem::path folder, uint64_t capBytes = kDefaultCapBytes);

    const std::filesystem::path& folder() const { return folder_; }
    uint64_t capBytes() const { return cap_; }
    void setCapBytes(uint64_t cap) { cap_ = cap; }

    /// The SHA-256 of `url` in lower-case hex.
    static std::string hashOf(std::string_view url);
    /// The cache file name of `url`: its hash, ".", and `extension` when that is allowed for
    /// the kind (png, jpg for pictures; mp4, m4v, mov, webm, mkv for videos), else the kind's
    /// default (png, mp4).
    static std::string fileNameFor(std::string_view url, MediaKind kind,
                                   std::string_view extension = {});
    /// The extension of the URL's last path segment (query and fragment cut off), lower case;
    /// "" when there is none.
    static std::string extensionOfUrl(std::string_view url);

    /// The path of `url`'s cached file when there is one (refreshing its use); empty otherwise.
    /// Clears what a killed store of `url` left behind.
    std::filesystem::path find(std::string_view url, MediaKind kind) const;
    /// Stores `bytes` as `url`'s file (replacing another extension's copy), then evicts to the
    /// cap. Returns the path, empty on failure (logged, with `error`).
    std::filesystem::path store(std::string_view url, MediaKind kind, std::string_view extension,
                                std::string_view bytes, std::string* error = nullptr);
    /// Deletes `url`'s cached file (all extensions of the kind).
    void remove(std::string_view url, MediaKind kind);

    struct Entry {
        std::string name;
        uint64_t bytes = 0;
    };
    /// The cached files, least recently used first.
    std::vector<Entry> contents() const;
    uint64_t totalBytes() const;

    /// True when `path` names a file directly inside the folder (no link leading out).
    bool isInside(const std::filesystem::path& path) const;

  private:
    void evict(const std::string& keep);
    std::filesystem::path folder_;
    uint64_t cap_ = kDefaultCapBytes;
};
