/*
 * Keeps typed values in a map in memory and mirrors it to one JSON file. open() binds a folder and
 * load() reads the file, setting aside one it cannot use; setters and deletes change only the map
 * and set dirty_, and Save() writes the whole map and clears the mark. Keys pass through KeyRef on
 * the way in, so lookups, writes and deletes agree on one spelling of a malformed key.
 * protectUnreadable_ links loading and saving: while it is set, Save() must move the unreadable
 * file away before it may write.
 */
#include "engine/platform/PrefStore.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FloatText.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"

namespace bh {

namespace {

using json = nlohmann::json;
// Written by toJson() and required by parseStore(): a file with another number is treated as
// unreadable as a whole.
constexpr int kFormatVersion = 1;

// Keys are looked up as given when they are valid UTF-8 (no copy); otherwise in their repaired
// form, which is the form they were stored under.
class KeyRef {
  public:
    explicit KeyRef(std::string_view key) : view_(key) {
        if (!Utf8::isValid(key)) {
            repaired_ = Utf8::repaired(key);
            // view_ now points into this object's own repaired_, so a KeyRef must not be copied or
            // outlived by its view.
            view_ = repaired_;
        }
    }
    std::string_view view() const { return view_; }

  private:
    std::string_view view_;
    std::string repaired_;
};

std::string describe(const std::filesystem::path& folder) {
    return (folder / PrefStore::kFileName).string();
}

json floatToJson(float f) {
    // JSON has no NaN or infinity, so these are stored as strings; floatFromJson() turns them
    // back. The widening to double below is exact, so a finite float reads back unchanged.
    if (std::isnan(f)) return "nan";
    if (const char* name = floatText::infinityName(f)) return name;
    return static_cast<double>(f);
}

bool floatFromJson(const json& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s != "nan") return floatText::parseInfinity(s, out);
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // A double such as 1e39 does not fit a float and is refused rather than turned into infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool intFromJson(const json& v, int32_t& out) {
    // The parser gives non-negative integers an unsigned type and negative ones a signed type, so
    // both branches are needed: -5 comes through here, 5 through the one below. 2147483648 is one
    // past the int32 maximum and is refused; 1.0 is a float to the parser and fails too.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    return false;
}

// `why = ..., false` sets the reason and returns false. On failure `out` may be half filled, its
// type set but not its value, so the caller must drop it.
bool entryFromJson(const json& e, PrefStore::Value& out, std::string& why) {
    if (!e.is_object()) return why = "not an object", false;
    auto t = e.find("t");
    auto v = e.find("v");
    if (t == e.end() || !t->is_string()) return why = "no type tag", false;
    if (v == e.end()) return why = "no value", false;
    const auto& tag = t->get_ref<const std::string&>();
    if (tag == "int") {
        out.type = PrefStore::Type::Int;
        if (!intFromJson(*v, out.intValue)) return why = "not a 32-bit integer", false;
    } else if (tag == "float") {
        out.type = PrefStore::Type::Float;
        if (!floatFromJson(*v, out.floatValue)) return why = "not a float", false;
    } else if (tag == "string") {
        out.type = PrefStore::Type::String;
        if (!v->is_string()) return why = "not a string", false;
        out.stringValue = v->get<std::string>();
    } else {
        return why = "unknown type tag \"" + tag + "\"", false;
    }
    return true;
}

// Parses the file text into `values`. False with a reason when the text as a whole is unusable;
// single bad entries are skipped with a warning.
bool parseStore(const std::string& text,
                std::map<std::string, PrefStore::Value, std::less<>>& values, std::string& why) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return why = "not valid JSON", false;
    if (!doc.is_object()) return why = "not a JSON object", false;
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        return why = "no format version", false;
    if (version->get<int64_t>() != kFormatVersion)
        return why = "format version " + version->dump() + " is not supported", false;
    auto items = doc.find("values");
    if (items == doc.end() || !items->is_object()) return why = "no \"values\" object", false;
    // `values` is filled only after the document's outer shape has passed, so a false return
    // leaves it untouched.
    for (auto it = items->begin(); it != items->end(); ++it) {
        PrefStore::Value value;
        std::string entryWhy;
        if (entryFromJson(it.value(), value, entryWhy))
            values.insert_or_assign(it.key(), std::move(value));
        else
            Log::warning("PlayerPrefs: skipped entry \"" + it.key() + "\": " + entryWhy);
    }
    return true;
}

