#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

/// A body closer to the ground than this (metres) while not rising counts as resting on it.
constexpr float kGroundSlop = 1e-4f;
/// A collider whose bounds cover more grid cells than this is paired with every other one
/// rather than filed into cells.
constexpr int kLargeSpanCells = 16;

// Poses and shape inputs are compared to the bit, as raw bytes: no padding may hide in them.
static_assert(sizeof(Pose) == 10 * sizeof(float));
static_assert(sizeof(ShapeInputs) == 7 * sizeof(float));

bool contactLess(uint64_t sa, uint64_t sb, uint64_t ta, uint64_t tb) {
    return sa != ta ? sa < ta : sb < tb;
}

}  // namespace

Physics::Physics(World& world) : world_(world) {
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), kAllLayers);
    world.addHook(Phase::Physics, 0, [this] { step(world_.time().fixedDeltaTime); });
}

Physics::~Physics() {
    // The world destroys its components before its systems; this only matters for a Physics
    // torn down on its own.
    for (Entry& e : entries_)
        if (e.collider) e.collider->serial_ = 0;
    for (BodyRec& b : bodies_) b.body->index_ = -1;
    for (Joint* j : joints_) j->index_ = -1;
}

// ---- layers ----

void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::warning("Physics: layer collision " + std::to_string(a) + "/" + std::to_string(b) +
                     " refused: layers are 0 to 31");
        return;
    }
    layersChanged_ = true;
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
}

bool Physics::layersCollide(int a, int b) const {
    return (layerMatrix_[clampLayer(a)] >> clampLayer(b)) & 1u;
}

// ---- registration ----

void Physics::addCollider(Collider& c) {
    if (c.serial_ != 0) return;
    c.serial_ = nextSerial_++;
    c.index_ = static_cast<uint32_t>(entries_.size());
    Entry e;
    e.collider = &c;
    e.serial = c.serial_;
    refreshEntry(e);
    entries_.push_back(e);
}

void Physics::removeCollider(Collider& c) {
    const uint64_t s = c.serial_;
    if (s == 0) return;
    const uint32_t k = c.index_;
    c.serial_ = 0;
    entries_[k].collider = nullptr;
    ++deadEntries_;

    // The exits this collider owes others stay in one run of departed_, so that they can be
    // found at once if it is destroyed; an earlier run of this period moves to the end.
    const auto begin = static_cast<uint32_t>(departed_.size());
    if (c.owedGeneration_ == departedGeneration_) {
        for (uint32_t i = c.owedBegin_; i < c.owedEnd_; ++i) {
            Event ev = departed_[i];
            if (!ev.toA && !ev.toB) continue;
            departed_[i].toA = departed_[i].toB = false;
            departed_.push_back(ev);
        }
    }
    // Contacts it was part of end now; the other party is owed one exit at the next step. The
    // party that leaves is told nothing: exits owed to it fail the serial check on delivery.
    if (k + 1 < contactStart_.size()) {
        for (uint32_t p = contactStart_[k]; p < contactStart_[k + 1]; ++p) {
            Contact& ct = contacts_[contactList_[p]];
            if (ct.gone || (ct.sa != s && ct.sb != s)) continue;
            ct.gone = true;
            --liveContacts_;
            const bool otherIsA = ct.sb == s;
            const uint64_t otherSerial = otherIsA ? ct.sa : ct.sb;
            Collider* other = (otherIsA ? ct.a : ct.b).get();
            if (other && other->serial_ == otherSerial)
                departed_.push_back(Event{Kind::Exit, otherIsA, !otherIsA, ct});
        }
    }
    c.owedBegin_ = begin;
    c.owedEnd_ = static_cast<uint32_t>(departed_.size());
    c.owedGeneration_ = departedGeneration_;
}

void Physics::addBody(Rigidbody& b) {
    if (b.index_ >= 0) return;
    b.index_ = static_cast<int>(bodies_.size());
    BodyRec r;
    r.body = &b;
    r.object = &b.object();
    bodies_.push_back(r);
    const uint32_t slot = r.object->handleIndex();
    if (slot >= bodyBySlot_.size()) bodyBySlot_.resize(slot + 1, -1);
    bodyBySlot_[slot] = b.index_;
}

