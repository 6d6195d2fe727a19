#pragma once
// Handles: an index into a slot table plus a generation. A handle reads as absent once the thing
// it names is destroyed, so nothing holds a dangling pointer to a scene object or component.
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
/// The process-wide slot table. Slot 0 is never used, so a zero handle is null.
class SlotTable {
  public:
    static SlotTable& get();
    uint32_t acquire(Tracked* t);
    void release(uint32_t index);
    Tracked* lookup(uint32_t index, uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }
    uint32_t generation(uint32_t index) const { return slots_[index].generation; }
    size_t liveCount() const { return live_; }

  private:
    SlotTable() { slots_.resize(1); }
    std::vector<Slot> slots_;
    uint32_t freeHead_ = 0;
    size_t live_ = 0;
};
}  // namespace detail

/// Base of everything a handle can name (scene objects and components).
class Tracked {
  public:
    Tracked() : slot_(detail::SlotTable::get().acquire(this)) {
        generation_ = detail::SlotTable::get().generation(slot_);
    }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { detail::SlotTable::get().release(slot_); }
    uint32_t handleIndex() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

  private:
    uint32_t slot_;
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
            index_ = p->handleIndex();
            generation_ = p->handleGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        Tracked* t = detail::SlotTable::get().lookup(index_, generation_);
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
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace bh
