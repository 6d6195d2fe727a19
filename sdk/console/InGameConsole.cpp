/*
 * Tracks which console component is open, remembers its chosen pane in the player preferences, and
 * keeps an ordered list of named switches that tools add, remove and press.
 */
#include "sdk/console/InGameConsole.h"

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"

namespace sdk {

InGameConsole* InGameConsole::open() {
    InGameConsole* c = open_.get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

void InGameConsole::OnEnable() {
    open_ = this;
    // The current pane is the fallback, so it stands when nothing was saved.
    pane = bh::PlayerPrefs::GetString(kPanePref, pane);
}

void InGameConsole::showPane(const std::string& name) {
    pane = name;
    bh::PlayerPrefs::SetString(kPanePref, name);
}

void InGameConsole::OnDisable() {
    // Another console may have been enabled since and taken open_; that one must stay registered.
    if (open_.get() == this) open_.reset();
}

void InGameConsole::addSwitch(std::string id, Switch s) {
    for (auto& [name, sw] : switches_)
        if (name == id) {
            // Replaced in place, so the switch keeps its position in the list.
            sw = std::move(s);
            return;
        }
    switches_.emplace_back(std::move(id), std::move(s));
}

void InGameConsole::removeSwitch(const std::string& id) {
    std::erase_if(switches_, [&](auto& p) { return p.first == id; });
}

bool InGameConsole::pressSwitch(const std::string& id) {
    for (auto& [name, sw] : switches_)
        if (name == id) {
            auto press = sw.press;  // the press may change the switches
            if (press) press();
            // A known id counts as pressed even when its press function is empty.
            return true;
        }
    return false;
}

}  // namespace sdk

BH_REGISTER_COMPONENT(sdk::InGameConsole) {
    type.field("expanded", &sdk::InGameConsole::expanded);
    type.field("pane", &sdk::InGameConsole::pane);
}