void Physics::removeBody(Rigidbody& b) {
    const int k = b.index_;
    if (k < 0) return;
    b.index_ = -1;
    b.grounded_ = false;
    b.held_ = false;
    const int last = static_cast<int>(bodies_.size()) - 1;
    // The object may carry another body that should take over its slot.
    const uint32_t slot = bodies_[k].object->handleIndex();
    if (bodyBySlot_[slot] == k) {
        bodyBySlot_[slot] = -1;
        for (int j = 0; j <= last; ++j)
            if (j != k && bodies_[j].object == bodies_[k].object) bodyBySlot_[slot] = j;
    }
    if (k != last) {
        bodies_[k] = bodies_[last];
        bodies_[k].body->index_ = k;
        const uint32_t movedSlot = bodies_[k].object->handleIndex();
        if (bodyBySlot_[movedSlot] == last) bodyBySlot_[movedSlot] = k;
    }
    bodies_.pop_back();
}

void Physics::addJoint(Joint& j) {
    if (j.index_ >= 0) return;
    j.index_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
}

void Physics::removeJoint(Joint& j) {
    const int k = j.index_;
    if (k < 0) return;
    j.index_ = -1;
    if (static_cast<size_t>(k) + 1 != joints_.size()) {
        joints_[k] = joints_.back();
        joints_[k]->index_ = k;
    }
    joints_.pop_back();
}

void Physics::onComponentDestroyed(Component& c) {
    // Its removal from the object's list follows; the count alone would not see an addition.
    if (const uint32_t slot = c.object().handleIndex(); slot < receivers_.size())
        receivers_[slot].stale = true;
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        removeCollider(*col);
        // Exits owed to others about this collider cannot wait for the next step: by then the
        // collider, their argument, no longer exists. Send them now.
        if (col->owedGeneration_ == departedGeneration_) {
            const uint32_t end = col->owedEnd_;
            col->owedGeneration_ = 0;
            for (uint32_t i = col->owedBegin_; i < end; ++i) {
                Event ev = departed_[i];  // callbacks may append to departed_
                departed_[i].toA = departed_[i].toB = false;
                if (ev.toA) deliver(ev.kind, ev.c.a, ev.c.sa, ev.c.aBody, ev.c.b);
                if (ev.toB) deliver(ev.kind, ev.c.b, ev.c.sb, ev.c.bBody, ev.c.a);
            }
        }
    } else if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
        removeBody(*body);
    } else if (auto* joint = dynamic_cast<Joint*>(&c)) {
        removeJoint(*joint);
    }
}

// ---- the step ----

int Physics::findBodyIndex(const Object& o) const {
    if (bodies_.empty()) return -1;
    for (const Object* a = &o; a; a = a->parent()) {
        const uint32_t slot = a->handleIndex();
        if (slot < bodyBySlot_.size() && bodyBySlot_[slot] >= 0) return bodyBySlot_[slot];
    }
    return -1;
}

Rigidbody* Physics::attachedBody(const Object& o) const {
    const int i = findBodyIndex(o);
    return i >= 0 ? bodies_[i].body : nullptr;
}

void Physics::refreshEntry(Entry& e) const {
    Object& o = e.collider->object();
    e.object = &o;
    // Most colliders stand still: their shape is kept while the pose and the collider's own
    // inputs are the same to the bit (the same inputs give the same shape).
    const Pose pose = Pose::of(o);
    const ShapeInputs inputs = e.collider->shapeInputs();
    if (!e.shaped || std::memcmp(&pose, &e.pose, sizeof(Pose)) != 0 ||
        std::memcmp(&inputs, &e.inputs, sizeof inputs) != 0) {
        e.shape = e.collider->shapeAt(pose);
        e.box = e.shape.bounds();
        e.pose = pose;
        e.inputs = inputs;
        e.shaped = true;
    }
    e.layer = clampLayer(o.layer);
    e.trigger = e.collider->isTrigger;
}

void Physics::compactEntries() {
    // Places as of the last pair search; entries registered since then have none.
    for (size_t r = 0; r < entries_.size(); ++r)
        entries_[r].lastIndex = r < searchedEntries_ ? static_cast<uint32_t>(r) : kNoIndex;
    if (deadEntries_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (!entries_[r].collider) continue;
        entries_[w] = entries_[r];
        entries_[w].collider->index_ = static_cast<uint32_t>(w);
        ++w;
    }
    entries_.resize(w);
    deadEntries_ = 0;
}

