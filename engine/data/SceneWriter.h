#pragma once
// Writes a loaded scene back out as a scene file that loads into the same objects, components
// and field values. Template instances are written expanded. References get ids made from the
// object path ("Restaurant/Cooker_1"); references to objects outside the scene are written as
// null, with a warning.
#include <string>

#include "engine/data/Json.h"
#include "engine/data/Result.h"

namespace bh {

class Scene;
class Object;

class SceneWriter {
  public:
    static Json write(const Scene& scene);
    /// One object and its subtree in the object shape of scene and template files (a template
    /// file's content); references outside the subtree are written as null.
    static Json writeObject(const Object& root);
    /// Writes the scene to `path` (indented, through a temporary file).
    static Result<void> save(const Scene& scene, const std::string& path);
};

/// The scene as a scene-file document (SceneWriter::write).
inline Json writeScene(const Scene& scene) {
    return SceneWriter::write(scene);
}

}  // namespace bh
