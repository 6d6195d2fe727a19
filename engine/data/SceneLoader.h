#pragma once
// Builds scenes from scene files (assets/scenes/<Name>.scene.json) and objects from template
// files (assets/templates/<Name>.template.json); the format is in docs/scene-files.md.
//
// Every object is built inside World::beginConstruction/endConstruction, so Awake and OnEnable
// run only once all fields and references are set. A load that fails destroys at once all it
// built and returns an error naming the file, the object path, the component and the field.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/data/Result.h"

namespace bh {

class World;
class Scene;
class Object;

class SceneLoader {
  public:
    /// Runs once the scene is built and every field is set, just before its Awake/OnEnable. An
    /// error refuses the load as a broken file would: nothing of the scene wakes, and the error
    /// is returned after the file's name.
    using BeforeAwake = std::function<Result<void>(Scene&)>;

    /// Loads assets/scenes/<sceneName>.scene.json into a new scene of `world`. Scene names are
    /// plain names inside scenes/ ("Level_01"); others are refused.
    static Result<Scene*> load(World& world, std::string_view sceneName, int buildIndex = -1,
                               const BeforeAwake& beforeAwake = {});
    /// Loads scene text; `file` is the name errors give for it.
    static Result<Scene*> loadText(World& world, std::string_view text, std::string_view sceneName,
                                   std::string_view file, int buildIndex = -1,
                                   const BeforeAwake& beforeAwake = {});
    /// Loads a parsed scene document.
    static Result<Scene*> loadDocument(World& world, const Json& doc, std::string_view sceneName,
                                       std::string_view file, int buildIndex = -1,
                                       const BeforeAwake& beforeAwake = {});

    /// The error for a file that did not parse: "<file>: bad JSON at line L, column C: what",
    /// or, for a value the JSON library refused, "<file>: object "A/B", component "T", field
    /// "f": what (line L, column C)". `templateName` is given for a template file.
    static std::string parseError(std::string_view file, const json::ParseFailure& failure,
                                  std::string_view templateName = {});

    /// Builds an instance of a template under `parent` (or as a root of `scene`, or of the
    /// active scene). With `position`/`rotation` the root is placed there in world space;
    /// otherwise it keeps the template's local values.
    static Result<Object*> instantiateTemplate(World& world, std::string_view templateName,
                                               Object* parent, Scene* scene = nullptr,
                                               std::optional<Vec3> position = std::nullopt,
                                               std::optional<Quat> rotation = std::nullopt);
};

}  // namespace bh
