#pragma once
// Making copies at run time: of a template (bh::Prefab naming a template file or a live object)
// or of a live object with its subtree. The copy's Awake and OnEnable run after every field of
// every copied component is set.
#include "engine/core/Math.h"
#include "engine/data/Prefab.h"
#include "engine/data/Result.h"

namespace bh {

class Object;
class Scene;
class World;

/// A copy of `prefab` under `parent` (null: a root of the active scene), keeping the template's
/// local placement. Null (and an error line in the log) when the template cannot be built.
Object* instantiate(const Prefab& prefab, Object* parent = nullptr);
/// Same, placed at a world position and rotation.
Object* instantiate(const Prefab& prefab, Object* parent, Vec3 position, Quat rotation);
/// A copy of `original` and its subtree under `parent` (null: a root of the active scene),
/// with the original's local placement. Every registered field is copied; references that point
/// into the copied subtree point at the copies, others are kept.
Object* instantiate(const Object& original, Object* parent = nullptr);
Object* instantiate(const Object& original, Object* parent, Vec3 position, Quat rotation);

/// The same as the functions above, returning the error instead of logging it. `scene` is used
/// when `parent` is null (null: the active scene).
Result<Object*> tryInstantiate(World& world, const Prefab& prefab, Object* parent, Scene* scene,
                               const Vec3* position, const Quat* rotation);
Result<Object*> tryInstantiate(const Object& original, Object* parent, Scene* scene,
                               const Vec3* position, const Quat* rotation);

}  // namespace bh
