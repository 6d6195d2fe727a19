/*
 * Moves products from a carrier's stack onto the table against the lines of its order. The
 * player's checks come from the trigger, the waiter's through a separate entry, and both run the
 * same delivery check. One check handles the single line at checkCurrentOrder: it clears a
 * finished line, steps past one the carrier cannot serve, or sends one product flying. The line is
 * lowered at take-off, while the product joins the table's list on landing, when the callback lets
 * that kind of carrier send the next. Removal takes the oldest product and the rest slide down.
 */
#include "game/dining/ProductDeliver_AtTable.h"

#include <algorithm>

#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/Table_Base.h"
#include "game/level/Tutorial_Manager.h"
#include "game/player/CarrierErrands.h"

namespace {
float flightSeconds() {
    ReferenceManager* r = ReferenceManager::Instance();
    return r ? r->movementSpeed : 0.25f;
}
ProductReciever_Base* carrierOf(bh::Collider& other) {
    return other.object().getComponentInParent<ProductReciever_Base>();
}
/// Some open line wants a kind that `carrier` holds.
bool servesAny(const Order_UI_Manager& order, ProductReciever_Base& carrier) {
    // Looks at all the lines at once, unlike the delivery check, which sees one line per call.
    for (const Order& line : order.orders)
        if (line.Quantity > 0 && carrier.IsProdAvailable(line.rawMaterial)) return true;
    return false;
}
constexpr size_t kStackRoom = 16;  // products a table's lists hold without growing
}  // namespace

void ProductDeliver_AtTable::Awake() {
    ProductsInTable.reserve(kStackRoom);
    slides_.reserve(kStackRoom);
}

void ProductDeliver_AtTable::Start() {
    // A table already set in the level data is kept; otherwise the one on the same object is used.
    if (!table_Base) table_Base = getComponent<Table_Base>();
}

Order_UI_Manager* ProductDeliver_AtTable::order() const {
    Table_Base* t = table_Base.get();
    return t ? t->order_UI_Manager.get() : nullptr;
}

void ProductDeliver_AtTable::OnTriggerEnter(bh::Collider&) {
    // Whatever collider enters, the pass over the lines starts again at the first one. The index
    // is shared by all carriers at this table.
    checkCurrentOrder = 0;
}

void ProductDeliver_AtTable::OnTriggerStay(bh::Collider& other) {
    if (other.compareTag("Player")) Deliverorder_Player(other);
}

void ProductDeliver_AtTable::Deliverorder_Player(bh::Collider& other) {
    deliveryCheck(other, Carrier::Player);
}

void ProductDeliver_AtTable::Deliverorder_Waiter(bh::Collider& other) {
    deliveryCheck(other, Carrier::Waiter);
}

