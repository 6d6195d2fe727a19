/*
 * Takes items from a carrier standing in a material zone and turns each into one shown piece of
 * the house's current part. SetMaterialsInfo must wire the zone to its manager first. After that
 * transferDue paces the stay, OnTriggerStay moves the item from the stack to the site, and the
 * part's last piece leads to Oncomplete. Separately, a player entering or leaving swings the
 * camera between the house and himself, with playerInside_ remembering which way it was last asked
 * to look.
 */
#include "game/construction/Construction_RequiredMaterial.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/Building_Info.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/core/All_Raw_Material_Info.h"
#include "game/core/ChangeCamTarget.h"
#include "game/core/ReferenceManager.h"
#include "game/player/ProductReciever_Base.h"

void Construction_RequiredMaterial::SetMaterialsInfo(HouseConstructionManager& manager) {
    // Set before the rest: lookAtHouse below finds the house only through this reference.
    houseConstructionManager = &manager;
    if (bh::UIImage* img = Mat_Image.get())
        if (All_Raw_Material_Info* cat = All_Raw_Material_Info::instance())
            if (const RawMaterial_info* info = cat->get_ProductInfo(requiredMaterialType))
                img->sprite = info->rawMaterial_Icon;
    UpdateText();
    // A player who came in before the site was wired turns the camera now.
    if (playerInside_) lookAtHouse();
}

void Construction_RequiredMaterial::Activate() {
    object().setActive(true);
}

void Construction_RequiredMaterial::Deactivate() {
    // Hiding sends no exit: a player standing inside would keep the camera on the house.
    if (playerInside_) {
        // Cleared so that an exit arriving later finds nothing to undo and does not start the
        // camera move again.
        playerInside_ = false;
        lookAtPlayer();
    }
    object().setActive(false);
}

// Runs when the part's last piece shows. The manager is told first, then the house steps to its
// next part or, after the last one, to its ornaments.
void Construction_RequiredMaterial::Oncomplete() {
    if (HouseConstructionManager* m = houseConstructionManager.get()) {
        m->Update_NextReq_Mat();
        if (BuildingManager* b = m->buildingManager.get()) b->BuilingStepComplete_CallBack();
    }
}

void Construction_RequiredMaterial::UpdateText() {
    if (bh::UIText* t = Req_Mat_Text.get()) t->text = std::to_string(required_Mat_Quantity);
}

// Unlike Oncomplete, this hides the zone and leaves the house on its current part.
void Construction_RequiredMaterial::Add_Material_In_Construction_Area() {
    if (HouseConstructionManager* m = houseConstructionManager.get()) m->Update_NextReq_Mat();
    Deactivate();
}

void Construction_RequiredMaterial::DecrementIn_Req_Quantity() {
    // Held at 0 because OnTriggerStay stops taking items only at exactly 0; a negative count would
    // let more through.
    required_Mat_Quantity = std::max(0, required_Mat_Quantity - 1);
    UpdateText();
}

void Construction_RequiredMaterial::DecrementIn_Req_Quantity_With3() {
    required_Mat_Quantity = std::max(0, required_Mat_Quantity - 3);
    UpdateText();
}

ProductReciever_Base* Construction_RequiredMaterial::stackOf(bh::Collider& other) {
    // The carrier's own body only: the player's coin-picker trigger, a child of his, is no
    // second carrier.
    return other.object().getComponent<ProductReciever_Base>();
}

bool Construction_RequiredMaterial::transferDue(ProductReciever_Base* stack) {
    // Until the manager has wired the zone (1 s after the first frame) nothing can be placed.
    if (!houseConstructionManager) return false;
    // Only carriers count the stay down, so a character's other colliders do not speed it up:
    // the first item goes after 1 s of stay, then one every 0.05 s.
    if (!stack) return false;
    t_For_Prod_in_Player -= world().time().deltaTime;
    if (t_For_Prod_in_Player > 0) return false;
    // The overshoot is dropped: with 0.05 s and steps of 0.02 s the timer runs 0.03, 0.01, -0.01,
    // so an item goes every third step. The wait restarts even if the caller then finds no item to
    // take.
    t_For_Prod_in_Player = t_For_Prod_in_Player_Adjustment_Val;
    return true;
}

