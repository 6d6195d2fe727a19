#pragma once
// The unit primitives the renderer instances, as triangle lists with normals: a 1 x 1 x 1 box,
// a cylinder 1 wide and 1 high along y, a sphere of diameter 1 and a 1 x 1 quad in the x-y
// plane facing -z (all centred on the origin).
#include <cstdint>
#include <vector>

#include "engine/render/RenderList.h"

namespace bh {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

/// The mesh for a kind; `detail` is the number of segments around round shapes.
MeshData makeMesh(MeshKind kind, int detail = 16);

}  // namespace bh
