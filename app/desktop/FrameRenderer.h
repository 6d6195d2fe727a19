#pragma once
// FrameRenderer: one drawn frame of a world: gathers the RenderList, lays the UI out for the
// target size, draws the scene, the world-space canvases and 3D texts, then the screen canvases
// and whatever the caller adds with ImGui (the pause menu). Draws into the window, or into an
// offscreen framebuffer whose pixels it reads back (screenshots).
#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/SceneRenderer.h"
#include "app/desktop/TextureCache.h"
#include "app/desktop/UiPainter.h"
#include "app/desktop/UiRenderer.h"
#include "engine/render/RenderList.h"

namespace bh {
class World;
}

namespace app::desktop {

class FrameRenderer {
  public:
    /// Extra ImGui work between the frame's start and its end (windows, foreground drawing).
    using Overlay = std::function<void()>;
    /// The immediate-mode UI pass, painted among the screen canvases in window pixels.
    using ScreenPass = std::function<void(ImDrawList&)>;

    FrameRenderer() = default;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;
    ~FrameRenderer();

    /// Needs a current GL context.
    bool init(std::string& error);
    /// Draws `world` into the bound framebuffer (`width` x `height` pixels), `dt` seconds
    /// after the last frame.
    void render(bh::World& world, int width, int height, float dt, const Overlay& overlay = {});
    /// Draws into an offscreen framebuffer and returns its pixels (RGBA, top row first).
    void renderToPixels(bh::World& world, int width, int height, float dt,
                        std::vector<unsigned char>& rgba, const Overlay& overlay = {});

    /// Paints `pass` after the screen canvases ordered below `belowOrder` and before the rest:
    /// the immediate-mode UI is over the game's canvases but under what the ad SDK puts on top of
    /// the whole game.
    void setScreenPass(ScreenPass pass, int belowOrder) {
        screenPass_ = std::move(pass);
        screenPassBelow_ = belowOrder;
    }

    const bh::RenderList& list() const { return list_; }
    int drawCalls() const { return scene_.drawCalls() + ui_.drawCalls(); }
    UiPainter& painter() { return painter_; }

  private:
    bool ensureTarget(int width, int height);

    bh::RenderList list_;
    SceneRenderer scene_;
    UiPainter painter_;
    UiRenderer ui_;
    TextureCache textures_;
    std::unique_ptr<ImDrawList> worldList_;
    ScreenPass screenPass_;
    int screenPassBelow_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int targetW_ = 0, targetH_ = 0;
};

}  // namespace app::desktop