void Construction_RequiredMaterial::OnTriggerStay(bh::Collider& other) {
    ProductReciever_Base* stack = stackOf(other);
    if (!transferDue(stack)) return;
    bh::Object* item = stack->getAppListItem(requiredMaterialType);
    if (!item || required_Mat_Quantity == 0) return;
    HouseConstructionManager* m = houseConstructionManager.get();
    BuildingManager* house = m ? m->buildingManager.get() : nullptr;
    // Looked up for each item, since the house moves on when a part is complete.
    Building_Info* part = house ? house->CurrentBuildingInfo() : nullptr;
    if (!part) return;
    building_Info = part;
    // Nothing has left the stack before this point, so each early return above leaves the
    // carrier's load as it was.
    stack->decreaseCounter();
    stack->RemoveProductFromList(requiredMaterialType, *item);
    stack->ReqReArangeStack();
    // Must come before Activate_Next, which moves the cursor: until then GetNextPos still gives
    // the piece this item is for.
    m->Add_MatAt_ConstructionSite(*item, *this, *part);
    bh::Ref<Construction_RequiredMaterial> self = this;
    part->Activate_Next([self] {
        if (self) self->Oncomplete();
    });
}

void Construction_RequiredMaterial::OnTriggerEnter(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    // Set even if the camera cannot turn yet; SetMaterialsInfo reads it to make the turn later.
    playerInside_ = true;
    lookAtHouse();
}

void Construction_RequiredMaterial::OnTriggerExit(bh::Collider& other) {
    if (!other.compareTag("Player") || !playerInside_) return;
    playerInside_ = false;
    lookAtPlayer();
}

void Construction_RequiredMaterial::lookAtHouse() {
    ReferenceManager* r = ReferenceManager::Instance();
    ChangeCamTarget* cam = r ? r->changeCamTarget.get() : nullptr;
    HouseConstructionManager* m = houseConstructionManager.get();
    bh::Object* house = m ? m->HouseCamTarget.get() : nullptr;
    if (!cam || !house) return;
    bh::Object& target = cam->object();
    // A turn still running the other way would go on pulling the target after this one.
    bh::tween::killAll(target);
    // Taken off its parent so that it no longer moves along with PlayerCamTarget and can rest at
    // the house.
    target.setParent(nullptr, true);
    bh::tween::move(target, house->position(), kCamSeconds);
}

void Construction_RequiredMaterial::lookAtPlayer() {
    ReferenceManager* r = ReferenceManager::Instance();
    ChangeCamTarget* cam = r ? r->changeCamTarget.get() : nullptr;
    if (!cam) return;
    bh::Object& target = cam->object();
    bh::tween::killAll(target);
    if (bh::Object* home = cam->PlayerCamTarget.get()) target.setParent(home, true);
    // Local zero is the parent's own position, so the target still arrives at PlayerCamTarget if
    // that moves during the tween; a move to a world position would end where it used to be.
    bh::tween::localMove(target, bh::Vec3{}, kCamSeconds);
}

BH_REGISTER_COMPONENT(Construction_RequiredMaterial) {
    using C = Construction_RequiredMaterial;
    type.field("houseConstructionManager", &C::houseConstructionManager);
    type.field("building_Info", &C::building_Info);
    type.field("requiredMaterialType", &C::requiredMaterialType);
    type.field("required_Mat_Quantity", &C::required_Mat_Quantity);
    type.field("req_Mat_Decrement", &C::req_Mat_Decrement);
    type.field("curr_Received_Quantity", &C::curr_Received_Quantity);
    type.field("Mat_Image", &C::Mat_Image);
    type.field("Req_Mat_Text", &C::Req_Mat_Text);
    type.field("t_For_Prod_in_Player", &C::t_For_Prod_in_Player);
    type.field("t_For_Prod_in_Player_Adjustment_Val", &C::t_For_Prod_in_Player_Adjustment_Val);
    type.field("Rawmats", &C::Rawmats);
}
