/*
 * Keeps the carried-items rows in step with the player's stack. Update_PlayerUI_Info finds the row
 * through a kind-to-index map, brings a hidden row up from zero, then applies the change and hides
 * the row once its count is used up. Whether a row counts as shown is read from its image object,
 * not from a separate flag.
 */
#include "game/ui/Items_In_Player_UI_Manager.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/core/All_Raw_Material_Info.h"

void Items_In_Player_UI_Manager::Start() {
    buildMap();
}

void Items_In_Player_UI_Manager::buildMap() {
    // Without clearing, a second build would report each row as a duplicate of itself.
    Dic_items_In_Player_UI_Infos.clear();
    for (size_t i = 0; i < items_In_Player_UI_Infos.size(); ++i) {
        RawMaterial kind = items_In_Player_UI_Infos[i].rawMaterial;
        // emplace leaves an existing key untouched, which is how the first row wins.
        if (!Dic_items_In_Player_UI_Infos.emplace(kind, i).second)
            bh::Log::error("level data: " + world().pathOf(object()) +
                           ": Items_In_Player_UI_Manager.items_In_Player_UI_Infos lists " +
                           toString(kind) + " twice; the first row is kept");
    }
}

Items_In_Player_UI_Info* Items_In_Player_UI_Manager::row(RawMaterial rawMaterial) {
    // An item may arrive before Start has run, so the map is built on first use. The returned
    // pointer leads into the vector and is good only until the list is resized.
    if (Dic_items_In_Player_UI_Infos.empty() && !items_In_Player_UI_Infos.empty()) buildMap();
    auto it = Dic_items_In_Player_UI_Infos.find(rawMaterial);
    return it == Dic_items_In_Player_UI_Infos.end() ? nullptr
                                                    : &items_In_Player_UI_Infos[it->second];
}

bool Items_In_Player_UI_Manager::isShown(const Items_In_Player_UI_Info& r) const {
    bh::UIImage* img = r.ProductImage.get();
    return img && img->object().activeSelf();
}

void Items_In_Player_UI_Manager::showCount(Items_In_Player_UI_Info& r) {
    if (bh::UIText* t = r.ProductQuantity.get()) t->text = std::to_string(r.Quantity);
}

void Items_In_Player_UI_Manager::Update_PlayerUI_Info(RawMaterial rawMaterial, bool isIncrease) {
    Items_In_Player_UI_Info* r = row(rawMaterial);
    if (!r) return;
    if (!isShown(*r)) {
        // If the catalogue has no entry for the kind, the row keeps the icon it already had.
        if (All_Raw_Material_Info* cat = All_Raw_Material_Info::instance())
            if (const RawMaterial_info* info = cat->get_ProductInfo(rawMaterial))
                r->icon = info->rawMaterial_Icon;
        if (bh::UIImage* img = r->ProductImage.get()) {
            img->sprite = r->icon;
            img->object().setActive(true);
        }
        // A row coming back starts at 0 whatever it held before, so the first item shows 1.
        r->Quantity = 0;
        if (bh::UIText* q = r->ProductQuantity.get()) q->object().setActive(true);
        showCount(*r);
    }
    if (isIncrease) {
        ++r->Quantity;
        showCount(*r);
    } else {
        --r->Quantity;
        showCount(*r);
        // Going from 1 to 0 hides the row. A decrease on a hidden row reaches -1 and hides it
        // again, and the next increase still gives 1 because of the reset above.
        if (r->Quantity <= 0)
            if (bh::UIImage* img = r->ProductImage.get()) img->object().setActive(false);
    }
}

BH_REGISTER_RECORD(Items_In_Player_UI_Info) {
    type.field("rawMaterial", &Items_In_Player_UI_Info::rawMaterial);
    type.field("ProductImage", &Items_In_Player_UI_Info::ProductImage);
    type.field("ProductQuantity", &Items_In_Player_UI_Info::ProductQuantity);
    type.field("Quantity", &Items_In_Player_UI_Info::Quantity);
    type.field("icon", &Items_In_Player_UI_Info::icon);
}

BH_REGISTER_COMPONENT(Items_In_Player_UI_Manager) {
    type.field("items_In_Player_UI_Infos", &Items_In_Player_UI_Manager::items_In_Player_UI_Infos);
}
