#pragma once
// One group of a finished house's ornaments, shown one per physics step with a swell.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class Ornaments_Info : public bh::Component {
    BH_COMPONENT(Ornaments_Info)
  public:
    static constexpr float kSwellSeconds = 0.5f;

    std::vector<bh::Ref<bh::Object>> Objs;  ///< the ornaments in order
    int currentActive = 0;
    bool IsBuilding = false;

    /// Shows the next ornament; after the last one `callback` runs. An empty group shows nothing
    /// and reports itself complete.
    void Activate_Next(const std::function<void()>& callback);
    void ActivateAll();
    void StartBuilding() { IsBuilding = true; }
    /// Authoring: collects the pieces below and hides them.
    void Update_Data();
    int shownCount() const;
};