void Physics::refreshAll() {
    compactEntries();
    for (BodyRec& b : bodies_) {
        b.bottom = kInfinity;
        b.hasSolid = false;
        b.moved = false;
    }
    for (Entry& e : entries_) {
        refreshEntry(e);
        e.body = findBodyIndex(*e.object);
        if (e.body >= 0 && !e.trigger) {
            BodyRec& b = bodies_[e.body];
            b.bottom = std::min(b.bottom, e.box.min.y);
            b.hasSolid = true;
        }
    }
}

void Physics::moveBodies(float dt) {
    for (BodyRec& r : bodies_) r.body->held_ = false;
    for (Joint* j : joints_)
        if (Rigidbody* b = j->body(); b && b->index_ >= 0) b->held_ = true;

    bool anyMoved = false;
    for (BodyRec& r : bodies_) {
        Rigidbody& b = *r.body;
        if (b.isKinematic || b.held_) {
            if (b.held_) b.velocity = Vec3::zero();
            b.grounded_ = false;
            continue;
        }
        if (b.useGravity) b.velocity += gravity * dt;
        Vec3 d = b.velocity * dt;
        // Bodies without solid colliders rest with their origin on the ground.
        const float bottom = r.hasSolid ? r.bottom : Pose::of(*r.object).position.y;
        b.grounded_ = false;
        if (bottom + d.y <= groundHeight + kGroundSlop && b.velocity.y <= 0) {
            // Landing is fully inelastic with full friction: the body stops where it touches.
            d = {0, groundHeight - bottom, 0};
            b.velocity = Vec3::zero();
            b.grounded_ = true;
        }
        if (d.sqrLength() > 1e-14f) {
            const Object* parent = r.object->parent();
            r.object->localPosition += parent ? parent->inverseTransformVector(d) : d;
            r.moved = true;
            anyMoved = true;
        }
    }
    if (!anyMoved) return;
    // A moved body carries its colliders (and any nested bodies' colliders) along.
    for (Entry& e : entries_)
        if (e.body >= 0) refreshEntry(e);
}

