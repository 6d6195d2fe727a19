#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Canvas.h"

namespace bh {

namespace {

Vec3 column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

/// The rigid transform of `m` with its columns rescaled: for billboards, which keep the
/// object's position and scale but take the camera's turn.
Mat4 withRotation(const Mat4& m, Quat rotation) {
    Vec3 s{column(m, 0).length(), column(m, 1).length(), column(m, 2).length()};
    return Mat4::trs(m.translationPart(), rotation, s);
}

void writeInstance(MeshInstance& out, const Mat4& m, const Color& c) {
    std::copy(std::begin(m.m), std::end(m.m), out.model);
    // The normal matrix is the inverse transpose of the upper 3 x 3, i.e. its cofactor matrix
    // divided by the determinant; the shader normalises, so only the determinant's sign counts.
    float a = m.m[0], b = m.m[4], cc = m.m[8];
    float d = m.m[1], e = m.m[5], f = m.m[9];
    float g = m.m[2], h = m.m[6], i = m.m[10];
    float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    float c10 = -(b * i - cc * h), c11 = a * i - cc * g, c12 = -(a * h - b * g);
    float c20 = b * f - cc * e, c21 = -(a * f - cc * d), c22 = a * e - b * d;
    float det = a * c00 + b * c01 + cc * c02;
    float s = det < 0 ? -1.0f : 1.0f;
    // Column-major: column 0 is (c00, c01, c02) as rows of the cofactor matrix become columns
    // of its transpose, which is what the inverse transpose needs.
    float n[9] = {c00, c01, c02, c10, c11, c12, c20, c21, c22};
    for (int k = 0; k < 9; ++k) out.normal[k] = n[k] * s;
    out.color[0] = c.r;
    out.color[1] = c.g;
    out.color[2] = c.b;
    out.color[3] = c.a;
}

/// Half the diagonal of the unit cube under `m`: a bounding radius for a unit primitive.
float boundingRadius(const Mat4& m) {
    return 0.5f * std::sqrt(column(m, 0).sqrLength() + column(m, 1).sqrLength() +
                            column(m, 2).sqrLength());
}

}  // namespace

size_t RenderList::instanceCount() const {
    size_t n = particles_.size();
    for (const auto& v : visible_) n += v.size();
    return n;
}

void RenderList::build(World& world, float aspect, float dt) {
    for (auto& v : visible_) v.clear();
    for (auto& v : casters_) v.clear();
    particles_.clear();
    texts_.clear();
    canvases_.clear();
    rigs_.clear();
    bursts_.clear();
    stats_ = {};
    pickView(world, aspect);
    pickSun(world);
    fitShadow();

    const double time = world.time().time;
    for (size_t s = 0; s < world.sceneCount(); ++s) {
        Scene* scene = world.sceneAt(s);
        for (Object* root : scene->roots())
            if (root->activeSelf() && !root->isDestroyPending())
                visit(*root, Mat4::identity(), dt, time);
    }
    addParticles();
    // Near to far, so the depth test rejects hidden pixels before they are shaded.
    const Vec3 eye = view_.position;
    auto nearToFar = [eye](const MeshInstance& a, const MeshInstance& b) {
        Vec3 pa{a.model[12], a.model[13], a.model[14]}, pb{b.model[12], b.model[13], b.model[14]};
        return (pa - eye).sqrLength() < (pb - eye).sqrLength();
    };
    for (auto& v : visible_) std::sort(v.begin(), v.end(), nearToFar);
    auto farToNear = [](const auto& a, const auto& b) { return a.distance > b.distance; };
    std::sort(texts_.begin(), texts_.end(), farToNear);
    std::sort(canvases_.begin(), canvases_.end(), farToNear);
}

void RenderList::pickView(World& world, float aspect) {
    View v;
    v.aspect = aspect > 0 ? aspect : 1;
    Camera* cam = nullptr;
    if (auto* rig = world.findSystem<CameraRig>()) cam = rig->mainCamera();
    if (cam) {
        v.position = cam->object().position();
        v.rotation = cam->object().rotation();
        v.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 170.0f);
        v.nearPlane = std::max(cam->nearClipPlane, 0.01f);
        v.farPlane = std::max(cam->farClipPlane, v.nearPlane + 0.1f);
        v.background = cam->backgroundColor;
        v.fromScene = true;
    } else {
        v.position = {0, 14, -12};
        v.rotation = Quat::euler({48, 0, 0});
        v.fieldOfView = 50;
    }
    v.view = Mat4::viewMatrix(v.position, v.rotation);
    v.projection = Mat4::perspective(v.fieldOfView, v.aspect, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection * v.view;
    view_ = v;

    // Frustum planes from the rows of the view-projection (Gribb and Hartmann).
    const Mat4& m = view_.viewProjection;
    auto row = [&](int r, float out[4]) {
        for (int c = 0; c < 4; ++c) out[c] = m.at(r, c);
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0);
    row(1, r1);
    row(2, r2);
    row(3, r3);
    for (int c = 0; c < 4; ++c) {
        planes_[0][c] = r3[c] + r0[c];
        planes_[1][c] = r3[c] - r0[c];
        planes_[2][c] = r3[c] + r1[c];
        planes_[3][c] = r3[c] - r1[c];
        planes_[4][c] = r3[c] + r2[c];
        planes_[5][c] = r3[c] - r2[c];
    }
    for (auto& p : planes_) {
        float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (l > 0)
            for (float& x : p) x /= l;
    }
}

void RenderList::pickSun(World& world) {
    Sun s;
    // The first active light in hierarchy order, looked up again only when the last one went.
    Light* found = light_.get();
    if (!found || !found->isActiveAndEnabled()) {
        found = nullptr;
        world.forEachObject([&found](Object& o) {
            if (!o.activeInHierarchy()) return true;
            if (auto* l = o.getComponent<Light>(); l && l->isActiveAndEnabled()) found = l;
            return found == nullptr;
        });
        light_ = found;
    }
    if (found) {
        s.direction = found->object().forward().normalized();
        s.color = found->color;
        s.intensity = found->intensity;
        s.shadows = found->shadows;
        s.shadowStrength = clamp01(found->shadowStrength);
        s.ambientSky = found->ambientSky;
        s.ambientGround = found->ambientGround;
    }
    if (s.direction.sqrLength() < 1e-6f) s.direction = {0, -1, 0};
    s.direction = s.direction.normalized();
    sun_ = s;
}

void RenderList::fitShadow() {
    // The part of the ground (y = 0) the camera sees, capped at 60 m, bounded by a sphere.
    const View& v = view_;
    float ty = std::tan(v.fieldOfView * kDeg2Rad * 0.5f), tx = ty * v.aspect;
    const float cap = std::min(60.0f, v.farPlane);
    Vec3 pts[8];
    int n = 0;
    for (float sy : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            Vec3 d = (v.rotation * Vec3{sx * tx, sy * ty, 1}).normalized();
            float t = cap;
            if (d.y < -1e-3f) t = std::min(cap, -v.position.y / d.y);
            pts[n++] = v.position + d * std::max(t, 0.0f);
            pts[n++] = v.position + d * std::min(v.nearPlane * 4, t);
        }
    Vec3 c;
    for (const Vec3& p : pts) c += p;
    c = c / static_cast<float>(n);
    c.y = std::max(c.y * 0.25f, 0.0f);
    float r = 1;
    for (const Vec3& p : pts) r = std::max(r, distance(p, c));
    r = std::min(r + 1.0f, 45.0f);

    const int kShadowMapSize = 1024;  // the front end's map; used to snap to whole texels
    Vec3 dir = sun_.direction;
    Quat lr = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up());
    // Snap the centre to texels in light space so the shadows do not crawl as the camera moves.
    float texel = 2 * r / kShadowMapSize;
    Vec3 lc = lr.inverse() * c;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    c = lr * lc;
    const float back = r + 40.0f;  // room behind the centre for tall casters
    Mat4 lv = Mat4::viewMatrix(c - dir * back, lr);
    Mat4 lp = Mat4::orthographic(-r, r, -r, r, 0.1f, back + r + 10.0f);
    sun_.shadowViewProjection = lp * lv;
    sun_.shadowCenter = c;
    sun_.shadowRadius = r;
}

