/*
 * Lets a developer build choose the preferred ad network from a drop-down or the console command
 * "adnetwork", and open the mediation debugger. Start only launches a sequence that fills the menu
 * after half a second and then adds the button listener and the command. A choice runs through
 * onDropDeonChange to set_AdsType, which tells the subscribers and then stores the network as a
 * preference. The menu's selection is restored from that stored number.
 */
#include "publisher/devtools/AdsTestingPanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDropdown.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/LogConsole.h"

const char* AdsTestingPanel::networkName(AdsNetwork network) {
    switch (network) {
        case AdsNetwork::None:
            return "None";
        case AdsNetwork::PriorityOrder:
            return "PriorityOrder";
        case AdsNetwork::Admob:
            return "Admob";
        case AdsNetwork::ThirdNetwork:
            return "3";
        case AdsNetwork::AppLovin:
            return "AppLovin";
    }
    // Reached by a stored number that matches no listed network, since Get_AdMethodPref casts
    // whatever number it finds.
    return "?";
}

void AdsTestingPanel::Start() {
    // It shows the ad networks and opens the mediation debugger, which lists the unit ids.
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        object().setActive(false);
        return;
    }
    startSequence(StartLater());
}

bh::Sequence AdsTestingPanel::StartLater() {
    // Setting up the menu raises the stored network, so code that subscribes within this half
    // second still hears it.
    co_await bh::waitSeconds(0.5);
    Initialize_DropDownMenu();
    // The manager opens the debugger in a developer build only, whoever asks.
    if (AppLovinDebugPanel && !listening_)
        AppLovinDebugPanel->onClick.AddListener([] {
            if (ApplovinAdManager* manager = ApplovinAdManager::instance.get())
                manager->Show_DebugPanel();
        });
    // Set only after the listeners are added. Initialize_DropDownMenu can be called again to
    // refill the options, and the flag then keeps it from adding its listener twice.
    listening_ = true;
    bh::Ref<AdsTestingPanel> self(this);
    world().system<sdk::LogConsole>().addCommand(
        "adnetwork", "adnetwork <index>: prefers that network of the test list",
        [self](const std::vector<std::string>& args) {
            if (!self) return std::string("no ad test panel is loaded");
            std::string names;
            for (size_t i = 0; i < self->AllAvalibleAdNetworks.size(); ++i)
                names += (i ? ", " : "") + std::to_string(i) + " " +
                         networkName(self->AllAvalibleAdNetworks[i]);
            int index = -1;
            // Only a single digit counts: "2" gives 2, while "12", "x" or no argument leaves -1
            // and gets the list of choices, such as "0 None, 1 Admob".
            if (!args.empty() && args[0].size() == 1 && args[0][0] >= '0' && args[0][0] <= '9')
                index = args[0][0] - '0';
            if (index < 0 || static_cast<size_t>(index) >= self->AllAvalibleAdNetworks.size())
                return "choose one of: " + names;
            self->onDropDeonChange(index);
            if (self->dropdown) self->dropdown->setValue(index, false);
            return std::string("AdMethodPref = ") + networkName(self->Get_AdMethodPref());
        });
}

void AdsTestingPanel::Initialize_DropDownMenu() {
    const AdsNetwork stored = Get_AdMethodPref();
    int chosen = 0;
    if (bh::UIDropdown* d = dropdown.get()) {
        d->options.clear();
        for (size_t i = 0; i < AllAvalibleAdNetworks.size(); ++i) {
            d->options.emplace_back(networkName(AllAvalibleAdNetworks[i]));
            // A stored network missing from the list leaves entry 0 showing, yet the stored one
            // stays in force. If it is listed twice, the later entry is shown.
            if (AllAvalibleAdNetworks[i] == stored) chosen = static_cast<int>(i);
        }
        if (!listening_) {
            bh::Ref<AdsTestingPanel> self(this);
            d->onValueChanged.AddListener([self](int i) {
                if (self) self->onDropDeonChange(i);
            });
        }
        d->setValue(chosen, false);
        d->RefreshShownValue();
    }
    set_AdsType(stored);
}

void AdsTestingPanel::onDropDeonChange(int choseIndex) {
    if (choseIndex < 0 || static_cast<size_t>(choseIndex) >= AllAvalibleAdNetworks.size()) return;
    set_AdsType(AllAvalibleAdNetworks[static_cast<size_t>(choseIndex)]);
}

void AdsTestingPanel::set_AdsType(AdsNetwork network) {
    // A copy, because a subscriber may add or remove entries while the loop runs, which could
    // invalidate its iterators. Subscribers are called before the preference is written, so
    // reading it there still gives the previous network.
    auto subscribers = onAdPrefrenceChangeEvent;
    for (auto& fn : subscribers)
        if (fn) fn(network);
    Set_AdMethodPref(network);
}

void AdsTestingPanel::Set_AdMethodPref(AdsNetwork network) {
    bh::PlayerPrefs::SetInt(AdMethodPref, static_cast<int32_t>(network));
}

AdsNetwork AdsTestingPanel::Get_AdMethodPref() const {
    return static_cast<AdsNetwork>(bh::PlayerPrefs::GetInt(AdMethodPref, 0));
}

BH_REGISTER_COMPONENT(AdsTestingPanel) {
    using A = AdsTestingPanel;
    type.field("AdMethodPref", &A::AdMethodPref);
    type.field("dropdown", &A::dropdown);
    type.field("AppLovinDebugPanel", &A::AppLovinDebugPanel);
    type.field("AllAvalibleAdNetworks", &A::AllAvalibleAdNetworks);
}
