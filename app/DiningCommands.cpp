/*
 * Turns the live state of the dining room into JSON: one table in full, the customers the manager
 * has made, or the order queue. Each handler looks up its source when called, by object path or
 * through a static instance, and throws DriverError when it is missing. customerState serves both
 * the table and the customers answer, so a customer gets its word by the same rules in both. Empty
 * references are left out of the lists, except among a table's products, where they keep their
 * place.
 */
#include "app/DiningCommands.h"

#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/SceneCommands.h"
#include "engine/core/World.h"
#include "game/core/Item.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"

namespace app {

namespace {
// Gives JSON null for no object, so the key stays in the answer.
nlohmann::json pathOrNull(bh::World& world, const bh::Object* o) {
    return o ? nlohmann::json(world.pathOf(*o)) : nlohmann::json(nullptr);
}
nlohmann::json vec(bh::Vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}
/// The table an order bubble belongs to (the bubble itself when it names none).
const bh::Object* tableObjectOf(const Order_UI_Manager& order) {
    if (Table_Base* t = order.table_Base.get()) return &t->object();
    return &order.object();
}
}  // namespace

// The order of the tests decides, since several can hold at once: an inactive customer is "parked"
// whatever its flags say, and one both eating and seated is "eating". Only a customer who is
// neither is judged by its table: with one it is "toSeat", without one "leaving".
const char* customerState(const Customer& c) {
    if (!c.object().activeInHierarchy()) return "parked";
    if (c.IsEating) return "eating";
    if (c.isSeated()) return "seated";
    return c.CurrentTable ? "toSeat" : "leaving";
}

// The order bubble and the delivery zone are both optional. The defaults set before each block are
// what the answer holds when that part is absent.
nlohmann::json tableJson(bh::World& world, const Table_Base& t) {
    nlohmann::json customers = nlohmann::json::array();
    for (const bh::Ref<Customer>& r : t.DummyCustomerList) {
        Customer* c = r.get();
        if (!c) continue;
        customers.push_back({{"path", world.pathOf(c->object())},
                             {"state", customerState(*c)},
                             {"seat", c->chairIndex}});
    }
    nlohmann::json lines = nlohmann::json::array();
    bool queued = false, published = false, bubble = false;
    if (Order_UI_Manager* o = t.order_UI_Manager.get()) {
        for (const Order& line : o->orders)
            lines.push_back({{"kind", toString(line.rawMaterial)}, {"quantity", line.Quantity}});
        Order_Management_System* q = Order_Management_System::Instance();
        // Without an Order_Management_System nothing can be queued, so this is false and not an
        // error.
        queued = q && q->isQueued(o);
        published = o->isPublished();
        bubble = o->object().activeInHierarchy();
    }
    nlohmann::json products = nlohmann::json::array();
    int arriving = 0, cursor = 0;
    // The gates start as true, so a table with no delivery zone answers the same as one whose two
    // flags are set.
    bool playerGate = true, waiterGate = true;
    if (ProductDeliver_AtTable* z = t.productDeliver_AtTable.get()) {
        // An empty reference becomes "gone" so that positions still match ProductsInTable: three
        // entries with the middle one empty give three texts, the second being "gone".
        for (const bh::Ref<Item>& r : z->ProductsInTable)
            products.push_back(r ? toString(r->rawMaterial) : "gone");
        arriving = z->arrivingCount();
        cursor = z->checkCurrentOrder;
        playerGate = z->SendNext_Player;
        waiterGate = z->SendNext_Waiter;
    }
    // "seated" is the table's own counter, not a count of the "seated" states in "customers", so
    // the two can differ, for example once a customer is eating.
    return {{"seats", t.customerPos_ArondTable.size()},
            {"group", t.totalCuustomerRquested},
            {"seated", t.totalCustomerReched},
            {"customers", customers},
            {"lines", lines},
            {"queued", queued},
            {"published", published},
            {"bubble", bubble},
            {"products", products},
            {"arriving", arriving},
            {"cursor", cursor},
            {"gates", {{"player", playerGate}, {"waiter", waiterGate}}},
            {"coinStack", t.coinStack() != nullptr},
            {"groupsCalled", t.groupsCalled()},
            {"groupsDismissed", t.groupsDismissed()}};
}

void addDiningCommands(App& app, Driver& driver) {
    driver.add("table", "table <object path>", [&app](const Driver::Args& a) {
        // arg() throws when the path is missing, so a[0] exists by the time the error text below
        // uses it.
        bh::Object& o = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        Table_Base* t = o.getComponent<Table_Base>();
        if (!t) throw DriverError("\"" + a[0] + "\" is no table");
        return nlohmann::json{{"table", tableJson(app.world(), *t)}};
    });
    driver.add("customers", "customers", [&app](const Driver::Args&) {
        CustomerManager* m = CustomerManager::Instance();
        if (!m) throw DriverError("the loaded level has no CustomerManager");
        bh::World& w = app.world();
        nlohmann::json list = nlohmann::json::array();
        for (const bh::Ref<Customer>& r : m->made()) {
            Customer* c = r.get();
            if (!c) continue;
            // "state" looks at the customer itself while "pooled" asks the manager, so the answer
            // shows when the two disagree.
            list.push_back(
                {{"path", w.pathOf(c->object())},
                 {"state", customerState(*c)},
                 {"table", pathOrNull(w, c->CurrentTable ? &c->CurrentTable->object() : nullptr)},
                 {"seat", c->chairIndex},
                 {"position", vec(c->object().position())},
                 {"pooled", m->isParked(*c)}});
        }
        return nlohmann::json{{"customers", list}};
    });
    driver.add("queue", "queue", [&app](const Driver::Args&) {
        Order_Management_System* q = Order_Management_System::Instance();
        if (!q) throw DriverError("the loaded level has no Order_Management_System");
        nlohmann::json list = nlohmann::json::array();
        // Keeps the order of q->orders. A bubble that names no table is listed under its own path.
        for (const bh::Ref<Order_UI_Manager>& r : q->orders)
            if (Order_UI_Manager* o = r.get())
                list.push_back(app.world().pathOf(*tableObjectOf(*o)));
        return nlohmann::json{{"queue", list}};
    });
}

}  // namespace app
