/*
 * Draws the painter's lists with OpenGL along two paths that share a fragment shader. World lists
 * are gathered by appendWorld(), already transformed into the scene, and go out in one drawWorld()
 * call that then empties the batch. The overlay is drawn straight from ImGui's draw data, command
 * by command, with its clip rectangles and textures. init() must succeed before either draw, and
 * uploadAtlas() before drawWorld(), which binds that atlas.
 */
#include "app/desktop/UiRenderer.h"

#include <cstddef>

namespace app::desktop {

namespace {

const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Positions arrive in world space, so uProj holds the view-projection matrix; the overlay's shader
// takes flat positions instead.
const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 1.0);
}
)";

// Fragments with alpha below 0.004, about one step of 255, are dropped before blending.
const char* kTexturedFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = vColor * texture(uTex, vUV);
    if (c.a < 0.004) discard;
    oColor = c;
}
)";

}  // namespace

UiRenderer::~UiRenderer() {
    // Names still at 0 were never created, as when init() stopped at a shader, and are passed
    // over.
    GLuint bufs[] = {overlayVbo_, overlayIbo_, worldVbo_, worldIbo_};
    for (GLuint b : bufs)
        if (b) glDeleteBuffers(1, &b);
    if (overlayVao_) glDeleteVertexArrays(1, &overlayVao_);
    if (worldVao_) glDeleteVertexArrays(1, &worldVao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool UiRenderer::init(std::string& error) {
    // Both programs are built before any buffer is made, so a shader error leaves no GL objects
    // from the steps below.
    if (!overlay_.build(kOverlayVertex, kTexturedFragment, error)) return false;
    if (!world_.build(kWorldVertex, kTexturedFragment, error)) return false;

    glGenVertexArrays(1, &overlayVao_);
    glBindVertexArray(overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The vertex array records the index buffer binding, so this has to happen while the array is
    // bound; the draws then find it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four packed bytes; GL_TRUE scales them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));

    glGenVertexArrays(1, &worldVao_);
    glBindVertexArray(worldVao_);
    glGenBuffers(1, &worldVbo_);
    glGenBuffers(1, &worldIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));
    glBindVertexArray(0);
    return true;
}

GLuint UiRenderer::uploadAtlas(const unsigned char* rgba, int width, int height) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Stops at level 3, where a texel covers 8 x 8 atlas pixels. Smaller levels would mix
    // neighbouring glyphs and icons, since the padding between them is only a few pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlas_;
}

void UiRenderer::appendWorld(const ImDrawList& dl, const bh::Mat4& m) {
    // Indices in a list count from its own start, so they are moved past the vertices already
    // gathered. With 1000 in the batch, index 5 of a command with VtxOffset 0 becomes 1005. The
    // batch uses 32-bit indices, so the sum may pass 65535.
    auto base = static_cast<uint32_t>(worldVertices_.size());
    for (const ImDrawVert& v : dl.VtxBuffer) {
        // The list lies in the plane z = 0 of its own space, and m places it in the scene.
        // Transforming here lets lists with different matrices share one draw call.
        bh::Vec3 p = m.transformPoint({v.pos.x, v.pos.y, 0});
        worldVertices_.push_back({p.x, p.y, p.z, v.uv.x, v.uv.y, v.col});
    }
    for (const ImDrawCmd& cmd : dl.CmdBuffer) {
        if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
        for (unsigned i = 0; i < cmd.ElemCount; ++i)
            worldIndices_.push_back(base + cmd.VtxOffset +
                                    dl.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
    }
}

void UiRenderer::drawWorld(const bh::Mat4& viewProjection) {
    // Lists can leave vertices without indices; these are dropped so that they do not pile up for
    // the next batch.
    if (worldIndices_.empty()) {
        worldVertices_.clear();
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written: the scene can hide the text, while layers in the same plane
    // do not hide one another and blend in the order they were added.
    glDepthMask(GL_FALSE);
    // Panels and texts are visible from both sides, and the flip of y may reverse their winding.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the surfaces slightly towards the viewer, so a label lying on a wall
    // does not flicker against it.
    glPolygonOffset(-1.0f, -4.0f);
    world_.use();
    glUniformMatrix4fv(world_.uniform("uProj"), 1, GL_FALSE, viewProjection.m);
    glUniform1i(world_.uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(worldVao_);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(worldVertices_.size() * sizeof(WorldVertex)),
                 worldVertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(worldIndices_.size() * sizeof(uint32_t)),
                 worldIndices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(worldIndices_.size()), GL_UNSIGNED_INT,
                   nullptr);
    ++drawCalls_;
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes have to come back on, because the mask also governs clearing the depth buffer
    // and drawing solid geometry.
    glDepthMask(GL_TRUE);
    worldVertices_.clear();
    worldIndices_.clear();
}

void UiRenderer::drawOverlay(const ImDrawData* data, int width, int height) {
    if (!data || data->CmdListsCount == 0) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    float l = data->DisplayPos.x, r = l + data->DisplaySize.x;
    float t = data->DisplayPos.y, b = t + data->DisplaySize.y;
    // The display's bottom edge is passed as the bottom and its top edge as the top, so ImGui's
    // downward y comes out upright.
    bh::Mat4 proj = bh::Mat4::orthographic(l, r, b, t, -1, 1);
    overlay_.use();
    glUniformMatrix4fv(overlay_.uniform("uProj"), 1, GL_FALSE, proj.m);
    glUniform1i(overlay_.uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    // Clip rectangles are in display units but the scissor is in pixels: a display 1280 wide on a
    // 2560 pixel target gives 2. An empty display falls back to 1 to avoid dividing by zero.
    float sx = data->DisplaySize.x > 0 ? static_cast<float>(width) / data->DisplaySize.x : 1;
    float sy = data->DisplaySize.y > 0 ? static_cast<float>(height) / data->DisplaySize.y : 1;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the contents of the same two buffers, so its commands must be drawn
        // before the next list is uploaded.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a special value and not a real function, so it must not be
                // called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor's origin is at the bottom left, so y is turned over: at height 1080, a
            // clip from 100 to 300 starts at 780 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            // The id is the GL texture name itself, in the form TextureCache::get() returns, so
            // atlas and run-time pictures need no separate handling.
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
            // The base vertex applies VtxOffset, which is what the painter's RendererHasVtxOffset
            // flag promises.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
            ++drawCalls_;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace app::desktop
