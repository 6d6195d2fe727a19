/*
 * Draws the in-game console as an ImGui window, rebuilt in each draw() call while the console is
 * open: a row of switches above four tabs for the log, the object tree, the metrics and the
 * developer tools. The console object owns the chosen pane and the switches, while this class
 * keeps only what the widgets need between frames, such as typed text, filters and the last
 * allocation sample. Edits in the tree go through the type registry, where a field is read as
 * JSON, shown, and written back as JSON.
 */
#include "app/desktop/ConsoleView.h"

#include <SDL.h>
#include <imgui.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"
#include "engine/data/TypeInfo.h"
#include "engine/data/WriteContext.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/seq/Sequences.h"
#include "engine/tween/Tweens.h"
#include "publisher/devtools/ANR_Test.h"
#include "publisher/devtools/AdTestAppOpen.h"
#include "publisher/devtools/AdTestBanner.h"
#include "publisher/devtools/AdTestInterstitial.h"
#include "publisher/devtools/AdTestRewarded.h"
#include "publisher/devtools/AdsTestingPanel.h"
#include "sdk/console/InGameConsole.h"
#include "sdk/console/LogConsole.h"

// Heap allocations since start, where the executable counts them (bench/AllocCounter.cpp).
uint64_t bench_allocation_count() __attribute__((weak));

