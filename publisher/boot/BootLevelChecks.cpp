// Level-data rules of the boot scene: the bar's timing, the publisher root that keeps the
// long-lived components alive across the switch, the configuration endpoint and the privacy
// screen's parts.
#include <cmath>
#include <string>

#include "engine/data/Assets.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "game/core/LevelCheck.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/analytics/PrivacyPolicyController.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "publisher/analytics/UI_AgePanel.h"
#include "publisher/boot/FileHandler.h"
#include "publisher/boot/QLProfile.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "publisher/boot/Quillory.h"
#include "publisher/boot/SceneSwitching.h"
#include "sdk/consent/TrackingConsentPrompt.h"

namespace {

/// The scene's components of type T, with those its publisher root took into the persistent
/// scene when the scene woke (QL.Quillory keeps its tree alive across scene loads).
template <class T>
std::vector<T*> inBoot(bh::World& world, bh::Scene& scene) {
    // Scene components come first and persistent ones are appended, so roots.front() in the checks
    // below is the scene's own root whenever it still has one.
    std::vector<T*> out = componentsInScene<T>(scene);
    // When the checked scene is itself the persistent one, a second pass would list each component
    // twice and give false reports of a second root.
    if (&scene != &world.persistentScene())
        for (T* c : componentsInScene<T>(world.persistentScene())) out.push_back(c);
    return out;
}

// Walks up the parents from the object itself, so an object counts as under itself: a component on
// the root's own object passes mustLiveUnder.
bool under(const bh::Object& o, const bh::Object& root) {
    for (const bh::Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Reports each T outside the root's tree. It sets no minimum, so a scene without any T passes.
template <class T>
void mustLiveUnder(bh::World& world, bh::Scene& scene, const QL::Quillory& root, const char* type,
                   LevelCheckReport& report) {
    for (T* c : inBoot<T>(world, scene))
        if (!under(c->object(), root.object()))
            report.error(c->object(), type, "",
                         "must sit under the publisher root \"" + root.object().name +
                             "\", or it is lost when the game scene replaces the boot scene");
}

}  // namespace

// Each switcher is judged on its own: the bar it fills, the two timing values, the privacy screen
// it waits for and its scene's place in the build list.
BH_LEVEL_CHECK(bootBarTimesAreUsable) {
    for (auto* s : inBoot<QL::SceneSwitching>(world, scene)) {
        if (!s->LoadingBar)
            report.error(s->object(), "QL.SceneSwitching", "LoadingBar", "is not set");
        // Written as a negated range, so a NaN is reported as well as an infinity, zero, a
        // negative or a value above 1.
        if (!(std::isfinite(s->MaxFillLimit) && s->MaxFillLimit > 0 && s->MaxFillLimit <= 1))
            report.error(s->object(), "QL.SceneSwitching", "MaxFillLimit",
                         "must be above 0 and at most 1");
        // Half the limit times the finish time gives the seconds for the first half: a limit of
        // 0.9 with a time of 10 needs 0.9 * 10 / 2 = 4.5 seconds, which must not exceed
        // kHalfDeadline.
        if (!(std::isfinite(s->LoadingFinishTime) && s->LoadingFinishTime > 0 &&
              s->MaxFillLimit * s->LoadingFinishTime / 2 <= QL::SceneSwitching::kHalfDeadline))
            report.error(s->object(), "QL.SceneSwitching", "LoadingFinishTime",
                         "must be above 0, and the bar's first half must fill within " +
                             std::to_string(static_cast<int>(QL::SceneSwitching::kHalfDeadline)) +
                             " seconds");
        // The switch waits until the terms are accepted, which only a privacy screen can do.
        bool screen = false;
        // A screen counts only when its component is enabled and its object and parents are
        // active. One such screen is enough.
        for (auto* p : inBoot<PrivacyPolicyController>(world, scene))
            screen = screen || (p->enabled() && p->object().activeInHierarchy());
        if (!screen)
            report.error(s->object(), "QL.SceneSwitching", "",
                         "waits for the terms to be accepted, so its scene needs an active "
                         "privacy screen (PrivacyPolicyController), or the game never opens");
        // A negative index gives no position in the build list to compare, so such a scene passes
        // without the order check.
        if (scene.buildIndex() < 0) continue;
        if (scene.buildIndex() != 0)
            report.error(s->object(), "QL.SceneSwitching", "",
                         "opens the scene after its own, so its scene must be the first of the "
                         "build list");
    }
}

// Works in stages: surplus roots are reported first, then a missing root, then a root that is not
// at the top, and last the components that sit outside the root's tree.
BH_LEVEL_CHECK(bootKeepsThePublisherComponentsUnderOneRoot) {
    auto roots = inBoot<QL::Quillory>(world, scene);
    // A scene with neither of these components may do without a publisher root.
    bool needsRoot = !inBoot<QL_JSON_Controller>(world, scene).empty() ||
                     !inBoot<AssignAdIds>(world, scene).empty();
    // Counting from 1 spares the first root found, which is the one the later checks measure
    // against.
    if (roots.size() > 1)
        for (size_t i = 1; i < roots.size(); ++i)
            report.error(roots[i]->object(), "QL.Quillory", "",
                         "a second publisher root removes itself at once");
    if (roots.empty()) {
        if (needsRoot)
            for (auto* c : inBoot<QL_JSON_Controller>(world, scene))
                report.error(c->object(), "QL_JSON_Controller", "",
                             "has no publisher root (QL.Quillory) to start after the "
                             "configuration, nor to keep it alive");
        // The remaining checks compare against a root, and roots.front() on an empty list would be
        // undefined.
        return;
    }
    if (roots.front()->object().parent())
        report.error(roots.front()->object(), "QL.Quillory", "",
                     "must be a root object: its whole object survives the scene switch");
    const QL::Quillory& root = *roots.front();
    mustLiveUnder<QL_JSON_Controller>(world, scene, root, "QL_JSON_Controller", report);
    mustLiveUnder<AssignAdIds>(world, scene, root, "AssignAdIds", report);
    mustLiveUnder<QuilloryAdsAPI>(world, scene, root, "QuilloryAdsAPI", report);
    mustLiveUnder<Quillory_GA_API_Initializer>(world, scene, root, "Quillory_GA_API_Initializer",
                                               report);
    mustLiveUnder<sdk::TrackingConsentPrompt>(world, scene, root, "TrackingConsentPrompt", report);
}

// Checks the remote address, the optional test address and the timeout of each controller, then
// reads and parses the built-in configuration just as a file on disk, so a broken one shows up
// here.
BH_LEVEL_CHECK(configurationEndpointsAreSafe) {
    for (auto* c : inBoot<QL_JSON_Controller>(world, scene)) {
        if (!bh::UrlOpener::isSafeLink(c->adIdsLinkHolder.GitPath))
            report.error(c->object(), "QL_JSON_Controller", "adIdsLinkHolder",
                         "GitPath must be an https URL");
        const std::string& test = c->LocalServerPath;
        if (!test.empty() && test.rfind("https://", 0) != 0 && test.rfind("http://", 0) != 0)
            report.error(c->object(), "QL_JSON_Controller", "LocalServerPath",
                         "must be an http or https URL, or empty");
        // Both ends are allowed: 1 and 30 pass, 0 and 31 are reported.
        if (c->aPI_Variables.timeout < 1 || c->aPI_Variables.timeout > 30)
            report.error(c->object(), "QL_JSON_Controller", "aPI_Variables",
                         "timeout must be from 1 to 30 seconds");
    }
    for (auto* a : inBoot<AssignAdIds>(world, scene)) {
        std::string text;
        // The name is checked before a path is built from it. A name that fails is reported once
        // and its file is never opened.
        if (!bh::Assets::isAssetName(a->qlProfile)) {
            report.error(a->object(), "AssignAdIds", "qlProfile", "is not an asset name");
            continue;
        }
        auto read = QL::FileHandler::ReadFile(QLProfile::assetPath(a->qlProfile), text);
        AdsNetworkData doc;
        AdsNetworkData::ReadResult parsed;
        // Text is parsed only after a successful read. Otherwise `parsed` keeps its initial values
        // and the message below blames the read, not the content.
        if (read.ok()) parsed = AdsNetworkData::parse(text, doc);
        if (!read.ok() || !parsed.accepted)
            report.error(a->object(), "AssignAdIds", "qlProfile",
                         "names the built-in configuration \"" + a->qlProfile + "\", which " +
                             (read.ok() ? "is " + parsed.reason : "cannot be read"));
        // A configuration can be accepted and still have entries here. Each is an error of its
        // own, so the built-in file must leave nothing to defaults.
        for (const std::string& field : parsed.defaulted)
            report.error(a->object(), "AssignAdIds", "qlProfile",
                         "the built-in configuration's " + field);
    }
}

// Covers the three parts of the consent flow separately: the privacy panel with its buttons, the
// age slider with its texts, and the tracking prompt. A scene lacking one of these components gets
// no report about it here.
BH_LEVEL_CHECK(privacyScreenIsComplete) {
    for (auto* p : inBoot<PrivacyPolicyController>(world, scene)) {
        const char* type = "PrivacyPolicyController";
        if (!bh::UrlOpener::isSafeLink(p->PrivacyPolicyLink))
            report.error(p->object(), type, "PrivacyPolicyLink", "must be an https URL");
        if (!p->PrivacyPanel) report.error(p->object(), type, "PrivacyPanel", "is not set");
        if (!p->Accept_Btn) report.error(p->object(), type, "Accept_Btn", "is not set");
        if (!p->Privacy_Btn) report.error(p->object(), type, "Privacy_Btn", "is not set");
        if (!p->TermsOfUse_Btn) report.error(p->object(), type, "TermsOfUse_Btn", "is not set");
        if (!p->uI_AgePanel) report.error(p->object(), type, "uI_AgePanel", "is not set");
        // Runs only when both references are set, as unset ones were reported above and cannot be
        // dereferenced. The button may be the panel object itself or any descendant.
        if (p->Accept_Btn && p->PrivacyPanel && !under(p->Accept_Btn->object(), *p->PrivacyPanel))
            report.error(p->object(), type, "Accept_Btn",
                         "must be on the privacy panel, which hides it after acceptance");
    }
    for (auto* a : inBoot<UI_AgePanel>(world, scene)) {
        if (!a->slider) {
            report.error(a->object(), "UI_AgePanel", "slider", "is not set");
        } else {
            // The ends are sorted first, so a slider whose minimum and maximum are swapped is
            // judged by the span it covers.
            float lo = std::min(a->slider->minValue, a->slider->maxValue);
            float hi = std::max(a->slider->minValue, a->slider->maxValue);
            // The range must cross both age limits and contain the start age. A slider from 1 to
            // 100 passes, one from 13 to 60 fails because 13 is not below 13, and one from 5 to 17
            // fails because 17 is not above 17.
            if (!(lo < 13 && hi > 17 && lo <= UI_AgePanel::kStartAge &&
                  hi >= UI_AgePanel::kStartAge))
                report.error(a->object(), "UI_AgePanel", "slider",
                             "its range must reach below 13 and above 17, and hold 18");
        }
        if (!a->ageText) report.error(a->object(), "UI_AgePanel", "ageText", "is not set");
        if (!a->ageRangeText)
            report.error(a->object(), "UI_AgePanel", "ageRangeText", "is not set");
    }
    for (auto* t : inBoot<sdk::TrackingConsentPrompt>(world, scene)) {
        if (!t->Panel) report.error(t->object(), "TrackingConsentPrompt", "Panel", "is not set");
        // An unset Panel is null and never equals the prompt's own object, so it gets only the
        // report above.
        if (t->Panel.get() == &t->object())
            report.error(t->object(), "TrackingConsentPrompt", "Panel",
                         "must be a child: hiding the prompt's own object would stop it");
    }
}