void Physics::findContacts() {
    next_.clear();
    pairs_.clear();
    large_.clear();
    const size_t n = entries_.size();
    spans_.resize(n);
    // A pair of entries that are both as they were at the last search has the same contact as
    // then: such pairs are not tested at all, the last search's contacts between two of them are
    // kept (below). contacts_ is still the last search's here; nowIndex_ takes an entry's place
    // then to its place now.
    nowIndex_.assign(searchedEntries_, kNoIndex);
    for (uint32_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.lastIndex != kNoIndex) nowIndex_[e.lastIndex] = i;
        const Object* bo = e.body >= 0 ? bodies_[e.body].object : nullptr;
        const uint64_t body = bo ? uint64_t{bo->handleKey()} << 32 | bo->handleGeneration() : 0;
        e.unchanged = !layersChanged_ && e.lastIndex != kNoIndex && e.lastBody == body &&
                      e.lastLayer == e.layer && e.lastTrigger == e.trigger &&
                      e.lastShape.type == e.shape.type &&
                      std::memcmp(&e.lastShape.center, &e.shape.center,
                                  sizeof(Shape) - offsetof(Shape, center)) == 0;
        e.lastShape = e.shape;
        e.lastBody = body;
        e.lastLayer = e.layer;
        e.lastTrigger = e.trigger;
    }
    layersChanged_ = false;
    searchedEntries_ = n;
    if (n < 2) return;

    // A uniform grid over x and z, sized to the colliders this step: each collider goes into
    // every cell its bounds cover (counting sort), and pairs are tested cell by cell. Colliders
    // that cover many cells (floors, big volumes) are tested against everyone instead.
    float minX = kInfinity, minZ = kInfinity, maxX = -kInfinity, maxZ = -kInfinity;
    for (const Entry& e : entries_) {
        if (!std::isfinite(e.box.min.x + e.box.max.x + e.box.min.z + e.box.max.z)) continue;
        minX = std::min(minX, e.box.min.x);
        minZ = std::min(minZ, e.box.min.z);
        maxX = std::max(maxX, e.box.max.x);
        maxZ = std::max(maxZ, e.box.max.z);
    }
    if (minX > maxX) return;  // nothing placed anywhere finite
    float cell = std::max(broadPhaseCellSize, 1e-3f);
    const double maxCells = 4.0 * static_cast<double>(n) + 64.0;
    auto cellsAlong = [&](float extent) {
        return std::floor(static_cast<double>(extent) / cell) + 1;
    };
    while (cellsAlong(maxX - minX) * cellsAlong(maxZ - minZ) > maxCells) cell *= 2;
    const int nx = static_cast<int>(cellsAlong(maxX - minX));
    const int nz = static_cast<int>(cellsAlong(maxZ - minZ));
    const float inv = 1.0f / cell;
    auto cellOf = [inv](float v, float origin, int count) {
        return std::clamp(static_cast<int>((v - origin) * inv), 0, count - 1);
    };

    const size_t cellCount = static_cast<size_t>(nx) * static_cast<size_t>(nz);
    cellStart_.assign(cellCount + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const Aabb& b = entries_[i].box;
        Span& sp = spans_[i];
        sp.large = false;
        if (!std::isfinite(b.min.x + b.max.x + b.min.z + b.max.z)) {
            sp.x0 = 1;  // an empty span: never placed, never paired
            sp.x1 = 0;
            continue;
        }
        sp.x0 = cellOf(b.min.x, minX, nx);
        sp.x1 = cellOf(b.max.x, minX, nx);
        sp.z0 = cellOf(b.min.z, minZ, nz);
        sp.z1 = cellOf(b.max.z, minZ, nz);
        if ((sp.x1 - sp.x0 + 1) * (sp.z1 - sp.z0 + 1) > kLargeSpanCells) {
            sp.large = true;
            large_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int z = sp.z0; z <= sp.z1; ++z)
            for (int x = sp.x0; x <= sp.x1; ++x) ++cellStart_[static_cast<size_t>(z) * nx + x + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(cellStart_[cellCount]);
    cellCursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const Span& sp = spans_[i];
        if (sp.large || sp.x0 > sp.x1) continue;
        const CellItem item{static_cast<uint32_t>(i), sp.x0, sp.z0, entries_[i].trigger,
                            entries_[i].unchanged};
        for (int z = sp.z0; z <= sp.z1; ++z)
            for (int x = sp.x0; x <= sp.x1; ++x)
                cellItems_[cellCursor_[static_cast<size_t>(z) * nx + x]++] = item;
    }

    auto bodyObject = [this](const Entry& e) {
        if (e.body < 0 || bodies_[e.body].object == e.object) return Ref<Object>();
        return Ref<Object>(bodies_[e.body].object);
    };
    auto testPair = [&](uint32_t ia, uint32_t ib) {
        const Entry& a = entries_[ia];
        const Entry& b = entries_[ib];
        if (!a.trigger && !b.trigger) return;
        if (a.object == b.object || (a.body >= 0 && a.body == b.body)) return;
        if (!a.box.overlaps(b.box)) return;
        if (!((layerMatrix_[a.layer] >> b.layer) & 1u)) return;
        if (!overlap(a.shape, b.shape)) return;
        // Entries are in registration order, so the lower index is the lower serial.
        pairs_.push_back(ia < ib ? (uint64_t{ia} << 32 | ib) : (uint64_t{ib} << 32 | ia));
    };

    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            const size_t c = static_cast<size_t>(z) * nx + x;
            const uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
            for (uint32_t p = begin; p + 1 < end; ++p) {
                const CellItem a = cellItems_[p];
                for (uint32_t q = p + 1; q < end; ++q) {
                    const CellItem& b = cellItems_[q];
                    if ((!a.trigger && !b.trigger) || (a.unchanged && b.unchanged)) continue;
                    // A pair sharing several cells is tested only in the first one they share.
                    if (std::max(a.x0, b.x0) != x || std::max(a.z0, b.z0) != z) continue;
                    testPair(a.entry, b.entry);
                }
            }
        }
    }
    for (size_t k = 0; k < large_.size(); ++k) {
        const uint32_t ia = large_[k];
        for (uint32_t ib = 0; ib < n; ++ib) {
            if (ib == ia || spans_[ib].x0 > spans_[ib].x1) continue;
            // Large with large: once, from the one listed first.
            if (spans_[ib].large && ib < ia) continue;
            if (entries_[ia].unchanged && entries_[ib].unchanged) continue;
            testPair(ia, ib);
        }
    }
    for (const Contact& ct : contacts_) {
        if (ct.gone) continue;
        const uint32_t ia = nowIndex_[ct.ia], ib = nowIndex_[ct.ib];
        if (ia == kNoIndex || ib == kNoIndex || !entries_[ia].unchanged || !entries_[ib].unchanged)
            continue;
        pairs_.push_back(ia < ib ? (uint64_t{ia} << 32 | ib) : (uint64_t{ib} << 32 | ia));
    }
    // Sorted by (lower, higher) entry index, which is the order of their serials.
    std::sort(pairs_.begin(), pairs_.end());
    for (const uint64_t pair : pairs_) {
        const auto ia = static_cast<uint32_t>(pair >> 32);
        const auto ib = static_cast<uint32_t>(pair);
        const Entry& lo = entries_[ia];
        const Entry& hi = entries_[ib];
        next_.push_back(Contact{lo.serial, hi.serial, lo.collider, hi.collider, bodyObject(lo),
                                bodyObject(hi), ia, ib, false});
    }
}

