#include "engine/core/Handle.h"

namespace bh::detail {

SlotTable& SlotTable::get() {
    static SlotTable table;
    return table;
}

uint32_t SlotTable::acquire(Tracked* t) {
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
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
    if (s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = index;
    --live_;
}

}  // namespace bh::detail
