#pragma once
// Picks a preferred ad network for testing ("AdMethodPref"); developer builds only (a release
// build hides it at start). Its AppLovinDebugPanel button opens the mediation debugger.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"
#include "publisher/ads/AdsEnums.h"

namespace bh {
class UIButton;
class UIDropdown;
}  // namespace bh

class AdsTestingPanel : public bh::Component {
    BH_COMPONENT(AdsTestingPanel)
  public:
    std::string AdMethodPref = "AdMethodPref";
    /// Raised with the chosen network.
    static inline std::vector<std::function<void(AdsNetwork)>> onAdPrefrenceChangeEvent;
    bh::Ref<bh::UIDropdown> dropdown;
    bh::Ref<bh::UIButton> AppLovinDebugPanel;
    std::vector<AdsNetwork> AllAvalibleAdNetworks;

    void Start() override;
    void Initialize_DropDownMenu();
    void onDropDeonChange(int choseIndex);
    void set_AdsType(AdsNetwork network);
    /// Stored as the network's number.
    void Set_AdMethodPref(AdsNetwork network);
    AdsNetwork Get_AdMethodPref() const;
    /// The drop-down's name of a network ("3" for the third network, which has no name).
    static const char* networkName(AdsNetwork network);

  private:
    bh::Sequence StartLater();
    bool listening_ = false;
};
