#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bh {

class Object;

/// A loaded scene: a name, its build index (-1 when it is not in the build list) and its roots.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<Object*>& roots() const { return roots_; }

    /// How the scene came to be loaded, kept by the scene manager to refuse load cycles: the
    /// frame of the load, and the scenes whose waking or starting in that same frame led to it,
    /// outermost first ("Boot", "Game").
    struct LoadOrigin {
        int64_t frame = -1;
        std::vector<std::string> chain;
    };
    LoadOrigin loadOrigin;

  private:
    friend class World;
    friend class Object;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<Object*> roots_;
};

}  // namespace bh
