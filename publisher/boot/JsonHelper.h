#pragma once
// Lists as JSON: an object with one key "Items" holding the array, {"Items":[...]}.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace QL {

class JsonHelper {
  public:
    /// The items of a wrapped list; empty when the text is not one or an item does not convert
    /// (a number into an integer type only when it is a whole number in the type's range).
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) return {};
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // nlohmann converts 1e300 into an int as C++ does, which leaves it undefined.
            for (const nlohmann::json& item : doc["Items"]) {
                if (!item.is_number_integer()) return {};
                if (item.is_number_unsigned()
                        ? item.get<uint64_t>() >
                              static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : !std::in_range<T>(item.get<int64_t>()))
                    return {};
            }
        }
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
