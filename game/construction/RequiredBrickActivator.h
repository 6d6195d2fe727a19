#pragma once
// Shows the model of one brick kind of a site (the others hidden).
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/RawMaterial_info.h"

class RequiredBrickActivator : public bh::Component {
    BH_COMPONENT(RequiredBrickActivator)
  public:
    std::vector<BrickInfo_info> allProducts;
    std::unordered_map<RawMaterial, BrickInfo_info> Dic_allProducts;
    RawMaterial CurrSelected = RawMaterial::BrickRed;
    bool IsDicIni = false;

    void Start() override { Ini_Dic(); }
    void Ini_Dic();
    void ActivateBrick(RawMaterial rawMaterial);
};
