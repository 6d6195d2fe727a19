#pragma once
// The carried-items panel: one row per item kind with the kind's icon and how many the player
// carries.
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/Enums.h"
#include "game/core/Helper_Systems_Singleton.h"

/// One row of the panel: the kind's icon with the count beside it. The row is shown while
/// `ProductImage`'s object is active.
struct Items_In_Player_UI_Info {
    RawMaterial rawMaterial = RawMaterial::None;
    bh::Ref<bh::UIImage> ProductImage;    ///< the row's icon image
    bh::Ref<bh::UIText> ProductQuantity;  ///< the row's count text
    int Quantity = 0;
    bh::Sprite icon;  ///< the icon the row shows, from the catalogue
};

class Items_In_Player_UI_Manager : public Helper_Systems::Singleton<Items_In_Player_UI_Manager> {
    BH_COMPONENT(Items_In_Player_UI_Manager)
  public:
    std::vector<Items_In_Player_UI_Info> items_In_Player_UI_Infos;
    /// Kind to row index in the list; built on the first frame.
    std::unordered_map<RawMaterial, size_t> Dic_items_In_Player_UI_Infos;

    void Start() override;
    /// An item of `rawMaterial` entered (true) or left (false) the player's stack.
    void Update_PlayerUI_Info(RawMaterial rawMaterial, bool isIncrease);
    /// The row of a kind, or null when the panel has none.
    Items_In_Player_UI_Info* row(RawMaterial rawMaterial);
    bool isShown(const Items_In_Player_UI_Info& row) const;

  private:
    void buildMap();
    static void showCount(Items_In_Player_UI_Info& row);
};
