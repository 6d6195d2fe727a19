/*
 * Adds two commands to the driver that report on the publisher layer as JSON, and a frame hook
 * that presses the accept button of the terms screen. Each command refuses arguments, then reads
 * the live world afresh, so nothing is cached between calls. The configuration report ends in a
 * DriverError when its client is not loaded, while the boot report puts zeros where its root
 * object would be asked. The hook shares no state with the commands and stands idle once the terms
 * are agreed.
 */
#include "app/PublisherCommands.h"

#include "app/App.h"
#include "app/Driver.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/PrivacyPolicyController.h"
#include "publisher/boot/BootProgress.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "publisher/boot/Quillory.h"

namespace app {

namespace {

const char* sourceName(APISource s) {
    switch (s) {
        case APISource::LocalMemory:
            return "LocalMemory";
        case APISource::LocalServer:
            return "LocalServer";
        case APISource::LiveServer:
            return "LiveServer";
    }
    // Reached only by a value outside the three enumerators. Without a default label, a compiler
    // can still warn when an enumerator is added and not named here.
    return "?";
}

nlohmann::json configMembers(bh::World& world) {
    auto found = world.findObjectsOfType<QL_JSON_Controller>(true);
    if (found.empty()) throw DriverError("no configuration client (QL_JSON_Controller) is loaded");
    QL_JSON_Controller& c = *found.front();
    const AdsNetworkData& live = c.jsonObject();
    // Serialized once, so the hash and the byte count describe the same text. The text itself
    // stays out of the reply.
    const std::string text = live.toJson();
    return {{"settled", c.settled()},
            {"fetching", c.fetching()},
            {"attempts", c.attempts()},
            {"origin", c.liveOrigin()},
            {"apiSource", sourceName(c.apiSource)},
            {"testing", c.isTesting},
            {"url", c.Current_URL},
            {"localCopy", c.FilePath},
            {"hash", AdsNetworkData::hashOf(text)},
            {"bytes", text.size()},
            {"switches", live.switches()}};
}

nlohmann::json bootMembers(bh::World& world) {
    auto& progress = world.system<QL::BootProgress>();
    QL::Quillory* root = QL::Quillory::Instance.get();
    // Without a root the count is 0, and "ran", derived from it, is false.
    const int starts = root ? root->initStartCount() : 0;
    return {{"fill", progress.fill},
            {"switch", QL::toString(progress.state())},
            {"gameSceneRequests", progress.gameSceneRequests},
            {"bootSceneLoaded", world.system<bh::SceneManager>().getSceneByName("Boot") != nullptr},
            {"policyAgreed", PrivacyPolicyController::policyAgreed()},
            {"initStart", {{"ran", starts > 0}, {"count", starts}}},
            {"adNetworkStarts", root ? root->adNetworkStarts() : 0}};
}

}  // namespace

void addPublisherCommands(App& app, Driver& driver) {
    driver.add("config", "config", [&app](const Driver::Args& a) {
        if (!a.empty()) throw DriverError("config takes no arguments");
        return configMembers(app.world());
    });
    driver.add("boot", "boot", [&app](const Driver::Args& a) {
        if (!a.empty()) throw DriverError("boot takes no arguments");
        return bootMembers(app.world());
    });
}

void acceptTermsWhenShown(bh::World& world) {
    // Once a frame, and only while the terms are open: a preference read, then a look for the
    // screen only while the boot scene is loaded.
    world.addHook(bh::Phase::Frame, 1000, [&world] {
        if (PrivacyPolicyController::policyAgreed()) return;
        if (!world.system<bh::SceneManager>().getSceneByName("Boot")) return;
        // A screen whose button is missing or hidden is passed over and looked at again next
        // frame. Once the agreement is stored, the first test ends the hook's work.
        for (PrivacyPolicyController* p : world.findObjectsOfType<PrivacyPolicyController>())
            if (p->Accept_Btn && p->Accept_Btn->object().activeInHierarchy())
                p->Accept_Btn->press();
    });
}

}  // namespace app
