// Matrices agree with the scene's transforms and the camera looks the right way.
#include "engine/render/Mat4.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/PrimitiveMesh.h"

namespace {
// Checks the matrix code against the scene's own transforms, then checks the generated meshes for
// winding, normals and size. Points are compared with a small tolerance, since the two sides reach
// the same place through different float operations. The matrix tests push sample points through
// and look at where they land, so they hold whatever the storage order is.
void expectNear(bh::Vec3 a, bh::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Mat4, TrsMapsPointsAsTheObjectTransformDoes) {
    bh::World world;
    bh::Object& parent = world.createObject("P");
    parent.localPosition = {1, 2, 3};
    parent.localRotation = bh::Quat::euler({10, 70, -20});
    parent.localScale = {2, 1, 0.5f};
    bh::Object& child = world.createObject("C", &parent);
    child.localPosition = {-1, 0.5f, 2};
    child.localRotation = bh::Quat::euler({0, -30, 45});
    // The child's matrix stands on the right and so applies first, taking a point from child to
    // parent to world. The parent's uneven scale over a rotated child shears the result, so
    // swapping the factors or merging the scales would show up here.
    bh::Mat4 m = bh::Mat4::trs(parent.localPosition, parent.localRotation, parent.localScale) *
                 bh::Mat4::trs(child.localPosition, child.localRotation, child.localScale);
    for (bh::Vec3 p : {bh::Vec3{0, 0, 0}, bh::Vec3{1, 0, 0}, bh::Vec3{0.3f, -2, 5}})
        expectNear(m.transformPoint(p), child.transformPoint(p));
    // Going through the inverse and back must return the starting point, even with the shear from
    // the parent's uneven scale.
    expectNear((m * m.inverse()).transformPoint({4, 5, 6}), {4, 5, 6});
}

TEST(Mat4, TheViewPutsWhatTheCameraFacesInFrontOfItAndUpOnTop) {
    bh::Vec3 eye{0, 10, -10};
    bh::Quat rot = bh::Quat::euler({45, 30, 0});
    bh::Mat4 view = bh::Mat4::viewMatrix(eye, rot);
    bh::Mat4 proj = bh::Mat4::perspective(60, 0.5625f, 0.3f, 100);
    bh::Vec3 ahead = eye + rot * bh::Vec3{0, 0, 5};
    bh::Vec3 v = view.transformPoint(ahead);
    expectNear(v, {0, 0, -5});  // five metres down -z in view space
    bh::Vec3 ndc = (proj * view).transformPoint(ahead);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    // The point is 5 units ahead, between the planes at 0.3 and 100, so its depth must fall
    // strictly inside the range.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    bh::Vec3 above = (proj * view).transformPoint(ahead + rot * bh::Vec3{0, 1, 0});
    EXPECT_GT(above.y, 0.0f);
    // Catches a mirrored picture. Objects face +z but the view looks down -z, and a flip of the
    // wrong axis could keep "ahead" and "up" right while swapping left and right.
    bh::Vec3 right = (proj * view).transformPoint(ahead + rot * bh::Vec3{1, 0, 0});
    EXPECT_GT(right.x, 0.0f);
}

TEST(PrimitiveMesh, EveryTriangleWindsTheSameWayAsItsNormalsPoint) {
    for (auto kind :
         {bh::MeshKind::Box, bh::MeshKind::Cylinder, bh::MeshKind::Sphere, bh::MeshKind::Quad}) {
        bh::MeshData m = bh::makeMesh(kind, 12);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            bh::Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
            // The cross product points to the side from which a, b, c run in the mesh's winding
            // sense. A triangle wound the other way would flip its sign.
            bh::Vec3 face = bh::cross(pb - pa, pc - pa);
            // Triangles that collapse to a point or a line have no direction, so their sign would
            // be rounding noise.
            if (face.sqrLength() < 1e-12f) continue;  // the sphere's poles
            // The sum is not normalised, as the sign of the dot product is all that counts.
            bh::Vec3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
            EXPECT_GT(bh::dot(face, n), 0.0f)
                << "kind " << static_cast<int>(kind) << " triangle " << i / 3;
        }
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f);
            // Gathers x and y into one range. Ending at -0.5 and 0.5 shows that the mesh fills a
            // unit size, so a scale equals the drawn size.
            lo = std::min({lo, v.px, v.py});
            hi = std::max({hi, v.px, v.py});
        }
        EXPECT_NEAR(lo, -0.5f, 1e-4f) << "unit size";
        EXPECT_NEAR(hi, 0.5f, 1e-4f);
    }
}
