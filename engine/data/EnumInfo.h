#pragma once
// A registered enumeration: names and numeric values, for fields read by name or by number.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bh {

class EnumInfo {
  public:
    using Entry = std::pair<std::string, int64_t>;
    EnumInfo(std::string name, std::vector<Entry> entries)
        : name_(std::move(name)), entries_(std::move(entries)) {}

    const std::string& name() const { return name_; }
    const std::vector<Entry>& entries() const { return entries_; }
    /// The first name with this value, or null.
    const std::string* nameOf(int64_t value) const {
        for (auto& e : entries_)
            if (e.second == value) return &e.first;
        return nullptr;
    }
    bool valueOf(std::string_view name, int64_t& out) const {
        for (auto& e : entries_)
            if (e.first == name) {
                out = e.second;
                return true;
            }
        return false;
    }

  private:
    std::string name_;
    std::vector<Entry> entries_;
};

}  // namespace bh