void Physics::diffContacts() {
    events_.clear();
    for (const Event& ev : departed_)
        if (ev.toA || ev.toB) events_.push_back(ev);
    departed_.clear();
    ++departedGeneration_;
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < next_.size()) {
        if (i < contacts_.size() && contacts_[i].gone) {
            ++i;  // ended by a departure; its exit is among the owed ones
        } else if (j == next_.size() ||
                   (i < contacts_.size() &&
                    contactLess(contacts_[i].sa, contacts_[i].sb, next_[j].sa, next_[j].sb))) {
            events_.push_back(Event{Kind::Exit, true, true, contacts_[i++]});
        } else if (i == contacts_.size() ||
                   contactLess(next_[j].sa, next_[j].sb, contacts_[i].sa, contacts_[i].sb)) {
            events_.push_back(Event{Kind::Enter, true, true, next_[j++]});
        } else {
            events_.push_back(Event{Kind::Stay, true, true, next_[j++]});
            ++i;
        }
    }
    contacts_.swap(next_);
    next_.clear();
    liveContacts_ = contacts_.size();
}

void Physics::indexContacts() {
    // Each entry's contacts, so that a collider that leaves finds its own at once.
    contactStart_.assign(entries_.size() + 1, 0);
    for (const Contact& ct : contacts_) {
        ++contactStart_[ct.ia + 1];
        ++contactStart_[ct.ib + 1];
    }
    for (size_t k = 0; k < entries_.size(); ++k) contactStart_[k + 1] += contactStart_[k];
    contactList_.resize(contactStart_.back());
    cellCursor_.assign(contactStart_.begin(), contactStart_.end() - 1);
    for (uint32_t c = 0; c < contacts_.size(); ++c) {
        contactList_[cellCursor_[contacts_[c].ia]++] = c;
        contactList_[cellCursor_[contacts_[c].ib]++] = c;
    }
}

void Physics::step(float dt) {
    if (stepping_) {
        Log::error("Physics: step called from inside a physics step; ignored");
        return;
    }
    stepping_ = true;
    ++steps_;
    refreshAll();
    moveBodies(dt);
    findContacts();
    diffContacts();
    indexContacts();
    // From here on callbacks run; they may register, unregister and destroy anything, so only
    // the event list (which nothing else touches) is walked.
    dispatch(events_);
    stepping_ = false;
}

// ---- dispatch ----

void Physics::dispatch(const std::vector<Event>& events) {
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& ev = events[i];
        // Most parties of a lasting contact handle no stays: they are skipped without a look-up.
        // The second party is asked after the first one's callbacks have run.
        const bool stay = ev.kind == Kind::Stay;
        if (ev.toA && (!stay || wantsStay(ev.c.ia, ev.c.aBody)))
            deliver(ev.kind, ev.c.a, ev.c.sa, ev.c.aBody, ev.c.b);
        if (ev.toB && (!stay || wantsStay(ev.c.ib, ev.c.bBody)))
            deliver(ev.kind, ev.c.b, ev.c.sb, ev.c.bBody, ev.c.a);
    }
}

