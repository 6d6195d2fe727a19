/*
 * Keeps typed values in an in-memory map, with flags beside it for whether a folder is bound and
 * whether a write is due. HasKey relies on find giving null for an absent key, and flushIfDirty
 * reaches Save only while dirty_ is set.
 */
#pragma once
// One context's key-value preference store (Context::prefs()); PlayerPrefs
// (engine/platform/PlayerPrefs.h) works on the current context's and describes the rules.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bh {

class PrefStore {
  public:
    enum class Type : uint8_t { Int, Float, String };
    // Every field exists whatever the type is, so check type before reading one; a default Value
    // is an Int holding 0.
    struct Value {
        Type type = Type::Int;
        int32_t intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };

    static constexpr std::string_view kFileName = "prefs.json";

    void open(const std::filesystem::path& folder);
    void close();
    bool isOpen() const { return bound_; }
    const std::filesystem::path& folder() const { return folder_; }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const { return find(key) != nullptr; }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool Save();
    // True when nothing is pending as well as when the write succeeds; false means Save ran and
    // failed.
    bool flushIfDirty() { return !dirty_ || Save(); }
    bool isDirty() const { return dirty_; }

    // Copies the whole map, so the result outlives later changes; the pairs come in ascending byte
    // order of key.
    std::vector<std::pair<std::string, Value>> entries() const {
        return {values_.begin(), values_.end()};
    }
    size_t count() const { return values_.size(); }
    bool typeOf(std::string_view key, Type& out) const;
    static std::string_view typeName(Type type);

  private:
    const Value* find(std::string_view key) const;
    Value& slot(std::string_view key, bool& created);
    void load();

    // std::less<> lets a lookup take a string_view directly, without building a std::string for
    // the key.
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path folder_;
    bool bound_ = false;
    bool dirty_ = false;
    // The file on disk could not be read nor moved aside: saving would destroy it.
    bool protectUnreadable_ = false;
    bool saveFailureReported_ = false;
    bool unboundReported_ = false;
};

}  // namespace bh
