/*
 * Gathers rule functions registered during static initialisation, runs them in list order over one
 * scene, and stores what they report as text lines.
 */
#include "game/core/LevelCheck.h"

#include "engine/core/World.h"

void LevelCheckReport::error(const bh::Object& obj, std::string_view component,
                             std::string_view field, const std::string& message) {
    std::string line = file_ + ": object \"" + objectPathInScene(obj) + "\"";
    if (!component.empty()) line += ", component \"" + std::string(component) + "\"";
    if (!field.empty()) line += ", field \"" + std::string(field) + "\"";
    lines_.push_back(line + ": " + message);
}

std::vector<LevelChecks::Entry>& LevelChecks::entries() {
    // Built on first use, because BH_LEVEL_CHECK registers from static initialisers in other
    // source files, whose order relative to this one is not fixed.
    static std::vector<Entry> e;
    return e;
}

int LevelChecks::add(const char* name, Check check) {
    entries().push_back({name, check});
    return static_cast<int>(entries().size());
}

void LevelChecks::run(bh::World& world, bh::Scene& scene, LevelCheckReport& report) {
    for (const Entry& e : entries()) e.check(world, scene, report);
}

std::string objectPathInScene(const bh::Object& obj) {
    std::string full = obj.world().pathOf(obj);
    size_t slash = full.find('/');
    // "Level/Shop/Door" becomes "Shop/Door"; a path without a slash is returned whole.
    return slash == std::string::npos ? full : full.substr(slash + 1);
}
