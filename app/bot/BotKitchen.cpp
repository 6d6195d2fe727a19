#include "app/bot/BotKitchen.h"

#include <algorithm>

#include "app/bot/BotLevel.h"
#include "engine/core/Object.h"
#include "game/core/Item.h"
#include "game/economy/GarbageSystem.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"

namespace app {

namespace {

bool open(const ProductionArea_Base* a) {
    return a && a->object().activeInHierarchy();
}
int freeSlots(const ProductionArea_Base& a) {
    return std::max(0, a.capacity() - a.CurrentActive_Products - a.arrivingCount());
}

}  // namespace

void BotKitchen::offer(const BotLevel& level, std::vector<BotErrand>& out) {
    const int boxes = level.carried(RawMaterial::Box);
    const int room = level.room();
    // Room in the open cookers' rows, and whether their products are wanted.
    int rowRoom = 0;
    for (const bh::Ref<DropArea_Boxes>& r : level.drops()) {
        DropArea_Boxes* d = r.get();
        if (!open(d)) continue;
        // A brick cooker is the site's (BotSite).
        ProductionArea_Bricks* tray = d->productionArea_Bricks.get();
        if (tray && level.siteTakes(tray->productKind())) continue;
        if (!d->IsActiveProductsAtMax()) rowRoom += std::max(1, freeSlots(*d));
        // Boxes into this cooker's row.
        if (boxes > 0 && !d->IsActiveProductsAtMax()) {
            bh::Ref<DropArea_Boxes> ref = d;
            const BotLevel* lv = &level;
            out.push_back({"boxes to " + d->object().parent()->name, &d->object(),
                           55 + boxes - level.distanceTo(d->object()),
                           [ref, lv] {
                               DropArea_Boxes* a = ref.get();
                               return a && lv->carried(RawMaterial::Box) > 0 &&
                                      !a->IsActiveProductsAtMax();
                           },
                           15});
        }
        // Products off its tray, as many as the orders (or the site's open zone) want.
        if (!open(tray) || tray->CurrentActive_Products <= 0 || room <= 0) continue;
        const RawMaterial kind = tray->productKind();
        if (level.carried(kind) >= level.wanted(kind)) continue;
        bh::Ref<ProductionArea_Bricks> ref = tray;
        const BotLevel* lv = &level;
        out.push_back(
            {"products off " + tray->object().parent()->name, &tray->object(),
             60 + 2 * std::min(room, level.wanted(kind)) - level.distanceTo(tray->object()),
             [ref, lv, kind] {
                 ProductionArea_Bricks* t = ref.get();
                 return t && t->CurrentActive_Products > 0 && lv->room() > 0 &&
                        lv->carried(kind) <= lv->wanted(kind);
             },
             12});
    }
    // Boxes from the pile, as many as the rows take, and two places left for products: a stack
    // full of boxes beside full rows and full trays would hold the kitchen up for good.
    ProductionArea_Boxes* pile = level.pile();
    const int capacity = level.stack() ? level.stack()->CurrentRecievingCapacity : 0;
    const int boxLimit = std::min(rowRoom, std::max(1, capacity - 2));
    if (open(pile) && pile->CurrentActive_Products > 0 && room > 0 && boxes < boxLimit) {
        bh::Ref<ProductionArea_Boxes> ref = pile;
        const BotLevel* lv = &level;
        out.push_back({"boxes from the pile", &pile->object(),
                       45 + std::min(room, boxLimit - boxes) - level.distanceTo(pile->object()),
                       [ref, lv, boxLimit] {
                           ProductionArea_Boxes* p = ref.get();
                           return p && p->CurrentActive_Products > 0 && lv->room() > 0 &&
                                  lv->carried(RawMaterial::Box) < boxLimit;
                       },
                       12});
    }
    // A full stack that nothing takes goes into the bin.
    if (GarbageSystem* bin = level.bin(); bin && bin->object().activeInHierarchy() && room <= 0) {
        bool useful = boxes > 0 && rowRoom > 0;
        if (ProductReciever_Base* s = level.stack())
            for (const auto& r : s->AllProductsAvalible)
                if (r && r->rawMaterial != RawMaterial::Box &&
                    (level.wanted(r->rawMaterial) > 0 || level.houseNeeds(r->rawMaterial) > 0))
                    useful = true;
        if (!useful) {
            const BotLevel* lv = &level;
            out.push_back(
                {"the bin", &bin->object(), 30,
                 [lv] { return lv->stack() && lv->stack()->curently_Product_In_Player > 0; }, 10});
        }
    }
}

}  // namespace app