bool RenderList::inView(const Mat4& m) const {
    Vec3 c = m.translationPart();
    float r = boundingRadius(m);
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

bool RenderList::inShadowRegion(const Mat4& m) const {
    Vec3 c = m.translationPart();
    // Floors and pads lie on the ground: whatever shadow they cast falls under it.
    float top = c.y + 0.5f * (std::fabs(m.m[1]) + std::fabs(m.m[5]) + std::fabs(m.m[9]));
    if (top <= 0.03f) return false;
    float r = boundingRadius(m);
    // Sideways from the sun's line through the region's centre, what could fall into it.
    Vec3 d = c - sun_.shadowCenter;
    Vec3 along = sun_.direction * dot(d, sun_.direction);
    return (d - along).length() < sun_.shadowRadius + r;
}

void RenderList::addPart(MeshKind kind, const Mat4& m, const Color& c, bool casts) {
    int k = index(kind);
    if (inView(m)) {
        visible_[k].emplace_back();
        writeInstance(visible_[k].back(), m, c);
    } else {
        ++stats_.culled;
    }
    if (casts && c.a > 0.5f && sun_.shadows && inShadowRegion(m)) {
        casters_[k].emplace_back();
        writeInstance(casters_[k].back(), m, c);
    }
}

void RenderList::addLine(const LineRenderer& line) {
    if (line.color.a <= 0.001f) return;
    const Vec3 lift{0, line.lift, 0};
    for (size_t i = 1; i < line.positions.size(); ++i) {
        Vec3 a = line.positions[i - 1] + lift, b = line.positions[i] + lift;
        Vec3 d = b - a;
        float len = d.length();
        if (len < 1e-4f) continue;
        // A thin box along the segment, a little longer so that the corners meet.
        Mat4 m = Mat4::trs((a + b) * 0.5f, Quat::lookRotation(d * (1.0f / len)),
                           {line.width, 0.02f, len + line.width * 0.5f});
        addPart(MeshKind::Box, m, line.color, false);
    }
}

void RenderList::visit(Object& o, const Mat4& parent, float dt, double time) {
    ++stats_.objects;
    Vec3 pos = o.localPosition;
    Quat rot = o.localRotation;
    size_t rigsBefore = rigs_.size();
    for (CharacterRig* rig : rigs_) {
        pos += rig->limbOffset(o);
        Quat extra = rig->limbRotation(o);
        if (!(extra == Quat::identity())) rot = rot * extra;
    }
    Mat4 world = parent * Mat4::trs(pos, rot, o.localScale);

    for (const auto& comp : o.components()) {
        Component* c = comp.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* m = dynamic_cast<Model*>(c)) {
            ++stats_.models;
            if (m->color.a <= 0.001f) continue;
            Mat4 local = Mat4::trs(m->offset, m->rotation, m->size);
            switch (m->shape) {
                case ModelShape::Box:
                    addPart(MeshKind::Box, world * local, m->color, m->castShadows);
                    break;
                case ModelShape::Cylinder:
                    addPart(MeshKind::Cylinder, world * local, m->color, m->castShadows);
                    break;
                case ModelShape::Sphere:
                    addPart(MeshKind::Sphere, world * local, m->color, m->castShadows);
                    break;
                case ModelShape::Quad:
                    addPart(MeshKind::Quad, world * local, m->color, m->castShadows);
                    break;
                case ModelShape::Capsule: {
                    // Body and two caps in the capsule's own frame; the caps are as tall as
                    // the capsule is wide (or the whole height, for a squat one).
                    float h = m->size.y, cap = std::min(m->size.x, h);
                    float body = std::max(h - cap, 0.0f);
                    Mat4 frame = world * Mat4::trs(m->offset, m->rotation, Vec3::one());
                    if (body > 0)
                        addPart(MeshKind::Cylinder,
                                frame * Mat4::trs({}, {}, {m->size.x, body, m->size.z}), m->color,
                                m->castShadows);
                    for (float side : {-1.0f, 1.0f})
                        addPart(MeshKind::Sphere,
                                frame * Mat4::trs({0, side * body * 0.5f, 0}, {},
                                                  {m->size.x, cap, m->size.z}),
                                m->color, m->castShadows);
                    break;
                }
            }
        } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
            addLine(*line);
        } else if (auto* t = dynamic_cast<Text3D*>(c)) {
            if (t->text.empty()) continue;
            Mat4 w = t->billboard ? withRotation(world, view_.rotation) : world;
            texts_.push_back({t, w, distance(w.translationPart(), view_.position)});
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (cv->isScreenSpace()) continue;
            Mat4 w = cv->billboard ? withRotation(world, view_.rotation) : world;
            canvases_.push_back({cv, w, distance(w.translationPart(), view_.position)});
        } else if (auto* b = dynamic_cast<ParticleBurst*>(c)) {
            bursts_.push_back(b);
        } else if (auto* rig = dynamic_cast<CharacterRig*>(c)) {
            rig->advance(dt, time);
            rigs_.push_back(rig);
        }
    }
    for (Object* child : o.children())
        if (child->activeSelf() && !child->isDestroyPending()) visit(*child, world, dt, time);
    rigs_.resize(rigsBefore);
}

void RenderList::addParticles() {
    for (ParticleBurst* b : bursts_) {
        if (!b->isPlaying()) continue;
        ParticleBurst::Piece p;
        for (int i = 0; i < b->count; ++i) {
            if (!b->piece(i, p) || p.size <= 0) continue;
            particles_.emplace_back();
            writeInstance(particles_.back(),
                          Mat4::trs(p.position, p.rotation, {p.size, p.size, p.size}), p.color);
        }
    }
}

}  // namespace bh
