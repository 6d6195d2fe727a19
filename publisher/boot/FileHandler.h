#pragma once
// The publisher's file helper: whole-file text reads and writes by path, and records and lists
// as JSON. Writes go to a temporary file beside the target, readable by its owner only, which
// is flushed and renamed over the target, so a reader sees the old file or the new one.
//
// Records given to the generic operations provide `std::string toJson() const` and
// `static bool fromJson(std::string_view text, T& out)`; list items are anything nlohmann::json
// converts (strings, numbers, records with to_json/from_json).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"
#include "publisher/boot/JsonHelper.h"

namespace QL {

class FileHandler {
  public:
    enum class Status { Ok, Missing, IoError };
    struct Result {
        Status status = Status::Ok;
        std::string message;  ///< one log line; empty when ok
        bool ok() const { return status == Status::Ok; }
    };

    /// The filename unchanged (after logging it).
    static std::string GetPath(const std::string& filename);
    /// Replaces the file with `content` (temporary file, owner-only, renamed into place).
    static Result WriteFile(const std::string& path, std::string_view content);
    /// The whole text, or "" when the file does not exist or cannot be read.
    static std::string ReadFile(const std::string& path);
    /// Reads into `out`, telling a missing file from an unreadable one.
    static Result ReadFile(const std::string& path, std::string& out);
    /// Reads a big-endian UTF-16 file (a byte-order mark, either way round, wins) as UTF-8.
    static std::string ReadEncodedFile(const std::string& path);
    static bool IsFileExist(const std::string& filename);

    template <class T>
    static Result SaveToJSON(const T& record, const std::string& filename) {
        return WriteFile(GetPath(filename), record.toJson());
    }
    template <class T>
    static Result SaveToJSON(const std::vector<T>& list, const std::string& filename) {
        std::string path = GetPath(filename);
        bh::Log::debug(path);
        return WriteFile(path, JsonHelper::ToJson(list));
    }
    /// Nothing when the text is empty, exactly "{}" or not a record.
    template <class T>
    static std::optional<T> ReadFromJSON(const std::string& filename) {
        std::string text = ReadFile(GetPath(filename));
        logContent(text);
        T out;
        if (text.empty() || text == "{}" || !T::fromJson(text, out)) return std::nullopt;
        return out;
    }
    /// Empty when the text is empty, "{}" or not a wrapped list.
    template <class T>
    static std::vector<T> ReadListFromJSON(const std::string& filename) {
        std::string text = ReadFile(GetPath(filename));
        if (text.empty() || text == "{}") return {};
        return JsonHelper::FromJson<T>(text);
    }

  private:
    /// "content=" with the text's length and hash: a record may hold keys.
    static void logContent(std::string_view text);
};

}  // namespace QL
