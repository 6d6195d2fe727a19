/*
 * Draws one frame of a world in a fixed order: the scene, the world-space UI from far to near, the
 * screen canvases, then the caller's ImGui overlay. init has to succeed first, since it uploads
 * the atlas texture that the painted lists refer to. render draws into whatever framebuffer is
 * bound; renderToPixels binds its own, calls render and reads the result back.
 */
#include "app/desktop/FrameRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Text3D.h"
#include "engine/ui/UISystem.h"

namespace app::desktop {

FrameRenderer::~FrameRenderer() {
    worldList_.reset();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool FrameRenderer::init(std::string& error) {
    if (!scene_.init(error)) return false;
    if (!ui_.init(error)) return false;
    if (!painter_.init(error)) return false;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    painter_.atlasPixels(&pixels, &w, &h);
    GLuint tex = ui_.uploadAtlas(pixels, w, h);
    painter_.setTexture(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
    painter_.setTextureCache(&textures_);
    // A list apart from the ones ImGui puts on screen; the ImGui context must exist by now, as its
    // shared data is read here.
    worldList_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    return true;
}

void FrameRenderer::render(bh::World& world, int width, int height, float dt,
                           const Overlay& overlay) {
    // A window can report a size of 0; one pixel keeps the aspect ratio below from dividing by
    // zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto& ui = world.system<bh::UISystem>();
    ui.setScreenSize(static_cast<float>(width), static_cast<float>(height));
    ui.layout();
    list_.build(world, static_cast<float>(width) / static_cast<float>(height), dt);

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    // ImGui wants a positive time step, so a frame with dt 0 passes 0.0001.
    io.DeltaTime = std::max(dt, 1e-4f);
    ImGui::NewFrame();
    ui_.resetCounters();

    scene_.draw(list_, width, height);

    // Scene UI, far to near: canvases and 3D texts merged by distance.
    const auto& canvases = list_.canvases();
    const auto& texts = list_.texts();
    size_t ci = 0, ti = 0;
    ImDrawList& dl = *worldList_;
    const bh::Mat4 flip = bh::Mat4::trs({}, {}, {1, -1, 1});
    while (ci < canvases.size() || ti < texts.size()) {
        // Both lists must already run far to near, and a tie goes to the canvas. With canvases at
        // 9 and 4 and a text at 6, the order is 9, 6, 4.
        bool canvasNext = ti >= texts.size() ||
                          (ci < canvases.size() && canvases[ci].distance >= texts[ti].distance);
        // The reset also empties the texture and clip stacks, so both are pushed again for each
        // item.
        dl._ResetForNewFrame();
        dl.PushTextureID(painter_.texture());
        dl.PushClipRect({-1e6f, -1e6f}, {1e6f, 1e6f});
        if (canvasNext) {
            const auto& item = canvases[ci++];
            painter_.paintWorldCanvas(dl, *item.canvas);
            ui_.appendWorld(dl, item.world * flip);
        } else {
            const auto& item = texts[ti++];
            // Scales the painter's text units to the font size in the world; -k also turns y over,
            // as flip does for canvases.
            float k = item.text->fontSize / UiPainter::kTextUnits;
            painter_.paintText3D(dl, *item.text);
            ui_.appendWorld(dl, item.world * bh::Mat4::trs({}, {}, {k, -k, 1}));
        }
    }
    ui_.drawWorld(list_.view().viewProjection);

    ImDrawList& screen = *ImGui::GetBackgroundDrawList();
    // An unset pass counts as done, so it is never called. With canvases ordered 0, 10 and 100 and
    // a limit of 50, the pass paints between 10 and 100.
    bool passDone = !screenPass_;
    for (bh::Canvas* c : ui.screenCanvases()) {
        if (!passDone && c->sortingOrder >= screenPassBelow_) {
            screenPass_(screen);
            passDone = true;
        }
        painter_.paintScreenCanvas(screen, *c, ui);
    }
    if (!passDone) screenPass_(screen);
    if (overlay) overlay();
    ImGui::Render();
    ui_.drawOverlay(ImGui::GetDrawData(), width, height);
    textures_.collect();
}

bool FrameRenderer::ensureTarget(int width, int height) {
    if (fbo_ && width == targetW_ && height == targetH_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = width;
    targetH_ = height;
    return ok;
}

void FrameRenderer::renderToPixels(bh::World& world, int width, int height, float dt,
                                   std::vector<unsigned char>& rgba, const Overlay& overlay) {
    // Sized and zeroed first, so a failed target still leaves the caller a buffer of the full
    // size.
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (!ensureTarget(width, height)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    render(world, width, height, dt, overlay);
    glFinish();
    std::vector<unsigned char> rows(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    const size_t stride = static_cast<size_t>(width) * 4;
    // Turns the rows over: with height 3, output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride,
                    &rgba[static_cast<size_t>(y) * stride]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace app::desktop
