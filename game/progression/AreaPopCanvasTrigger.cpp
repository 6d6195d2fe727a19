/*
 * Grows a canvas from zero to reading size when a Player collider enters the trigger and shrinks
 * it to zero when it leaves. The product icon is looked up again on each entry, so it follows the
 * area's Production_Item. The canvas is hidden by scale alone, which is why initialize has to set
 * it to zero before the first visit.
 */
#include "game/progression/AreaPopCanvasTrigger.h"

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "game/core/All_Raw_Material_Info.h"
#include "game/core/ReferenceManager.h"
#include "game/progression/UnlockedParameters_Base.h"

namespace {
// Read anew for each tween, with 0.2 s as the fallback when no ReferenceManager exists.
float popTime() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->Ui_PopTime : 0.2f;
}
}  // namespace

void AreaPopCanvasTrigger::initialize() {
    if (bh::Object* c = canvas_Img.get()) c->localScale = bh::Vec3(0, 0, 0);
}

void AreaPopCanvasTrigger::OnTriggerEnter(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (bh::UIImage* img = ItemImg.get()) {
        UnlockedParameters_Base* area = unlockedParameters_Base.get();
        All_Raw_Material_Info* cat = All_Raw_Material_Info::instance();
        // Ends up null if the area, the catalogue or the product's entry is missing. The icon is
        // then hidden, but the canvas still pops up with its other content.
        const RawMaterial_info* info =
            area && cat ? cat->get_ProductInfo(area->Production_Item) : nullptr;
        img->object().setActive(info != nullptr);
        if (info) img->sprite = info->rawMaterial_Icon;
    }
    // A world canvas of 100 units a metre at 1/80 stays legible from the gameplay camera.
    if (bh::Object* c = canvas_Img.get())
        bh::tween::scaleTo(*c, bh::Vec3(0.0125f, 0.0125f, 0.0125f), popTime());
}

void AreaPopCanvasTrigger::OnTriggerExit(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (bh::Object* c = canvas_Img.get()) bh::tween::scaleTo(*c, bh::Vec3(0, 0, 0), popTime());
}

BH_REGISTER_COMPONENT(AreaPopCanvasTrigger) {
    type.field("canvas_Img", &AreaPopCanvasTrigger::canvas_Img);
    type.field("ItemImg", &AreaPopCanvasTrigger::ItemImg);
    type.field("unlockedParameters_Base", &AreaPopCanvasTrigger::unlockedParameters_Base);
}
