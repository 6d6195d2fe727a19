#pragma once
// Picks a preferred ad network for testing ("AdMethodPref"); developer builds only (a release
// build hides it at start). Its AppLovinDebugPanel button asks for the mediation debugger.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIButton;
class UIDropdown;
}  // namespace bh

class AdsTestingPanel : public bh::Component {
    BH_COMPONENT(AdsTestingPanel)
  public:
    std::string AdMethodPref = "AdMethodPref";
    /// Raised with the chosen network's number (an AdsNetwork value).
    static inline std::vector<std::function<void(int32_t)>> onAdPrefrenceChangeEvent;
    bh::Ref<bh::UIDropdown> dropdown;
    bh::Ref<bh::UIButton> AppLovinDebugPanel;
    /// AdsNetwork values: None 0, PriorityOrder 1, Admob 2, 3, AppLovin 4.
    std::vector<int32_t> AllAvalibleAdNetworks;

    void Start() override;
    void Initialize_DropDownMenu();
    void onDropDeonChange(int choseIndex);
    void set_AdsType(int32_t network);
    void Set_AdMethodPref(int32_t network);
    int32_t Get_AdMethodPref() const;
    static const char* networkName(int32_t network);

  private:
    bh::Sequence StartLater();
    bool listening_ = false;
};
