#pragma once
// GL copies of the pictures made at run time (bh::Texture2D: downloads, video frames). A
// texture is uploaded when first drawn and again when its version changes; once nothing in the
// simulation holds it any more its GL copy is deleted (collect(), once a frame).
#include <epoxy/gl.h>
#include <imgui.h>

#include <memory>
#include <unordered_map>

#include "engine/render/Texture2D.h"

namespace app::desktop {

class TextureCache {
  public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// The GL texture of `t`, uploaded as needed.
    ImTextureID get(const std::shared_ptr<bh::Texture2D>& t);
    /// Deletes the copies of textures nobody holds.
    void collect();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<bh::Texture2D> source;
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const bh::Texture2D*, Entry> entries_;
};

}  // namespace app::desktop
