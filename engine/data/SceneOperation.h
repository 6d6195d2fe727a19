#pragma once
// An asynchronous scene load or unload. It completes at the start of a later frame: `isDone`
// turns true, `scene` (for loads) is set, and `onComplete` runs. A failed operation is done with
// `error` set.
#include <functional>
#include <string>

namespace bh {

class Scene;

class SceneOperation {
  public:
    bool isDone = false;
    /// 0 until the operation completes, then 1.
    float progress = 0;
    std::string sceneName;
    /// The loaded scene, once done (null for unloads and failures).
    Scene* scene = nullptr;
    /// Empty unless the operation failed.
    std::string error;
    /// Called once when the operation completes (at once if it already has).
    std::function<void(SceneOperation&)> onComplete;

    bool succeeded() const { return isDone && error.empty(); }
};

}  // namespace bh
