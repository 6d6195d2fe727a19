#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/dining/Order.h"

/// One slot of a table's order bubble: the icon of a line's kind and its remaining count. The
/// slot is shown and hidden as its object.
class Order_UI_Info : public bh::Component {
    BH_COMPONENT(Order_UI_Info)
  public:
    bh::Ref<bh::UIImage> ProductImage;
    bh::Ref<bh::UIText> ProductQuantity;
    int32_t Qnatity = 0;  ///< the count last written by UpdateText; nothing reads it

    /// Shows the slot with the icon of `order`'s kind and its quantity. A kind the catalogue has
    /// no icon for shows the slot without an icon (and is logged once per level).
    void Activate(const Order& order);
    void Deactivate();
    void UpdateUIText(const Order& order);
    /// Writes `quantity` into the count text.
    void setCount(int32_t quantity);
};
