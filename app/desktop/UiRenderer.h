#pragma once
// UiRenderer: the OpenGL side of the UI. It owns the font-and-icon texture, draws ImGui's draw
// data over the window (screen canvases, the pause menu), and draws the draw lists of
// world-space canvases and 3D texts inside the scene, mapped by their world matrices, in one
// depth-tested pass from far to near.
#include <epoxy/gl.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "engine/render/Mat4.h"

namespace app::desktop {

class UiRenderer {
  public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    bool init(std::string& error);
    /// Uploads the atlas (RGBA, top row first) with mip levels; returns the texture.
    GLuint uploadAtlas(const unsigned char* rgba, int width, int height);

    /// Adds the vertices of `dl` mapped by `planeToWorld` (x, y of the list; z = 0) to this
    /// frame's scene UI.
    void appendWorld(const ImDrawList& dl, const bh::Mat4& planeToWorld);
    /// Draws and forgets this frame's scene UI.
    void drawWorld(const bh::Mat4& viewProjection);
    /// Draws ImGui's draw data over a framebuffer of `width` x `height` pixels.
    void drawOverlay(const ImDrawData* data, int width, int height);
    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }

  private:
    struct WorldVertex {
        float x, y, z, u, v;
        uint32_t color;
    };
    GlProgram overlay_, world_;
    GLuint atlas_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint worldVao_ = 0, worldVbo_ = 0, worldIbo_ = 0;
    std::vector<WorldVertex> worldVertices_;
    std::vector<uint32_t> worldIndices_;
    int drawCalls_ = 0;
};

}  // namespace app::desktop
