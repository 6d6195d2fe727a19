/*
 * Renders a frame in two passes over instanced meshes: depth from the sun into a shadow map, then
 * colour into the framebuffer the caller had bound. init() must succeed first; it builds both
 * programs, uploads each mesh once and creates the shadow target. Each batch pairs a mesh's shared
 * vertex and index buffers with its own instance buffer, wired together by makeBatch(). draw()
 * hands the instance lists to drawBatch(), which refills that buffer and issues one call per
 * non-empty list. The vertex shader splits light into a shadowed part and a sun part, and the
 * fragment shader scales the latter by the shadow look-up.
 */
#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/PrimitiveMesh.h"

namespace app::desktop {

namespace {

// Lighting is worked out per vertex (primitives are flat-sided or smooth and low-poly, so this
// loses nothing visible) and only the shadow look-up runs per pixel: the software rasteriser
// spends its time in fragment shaders.
const char* kInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uShadowVP;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowStrength;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uTwoSided;
uniform float uGlow;
out vec3 vShade;    // colour where the sun is blocked
out vec3 vLit;      // colour added where the sun reaches
out vec4 vShadow;   // position in the shadow map
out float vNdl;     // how squarely the sun hits, for the depth bias
flat out float vAlpha;
void main() {
    vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
    vec3 toCam = normalize(uCamPos - w.xyz);
    if (uTwoSided == 1 && dot(n, toCam) < 0.0) n = -n;
    float ndl = dot(n, -uSunDir);
    float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Walls darken a little toward the floor: a cheap contact shade.
    float contact = mix(0.72, 1.0, clamp(w.y * 1.2 + 0.1, 0.0, 1.0));
    ambient *= mix(contact, 1.0, clamp(n.y, 0.0, 1.0));
    float rim = 1.0 - max(dot(n, toCam), 0.0);
    vec3 base = iColor.rgb * ambient * 0.62 + vec3(rim * rim * rim * 0.10);
    vec3 sun = iColor.rgb * uSunColor * diffuse * 0.62;
    float fog = clamp((length(uCamPos - w.xyz) - uFogStart) / max(uFogEnd - uFogStart, 1.0), 0.0, 1.0) * 0.7;
    // Shadowed, the sun still gives (1 - strength) of its light.
    vShade = mix(base + sun * (1.0 - uShadowStrength), uFogColor, fog);
    vLit = sun * uShadowStrength * (1.0 - fog);
    // Confetti glows a little, so pieces turned away from the sun stay bright.
    vShade = mix(vShade, iColor.rgb, uGlow);
    vLit *= 1.0 - uGlow;
    if (ndl <= 0.0) vLit = vec3(0.0);
    vNdl = max(ndl, 0.0);
    vAlpha = iColor.a;
    vShadow = uShadowVP * w;
    gl_Position = uViewProj * w;
}
)";

// Maps the shadow position from -1..1 to 0..1 and compares it with the stored depth. Points
// outside the map keep `sh` at 1 and count as sunlit. The depth bias grows from 0.0008 where the
// sun hits squarely to 0.0033 at grazing angles, where one shadow texel spans more depth and a
// surface would otherwise shade itself.
const char* kLitFragment = R"(#version 330 core
in vec3 vShade;
in vec3 vLit;
in vec4 vShadow;
in float vNdl;
flat in float vAlpha;
out vec4 oColor;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uTexel;
void main() {
    float sh = 1.0;
    if (uShadows == 1) {
        vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
            float ref = p.z - (0.0008 + 0.0025 * (1.0 - vNdl));
            // Two hardware-filtered (2 x 2) taps half a texel apart: a soft edge for little cost.
            sh = 0.5 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.25) * uTexel, ref)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.25) * uTexel, ref)));
        }
    }
    oColor = vec4(vShade + vLit * sh, vAlpha);
}
)";

// Uses the same attribute locations as the lit vertex shader, so both programs can draw from the
// layout makeBatch() sets up. The normal and colour attributes are simply not read here.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// Nothing to output: the depth test writes the fragment's depth by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// GL_FALSE means no transpose, so `m.m` is handed over as column-major data.
void setMat(GLint loc, const bh::Mat4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

}  // namespace

