/*
 * Switches the visible brick model through a map from kind to model. ActivateBrick builds the map
 * itself if needed, so it also works before Start.
 */
#include "game/construction/RequiredBrickActivator.h"

#include "engine/data/Register.h"

void RequiredBrickActivator::Ini_Dic() {
    if (IsDicIni) return;
    Dic_allProducts.clear();
    // emplace keeps the first entry of a kind listed twice.
    for (const BrickInfo_info& b : allProducts) Dic_allProducts.emplace(b.rawMaterial, b);
    IsDicIni = true;
}

void RequiredBrickActivator::ActivateBrick(RawMaterial rawMaterial) {
    Ini_Dic();
    // Hiding comes before showing, so asking for the current kind again leaves its model visible.
    if (auto it = Dic_allProducts.find(CurrSelected); it != Dic_allProducts.end())
        if (bh::Object* o = it->second.Brick.get()) o->setActive(false);
    if (auto it = Dic_allProducts.find(rawMaterial); it != Dic_allProducts.end())
        if (bh::Object* o = it->second.Brick.get()) o->setActive(true);
    CurrSelected = rawMaterial;
}

BH_REGISTER_COMPONENT(RequiredBrickActivator) {
    using R = RequiredBrickActivator;
    type.field("allProducts", &R::allProducts);
    type.field("CurrSelected", &R::CurrSelected);
    type.field("IsDicIni", &R::IsDicIni);
}
