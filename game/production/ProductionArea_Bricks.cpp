/*
 * Carries the cooking line from point B to the tray. The box at B is swapped for a pooled product
 * that slides to point C, and the end of that slide starts the tray flight. Tween callbacks pass
 * control from one leg to the next, and they hold handles which they test, since the objects may
 * be gone by then. The drop area's isprocessing flag is shared with the feeding side and is
 * cleared when the flight completes.
 */
#include "game/production/ProductionArea_Bricks.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/production/DropArea_Boxes.h"

void ProductionArea_Bricks::Activate_Prod_In_Production_Area(bh::Object& point_C) {
    bh::Log::debug("Activate_Prod_In_Production_Area_A");
    // The callback needs just the drop area, so it captures that handle and not the tray.
    bh::Ref<DropArea_Boxes> line = dropArea_Boxes;
    ProductionArea_Base::Activate_Prod_In_Production_Area(point_C, [line] {
        if (DropArea_Boxes* d = line.get()) d->isprocessing = false;
    });
}

void ProductionArea_Bricks::MoveBurgerFrom_B_to_C(bh::Object& obj, bh::Object& point_B) {
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) return;
    pools->Destroy(RawMaterial::Box, obj);
    bh::Object* product = pools->Instantiate(rawMaterial, point_B);
    bh::Object* c = Point_C.get();
    if (!product || !c) {
        // Without a product or a point C the line cannot finish; free it for the next box.
        if (product) pools->Destroy(rawMaterial, *product);
        if (DropArea_Boxes* d = dropArea_Boxes.get()) d->isprocessing = false;
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Ref<ProductionArea_Bricks> self = this;
    bh::Ref<bh::Object> moving = product;
    // The slide lasts FoodCookingTime, so this leg is the cooking time; without a ReferenceManager
    // it takes 0.6 s.
    bh::tween::move(*product, c->position(), refs ? refs->FoodCookingTime : 0.6f)
        .ease(bh::Ease::Linear)
        .onComplete([self, moving] {
            if (self && moving) self->DesetoryBurder(*moving);
        });
}

void ProductionArea_Bricks::DesetoryBurder(bh::Object& objBurger) {
    RawMaterial kind = rawMaterial;
    // The product's own Item kind wins over the tray's, so it goes back to the pool of its kind.
    if (Item* item = objBurger.getComponent<Item>()) kind = item->rawMaterial;
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug(std::string("DesetoryBurder_ ") + toString(kind));
    if (bh::Object* c = Point_C.get()) Activate_Prod_In_Production_Area(*c);
    if (PoolingManager* pools = PoolingManager::Instance()) pools->Destroy(kind, objBurger);
}

BH_REGISTER_COMPONENT_BASE(ProductionArea_Bricks, ProductionArea_Base) {
    type.field("Point_C", &ProductionArea_Bricks::Point_C);
    type.field("dropArea_Boxes", &ProductionArea_Bricks::dropArea_Boxes);
    type.field("reqQuanity", &ProductionArea_Bricks::reqQuanity);
}
