#pragma once
// The new-item pop-up at the end of a level: the icon of the next product, then, 0.5 s later, the
// reward button and, 4 s after that, the no-thanks button. Either leads to the next level: the
// saved cash is reset and the game scene is opened again, which loads the next level.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Sprite.h"
#include "engine/seq/Sequence.h"
#include "game/core/Helper_Systems_Singleton.h"

namespace bh {
class UIButton;
class UIImage;
}  // namespace bh

class UI_NewItemPopUp : public Helper_Systems::Singleton<UI_NewItemPopUp> {
    BH_COMPONENT(UI_NewItemPopUp)
  public:
    static inline std::string NewItemPref = "NewItemPref";
    static inline int NextItem = 0;
    // Seconds of the reveal: the icon, then the reward button, then the no-thanks button.
    static constexpr double kIconDelay = 0.2, kRewardDelay = 0.3, kNoThanksDelay = 4.0;
    /// Seconds between resetting the cash and opening the game scene.
    static constexpr double kLoadDelay = 0.01;

    std::vector<bh::Sprite> ItemIcons;
    bh::Ref<bh::Object> MainPanel;
    bh::Ref<bh::UIImage> newItemIcon;
    bh::Ref<bh::UIButton> RewardButton;
    bh::Ref<bh::UIButton> NoThanksButton;

    void Start() override { Initialize(); }

    /// Shows the pop-up for the next product and advances the stored index.
    void Activate();
    void Deactivate();
    /// Reads the index (0 when past the icons) and hides the pop-up; attaches the buttons once.
    void Initialize();
    void SetNewItemInfo();
    void IncreasePref();
    void SetPrefs();
    void GetPrefs();
    void RewardPressed();
    void NoThanksPressed();
    void GiveReward(bool IsRewardAvailable);
    /// Goes to the next level (for a button of the scene).
    void ForNewLevel();

    /// Showings since the scene opened, and whether the next level was asked for.
    int shownCount = 0;
    bool leaving() const { return leaving_; }

  private:
    bh::Sequence reveal();
    bh::Sequence loadNextLevel();
    bool listening_ = false;
    bool leaving_ = false;
};