json toJson(const std::map<std::string, PrefStore::Value, std::less<>>& stored) {
    json values = json::object();
    for (const auto& [key, v] : stored) {
        json e = json::object();
        switch (v.type) {
            case PrefStore::Type::Int:
                e["t"] = "int";
                e["v"] = v.intValue;
                break;
            case PrefStore::Type::Float:
                e["t"] = "float";
                e["v"] = floatToJson(v.floatValue);
                break;
            case PrefStore::Type::String:
                e["t"] = "string";
                e["v"] = v.stringValue;
                break;
        }
        values[key] = std::move(e);
    }
    json doc = json::object();
    doc["version"] = kFormatVersion;
    doc["values"] = std::move(values);
    return doc;
}

}  // namespace

const PrefStore::Value* PrefStore::find(std::string_view key) const {
    KeyRef k(key);
    auto it = values_.find(k.view());
    return it == values_.end() ? nullptr : &it->second;
}

// Finds or adds the entry and tells through `created` which it was: the setters count a new key as
// a change even if its fresh Value happens to equal the one being set.
PrefStore::Value& PrefStore::slot(std::string_view key, bool& created) {
    KeyRef k(key);
    auto it = values_.find(k.view());
    created = it == values_.end();
    if (created) it = values_.emplace(std::string(k.view()), Value{}).first;
    return it->second;
}

void PrefStore::load() {
    values_.clear();
    dirty_ = false;
    protectUnreadable_ = false;
    saveFailureReported_ = false;

    if (int n = DataFolder::removeLeftoverTemporaries(folder_, kFileName); n > 0)
        Log::warning("PlayerPrefs: removed " + std::to_string(n) +
                     " temporary file(s) left by an interrupted save in " + folder_.string());

    std::string text;
    FileResult read = DataFolder::readFile(folder_, kFileName, text);
    if (read.status == FileStatus::Missing) return;
    std::string why;
    if (read.ok()) {
        if (parseStore(text, values_, why)) return;
        values_.clear();
    } else {
        why = read.message;
    }

    DataFolder::Path keptAs;
    FileResult aside = DataFolder::keepAside(folder_, kFileName, &keptAs);
    if (aside.ok()) {
        Log::warning("PlayerPrefs: " + describe(folder_) + " is unreadable (" + why +
                     "); kept aside as " + keptAs.filename().string() + ", starting empty");
    } else {
        // The file is still in place, so Save() must not replace it until it can be moved.
        protectUnreadable_ = true;
        Log::error("PlayerPrefs: " + describe(folder_) + " is unreadable (" + why +
                   ") and cannot be kept aside (" + aside.message +
                   "); starting empty and not saving over it");
    }
}

void PrefStore::open(const std::filesystem::path& folder) {
    // Has to come before folder_ changes, since Save() writes to the folder bound now.
    if (bound_ && dirty_) Save();
    folder_ = folder;
    bound_ = true;
    unboundReported_ = false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // load() starts by clearing the map, so values set while no folder was open are not carried
    // over.
    load();
}

void PrefStore::close() {
    if (bound_ && dirty_) Save();
    values_.clear();
    folder_.clear();
    bound_ = false;
    dirty_ = false;
    protectUnreadable_ = false;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = find(key);
    // A missing key and a key of another type give the same result; nothing is converted between
    // int and float.
    return v && v->type == Type::Int ? v->intValue : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    return v && v->type == Type::Float ? v->floatValue : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    return v && v->type == Type::String ? v->stringValue : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    bool created = false;
    Value& v = slot(key, created);
    // Compared before the fields are overwritten. Setting the value already stored leaves dirty_
    // as it was, so it causes no save.
    bool same = !created && v.type == Type::Int && v.intValue == value;
    v.type = Type::Int;
    v.intValue = value;
    v.floatValue = 0;
    v.stringValue.clear();
    if (!same) dirty_ = true;
}