// Names still 0 were never created, as after an init() that stopped early or for the `particles`
// batch of any mesh but Quad, so they are skipped.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        for (Batch* b : {&m.casters, &m.visible, &m.particles}) {
            if (b->vao) glDeleteVertexArrays(1, &b->vao);
            if (b->instances) glDeleteBuffers(1, &b->instances);
        }
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

// On false, `error` holds the reason and the renderer must not be drawn with. Whatever was created
// up to that point is left for the destructor.
bool SceneRenderer::init(std::string& error) {
    if (!lit_.build(kInstancedVertex, kLitFragment, error)) return false;
    if (!depth_.build(kDepthVertex, kDepthFragment, error)) return false;

    for (int k = 0; k < static_cast<int>(bh::MeshKind::Count); ++k) {
        bh::MeshData data = bh::makeMesh(static_cast<bh::MeshKind>(k),
                                         k == static_cast<int>(bh::MeshKind::Sphere) ? 12 : 14);
        Mesh& m = meshes_[k];
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(bh::MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Casters and visible instances are separate lists, so each gets its own instance buffer
        // and neither pass overwrites the other's data.
        makeBatch(m, m.casters);
        makeBatch(m, m.visible);
        // Confetti is drawn with the Quad mesh, so no other mesh needs this batch; elsewhere its
        // capacity stays 0 and it must not be passed to drawBatch().
        if (k == static_cast<int>(bh::MeshKind::Quad)) makeBatch(m, m.particles);
    }
    glBindVertexArray(0);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a texture read return the result of the depth comparison, as sampler2DShadow requires:
    // 1 where the reference is no farther than the stored depth. With linear filtering the results
    // of neighbouring texels are blended, not their depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has depth only. Without these two calls OpenGL 3.3 would expect a colour
    // attachment and report it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

// Records the whole vertex layout in a VAO. Each attribute pointer captures the array buffer bound
// at that moment, so the mesh's buffer must be bound for attributes 0 and 1 and the instance
// buffer for 2 to 9. The locations must match those in the shaders.
void SceneRenderer::makeBatch(Mesh& mesh, Batch& b) {
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(bh::MeshVertex),
                          reinterpret_cast<void*>(offsetof(bh::MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(bh::MeshVertex),
                          reinterpret_cast<void*>(offsetof(bh::MeshVertex, nx)));
    // The index buffer binding is stored in the VAO, so drawBatch() need not bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);

    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    b.capacity = 256;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity * sizeof(bh::MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(bh::MeshInstance));
    // An attribute holds at most four floats, so the model matrix takes four locations, one per
    // column, 16 bytes apart. The normal matrix below does the same with three columns of 12
    // bytes.
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(
            2 + i, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offsetof(bh::MeshInstance, model) + sizeof(float) * 4 * i));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(2 + i, 1);
    }
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(6 + i);
        glVertexAttribPointer(
            6 + i, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offsetof(bh::MeshInstance, normal) + sizeof(float) * 3 * i));
        glVertexAttribDivisor(6 + i, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(bh::MeshInstance, color)));
    glVertexAttribDivisor(9, 1);
    glBindVertexArray(0);
}