void ProductDeliver_AtTable::deliveryCheck(bh::Collider& other, Carrier who) {
    Order_UI_Manager* o = order();
    if (!o) return;
    const bool waiter = who == Carrier::Waiter;
    // A waiter whose table stopped taking deliveries (finished by someone else, or its next
    // group still walking in) does not wait there.
    if (waiter && !o->isPublished()) {
        Check_WherePlayerNeedToGo(other);
        return;
    }
    std::vector<Order>& lines = o->orders;
    if (lines.empty()) {
        if (waiter) Check_WherePlayerNeedToGo(other);
        o->DeActivate();
        return;
    }
    // The index runs past the end after the last line was skipped, or when lines were removed.
    // Going back to 0 makes the checks cycle through the order.
    if (checkCurrentOrder < 0 || checkCurrentOrder >= static_cast<int>(lines.size()))
        checkCurrentOrder = 0;
    const int i = checkCurrentOrder;
    const Order line = lines[static_cast<size_t>(i)];
    if (line.Quantity <= 0) {
        // The index stays as it is, because the next line has moved into this place. For a player,
        // an order emptied here is closed by the next check, through the branch for no lines.
        o->RemoveLine(i);
        if (waiter) {
            if (lines.empty()) o->DeActivate();
            Check_WherePlayerNeedToGo(other);
        }
        return;
    }
    ProductReciever_Base* carrier = carrierOf(other);
    if (!carrier || !carrier->IsProdAvailable(line.rawMaterial)) {
        // With lines A and B and a carrier holding just B, this check moves the index from 0 to 1
        // and the next one delivers B.
        ++checkCurrentOrder;
        if (!waiter) return;
        // A waiter with nothing left in hand goes back to a cooker. One who still carries
        // something stays while another open line can use it.
        if (!carrier || carrier->curently_Product_In_Player <= 0) {
            if (CarrierErrands* e = CarrierErrands::of(other.object()))
                e->TakeSomeDelay_and_MoneToNextCooker();
        } else if (!servesAny(*o, *carrier)) {
            // A pass over the open lines would serve nothing (another carrier was quicker):
            // the waiter goes on instead of cycling at the table for good.
            Check_WherePlayerNeedToGo(other);
        }
        return;
    }
    // The group is still sitting down: nothing goes on the table before its order is shown.
    if (!o->isPublished()) return;
    // Player and waiter have separate gates, so one of each can deliver at the same time, but each
    // kind has one product in flight at this table. The reference lets the code below close and
    // reopen the right one.
    bool& free = waiter ? SendNext_Waiter : SendNext_Player;
    if (!free) return;
    free = false;
    bh::Object* product = carrier->getAppListItem(line.rawMaterial);
    // Nothing takes off, so no landing would reopen the gate; it has to be reopened here. Stepping
    // the index keeps the next check from asking for the same line again.
    if (!product) {
        free = true;
        ++checkCurrentOrder;
        return;
    }
    carrier->decreaseCounter();
    carrier->RemoveProductFromList(line.rawMaterial, *product);
    // The callback runs when the flight ends, and by then the table or the carrier may be gone.
    // Both are held as references that are tested again on landing.
    bh::Ref<ProductDeliver_AtTable> self = this;
    bh::Ref<ProductReciever_Base> from = carrier;
    AddProtuctInTable(*product, i, [self, from, waiter] {
        ProductDeliver_AtTable* zone = self.get();
        // The tutorial step counts just for the player's deliveries and while its saved flag is
        // still 0. The landed product is already in the table's list at this point, so a first
        // burger is found.
        if (!waiter && zone && zone->IsAnyProd_Avaiable_In_Table(RawMaterial::Burger))
            if (Tutorial_Manager* t = Tutorial_Manager::Instance())
                if (bh::PlayerPrefs::GetInt(Tutorial_Manager::DeliverBurger_To_Table_Pref) == 0)
                    t->Burger_delivered_at_Table();
        // The carrier closes the gap in his stack even when the table no longer exists, which is
        // why this comes before the zone test.
        if (ProductReciever_Base* c = from.get()) c->ReqReArangeStack();
        if (!zone) return;
        zone->checkCurrentOrder = 0;
        (waiter ? zone->SendNext_Waiter : zone->SendNext_Player) = true;
    });
    // The check that leaves no open line ends the order's time in the queue, even if the
    // carrier walks off before the finished lines are cleared.
    if (!o->HasOpenLine()) o->DeActivate();
}

// Chooses a waiter's next errand from the first product he carries: if a queued table needs that
// kind he heads for a table, otherwise for a cooker. The kinds further back in his stack are not
// considered.
void ProductDeliver_AtTable::Check_WherePlayerNeedToGo(bh::Collider& other) {
    CarrierErrands* errands = CarrierErrands::of(other.object());
    if (!errands) return;
    ProductReciever_Base* carrier = carrierOf(other);
    Item* first = nullptr;
    // The counter and the list are both tested, because front() on an empty list would be
    // undefined.
    if (carrier && carrier->curently_Product_In_Player > 0 && !carrier->AllProductsAvalible.empty())
        first = carrier->AllProductsAvalible.front().get();
    if (!first) {
        errands->TakeSomeDelay_and_MoneToNextCooker();
        return;
    }
    Order_Management_System* queue = Order_Management_System::Instance();
    if (queue && queue->GetAllTables_Required_ThisItem(first->rawMaterial))
        errands->SetTargetOfTable();
    else
        errands->TakeSomeDelay_and_MoneToNextCooker();
}

bh::Vec3 ProductDeliver_AtTable::stackPosition(int index) const {
    return {0, yPos * static_cast<float>(index), 0};
}

void ProductDeliver_AtTable::AddProtuctInTable(bh::Object& product, int lineIndex,
                                               CarryCallback completion) {
    if (Order_UI_Manager* o = order())
        if (lineIndex >= 0 && lineIndex < static_cast<int>(o->orders.size())) {
            Order& line = o->orders[static_cast<size_t>(lineIndex)];
            // Lowered at take-off, not on landing, so that a second carrier arriving during the
            // flight does not bring a product for the same item. It also lets the caller see at
            // once whether the order still has an open line.
            --line.Quantity;
            o->UpdateText(lineIndex, line.Quantity);
        }
    bh::Object* holder = ProductHolder_Parent.get();
    if (!holder) holder = &object();
    // Above what stands on the table and what is already flying onto it.
    const int below = static_cast<int>(ProductsInTable.size()) + arriving_;
    // With two products standing and one in flight, the new one goes to place 3, at a height of
    // three times yPos. The first product goes to the holder's origin.
    bh::Vec3 to = below <= 0 ? bh::Vec3{} : stackPosition(below);
    // The target is in the holder's local space, so the product must be its child before the move
    // starts.
    product.setParent(holder, true);
    ++arriving_;
    bh::Ref<ProductDeliver_AtTable> self = this;
    bh::Ref<Item> item = product.getComponent<Item>();
    bh::tween::localMove(product, to, flightSeconds())
        .onComplete([self, item, done = std::move(completion)]() mutable {
            if (ProductDeliver_AtTable* zone = self.get()) {
                // Lowered even when the item has gone, or later products would be stacked above an
                // empty place.
                --zone->arriving_;
                if (Item* it = item.get()) {
                    zone->AddProductInList(it->object());
                    zone->GetNextPos();
                    ++zone->delivered_;
                    // One below it was eaten during the flight: it landed above its place.
                    zone->restack();
                }
            }
            // Runs after the list is updated, so the callback sees the landed product, and also
            // when the item or table has gone.
            if (done) done();
        });
}