void PrefStore::SetFloat(std::string_view key, float value) {
    bool created = false;
    Value& v = slot(key, created);
    // Compares bits, not numbers: storing the same NaN again is no change, though NaN never equals
    // itself, while going from 0.0 to -0.0 is one.
    bool same =
        !created && v.type == Type::Float && std::memcmp(&v.floatValue, &value, sizeof value) == 0;
    v.type = Type::Float;
    v.floatValue = value;
    v.intValue = 0;
    v.stringValue.clear();
    if (!same) dirty_ = true;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    bool created = false;
    Value& v = slot(key, created);
    // Declared out here because `value` may point into it until the assign below. The repair comes
    // before the comparison, so setting the same malformed text twice is no change the second
    // time.
    std::string repaired;
    if (!Utf8::isValid(value)) {
        repaired = Utf8::repaired(value);
        value = repaired;
    }
    bool same = !created && v.type == Type::String && v.stringValue == value;
    v.type = Type::String;
    v.stringValue.assign(value);
    v.intValue = 0;
    v.floatValue = 0;
    if (!same) dirty_ = true;
}

void PrefStore::DeleteKey(std::string_view key) {
    KeyRef k(key);
    auto it = values_.find(k.view());
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PrefStore::DeleteAll() {
    values_.clear();
    // Marked even when the store was empty already, unlike DeleteKey(), which leaves dirty_ alone
    // for an absent key.
    dirty_ = true;
}

bool PrefStore::Save() {
    if (!bound_) {
        // Warned once; open() allows the warning again.
        if (!unboundReported_) {
            unboundReported_ = true;
            Log::warning("PlayerPrefs: no folder is open; preferences are kept in memory only");
        }
        return false;
    }
    if (protectUnreadable_) {
        // Try once more to move the unreadable file out of the way before replacing it.
        DataFolder::Path keptAs;
        FileResult aside = DataFolder::keepAside(folder_, kFileName, &keptAs);
        // Missing means the file has gone in the meantime, so nothing is left to protect.
        if (aside.ok() || aside.status == FileStatus::Missing) {
            protectUnreadable_ = false;
            if (aside.ok())
                Log::warning("PlayerPrefs: kept the unreadable store aside as " +
                             keptAs.filename().string());
        } else {
            if (!saveFailureReported_) {
                saveFailureReported_ = true;
                Log::error("PlayerPrefs: not saving over the unreadable " + describe(folder_));
            }
            return false;
        }
    }

    std::string text;
    try {
        // The replace handler puts U+FFFD for invalid UTF-8 instead of throwing.
        text = toJson(values_).dump(1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::error(std::string("PlayerPrefs: cannot encode the store: ") + e.what());
        return false;
    }
    text += '\n';
    FileResult r = DataFolder::writeFileAtomic(folder_, kFileName, text);
    if (!r.ok()) {
        // Logged once per run of failures, so repeated flushes do not fill the log; a successful
        // save resets the flag.
        if (!saveFailureReported_) {
            saveFailureReported_ = true;
            Log::warning("PlayerPrefs: save failed: " + r.message);
        }
        // Save() may be called with nothing changed; a failed write still leaves work for
        // flushIfDirty().
        dirty_ = true;
        return false;
    }
    if (saveFailureReported_) Log::warning("PlayerPrefs: saving works again");
    saveFailureReported_ = false;
    dirty_ = false;
    return true;
}

bool PrefStore::typeOf(std::string_view key, Type& out) const {
    // `out` is not touched when the key is absent.
    const Value* v = find(key);
    if (!v) return false;
    out = v->type;
    return true;
}

std::string_view PrefStore::typeName(Type type) {
    // The same words as the type tags in the file, though toJson() and entryFromJson() spell them
    // out themselves.
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
    }
    return "int";
}

}  // namespace bh