void SceneRenderer::drawBatch(const Mesh& mesh, Batch& b,
                              const std::vector<bh::MeshInstance>& items) {
    if (items.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    // Capacity doubles until the items fit and never shrinks: 600 instances raise 256 to 1024. It
    // must start above 0, as makeBatch() ensures, or the doubling would not end.
    if (items.size() > b.capacity) {
        while (b.capacity < items.size()) b.capacity *= 2;
    }
    // Orphan the storage each frame so the driver never waits for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity * sizeof(bh::MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(items.size() * sizeof(bh::MeshInstance)), items.data());
    // The VAO refers to the instance buffer by name, so it stays valid although the storage was
    // just replaced.
    glBindVertexArray(b.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(items.size()));
    ++drawCalls_;
}

void SceneRenderer::draw(const bh::RenderList& list, int width, int height) {
    drawCalls_ = 0;
    const auto& sun = list.sun();
    const auto& view = list.view();
    constexpr int kQuad = static_cast<int>(bh::MeshKind::Quad);
    // The shadow pass binds its own framebuffer, so the caller's is remembered here and bound
    // again for the colour pass.
    GLint previousFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The depth mask also governs glClear, so it must be on before either pass clears its depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Clockwise triangles count as front faces, which decides what the back-face culling in the
    // colour pass drops.
    glFrontFace(GL_CW);

    bool shadows = sun.shadows;
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths a little away from the sun, more on steep slopes, so that casters
        // do not shadow their own surfaces. It works together with the bias in the fragment
        // shader; changing one affects how much the other must do.
        glPolygonOffset(1.5f, 3.0f);
        // Flat quads must cast a shadow whichever side faces the sun.
        glDisable(GL_CULL_FACE);
        depth_.use();
        setMat(depth_.uniform("uViewProj"), sun.shadowViewProjection);
        for (int k = 0; k < static_cast<int>(bh::MeshKind::Count); ++k)
            drawBatch(meshes_[k], meshes_[k].casters, list.casters(static_cast<bh::MeshKind>(k)));
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(0, 0, width, height);
    const bh::Color bg = view.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // glUniform calls act on the program in use, so this must come before all the uniforms below.
    lit_.use();
    setMat(lit_.uniform("uViewProj"), view.viewProjection);
    setMat(lit_.uniform("uShadowVP"), sun.shadowViewProjection);
    glUniform3f(lit_.uniform("uSunDir"), sun.direction.x, sun.direction.y, sun.direction.z);
    glUniform3f(lit_.uniform("uSunColor"), sun.color.r * sun.intensity, sun.color.g * sun.intensity,
                sun.color.b * sun.intensity);
    glUniform3f(lit_.uniform("uSky"), sun.ambientSky.r, sun.ambientSky.g, sun.ambientSky.b);
    glUniform3f(lit_.uniform("uGround"), sun.ambientGround.r, sun.ambientGround.g,
                sun.ambientGround.b);
    glUniform1f(lit_.uniform("uShadowStrength"), sun.shadowStrength);
    glUniform1i(lit_.uniform("uShadows"), shadows ? 1 : 0);
    glUniform1f(lit_.uniform("uTexel"), 1.0f / kShadowMapSize);
    glUniform3f(lit_.uniform("uCamPos"), view.position.x, view.position.y, view.position.z);
    // Fog fades toward the clear colour, so distant models blend into the background.
    glUniform3f(lit_.uniform("uFogColor"), bg.r, bg.g, bg.b);
    // With a far plane of 100, fog starts at 35 and reaches its full 70 percent at 100; at 67.5 it
    // is half that, 35 percent.
    glUniform1f(lit_.uniform("uFogStart"), view.farPlane * 0.35f);
    glUniform1f(lit_.uniform("uFogEnd"), view.farPlane);
    glUniform1i(lit_.uniform("uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);

    glUniform1i(lit_.uniform("uTwoSided"), 0);
    glUniform1f(lit_.uniform("uGlow"), 0.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Covers only the kinds numbered below Quad, which is drawn separately without culling. A kind
    // placed after Quad in MeshKind would cast a shadow but not be drawn in this pass.
    for (int k = 0; k < kQuad; ++k)
        drawBatch(meshes_[k], meshes_[k].visible, list.visible(static_cast<bh::MeshKind>(k)));
    // Quads and confetti are seen from both sides.
    glDisable(GL_CULL_FACE);
    // Makes the vertex shader turn normals toward the camera, so the back of a quad is lit as a
    // surface facing the viewer.
    glUniform1i(lit_.uniform("uTwoSided"), 1);
    drawBatch(meshes_[kQuad], meshes_[kQuad].visible, list.visible(bh::MeshKind::Quad));
    // The shaded colour moves 60 percent of the way to the piece's own colour, and the added
    // sunlight drops to 40 percent.
    glUniform1f(lit_.uniform("uGlow"), 0.6f);
    drawBatch(meshes_[kQuad], meshes_[kQuad].particles, list.particles());
    glUniform1f(lit_.uniform("uGlow"), 0.0f);
    glBindVertexArray(0);
}

}  // namespace app::desktop