void ProductDeliver_AtTable::AddProductInList(bh::Object& product) {
    if (Item* it = product.getComponent<Item>()) ProductsInTable.push_back(it);
}

void ProductDeliver_AtTable::RemoveProductFromList() {
    if (ProductsInTable.empty()) return;
    // The front of the list is the bottom of the stack. Removing it lowers the index of all the
    // others by one, so they must be moved down.
    ProductsInTable.erase(ProductsInTable.begin());
    restack();
}

void ProductDeliver_AtTable::restack() {
    const float seconds = flightSeconds();
    for (size_t i = 0; i < ProductsInTable.size(); ++i) {
        Item* it = ProductsInTable[i].get();
        if (!it) continue;
        bh::Vec3 to = stackPosition(static_cast<int>(i));
        bh::Vec3 d = it->object().localPosition - to;
        // Products already in place, to within about 0.001 units, are left alone and start no
        // needless move.
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-6f) continue;
        // An older slide of the same item is stopped first, or two moves would pull it to
        // different heights. The same pass drops finished slides, which keeps the list short.
        slides_.erase(std::remove_if(slides_.begin(), slides_.end(),
                                     [&](Slide& s) {
                                         if (s.item.get() == it) {
                                             s.tween.kill();
                                             return true;
                                         }
                                         return !s.tween.isActive();
                                     }),
                      slides_.end());
        slides_.push_back({it, bh::tween::localMove(it->object(), to, seconds)});
    }
}

std::vector<Item*> ProductDeliver_AtTable::getAppropriate_Raw_Mat_List(RawMaterial kind) const {
    std::vector<Item*> out;
    for (const bh::Ref<Item>& r : ProductsInTable)
        if (Item* it = r.get(); it && it->rawMaterial == kind) out.push_back(it);
    return out;
}

bool ProductDeliver_AtTable::IsAnyProd_Avaiable_In_Table(RawMaterial kind) const {
    // Entries whose item has gone are skipped, so they do not count as a product of any kind.
    return std::any_of(ProductsInTable.begin(), ProductsInTable.end(),
                       [kind](const bh::Ref<Item>& r) { return r && r->rawMaterial == kind; });
}

void ProductDeliver_AtTable::AddProtuctInTable_OnBtnClick() {
    const int n = currentlyProducts_InTable;
    bh::Vec3 to = n <= 0 ? bh::Vec3{} : stackPosition(static_cast<int>(ProductsInTable.size()) - 1);
    // Nothing is made when the counter has reached the capacity or the list holds fewer products
    // than the counter says. With a capacity of 4, a counter of 4 ends here.
    if (static_cast<int>(ProductsInTable.size()) < n || n >= CurrentRecievingCapacity) return;
    bh::Object* holder = ProductHolder_Parent.get();
    if (!holder) holder = &object();
    bh::Object* made =
        bh::instantiate(ProductPrefeb, holder, object().position(), object().rotation());
    if (!made) return;
    made->setLocalEulerAngles(bh::Vec3{});
    AddProductInList(*made);
    GetNextPos();
    const float seconds = flightSeconds();
    bh::tween::localMove(*made, to, seconds);
    bh::tween::localRotate(*made, bh::Vec3{}, 2 * seconds);
}

// The number of products in flight and the running slides are not registered, unlike the product
// list and the two gates.
BH_REGISTER_COMPONENT(ProductDeliver_AtTable) {
    using P = ProductDeliver_AtTable;
    type.field("ProductsInTable", &P::ProductsInTable);
    type.field("currentlyProducts_InTable", &P::currentlyProducts_InTable);
    type.field("CurrentRecievingCapacity", &P::CurrentRecievingCapacity);
    type.field("ProductHolder_Parent", &P::ProductHolder_Parent);
    type.field("ProductPrefeb", &P::ProductPrefeb);
    type.field("yPos", &P::yPos);
    type.field("ConterforOrder", &P::ConterforOrder);
    type.field("ConterforSubOrder", &P::ConterforSubOrder);
    type.field("SendNext_Player", &P::SendNext_Player);
    type.field("SendNext_Waiter", &P::SendNext_Waiter);
    type.field("table_Base", &P::table_Base);
    type.field("checkCurrentOrder", &P::checkCurrentOrder);
}
