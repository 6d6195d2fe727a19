#pragma once
// The limits of what the data files may ask of the loader, so that a broken or hostile file is
// refused with an error instead of exhausting the stack, the memory or the time. The shipped
// files stay far below them (docs/scene-files.md lists them beside their own sizes).
#include <cstddef>

namespace bh {

struct LoadLimits {
    /// Bytes of one scene file (the largest level is under 100 KB).
    static constexpr size_t kSceneFileBytes = 8u << 20;
    /// Bytes of one template file (the largest is about 11 KB).
    static constexpr size_t kTemplateFileBytes = 1u << 20;
    /// Bytes of scenes/build-list.json.
    static constexpr size_t kBuildListBytes = 64u << 10;
    /// Lists and objects nested inside each other in any of those files (the shipped ones reach
    /// 17).
    static constexpr int kJsonDepth = 128;
    /// Depth of an object below the root the load starts at, template instances counted (the
    /// shipped levels reach 6).
    static constexpr int kObjectDepth = 100;
    /// Templates used inside templates, one inside the next (the shipped ones reach 2).
    static constexpr int kTemplateDepth = 32;
    /// Objects one template instance may make, the templates inside it included.
    static constexpr size_t kObjectsPerTemplate = 10000;
    /// Objects one scene load or one template instantiation may make (the largest level makes
    /// about 340).
    static constexpr size_t kObjectsPerLoad = 100000;
};

}  // namespace bh
