#pragma once
// SceneRenderer: draws a RenderList with OpenGL 3.3: a shadow map from the sun, then every
// primitive kind in one instanced draw call (so a level is a handful of calls however many
// models it has), then the confetti. Needs a current GL context for its whole life.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "engine/render/RenderList.h"

namespace app::desktop {

class SceneRenderer {
  public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    bool init(std::string& error);
    /// Draws into the bound framebuffer of `width` x `height` pixels (clears it first).
    void draw(const bh::RenderList& list, int width, int height);
    /// Draw calls of the last draw().
    int drawCalls() const { return drawCalls_; }
    static constexpr int kShadowMapSize = 1024;

  private:
    struct Batch {
        GLuint vao = 0;
        GLuint instances = 0;
        size_t capacity = 0;  // instances the buffer holds
    };
    struct Mesh {
        GLuint vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        Batch casters, visible, particles;
    };
    void makeBatch(Mesh& mesh, Batch& b);
    void drawBatch(const Mesh& mesh, Batch& b, const std::vector<bh::MeshInstance>& items);

    Mesh meshes_[static_cast<int>(bh::MeshKind::Count)];
    GlProgram lit_, depth_;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int drawCalls_ = 0;
};

}  // namespace app::desktop
