#include "game/dining/Order_UI_Info.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/core/All_Raw_Material_Info.h"
#include "game/dining/Order_Management_System.h"

namespace {
/// The icon of a kind, or an empty sprite when the catalogue has none. Reads the map directly:
/// the catalogue's own lookup logs every miss, and a bubble asks on every refresh.
bh::Sprite iconOf(RawMaterial kind) {
    All_Raw_Material_Info* cat = All_Raw_Material_Info::instance();
    if (!cat) return {};
    if (cat->Dic_allProducts.empty() && !cat->allProducts.empty()) cat->Ini_Dic();
    auto it = cat->Dic_allProducts.find(kind);
    return it == cat->Dic_allProducts.end() ? bh::Sprite{} : it->second.rawMaterial_Icon;
}
}  // namespace

void Order_UI_Info::Activate(const Order& order) {
    if (bh::UIImage* img = ProductImage.get()) {
        bh::Sprite icon = iconOf(order.rawMaterial);
        // An empty sprite would draw a plain rectangle: the slot goes without an icon instead.
        img->setEnabled(!icon.empty());
        img->sprite = icon;
        if (icon.empty()) {
            Order_Management_System* queue = Order_Management_System::Instance();
            if (!queue || queue->firstMissingIcon(order.rawMaterial))
                bh::Log::error(std::string("level data: the catalogue has no icon for ") +
                               toString(order.rawMaterial) + ", shown on the order bubble " +
                               world().pathOf(object()));
        }
    }
    setCount(order.Quantity);
    object().setActive(true);
}

void Order_UI_Info::Deactivate() {
    object().setActive(false);
}

void Order_UI_Info::UpdateUIText(const Order& order) {
    setCount(order.Quantity);
}

void Order_UI_Info::setCount(int32_t quantity) {
    Qnatity = quantity;
    if (bh::UIText* t = ProductQuantity.get()) t->text = std::to_string(quantity);
}

BH_REGISTER_COMPONENT(Order_UI_Info) {
    type.field("ProductImage", &Order_UI_Info::ProductImage);
    type.field("ProductQuantity", &Order_UI_Info::ProductQuantity);
    type.field("Qnatity", &Order_UI_Info::Qnatity);
}
