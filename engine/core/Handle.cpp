/*
 * Gives each tracked object a slot at construction and frees it at destruction. Free slots form a
 * list threaded through nextFree, the latest freed being reused first; the vector grows only when
 * that list is empty.
 */
#include "engine/core/Handle.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Context.h"

namespace bh {

namespace detail {

constinit std::array<SlotTable, kSlotTables> g_slotTables;

uint32_t SlotTable::acquire(Tracked* t) {
    // Slot 0 is a placeholder, which leaves 0 free to mean the end of the free list.
    if (slots_.empty()) slots_.resize(1);
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        if (slots_.size() > kSlotMask) {
            std::fprintf(stderr,
                         "bunhouse: more than %u live objects and components in one "
                         "context\n",
                         kSlotMask);
            std::abort();
        }
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].ptr = t;
    slots_[index].nextFree = 0;
    ++live_;
    return index;
}

void SlotTable::release(uint32_t index) {
    Slot& s = slots_[index];
    s.ptr = nullptr;
    ++s.generation;
    // Zero is skipped on wrap-around because an unset Ref carries generation 0.
    if (s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = index;
    --live_;
}

}  // namespace detail

Tracked::Tracked() {
    const Context* c = Context::tryCurrent();
    const uint32_t table = c ? c->handleTable() : 0;
    detail::SlotTable& t = detail::g_slotTables[table];
    const uint32_t slot = t.acquire(this);
    index_ = table << detail::kSlotBits | slot;
    generation_ = t.generation(slot);
}

Tracked::~Tracked() {
    // The table comes from the stored index, as another context may be current by now.
    detail::g_slotTables[index_ >> detail::kSlotBits].release(index_ & detail::kSlotMask);
}

}  // namespace bh
