#pragma once
// One part of a house: its material and its pieces, hidden in the level and shown one at a time
// (each with a bounce) as the part's material arrives.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

class BuildingSinglePiece;

class Building_Info : public bh::Component {
    BH_COMPONENT(Building_Info)
  public:
    static constexpr float kBounceSeconds = 0.25f;  ///< the position punch, then the scale punch

    RawMaterial rawMaterial = RawMaterial::BrickRed;
    std::vector<bh::Ref<BuildingSinglePiece>> Objs;  ///< the pieces in building order
    int currentActive = 0;                           ///< the next piece to show
    bool IsBuilding = false;

    /// Shows the next piece; after the last one `callback` runs (and runs again on every further
    /// call, which bounces the last piece again). A part without pieces shows nothing and
    /// reports itself complete.
    void Activate_Next(const std::function<void()>& callback);
    /// Where the next item goes: the piece about to appear (null for a part without pieces).
    bh::Object* GetNextPos() const;
    int Diff_In_Counter() const;
    void ActivateAll();
    void StartBuilding() { IsBuilding = true; }
    /// Authoring: collects the pieces below and hides them.
    void Update_Data();
    /// Pieces shown so far.
    int shownCount() const;
};
