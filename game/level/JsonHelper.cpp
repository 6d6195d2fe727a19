/*
 * Wraps a record array into the "Items" object and unwraps it again.
 */
#include "game/level/JsonHelper.h"

std::string JsonHelper::ToJson(const nlohmann::ordered_json& items, bool prettyPrint) {
    nlohmann::ordered_json wrapper;
    wrapper["Items"] = items;
    return wrapper.dump(prettyPrint ? 4 : -1);
}

bool JsonHelper::FromJson(const std::string& json, nlohmann::json& items) {
    // The last argument turns exceptions off; broken text gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto it = doc.find("Items");
    if (it == doc.end() || !it->is_array()) return false;
    items = std::move(*it);
    return true;
}
