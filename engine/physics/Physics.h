#pragma once
// The physics world of one World: colliders, trigger contacts, queries, simple bodies and
// joints. Made on first use through world.system<Physics>(); runs one step inside every fixed
// physics step (Phase::Physics, after the components' FixedUpdate).
//
// A step moves the bodies, finds every overlapping pair in which at least one collider is a
// trigger (a uniform grid on x and z, then the exact shape test), and dispatches OnTriggerEnter
// when a contact begins, OnTriggerStay on every later step while it lasts and OnTriggerExit once
// when it ends. Callbacks go to every active-and-enabled component on each collider's object and on
// the object of the collider's body when that is an ancestor, with the other collider as the
// argument. Pairs are dispatched in the order the colliders were registered (lower first).
//
// A collider that leaves while touching (disabled, object deactivated or destroyed) gives the
// other party one OnTriggerExit and gets none itself. For a disabled or deactivated collider it
// comes at the next step; a destroyed one is gone by then, so its exits are sent while it is
// being destroyed, at the end of the frame.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"

namespace bh {

class Collider;
class Rigidbody;
class Joint;

class Physics : public WorldSystem {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr int kLayerCount = 32;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(World& world);
    ~Physics() override;

    /// Height (y, metres) of the ground plane that bodies come to rest on.
    float groundHeight = 0;
    /// Acceleration of bodies that use gravity, metres per second squared.
    Vec3 gravity{0, -9.81f, 0};
    /// Edge of a broad-phase grid cell in metres (x and z). About twice the size of a typical
    /// collider works well; the grid coarsens itself when the colliders spread far apart.
    float broadPhaseCellSize = 4.0f;

    /// Whether colliders on layers `a` and `b` make contacts. All pairs do by default. Layers
    /// are 0..31; others are refused with a warning.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// The nearest collider on `layerMask` that the ray from `origin` along `direction` enters
    /// within `maxDistance` metres. A collider the ray starts inside is not hit.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, bool includeTriggers = true);
    /// Every such hit, nearest first, into `out` (cleared first). Returns the count.
    size_t raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      std::vector<RaycastHit>& out, bool includeTriggers = true);
    /// Every collider on `layerMask` that touches the sphere, in registration order, into `out`
    /// (cleared first). Returns the count.
    size_t overlapSphere(Vec3 center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                         bool includeTriggers = true);

    /// One physics step of `dt` seconds. The world calls it; tests and benchmarks may too.
    void step(float dt);

    size_t colliderCount() const { return entries_.size() - deadEntries_; }
    size_t bodyCount() const { return bodies_.size(); }
    /// Trigger contacts found by the last step.
    size_t contactCount() const { return liveContacts_; }
    /// The nearest registered body on `o` or an ancestor, or null.
    Rigidbody* attachedBody(const Object& o) const;

    // Registration, called by the components from OnEnable and OnDisable.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);

    void onComponentDestroyed(Component& c) override;
    void onObjectDestroyed(Object& o) override;

  private:
    struct Entry {
        Collider* collider = nullptr;
        uint64_t serial = 0;
        Shape shape;
        Aabb box;
        // What shape and box were worked out from; shaped is false until they first were.
        Pose pose;
        ShapeInputs inputs;
        bool shaped = false;
        Object* object = nullptr;
        int body = -1;  // index in bodies_, valid during a step
        int layer = 0;
        bool trigger = false;
        // Whether its object or its body's object may handle OnTriggerStay, as found when
        // stayAttached components had been attached in the world, the receiver lists were at
        // stayVersion and its body was stayBody (see lastBody).
        bool stayWanted = false;
        uint64_t stayAttached = ~uint64_t{0}, stayVersion = 0, stayBody = 0;
        // What the last pair search saw of it (its place then, or kNoIndex when it was not
        // registered), and whether everything a pair test reads is the same now.
        uint32_t lastIndex = kNoIndex;
        bool unchanged = false;
        Shape lastShape;
        uint64_t lastBody = 0;  // the body object's handle key and generation, 0 for none
        int lastLayer = 0;
        bool lastTrigger = false;
    };
    static constexpr uint32_t kNoIndex = 0xffffffffu;
    struct Span {  // grid cells an entry's bounds cover this step
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        bool large = false;
    };
    struct CellItem {  // an entry filed in a grid cell, with what the pair loop checks first
        uint32_t entry;
        int x0, z0;  // its first cell
        bool trigger;
        bool unchanged;  // the entry's
    };
    struct BodyRec {
        Rigidbody* body = nullptr;
        Object* object = nullptr;
        float bottom = 0;  // lowest point of its solid colliders before this step's motion
        bool hasSolid = false;
        bool moved = false;
    };
    struct Contact {
        uint64_t sa = 0, sb = 0;  // registration serials, sa < sb
        Ref<Collider> a, b;
        Ref<Object> aBody, bBody;  // body objects other than the colliders' own objects
        uint32_t ia = 0, ib = 0;   // entry indices as of the step that found it
        bool gone = false;         // a party left since; its exit is owed through departed_
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool toA, toB;  // which parties are told
        Contact c;
    };

