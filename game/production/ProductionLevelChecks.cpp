// Level-data rules of the production areas, the box drop areas and the box truck.
#include <algorithm>
#include <string>

#include "game/core/Item.h"
#include "game/core/LevelCheck.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/logistics/TruckMovement.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/production/ProductionArea_Workers.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"

namespace {
// Makes a std::string of the type name, for reports from a loop that covers more than one area
// class.
std::string typeOf(const bh::Component& c) {
    return std::string(c.typeName());
}
}  // namespace

// Compares slots with the largest capacity an area can reach, not just the one it starts with.
// With a current step of 4 and ladder steps of 6 and 8, seven slots are reported as too few for 8,
// though they would do at first.
BH_LEVEL_CHECK(slotListsCoverCapacities) {
    for (auto* a : componentsInScene<ProductionArea_Base>(scene)) {
        std::string type = typeOf(*a);
        int slots = static_cast<int>(a->Product.size());
        for (size_t i = 0; i < a->Product.size(); ++i)
            if (!a->Product[i])
                report.error(a->object(), type, "Product",
                             "slot " + std::to_string(i) + " names no object");
        ProductionArea_Upgrade_Parameters* ladder = a->productionArea_Upgrades.get();
        if (!ladder) {
            report.error(a->object(), type, "productionArea_Upgrades",
                         "names no upgrade ladder, so the area has no capacity");
            // Without a ladder there is no capacity to compare with, so the slot count is skipped;
            // empty slots were reported above.
            continue;
        }
        // Starting from the current step covers an empty ladder list and a current step larger
        // than any listed one.
        int most = ladder->current_upgrade_Orders.Max_Capacity_of_Products;
        for (const Upgrade_Order& o : ladder->upgrade_Orders)
            most = std::max(most, o.Max_Capacity_of_Products);
        if (slots < most)
            report.error(a->object(), type, "Product",
                         "has " + std::to_string(slots) + " slots for a capacity of " +
                             std::to_string(most));
    }
    // Worker pads derive straight from bh::Component, so the loop above does not reach them, and
    // their total is a field of their own. Update stops at the last slot, so a short list would
    // make fewer workers than the level asks for. Spare slots are allowed.
    for (auto* w : componentsInScene<ProductionArea_Workers>(scene))
        if (static_cast<int>(w->Product.size()) < w->TotalGenerationCapacity)
            report.error(w->object(), "ProductionArea_Workers", "Product",
                         "has " + std::to_string(w->Product.size()) + " slots for " +
                             std::to_string(w->TotalGenerationCapacity) + " workers");
}

// Follows the link between drop area and tray in both directions. Trays also get a loop of their
// own, so one that no drop area names still has its kind and its point C checked.
BH_LEVEL_CHECK(cookersAreWiredThrough) {
    for (auto* d : componentsInScene<DropArea_Boxes>(scene)) {
        if (d->rawMaterial != RawMaterial::Box)
            report.error(d->object(), "DropArea_Boxes", "rawMaterial",
                         std::string("is ") + toString(d->rawMaterial) + "; a drop area takes Box");
        // Gives one report for each drop area: if both points are missing, Point_A is named, and
        // Point_B comes up once Point_A is set.
        if (!d->Point_A || !d->Point_B)
            report.error(d->object(), "DropArea_Boxes", d->Point_A ? "Point_B" : "Point_A",
                         "names no object");
        // The tray clears isprocessing through its own dropArea_Boxes handle. If that named
        // another drop area, the tray would free the wrong line, so the back link must lead to
        // this one.
        ProductionArea_Bricks* t = d->productionArea_Bricks.get();
        if (!t)
            report.error(d->object(), "DropArea_Boxes", "productionArea_Bricks", "names no tray");
        else if (t->dropArea_Boxes.get() != d)
            report.error(t->object(), "ProductionArea_Bricks", "dropArea_Boxes",
                         "does not name the drop area that feeds it");
    }
    for (auto* t : componentsInScene<ProductionArea_Bricks>(scene)) {
        // The tray's kind is what the line takes from the pool when it has put the box back, so it
        // has to be a product and not the box itself.
        if (t->rawMaterial == RawMaterial::None || t->rawMaterial == RawMaterial::Box)
            report.error(t->object(), "ProductionArea_Bricks", "rawMaterial",
                         std::string("is ") + toString(t->rawMaterial) + ", not a product");
        // Without point C the line sends each new product straight back to the pool, and nothing
        // reaches the tray.
        if (!t->Point_C)
            report.error(t->object(), "ProductionArea_Bricks", "Point_C", "names no object");
    }
}

// An empty load and an empty entry are separate errors: the entry loop does not run for an empty
// list, so that case needs its own test.
BH_LEVEL_CHECK(boxTruckHasALoadAndWaitsForItsStop) {
    for (auto* r : componentsInScene<ProductReciever_Truck>(scene)) {
        if (r->AllProductsAvalible.empty())
            report.error(r->object(), "ProductReciever_Truck", "AllProductsAvalible",
                         "the load space holds no boxes");
        for (size_t i = 0; i < r->AllProductsAvalible.size(); ++i)
            if (!r->AllProductsAvalible[i])
                report.error(r->object(), "ProductReciever_Truck", "AllProductsAvalible",
                             "entry " + std::to_string(i) + " names no item");
        if (!r->productionArea_Boxes)
            report.error(r->object(), "ProductReciever_Truck", "productionArea_Boxes",
                         "names no box pile");
        if (!r->truckMovement)
            report.error(r->object(), "ProductReciever_Truck", "truckMovement",
                         "names no truck mover");
    }
    for (auto* m : componentsInScene<TruckMovement>(scene)) {
        // As with the drop areas, one report names the first missing point, TruckPos_A before
        // TruckPos_B.
        if (!m->TruckPos_A || !m->TruckPos_B)
            report.error(m->object(), "TruckMovement", m->TruckPos_A ? "TruckPos_B" : "TruckPos_A",
                         "names no object");
        if (m->OneTime)
            report.error(m->object(), "TruckMovement", "OneTime",
                         "starts true, which would unload during the first drive; start it "
                         "false (the stop at the unload point turns it on)");
    }
}