bool Physics::wantsStay(uint32_t entry, const Ref<Object>& bodyObject) {
    // The entries of this step's contacts are still where they were found (nothing is compacted
    // before the next step), and lastBody is their body of this step. The answer holds until a
    // component is attached anywhere (a callback may add a handler) or a receiver list is
    // rebuilt with other kinds; handlers that go or are disabled are skipped on delivery.
    Entry& e = entries_[entry];
    const uint64_t attached = world_.componentsAttached();
    if (e.stayAttached == attached && e.stayVersion == receiversVersion_ &&
        e.stayBody == e.lastBody)
        return e.stayWanted;
    bool wanted = false;
    if (Collider* c = e.collider) {  // null: it left since, and is told nothing
        wanted = receiversOf(c->object()).kinds & Component::kIdleTriggerStay;
        if (Object* b = bodyObject.get(); !wanted && b)
            wanted = receiversOf(*b).kinds & Component::kIdleTriggerStay;
    }
    e.stayWanted = wanted;
    // Read after the look-ups, which may have rebuilt a list.
    e.stayAttached = attached;
    e.stayVersion = receiversVersion_;
    e.stayBody = e.lastBody;
    return wanted;
}

void Physics::deliver(Kind kind, const Ref<Collider>& receiver, uint64_t receiverSerial,
                      const Ref<Object>& bodyObject, const Ref<Collider>& other) {
    // A receiver that has left the physics world since (or came back as a new registration)
    // is told nothing about this contact.
    Collider* r = receiver.get();
    if (!r || r->serial_ != receiverSerial) return;
    deliverTo(Ref<Object>(&r->object()), kind, other);
    if (bodyObject.isNull()) return;
    r = receiver.get();
    if (!r || r->serial_ != receiverSerial) return;
    deliverTo(bodyObject, kind, other);
}

Physics::Receivers& Physics::receiversOf(Object& o) {
    const uint32_t slot = o.handleIndex();
    if (slot >= receivers_.size()) receivers_.resize(slot + 1);
    Receivers& r = receivers_[slot];
    const auto& comps = o.components();
    if (!r.stale && r.generation == o.handleGeneration() && r.componentCount == comps.size())
        return r;
    // Answers kept about this object (Entry::stayWanted) are only out of date when its own list
    // comes out different; a new object in the slot has a handle no answer was kept for.
    const bool sameObject = r.generation == o.handleGeneration();
    const uint8_t before = r.kinds;
    r.stale = false;
    r.generation = o.handleGeneration();
    r.componentCount = static_cast<uint32_t>(comps.size());
    ++r.build;
    r.kinds = 0;
    r.count = 0;
    r.overflow = false;
    constexpr uint8_t kTriggerBits =
        Component::kIdleTriggerEnter | Component::kIdleTriggerStay | Component::kIdleTriggerExit;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        const auto kinds = static_cast<uint8_t>(~c->idleHooks_ & kTriggerBits);
        if (!kinds) continue;
        if (r.count < kInlineReceivers)
            r.list[r.count++] = Receiver{c, static_cast<uint32_t>(i), kinds};
        else
            r.overflow = true;
        r.kinds |= kinds;
    }
    if (sameObject && r.kinds != before) ++receiversVersion_;
    return r;
}

void Physics::onObjectDestroyed(Object& o) {
    if (o.handleIndex() < receivers_.size()) receivers_[o.handleIndex()].stale = true;
}

