// The boot scene's level-data rules, on the shipped boot scene with one fault put in each time.
#include <gtest/gtest.h>

#include <functional>

#include "engine/data/SceneLoader.h"
#include "engine/ui/UISlider.h"
#include "game/core/LevelCheck.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/PrivacyPolicyController.h"
#include "publisher/analytics/UI_AgePanel.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "publisher/boot/Quillory.h"
#include "publisher/boot/SceneSwitching.h"
#include "tests/game/ShippedLevel.h"

namespace {

// Loads a new world for each call, so one fault cannot leak into the next report. The fault is
// applied to the loaded components before the check runs. A failed load comes back as report text,
// which makes the clean case fail with the reason in view.
std::string reportAfter(const std::function<void(bh::World&, bh::Scene&)>& fault) {
    bh::World world;
    auto loaded = bh::SceneLoader::load(world, "Boot", 0);
    if (!loaded) return "load failed: " + loaded.error();
    // The first star opens the result and the second follows the pointer it holds.
    fault(world, **loaded);
    return bhtest::levelCheckText(world, **loaded, "Boot.scene.json");
}

// The scene must contain a T: front() on an empty list is undefined behaviour.
template <class T>
T& the(bh::World& w) {
    return *w.findObjectsOfType<T>(true).front();
}

}  // namespace

TEST(BootRules, TheShippedBootSceneBreaksNoRuleAndEachFaultIsNamed) {
    // The clean run comes first because the cases below search for a fragment, and a report that
    // already held it would satisfy them without the fault.
    EXPECT_EQ(reportAfter([](auto&, auto&) {}), "");
    struct Case {
        const char* name;
        std::function<void(bh::World&, bh::Scene&)> fault;
        const char* expected;
    };
    // Two cases rest on numbers. Half of a 60 second bar takes about 30 seconds, beyond the 10
    // allowed. A slider starting at 13 cannot give 12, so its minimum has to be lower.
    const Case cases[] = {
        {"no finish time", [](auto& w, auto&) { the<QL::SceneSwitching>(w).LoadingFinishTime = 0; },
         "component \"QL.SceneSwitching\", field \"LoadingFinishTime\": must be above 0"},
        {"a bar too slow for the deadline",
         [](auto& w, auto&) { the<QL::SceneSwitching>(w).LoadingFinishTime = 60; },
         "first half must fill within 10 seconds"},
        {"a plain http live URL",
         [](auto& w, auto&) {
             the<QL_JSON_Controller>(w).adIdsLinkHolder.GitPath = "http://config.example/x.json";
         },
         "field \"adIdsLinkHolder\": GitPath must be an https URL"},
        {"a configuration client outside the publisher root",
         [](auto& w, auto&) { the<QL_JSON_Controller>(w).object().setParent(nullptr); },
         "object \"QL_JSON_Controller\", component \"QL_JSON_Controller\": must sit under the "
         "publisher root"},
        {"a terms page that is not https",
         [](auto& w, auto&) {
             // The rule asks for https itself, so ftp is refused as well as plain http.
             the<PrivacyPolicyController>(w).PrivacyPolicyLink = "ftp://x/terms";
         },
         "field \"PrivacyPolicyLink\": must be an https URL"},
        {"no privacy screen to accept the terms",
         [](auto& w, auto&) { the<PrivacyPolicyController>(w).setEnabled(false); },
         "component \"QL.SceneSwitching\": waits for the terms to be accepted, so its scene "
         "needs an active privacy screen"},
        {"no accept button",
         [](auto& w, auto&) { the<PrivacyPolicyController>(w).Accept_Btn = nullptr; },
         "field \"Accept_Btn\": is not set"},
        {"an age slider that cannot say 12",
         [](auto& w, auto&) { the<UI_AgePanel>(w).slider->minValue = 13; },
         "field \"slider\": its range must reach below 13"},
        {"no built-in configuration",
         [](auto& w, auto&) { the<AssignAdIds>(w).qlProfile = "NoSuchProfile"; },
         "field \"qlProfile\": names the built-in configuration \"NoSuchProfile\", which cannot "
         "be read"},
    };
    for (const Case& c : cases) {
        std::string report = reportAfter(c.fault);
        // A fragment is enough because one fault may break several rules and add other lines; the
        // whole report is printed on failure.
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ":\n" << report;
    }
}