    void refreshEntry(Entry& e) const;
    int findBodyIndex(const Object& o) const;
    void refreshAll();
    void moveBodies(float dt);
    void findContacts();
    void diffContacts();
    void dispatch(const std::vector<Event>& events);
    bool wantsStay(uint32_t entry, const Ref<Object>& bodyObject);
    void deliver(Kind kind, const Ref<Collider>& receiver, uint64_t receiverSerial,
                 const Ref<Object>& bodyObject, const Ref<Collider>& other);
    void deliverTo(const Ref<Object>& target, Kind kind, const Ref<Collider>& other);
    /// One trigger callback of `kind` to `c`.
    static void call(Component& c, Kind kind, Collider& other);
    /// The plain walk over `target`'s components [from, count): what deliverTo falls back to
    /// when a callback changes the components of the object it is telling.
    void deliverByIndex(const Ref<Object>& target, Kind kind, const Ref<Collider>& other,
                        size_t from, size_t count);
    void compactEntries();
    /// Whether entries `a` and `b` (indices of the last pair search) were in contact then.
    void indexContacts();
    static int clampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

    World& world_;
    uint32_t layerMatrix_[kLayerCount];
    std::vector<Entry> entries_;  // colliders in registration order; null ones left since
    size_t deadEntries_ = 0;
    std::vector<Span> spans_;          // per entry, this step
    std::vector<uint32_t> cellStart_;  // per grid cell, its first index in cellItems_ (+ end)
    std::vector<uint32_t> cellCursor_;
    std::vector<CellItem> cellItems_;  // entries grouped by cell
    std::vector<uint32_t> large_;      // entries too big to file into cells
    std::vector<BodyRec> bodies_;
    std::vector<int32_t> bodyBySlot_;  // object handle index -> index in bodies_, or -1
    std::vector<Joint*> joints_;
    std::vector<Contact> contacts_;       // current contacts, sorted by (sa, sb)
    size_t liveContacts_ = 0;             // those not gone
    std::vector<uint32_t> contactStart_;  // per entry, first index in contactList_ (+ end)
    std::vector<uint32_t> contactList_;   // indices into contacts_, grouped by entry
    std::vector<uint64_t> pairs_;         // this step's contacts: lower entry index << 32 | higher
    std::vector<Contact> next_;
    std::vector<Event> events_;
    // The components of an object that may handle trigger callbacks, in component order: all
    // but those whose base hooks have run (Component's idle bits). Kept per object handle slot;
    // valid while the slot's generation and the object's component count are those it was built
    // for and it is not marked stale. A destroyed component or object marks it (its removal could
    // hide an addition), as does a base hook found out on delivery.
    // An object with more than kInlineReceivers of them is walked in full (and its list built
    // again at its next event, when its components' base hooks may have been found out).
    static constexpr int kInlineReceivers = 3;
    struct Receiver {
        Component* component;
        uint32_t index;  // in the object's component list
        uint8_t kinds;   // a bit per Kind it may handle
    };
    struct Receivers {
        uint32_t generation = 0;  // the object's handle generation when built
        bool stale = true;        // to be built again at the next look-up
        uint32_t componentCount = 0;
        uint32_t build = 0;  // counts rebuilds, so a walk notices one made under it
        uint8_t kinds = 0;   // union of the list's
        uint8_t count = 0;   // in list
        bool overflow = false;
        Receiver list[kInlineReceivers];
    };
    Receivers& receiversOf(Object& o);
    std::vector<Receivers> receivers_;
    uint64_t receiversVersion_ = 1;  // moves when a rebuilt list handles other kinds than before
    // Exits owed to the remaining party of a contact whose other party left. Appended to
    // between steps and consumed by the next one; each generation is one such period.
    std::vector<Event> departed_;
    uint64_t departedGeneration_ = 1;
    uint64_t nextSerial_ = 1;
    uint64_t steps_ = 0;
    size_t searchedEntries_ = 0;      // entries_.size() at the last pair search
    std::vector<uint32_t> nowIndex_;  // an entry's place now by its place at the last search
    bool layersChanged_ = true;       // the layer matrix changed since the last pair search
    bool stepping_ = false;
};

}  // namespace bh
