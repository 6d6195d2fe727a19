#pragma once
// A pool of reusable slots stored in fixed pages, so a slot never moves once made: code may keep
// a reference to a slot (or run a callable stored in it) while other slots are being taken.
// Slots are default-constructed once, when their page is made, and then reused as they are;
// the owner resets a slot's contents when it gives it back.
#include <cstdint>
#include <memory>
#include <vector>

namespace bh {

template <class T, unsigned PageBits = 8>
class PagedPool {
  public:
    static constexpr uint32_t kPageSize = 1u << PageBits;

    /// A free slot, the most recently released first (it is the one most likely in cache).
    uint32_t acquire() {
        if (free_.empty()) grow();
        uint32_t i = free_.back();
        free_.pop_back();
        ++used_;
        return i;
    }
    void release(uint32_t i) {
        free_.push_back(i);  // never grows: capacity is reserved for every slot made
        --used_;
    }

    T& operator[](uint32_t i) { return pages_[i >> PageBits][i & (kPageSize - 1)]; }
    const T& operator[](uint32_t i) const { return pages_[i >> PageBits][i & (kPageSize - 1)]; }

    /// Number of slots ever made; valid indices are below it.
    uint32_t size() const { return static_cast<uint32_t>(pages_.size()) * kPageSize; }
    /// Slots currently taken.
    uint32_t used() const { return used_; }

    /// Makes enough pages for `n` slots at once.
    void reserve(uint32_t n) {
        while (size() < n) grow();
    }

  private:
    void grow() {
        uint32_t base = size();
        pages_.push_back(std::make_unique<T[]>(kPageSize));
        free_.reserve(size());
        // Highest first, so acquire hands out slots in ascending order.
        for (uint32_t i = kPageSize; i-- > 0;) free_.push_back(base + i);
    }

    std::vector<std::unique_ptr<T[]>> pages_;
    std::vector<uint32_t> free_;
    uint32_t used_ = 0;
};

}  // namespace bh
