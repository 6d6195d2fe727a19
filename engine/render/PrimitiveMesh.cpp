/*
 * Generates the unit meshes that RenderList's instance matrices stretch to size. makeMesh() picks
 * a builder, and each builder returns a fresh vertex and index list. Vertices are repeated
 * wherever faces need different normals, and the triangles of all shapes share one winding.
 * Indices have 16 bits, which limits how fine a mesh may be.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

namespace bh {

namespace {

// Here c is the centre, u and v are half edges and n is the normal. For the winding to agree with
// n, v x u must point along n: the +x face of the box has u = z and v = y, and y x z = x.
void addQuad(MeshData& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
    // Read before the corners are added, so the indices start at this quad's first vertex.
    auto base = static_cast<uint16_t>(m.vertices.size());
    Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    for (const Vec3& p : corners) m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    // Every triangle winds counter-clockwise seen from outside, with the engine's coordinates
    // read as right-handed; the view matrix mirrors z, so on screen front faces wind clockwise.
    uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
    for (uint16_t i : idx) m.indices.push_back(static_cast<uint16_t>(base + i));
}

// Each face has its own four corners, 24 vertices in all, because a shared corner could not hold
// three flat normals.
MeshData box() {
    MeshData m;
    const float h = 0.5f;
    addQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    addQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    addQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    addQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    addQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    addQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return m;
}

MeshData quad() {
    MeshData m;
    addQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

MeshData cylinder(int seg) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    // Side: a ring of quads with outward normals.
    for (int i = 0; i <= seg; ++i) {
        // The last step repeats the first angle, so the quads below can use b + 2 and b + 3
        // without wrapping round.
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        float x = std::cos(a), z = std::sin(a);
        m.vertices.push_back({x * r, -h, z * r, x, 0, z});
        m.vertices.push_back({x * r, h, z * r, x, 0, z});
    }
    for (int i = 0; i < seg; ++i) {
        auto b = static_cast<uint16_t>(i * 2);
        uint16_t q[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 3),
                         b, static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 2)};
        for (uint16_t k : q) m.indices.push_back(k);
    }
    // Caps: fans around a centre vertex.
    for (float side : {1.0f, -1.0f}) {
        // The rims are added again because the caps need normals along y, not outward.
        auto centre = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({0, side * h, 0, 0, side, 0});
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            m.vertices.push_back({std::cos(a) * r, side * h, std::sin(a) * r, 0, side, 0});
        }
        for (int i = 0; i < seg; ++i) {
            auto a = static_cast<uint16_t>(centre + 1 + i),
                 b = static_cast<uint16_t>(centre + 2 + i);
            // Seen from below the ring runs the other way, so the bottom cap swaps a and b to keep
            // facing outward.
            if (side > 0) {
                m.indices.push_back(centre);
                m.indices.push_back(b);
                m.indices.push_back(a);
            } else {
                m.indices.push_back(centre);
                m.indices.push_back(a);
                m.indices.push_back(b);
            }
        }
    }
    return m;
}

MeshData sphere(int seg) {
    MeshData m;
    // 16 segments give 10 rings, so 11 rows of 17 or 187 vertices; 6 segments give the minimum of
    // 4 rings.
    const int rings = std::max(4, seg * 2 / 3);
    for (int r = 0; r <= rings; ++r) {
        float v = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Rows run from the bottom pole to the top. The unit position doubles as the normal.
        float y = -std::cos(v), s = std::sin(v);
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            float x = std::cos(a) * s, z = std::sin(a) * s;
            m.vertices.push_back({x * 0.5f, y * 0.5f, z * 0.5f, x, y, z});
        }
    }
    const int row = seg + 1;
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < seg; ++i) {
            auto a = static_cast<uint16_t>(r * row + i), b = static_cast<uint16_t>(a + row);
            // In the first and last rings one triangle of each pair collapses at the pole and
            // covers no area.
            uint16_t q[6] = {a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1), a,
                             b, static_cast<uint16_t>(b + 1)};
            for (uint16_t k : q) m.indices.push_back(k);
        }
    return m;
}

}  // namespace

MeshData makeMesh(MeshKind kind, int detail) {
    // Box and Quad ignore the detail; round shapes get at least 6 segments. Capsules have no mesh
    // kind, as RenderList assembles them from a cylinder and two spheres.
    detail = std::max(detail, 6);
    switch (kind) {
        case MeshKind::Box:
            return box();
        case MeshKind::Cylinder:
            return cylinder(detail);
        case MeshKind::Sphere:
            return sphere(detail);
        case MeshKind::Quad:
            return quad();
        case MeshKind::Count:
            break;
    }
    return {};
}

}  // namespace bh
