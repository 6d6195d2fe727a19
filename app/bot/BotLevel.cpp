/*
 * Gathers handles to the parts of the loaded level in one pass over the world's objects, then
 * answers the bot's questions from them. The handles stay fixed until the next scan, but
 * quantities, active states and positions are read from the game objects at each call, so the
 * answers follow play. Callers should see scan succeed first and scan again once current turns
 * false.
 */
#include "app/bot/BotLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/core/Item.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Order.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/Level_Base.h"
#include "game/player/PlayerDriverCommands.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/PayPad_Base.h"
#include "game/ui/UI_Handler.h"

namespace app {

// Starts by emptying the whole view, so nothing from the last level is left over. A failed scan
// therefore leaves the handles null and the lists empty, and current stays false.
bool BotLevel::scan(bh::World& world) {
    *this = BotLevel{};
    Level_Base* root = Level_Base::Instance();
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Object* player = PlayerDriverCommands::findPlayer(world);
    if (!root || !refs || !refs->item_Reciever || !player) return false;
    root_ = root;
    player_ = player;
    stack_ = refs->item_Reciever.get();
    bin_ = refs->garbageSystem.get();
    pile_ = root->productionArea_Boxes.get();
    // Without a scene the name is empty and the number stays 0; otherwise the number comes from
    // the last two characters of the name.
    bh::Scene* scene = root->object().scene();
    scene_ = scene ? scene->name() : "";
    // "Level_03" -> 3
    if (scene_.size() >= 2) number_ = std::atoi(scene_.c_str() + scene_.size() - 2);
    // Parts are listed whether active or not, so readers that care must test activeInHierarchy
    // themselves. Objects of other scenes are passed over, and only the first house found is kept.
    world.forEachObject([&](bh::Object& o) {
        if (o.scene() != scene) return true;
        if (auto* d = o.getComponent<DropArea_Boxes>()) drops_.push_back(d);
        if (auto* t = o.getComponent<Table_Base>()) tables_.push_back(t);
        if (auto* p = o.getComponent<PayPad_Base>()) pads_.push_back(p);
        if (auto* z = o.getComponent<Construction_RequiredMaterial>()) zones_.push_back(z);
        if (auto* h = o.getComponent<BuildingManager>(); h && !house_) house_ = h;
        return true;
    });
    return true;
}

// Compares the live level instance with the one scanned, and also turns false when the player or
// the stack is gone.
bool BotLevel::current() const {
    return root_ && Level_Base::Instance() == root_.get() && player_ && stack_;
}

GameplayCurrency* BotLevel::wallet() const {
    UI_Handler* ui = UI_Handler::Instance();
    return ui ? ui->_GameplayCurrency.get() : nullptr;
}

int BotLevel::carried(RawMaterial kind) const {
    int n = 0;
    if (ProductReciever_Base* s = stack())
        for (const bh::Ref<Item>& r : s->AllProductsAvalible)
            if (r && r->rawMaterial == kind) ++n;
    return n;
}

// Without a stack this is 0, which callers read as full. Nothing clamps the difference, so they
// test for <= 0 rather than == 0.
int BotLevel::room() const {
    ProductReciever_Base* s = stack();
    return s ? s->CurrentRecievingCapacity - s->curently_Product_In_Player : 0;
}

// Sums both sources: queued lines for 2 and 1 plus an active zone taking 4 make 7. Carried items
// are not taken off; callers compare with carried themselves.
int BotLevel::wanted(RawMaterial kind) const {
    int n = 0;
    Order_Management_System* queue = Order_Management_System::Instance();
    if (queue)
        for (const bh::Ref<Order_UI_Manager>& r : queue->orders) {
            if (!r) continue;
            for (const Order& line : r->orders)
                if (line.rawMaterial == kind) n += line.Quantity;
        }
    for (const bh::Ref<Construction_RequiredMaterial>& z : zones_)
        if (z && z->object().activeInHierarchy() && z->requiredMaterialType == kind)
            n += z->required_Mat_Quantity;
    return n;
}

// Unlike wanted, it skips the active test, so zones that are not open yet count too.
int BotLevel::houseNeeds(RawMaterial kind) const {
    int n = 0;
    for (const bh::Ref<Construction_RequiredMaterial>& z : zones_)
        if (z && z->requiredMaterialType == kind) n += z->required_Mat_Quantity;
    return n;
}

// Looks only at the zone's kind, not its quantity, so the answer stays true after a zone has been
// filled.
bool BotLevel::siteTakes(RawMaterial kind) const {
    for (const bh::Ref<Construction_RequiredMaterial>& z : zones_)
        if (z && z->requiredMaterialType == kind) return true;
    return false;
}

void BotLevel::floorBox(bh::Vec3& centre, float& halfX, float& halfZ) const {
    // The restaurant itself fits in 34 x 30 m round the origin; a site beside it widens that.
    float x0 = -17, x1 = 17, z0 = -15, z1 = 15;
    // Only ever widens the box. A pad at x = 20 moves x1 from 17 to 22, which gives centre x 2.5
    // and halfX 19.5.
    auto take = [&](const bh::Object& o) {
        constexpr float kMargin = 2;
        const bh::Vec3 p = o.position();
        x0 = std::min(x0, p.x - kMargin);
        x1 = std::max(x1, p.x + kMargin);
        z0 = std::min(z0, p.z - kMargin);
        z1 = std::max(z1, p.z + kMargin);
    };
    for (const bh::Ref<PayPad_Base>& p : pads_)
        if (p) take(p->object());
    for (const bh::Ref<DropArea_Boxes>& d : drops_)
        if (d) take(d->object());
    for (const bh::Ref<Construction_RequiredMaterial>& z : zones_)
        if (z) take(z->object());
    // The height is the player's, since the map tests its cells against the mesh at this one
    // height.
    centre = {(x0 + x1) * 0.5f, player_ ? player_->position().y : 0, (z0 + z1) * 0.5f};
    halfX = (x1 - x0) * 0.5f;
    halfZ = (z1 - z0) * 0.5f;
}

// Height is ignored. Scores subtract this value, so a metre of walking costs one point; without a
// player it is 0.
float BotLevel::distanceTo(const bh::Object& o) const {
    if (!player_) return 0;
    bh::Vec3 d = o.position() - player_->position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// Depth first: the object's own colliders, then each child's whole subtree in turn. A trigger deep
// in the first child is thus found before one directly on the second. Null when there is none.
bh::Collider* BotLevel::triggerOf(bh::Object& o) {
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<bh::Collider*>(c.get()); col && col->isTrigger) return col;
    for (bh::Object* child : o.children())
        if (bh::Collider* col = triggerOf(*child)) return col;
    return nullptr;
}

BuildingManager* BotLevel::house() const {
    return house_.get();
}

}  // namespace app
