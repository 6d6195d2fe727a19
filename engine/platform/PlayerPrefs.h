#pragma once
// The key-value preference store: int32, float and string values under string keys, kept in
// "prefs.json" in a folder (normally the data folder). Each engine context has its own store
// (engine/platform/PrefStore.h); these calls work on the current context's.
//
// Reading a key that holds another type gives the default, as in common engines. Set and Delete
// only mark the store dirty; Save() writes it whole (temporary file, then rename), and
// flushIfDirty() is the cheap call the app makes at the end of frames (at most once per second)
// and on pause and quit. Until open() binds a folder the store lives in memory only.
//
// Keys and string values are UTF-8; invalid byte sequences are replaced by U+FFFD when stored,
// so what is read back in this run is what a later run reads from the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/PrefStore.h"

namespace bh {

class PlayerPrefs {
  public:
    using Type = PrefStore::Type;
    using Value = PrefStore::Value;

    static constexpr std::string_view kFileName = PrefStore::kFileName;

    /// Flushes the store bound before (when dirty), then binds `folder` and loads its file. A
    /// missing file gives an empty store; an unreadable one is kept aside with a warning and
    /// gives an empty store; leftover temporary files of an interrupted save are removed.
    static void open(const std::filesystem::path& folder);
    /// Flushes when dirty, then empties the store and unbinds it.
    static void close();
    static bool isOpen();
    static const std::filesystem::path& folder();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store now. False (with a logged warning) when nothing could be written; the
    /// store then stays dirty so a later flush tries again.
    static bool Save();
    /// Saves when something changed since the last save. Returns false only on a failed save.
    static bool flushIfDirty();
    static bool isDirty();

    /// Every key with its type and value, in key order (a copy: safe to change the store while
    /// going through it).
    static std::vector<std::pair<std::string, Value>> entries();
    static size_t count();
    /// The stored type of `key`; false when absent.
    static bool typeOf(std::string_view key, Type& out);
    static std::string_view typeName(Type type);  ///< "int", "float", "string"
};

}  // namespace bh
