#include "app/bot/BotSite.h"

#include "app/bot/BotLevel.h"
#include "engine/core/Object.h"
#include "game/construction/Construction_RequiredMaterial.h"

namespace app {

void BotSite::offer(const BotLevel& level, std::vector<BotErrand>& out) {
    for (const bh::Ref<Construction_RequiredMaterial>& r : level.zones()) {
        Construction_RequiredMaterial* z = r.get();
        if (!z || !z->object().activeInHierarchy() || z->required_Mat_Quantity <= 0) continue;
        const RawMaterial kind = z->requiredMaterialType;
        if (level.carried(kind) <= 0) continue;
        bh::Ref<Construction_RequiredMaterial> ref = z;
        const BotLevel* lv = &level;
        out.push_back({"bricks to the house", &z->object(),
                       65 + level.carried(kind) - level.distanceTo(z->object()),
                       [ref, lv, kind] {
                           return ref && ref->object().activeInHierarchy() &&
                                  ref->required_Mat_Quantity > 0 && lv->carried(kind) > 0;
                       },
                       15});
    }
}

}  // namespace app
