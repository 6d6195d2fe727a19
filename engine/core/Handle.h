#pragma once
// Handles: an index into a slot table plus a generation. A handle reads as absent once the thing
// it names is destroyed, so nothing holds a dangling pointer to a scene object or component.
//
// Each engine context has a slot table of its own (see engine/core/Context.h). The table's number
// sits in the top 8 bits of a handle's index, so a handle resolves in the table it was made in
// whichever context is current, and never names an object of another context. Table 0 serves
// things made while no context is current (a component built by hand outside any world).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bh {

class Tracked;

namespace detail {
struct Slot {
    Tracked* ptr = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

constexpr uint32_t kSlotBits = 24;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;  ///< at most 16.7 million live per table
constexpr size_t kSlotTables = 256;

/// One context's slot table. Slot 0 is never used, so a zero handle is null. A table outlives the
/// context that used it and goes to the next context made, generations and all, so a handle left
/// over from a destroyed context stays absent.
class SlotTable {
  public:
    constexpr SlotTable() = default;
    uint32_t acquire(Tracked* t);
    void release(uint32_t slot);
    Tracked* lookup(uint32_t slot, uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.ptr : nullptr;
    }
    uint32_t generation(uint32_t slot) const { return slots_[slot].generation; }
    size_t liveCount() const { return live_; }

  private:
    std::vector<Slot> slots_;
    uint32_t freeHead_ = 0;
    size_t live_ = 0;
};

/// The fixed directory of slot tables, by table number. Constant-initialised: usable from any
/// static initialiser.
extern std::array<SlotTable, kSlotTables> g_slotTables;

inline Tracked* resolveHandle(uint32_t index, uint32_t generation) {
    return g_slotTables[index >> kSlotBits].lookup(index & kSlotMask, generation);
}
}  // namespace detail

/// Base of everything a handle can name (scene objects and components). Takes its slot from the
/// current context's table.
class Tracked {
  public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();
    /// The slot within its table: dense per context, for tables indexed by object.
    uint32_t handleIndex() const { return index_ & detail::kSlotMask; }
    uint32_t handleGeneration() const { return generation_; }
    /// The table number and slot together, as a Ref keeps them.
    uint32_t handleKey() const { return index_; }

  private:
    uint32_t index_;
    uint32_t generation_;
};

/// A weak reference to a scene object or component of type T (or a type derived from it).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, like a pointer
        if (p) {
            index_ = p->handleKey();
            generation_ = p->handleGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        Tracked* t = detail::resolveHandle(index_, generation_);
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const {
        return index_ == o.index_ && generation_ == o.generation_;
    }
    bool operator==(const T* p) const { return get() == p; }
    /// True when the handle was never set (as opposed to set and since destroyed).
    bool isNull() const { return index_ == 0; }
    void reset() { index_ = generation_ = 0; }

  private:
    uint32_t index_ = 0;  // table number << kSlotBits | slot
    uint32_t generation_ = 0;
};

}  // namespace bh