void Physics::deliverTo(const Ref<Object>& target, Kind kind, const Ref<Collider>& other) {
    Object* o = target.get();
    Collider* oc = other.get();
    if (!o || !oc || !o->scene() || !o->scene()->isLoaded()) return;
    const uint8_t bit = kind == Kind::Enter  ? Component::kIdleTriggerEnter
                        : kind == Kind::Stay ? Component::kIdleTriggerStay
                                             : Component::kIdleTriggerExit;
    const uint32_t slot = o->handleIndex();
    const Receivers* r = &receiversOf(*o);
    if (!(r->kinds & bit)) return;
    const uint32_t build = r->build;
    const size_t count = r->componentCount;
    if (r->overflow) {
        receivers_[slot].stale = true;
        deliverByIndex(target, kind, other, 0, count);
        return;
    }
    bool learnt = false;  // a component's base hook ran: the list can shrink
    // Components added by a callback wait for the next event.
    for (size_t k = 0; k < r->count; ++k) {
        const Receiver rec = r->list[k];
        if (!(rec.kinds & bit)) continue;
        Component* c = rec.component;
        if (!c->isActiveAndEnabled()) continue;
        call(*c, kind, *oc);
        // The callback may have destroyed either party outright (an immediate scene unload).
        o = target.get();
        oc = other.get();
        if (!o || !oc) return;
        r = &receivers_[slot];
        if (r->build != build || r->stale || r->generation != o->handleGeneration() ||
            r->componentCount != o->components().size()) {
            // It changed this object's components: go on as the plain walk would.
            deliverByIndex(target, kind, other, rec.index + 1, count);
            return;
        }
        learnt = learnt || (c->idleHooks_ & bit);
    }
    if (learnt) receivers_[slot].stale = true;
}

void Physics::call(Component& c, Kind kind, Collider& other) {
    switch (kind) {
        case Kind::Enter:
            c.OnTriggerEnter(other);
            break;
        case Kind::Stay:
            c.OnTriggerStay(other);
            break;
        case Kind::Exit:
            c.OnTriggerExit(other);
            break;
    }
}

void Physics::deliverByIndex(const Ref<Object>& target, Kind kind, const Ref<Collider>& other,
                             size_t from, size_t count) {
    Object* o = target.get();
    Collider* oc = other.get();
    for (size_t i = from; o && oc && i < count; ++i) {
        const auto& comps = o->components();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        call(*c, kind, *oc);
        o = target.get();
        oc = other.get();
    }
}

// ---- queries ----

size_t Physics::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                              std::vector<Collider*>& out, bool includeTriggers) {
    out.clear();
    if (!(radius >= 0)) return 0;
    const Shape q = Shape::sphere(center, radius);
    const Aabb qb = q.bounds();
    for (Entry& e : entries_) {
        if (!e.collider || (!includeTriggers && e.collider->isTrigger)) continue;
        if (!((layerMask >> clampLayer(e.collider->object().layer)) & 1u)) continue;
        refreshEntry(e);
        if (qb.overlaps(e.box) && overlap(q, e.shape)) out.push_back(e.collider);
    }
    return out.size();
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, bool includeTriggers) {
    const float len = direction.length();
    if (len < 1e-6f || !(maxDistance >= 0)) return false;
    const Vec3 d = direction / len;
    bool found = false;
    float best = maxDistance;
    for (Entry& e : entries_) {
        if (!e.collider || (!includeTriggers && e.collider->isTrigger)) continue;
        if (!((layerMask >> clampLayer(e.collider->object().layer)) & 1u)) continue;
        refreshEntry(e);
        if (!raycastBounds(e.box, origin, d, best)) continue;
        float t;
        Vec3 n;
        if (bh::raycast(e.shape, origin, d, best, t, n) && (!found || t < best)) {
            found = true;
            best = t;
            hit = RaycastHit{origin + d * t, n, t, e.collider};
        }
    }
    return found;
}

size_t Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           std::vector<RaycastHit>& out, bool includeTriggers) {
    out.clear();
    const float len = direction.length();
    if (len < 1e-6f || !(maxDistance >= 0)) return 0;
    const Vec3 d = direction / len;
    for (Entry& e : entries_) {
        if (!e.collider || (!includeTriggers && e.collider->isTrigger)) continue;
        if (!((layerMask >> clampLayer(e.collider->object().layer)) & 1u)) continue;
        refreshEntry(e);
        if (!raycastBounds(e.box, origin, d, maxDistance)) continue;
        float t;
        Vec3 n;
        if (!bh::raycast(e.shape, origin, d, maxDistance, t, n)) continue;
        // Insertion keeps equal distances in registration order.
        RaycastHit h{origin + d * t, n, t, e.collider};
        out.push_back(h);
        size_t k = out.size() - 1;
        while (k > 0 && out[k - 1].distance > t) {
            out[k] = out[k - 1];
            --k;
        }
        out[k] = h;
    }
    return out.size();
}

}  // namespace bh
