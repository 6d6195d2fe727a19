#pragma once
// Ids of the objects and components of one file being built. Ids inside a template instance
// are stored with the instance's prefix ("cooker1/tray"), so they never clash with the file's.
#include <string>
#include <string_view>
#include <unordered_map>

namespace bh {

class Object;
class Component;

struct IdTarget {
    Object* object = nullptr;
    Component* component = nullptr;  ///< set when the id was given to a component
};

class IdTable {
  public:
    /// False when the key is taken already.
    bool add(std::string key, IdTarget target) {
        return map_.emplace(std::move(key), target).second;
    }
    const IdTarget* find(const std::string& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    void reserve(size_t n) { map_.reserve(n); }
    size_t size() const { return map_.size(); }
    void clear() { map_.clear(); }

  private:
    std::unordered_map<std::string, IdTarget> map_;
};

}  // namespace bh
