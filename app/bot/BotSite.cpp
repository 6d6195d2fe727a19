#include "app/bot/BotSite.h"

#include <algorithm>

#include "app/bot/BotLevel.h"
#include "engine/core/Object.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"

namespace app {

namespace {

/// Bricks of `kind` still to be made for the house: what it needs less what is carried, on
/// the tray and in the row and line of the cooker that makes them.
int toMake(const BotLevel& level, const DropArea_Boxes& row, const ProductionArea_Bricks& tray) {
    const RawMaterial kind = tray.productKind();
    return level.houseNeeds(kind) - level.carried(kind) - tray.CurrentActive_Products -
           tray.arrivingCount() - row.CurrentActive_Products - row.arrivingCount() -
           row.boxesInLine();
}

}  // namespace

void BotSite::offer(const BotLevel& level, std::vector<BotErrand>& out) {
    if (level.zones().empty()) return;
    const int boxes = level.carried(RawMaterial::Box);
    const int room = level.room();
    const BotLevel* lv = &level;
    // Bricks into the open zone.
    for (const bh::Ref<Construction_RequiredMaterial>& r : level.zones()) {
        Construction_RequiredMaterial* z = r.get();
        if (!z || !z->object().activeInHierarchy() || z->required_Mat_Quantity <= 0) continue;
        const RawMaterial kind = z->requiredMaterialType;
        if (level.carried(kind) <= 0) continue;
        bh::Ref<Construction_RequiredMaterial> ref = z;
        out.push_back({"bricks to the house", &z->object(),
                       88 + 0.1 * level.carried(kind) - 0.1 * level.distanceTo(z->object()),
                       [ref, lv, kind] {
                           return ref && ref->object().activeInHierarchy() &&
                                  ref->required_Mat_Quantity > 0 && lv->carried(kind) > 0;
                       },
                       15});
    }
    // The open brick cookers: boxes in, bricks out.
    int boxesWanted = 0;
    for (const bh::Ref<DropArea_Boxes>& r : level.drops()) {
        DropArea_Boxes* d = r.get();
        ProductionArea_Bricks* tray = d ? d->productionArea_Bricks.get() : nullptr;
        if (!d || !tray || !d->object().activeInHierarchy() ||
            !level.siteTakes(tray->productKind()))
            continue;
        const RawMaterial kind = tray->productKind();
        const int rowRoom =
            std::max(0, d->capacity() - d->CurrentActive_Products - d->arrivingCount());
        const int make = std::min(rowRoom, toMake(level, *d, *tray));
        if (make > 0) boxesWanted += make;
        if (boxes > 0 && make > 0) {
            bh::Ref<DropArea_Boxes> ref = d;
            bh::Ref<ProductionArea_Bricks> t = tray;
            out.push_back({"boxes to " + d->object().parent()->name, &d->object(),
                           84 + 0.1 * boxes - 0.1 * level.distanceTo(d->object()),
                           [ref, t, lv] {
                               return ref && t && lv->carried(RawMaterial::Box) > 0 &&
                                      !ref->IsActiveProductsAtMax() && toMake(*lv, *ref, *t) > 0;
                           },
                           15});
        }
        // Bricks the open zone takes, once the tray holds what the stack has room for (or all
        // it will hold: nothing more is cooking).
        const int want = std::min(room, level.wanted(kind) - level.carried(kind));
        const int ready = tray->CurrentActive_Products;
        const bool more = d->CurrentActive_Products + d->boxesInLine() + tray->arrivingCount() > 0;
        if (tray->object().activeInHierarchy() && want > 0 && ready > 0 &&
            (ready >= want || !more)) {
            bh::Ref<ProductionArea_Bricks> t = tray;
            out.push_back({"bricks off " + tray->object().parent()->name, &tray->object(),
                           86 - 0.1 * level.distanceTo(tray->object()),
                           [t, lv, kind] {
                               return t && t->CurrentActive_Products > 0 && lv->room() > 0 &&
                                      lv->carried(kind) < lv->wanted(kind);
                           },
                           12});
        }
    }
    // Boxes from the pile for those rows, a load worth the walk: with food in the stack the
    // restaurant's errands empty it first.
    ProductionArea_Boxes* pile = level.pile();
    const int capacity = level.stack() ? level.stack()->CurrentRecievingCapacity : 0;
    const int limit = std::min(boxesWanted, boxes + room);
    if (pile && pile->object().activeInHierarchy() && pile->CurrentActive_Products > 0 &&
        room > 0 && boxes < limit && limit >= std::min(boxesWanted, capacity - 1)) {
        bh::Ref<ProductionArea_Boxes> ref = pile;
        out.push_back({"boxes for the site", &pile->object(),
                       83 - 0.1 * level.distanceTo(pile->object()),
                       [ref, lv, limit] {
                           return ref && ref->CurrentActive_Products > 0 && lv->room() > 0 &&
                                  lv->carried(RawMaterial::Box) < limit;
                       },
                       12});
    }
}

}  // namespace app
