#pragma once
// The progress files' wrapper: one JSON object with the single member "Items", an array of
// records, written compact.
#include <nlohmann/json.hpp>
#include <string>

class JsonHelper {
  public:
    /// {"Items":[...]} without spaces; the records keep their members in insertion order.
    static std::string ToJson(const nlohmann::ordered_json& items, bool prettyPrint = false);
    /// The "Items" array of `json`; false when the text does not parse, is not an object or has
    /// no "Items" array.
    static bool FromJson(const std::string& json, nlohmann::json& items);
};
