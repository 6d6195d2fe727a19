#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/RawMaterial_info.h"
#include "game/core/SceneSingleton.h"

/// The catalogue: the template and icon of every item kind the level uses.
class All_Raw_Material_Info
    : public detail::SceneSingleton<All_Raw_Material_Info, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(All_Raw_Material_Info)
  public:
    /// The live catalogue: the one created last.
    static All_Raw_Material_Info* instance() { return live(); }

    std::vector<RawMaterial_info> allProducts;
    std::unordered_map<RawMaterial, RawMaterial_info> Dic_allProducts;

    void Start() override { Ini_Dic(); }

    /// Rebuilds the map from the list. A kind listed twice is a level-data error: it is logged
    /// and the first entry kept.
    void Ini_Dic();
    /// The entry for a kind, or null (logged as a level-data error) when the catalogue lacks it.
    const RawMaterial_info* get_ProductInfo(RawMaterial rawMaterial);
};
