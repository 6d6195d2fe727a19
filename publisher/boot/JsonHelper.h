#pragma once
// Lists as JSON: an object with one key "Items" holding the array, {"Items":[...]}.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace QL {

class JsonHelper {
  public:
    /// The items of a wrapped list; empty when the text is not one or an item does not convert.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) return {};
        try {
            return doc["Items"].get<std::vector<T>>();
        } catch (const nlohmann::json::exception&) {
            return {};
        }
    }
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        nlohmann::ordered_json doc;
        doc["Items"] = array;
        return doc.dump(prettyPrint ? 4 : -1);
    }
};

}  // namespace QL
