#pragma once
// RenderList: what one frame draws, gathered from a world without any graphics library, so a
// front end only has to upload it. build() walks the loaded scenes once (active objects only),
// computes world matrices top-down (with the character rigs' poses applied to their limbs) and
// fills, per primitive, lists of instances ready for instanced drawing: camera-visible ones and
// shadow casters apart. It also picks the camera and the sun, fits the shadow map to the part of
// the ground the camera sees, and lists the 3D texts, world-space canvases and confetti.
//
// The lists keep their storage from frame to frame: after the first frames build() does not
// allocate.
#include <array>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Mat4.h"

namespace bh {

class World;
class Object;
class Text3D;
class Canvas;
class CharacterRig;
class ParticleBurst;
class LineRenderer;

/// The meshes instances are drawn with (a capsule is drawn as a cylinder and two spheres).
enum class MeshKind : int { Box = 0, Cylinder = 1, Sphere = 2, Quad = 3, Count = 4 };

/// One instance as the GPU reads it: model matrix (column-major), normal matrix (3 x 3,
/// column-major) and colour.
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
};

class RenderList {
  public:
    struct View {
        Mat4 view, projection, viewProjection;
        Vec3 position;
        Quat rotation;
        float fieldOfView = 60, nearPlane = 0.3f, farPlane = 250, aspect = 1;
        Color background{0.53f, 0.78f, 0.92f, 1};
        bool fromScene = false;  ///< false: no Camera was found and a default view is used
    };
    struct Sun {
        Vec3 direction{0.35f, -0.8f, 0.5f};  ///< the way the light travels (normalised)
        Color color{1, 0.96f, 0.88f, 1};
        float intensity = 1;
        bool shadows = true;
        float shadowStrength = 0.55f;
        Color ambientSky{0.62f, 0.66f, 0.75f, 1}, ambientGround{0.45f, 0.38f, 0.33f, 1};
        Mat4 shadowViewProjection;  ///< world to the shadow map's clip space
        Vec3 shadowCenter;
        float shadowRadius = 20;
    };
    struct TextItem {
        const Text3D* text;
        Mat4 world;
        float distance;  ///< from the camera, for drawing far to near
    };
    struct CanvasItem {
        Canvas* canvas;
        Mat4 world;
        float distance;
    };
    struct Stats {
        int objects = 0;  ///< active objects visited
        int models = 0;   ///< models found
        int culled = 0;   ///< model parts outside the view
    };

    /// Gathers the frame. `aspect` is width / height of the target; `dt` the seconds since the
    /// last build (advances the character rigs).
    void build(World& world, float aspect, float dt);

    const View& view() const { return view_; }
    const Sun& sun() const { return sun_; }
    const std::vector<MeshInstance>& visible(MeshKind k) const { return visible_[index(k)]; }
    const std::vector<MeshInstance>& casters(MeshKind k) const { return casters_[index(k)]; }
    /// Confetti pieces, drawn as two-sided quads.
    const std::vector<MeshInstance>& particles() const { return particles_; }
    /// Sorted far to near.
    const std::vector<TextItem>& texts() const { return texts_; }
    const std::vector<CanvasItem>& canvases() const { return canvases_; }
    const Stats& stats() const { return stats_; }
    /// Every instance of the frame (visible, particles), for counting draws.
    size_t instanceCount() const;

  private:
    static int index(MeshKind k) { return static_cast<int>(k); }
    void pickView(World& world, float aspect);
    void pickSun(World& world);
    void fitShadow();
    void visit(Object& o, const Mat4& parent, float dt, double time);
    void addPart(MeshKind kind, const Mat4& m, const Color& c, bool casts);
    void addLine(const LineRenderer& line);
    void addParticles();
    bool inView(const Mat4& m) const;
    bool inShadowRegion(const Mat4& m) const;

    View view_;
    Sun sun_;
    std::array<std::vector<MeshInstance>, 4> visible_, casters_;
    std::vector<MeshInstance> particles_;
    std::vector<TextItem> texts_;
    std::vector<CanvasItem> canvases_;
    std::vector<CharacterRig*> rigs_;  // the rigs above the object being visited
    std::vector<ParticleBurst*> bursts_;
    Ref<Light> light_;
    float planes_[6][4] = {};  // view frustum planes, inward normals
    Stats stats_;
};

}  // namespace bh