namespace app::desktop {

namespace {

ImVec4 levelColour(bh::LogLevel l) {
    switch (l) {
        case bh::LogLevel::Warning:
            return {1.0f, 0.85f, 0.4f, 1};
        case bh::LogLevel::Error:
            return {1.0f, 0.45f, 0.4f, 1};
        default:
            return {0.85f, 0.85f, 0.85f, 1};
    }
}

/// One field: scalars and strings edit in place (Enter applies); other values show as JSON.
void fieldRow(bh::Component& c, const bh::Field& f) {
    bh::WriteContext wctx;
    nlohmann::json value = f.get(&c, wctx);
    // Scopes the widget to this field, so its editing state doesn't mix with that of another field
    // in the window.
    ImGui::PushID(f.name.c_str());
    if (value.is_boolean()) {
        bool b = value.get<bool>();
        if (ImGui::Checkbox(f.name.c_str(), &b)) {
            bh::ReadContext rctx;
            f.set(&c, nlohmann::json(b), rctx);
        }
    } else if (value.is_number() || value.is_string()) {
        std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        if (ImGui::InputText(f.name.c_str(), buf, sizeof buf,
                             ImGuiInputTextFlags_EnterReturnsTrue)) {
            bh::ReadContext rctx;
            // Text for a string field is taken as typed, so 5 stays the string "5". For a number
            // it is parsed with exceptions turned off: "12x" gives a discarded value and the field
            // keeps what it had.
            nlohmann::json v = value.is_string() ? nlohmann::json(std::string(buf))
                                                 : nlohmann::json::parse(buf, nullptr, false);
            if (!v.is_discarded()) f.set(&c, v, rctx);
        }
    } else {
        // Arrays, objects and nulls are read-only here and cut to 120 characters, so a large value
        // can't flood the row.
        ImGui::TextDisabled("%s: %s", f.name.c_str(), value.dump().substr(0, 120).c_str());
    }
    ImGui::PopID();
}

// Draws an object with its components and then its children, by recursion. The tree nodes share
// the label id "obj", so the object's address is pushed to tell them apart; two siblings with the
// same name still open and close separately.
void objectNode(bh::World& world, bh::Object& o) {
    ImGui::PushID(&o);
    const bool open =
        ImGui::TreeNodeEx("obj", o.activeInHierarchy() ? 0 : ImGuiTreeNodeFlags_None, "%s%s",
                          o.name.c_str(), o.activeSelf() ? "" : " (inactive)");
    // Fields are read and children visited only under an open node, so a folded branch costs one
    // row however large it is.
    if (open) {
        const bh::Registry& registry = world.context().registry();
        for (auto& comp : o.components()) {
            const bh::TypeInfo* t = registry.typeOf(*comp);
            const std::string type(comp->typeName());
            if (ImGui::TreeNode(comp.get(), "[%s]", type.c_str())) {
                // A component the registry doesn't know still shows its type name, with no fields
                // below it.
                if (t)
                    for (const bh::Field* f : t->fields()) fieldRow(*comp, *f);
                ImGui::TreePop();
            }
        }
        for (bh::Object* child : o.children()) objectNode(world, *child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace

// The size and position are only first-use defaults, so the window stays where the user drags it.
// The switches are drawn before the tabs and stay in reach on every pane.
void ConsoleView::draw(bh::World& world, const Metrics& m, float scale) {
    sdk::InGameConsole* console = sdk::InGameConsole::open();
    if (!console) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.02f, io.DisplaySize.y * 0.05f},
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({io.DisplaySize.x * 0.96f, io.DisplaySize.y * 0.55f},
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    if (!ImGui::Begin("Console", &console->expanded, ImGuiWindowFlags_NoSavedSettings)) {
        // ImGui needs an End() for each Begin(), even when Begin() returns false because the
        // window is collapsed.
        ImGui::End();
        return;
    }
    ImGui::SetWindowFontScale(scale * 0.45f);
    for (auto& [id, sw] : console->switches()) {
        ImGui::PushID(id.c_str());
        // A switch may supply a function for its label, so the text can follow its state. The id
        // is pushed separately, which keeps the button's identity steady when that text changes.
        const std::string label = sw.label ? sw.label() : id;
        if (ImGui::Button(label.c_str())) console->pressSwitch(id);
        ImGui::PopID();
        ImGui::SameLine();
    }
    ImGui::NewLine();
    // A pane asked for from outside (a console command, the remembered one) is selected once.
    const bool select = console->pane != shownPane_;
    // Keeps the console's pane and ImGui's selected tab in step both ways. A click on a tab is
    // passed to the console. When the console asks for another pane, the old tab may stay open for
    // a frame, and it must not write itself back. If "metrics" is asked for while Log is open, Log
    // is drawn but leaves shownPane_ alone, so the request stands until the Metrics tab really
    // opens.
    auto tab = [&](const char* label, const char* pane) {
        const bool asked = select && console->pane == pane;
        if (!ImGui::BeginTabItem(label, nullptr, asked ? ImGuiTabItemFlags_SetSelected : 0))
            return false;
        if (!select || asked) {
            if (console->pane != pane) console->showPane(pane);
            shownPane_ = pane;
        }
        return true;
    };
    if (ImGui::BeginTabBar("panes")) {
        if (tab("Log", "log")) {
            logPane(world);
            ImGui::EndTabItem();
        }
        if (tab("Inspector", "inspector")) {
            inspectorPane(world);
            ImGui::EndTabItem();
        }
        if (tab("Metrics", "metrics")) {
            metricsPane(world, m);
            ImGui::EndTabItem();
        }
        if (tab("Tools", "tools")) {
            toolsPane(world);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
    if (!console->expanded) {
        // Folded away: the console stays unlocked; the next corner code or restart opens it.
        console->expanded = true;
        console->setEnabled(false);
    }
}

// Draws the filters, the lines that pass them and the command row with the last answer. The same
// filter serves the list and the Copy button, so copying takes all matching lines, not only those
// scrolled into view.
void ConsoleView::logPane(bh::World& world) {
    auto& log = world.system<sdk::LogConsole>();
    ImGui::Checkbox("debug", &levels_[0]);
    ImGui::SameLine();
    ImGui::Checkbox("warning", &levels_[1]);
    ImGui::SameLine();
    ImGui::Checkbox("error", &levels_[2]);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 12);
    ImGui::InputText("filter", filter_, sizeof filter_);
    sdk::LogConsole::Filter f;
    // One bit per level: debug is 1, warning 2 and error 4, so debug and error together give 5.
    f.levels = (levels_[0] ? 1u : 0u) | (levels_[1] ? 2u : 0u) | (levels_[2] ? 4u : 0u);
    f.text = filter_;
    ImGui::SameLine();
    if (ImGui::Button("Copy")) SDL_SetClipboardText(log.copyText(f).c_str());
    ImGui::SameLine();
    ImGui::Checkbox("follow", &follow_);
    // Leaves two rows free below the list for the answer and the command line. The negative height
    // makes the child window end that far above the bottom.
    const float footer = ImGui::GetFrameHeightWithSpacing() * 2;
    ImGui::BeginChild("lines", {0, -footer}, true);
    auto shown = log.filtered(f);
    // The clipper works out which rows are in view and only those are formatted and drawn, so a
    // long log costs little more to draw than a short one.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shown.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const auto* l = shown[static_cast<size_t>(i)];
            ImGui::TextColored(levelColour(l->level), "%7.2f %-7s %s", l->seconds,
                               sdk::LogConsole::levelName(l->level), l->text.c_str());
        }
    // Follows new lines only if the view is already within 4 pixels of the end, so someone who has
    // scrolled up to read is not pulled back down.
    if (follow_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::TextUnformatted(answer_.c_str());
    if (ImGui::InputText("command", command_, sizeof command_,
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        answer_ = log.run(command_);
        command_[0] = 0;
        // Enter takes the focus off the input. The offset -1 means the widget just drawn, so the
        // next command can be typed without a click.
        ImGui::SetKeyboardFocusHere(-1);
    }
}

// The controls come from the tool components found in the world at this moment, so a tool that is
// absent simply has no row.
void ConsoleView::toolsPane(bh::World& world) {
    // The developer tools live under the console; a release build hides the ad ones.
    for (AdsTestingPanel* ads : world.findObjectsOfType<AdsTestingPanel>()) {
        const AdsNetwork current = ads->Get_AdMethodPref();
        if (ImGui::BeginCombo("preferred ad network", AdsTestingPanel::networkName(current))) {
            for (size_t i = 0; i < ads->AllAvalibleAdNetworks.size(); ++i) {
                const AdsNetwork n = ads->AllAvalibleAdNetworks[i];
                // The choice is passed on as its position in the panel's own list of networks, not
                // as the network's value, so the index must come from this same list.
                if (ImGui::Selectable(AdsTestingPanel::networkName(n), n == current))
                    ads->onDropDeonChange(static_cast<int>(i));
            }
            ImGui::EndCombo();
        }
    }
    for (AdTestAppOpen* open : world.findObjectsOfType<AdTestAppOpen>())
        if (ImGui::Button("Show app-open ad")) open->Show();
    for (AdTestBanner* banner : world.findObjectsOfType<AdTestBanner>()) {
        ImGui::PushID(banner);
        if (ImGui::Button("Show banner")) banner->Show();
        ImGui::SameLine();
        if (ImGui::Button("Hide banner")) banner->Hide();
        ImGui::PopID();
    }
    for (AdTestInterstitial* inter : world.findObjectsOfType<AdTestInterstitial>()) {
        // Labels may repeat from one component to the next. The pushed address gives each its own
        // button, and so its own clicks.
        ImGui::PushID(inter);
        if (ImGui::Button(inter->label().c_str())) inter->Show();
        ImGui::PopID();
    }
    for (AdTestRewarded* rewarded : world.findObjectsOfType<AdTestRewarded>()) {
        ImGui::PushID(rewarded);
        if (ImGui::Button(rewarded->label().c_str())) rewarded->Show();
        ImGui::SameLine();
        ImGui::TextUnformatted(rewarded->status().c_str());
        ImGui::PopID();
    }
    for (ANR_Test* anr : world.findObjectsOfType<ANR_Test>()) {
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 8);
        ImGui::InputText("count", anrInput_, sizeof anrInput_);
        ImGui::SameLine();
        if (ImGui::Button("Stall test")) {
            // The test takes no argument, so the typed count is handed over through this field
            // before the press.
            anr->typedInput = anrInput_;
            anr->TestPressed();
        }
        ImGui::SameLine();
        ImGui::TextUnformatted(anr->output().c_str());
    }
}

// Lists the scenes with their root objects, opened at first so the roots show at once. The number
// in brackets counts the roots only, not the objects beneath them.
void ConsoleView::inspectorPane(bh::World& world) {
    ImGui::BeginChild("tree");
    for (size_t i = 0; i < world.sceneCount(); ++i) {
        bh::Scene* s = world.sceneAt(i);
        if (!s) continue;
        if (ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "%s (%zu)", s->name().c_str(),
                              s->roots().size())) {
            for (bh::Object* o : s->roots()) objectNode(world, *o);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
}

void ConsoleView::metricsPane(bh::World& world, const Metrics& m) {
    ImGui::Text("frame %.2f ms (%.0f fps)", m.frameMs, m.frameMs > 0 ? 1000.0f / m.frameMs : 0.0f);
    ImGui::Text("simulation %.2f ms", m.simulationMs);
    ImGui::Text("draw calls %d", m.drawCalls);
    // The counter is a weak symbol. In an executable that doesn't link it the address is null, so
    // it is tested before the call and the row is left out.
    if (bench_allocation_count) {
        const uint64_t now = bench_allocation_count();
        const uint64_t frame = world.time().frameCount;
        // Samples only when the frame number has moved. A second draw within the same frame keeps
        // the last figure and avoids a division by zero.
        if (frame != lastFrame_) {
            // Averages over the frames since the last sample: 900 allocations between frames 100
            // and 102 give 450. The first sample has no baseline and shows 0. After the pane has
            // been hidden for a while, the first figure covers that whole stretch.
            allocsPerFrame_ = lastFrame_ ? static_cast<double>(now - lastAllocs_) /
                                               static_cast<double>(frame - lastFrame_)
                                         : 0.0;
            lastFrame_ = frame;
            lastAllocs_ = now;
        }
        ImGui::Text("allocations per frame %.1f (the console's own drawing included)",
                    allocsPerFrame_);
    }
    ImGui::Text("objects %zu", world.objectCount());
    ImGui::Text("live tweens %u", world.system<bh::Tweens>().activeCount());
    ImGui::Text("sequences %zu", world.system<bh::Sequences>().runningCount());
    ImGui::Text("agents %zu", world.findObjectsOfType<bh::NavMeshAgent>().size());
    ImGui::Text("log lines %llu",
                static_cast<unsigned long long>(world.system<sdk::LogConsole>().totalLines()));
}

}  // namespace app::desktop
