#pragma once
// Inside NavMesh: the Detour objects of one mesh and what its .cpp files share. Only
// engine/nav includes it. The jobs are split by file:
//   NavMeshGeometry.cpp  gathering the walkable faces and obstacles of the loaded scenes
//   NavMeshBuild.cpp     the threaded tile build, and the inspection of the result
//   NavMeshQueries.cpp   nearest point, on-mesh test, sliding along the surface, paths
//   NavMeshCarving.cpp   obstacles: carved pieces in batches, standing crowd members
//   NavMeshCrowd.cpp     the agents: their state from frame to frame and the crowd step
//   NavMesh.cpp          lifetime, the frame hooks, component destruction
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBuilder.h"

namespace bh {

namespace navdetail {

constexpr unsigned short kPolyFlagWalk = 1;
constexpr unsigned char kPolyAreaGround = 0;
constexpr float kExternalMoveSq = 1e-4f;  // (1 cm)^2 across: someone moved the object
/// Search box (half extents, metres) for snapping a destination to the mesh.
inline constexpr float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};
// Detour's tile cache takes at most this many obstacle requests, and rebuilds at most this many
// distinct tiles, per batch; anything past either limit would be lost.
constexpr int kMaxBatchRequests = 64;
constexpr int kMaxBatchTiles = 64;

inline void toF(Vec3 v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
inline Vec3 fromF(const float* f) {
    return {f[0], f[1], f[2]};
}

inline float horizontalSq(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// The tile cache's scratch memory: one block reset before every tile build. Aligned, since
/// Detour casts the pieces to structs.
struct LinearAllocator : dtTileCacheAlloc {
    explicit LinearAllocator(size_t capacity) : blocks((capacity + 15) / 16) {}
    void reset() override { top = 0; }
    void* alloc(const size_t size) override {
        size_t n = (size + 15) / 16;
        if (top + n > blocks.size()) return nullptr;
        void* p = &blocks[top];
        top += n;
        return p;
    }
    void free(void*) override {}
    struct alignas(16) Block {
        unsigned char b[16];
    };
    std::vector<Block> blocks;
    size_t top = 0;  // in blocks
};

/// Layers are small; they are kept as they are.
struct CopyCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Every polygon is plain walkable ground.
struct MeshProcess : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = kPolyAreaGround;
            polyFlags[i] = kPolyFlagWalk;
        }
    }
};

/// The walkable faces of every active NavSurface in `world`, in hierarchy order, with bounds
/// that leave room for the voxel grid; `present` receives the active NavObstacles in the same
/// order. False when there is no surface. (NavMeshGeometry.cpp)
bool gatherGeometry(World& world, const NavMeshSettings& settings, NavTileBuilder::Geometry& geo,
                    std::vector<NavObstacle*>& present);

// The crowd parameters of every member, filled here alone (NavMeshCrowd.cpp).
/// A walking agent's, from its settings; a braking agent wants no speed. `skipAvoidance`
/// turns velocity sampling off (for a braking agent that already wants no velocity).
dtCrowdAgentParams agentParams(NavMeshAgent& agent, bool braking, bool skipAvoidance = false);
/// A non-carving obstacle's: a member that stands still, `half` its box's half extents.
dtCrowdAgentParams standingParams(Vec3 half);

}  // namespace navdetail

struct NavMesh::Impl {
    navdetail::LinearAllocator talloc{1 << 20};
    navdetail::CopyCompressor compressor;
    navdetail::MeshProcess meshProcess;
    dtTileCache* cache = nullptr;
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    // The batch of obstacle requests being gathered: distinct tiles it touches.
    dtCompressedTileRef batchTiles[navdetail::kMaxBatchTiles];
    int batchTileCount = 0;
    int batchRequests = 0;

    ~Impl() { release(); }
    void release() {
        if (crowd) dtFreeCrowd(crowd);
        if (query) dtFreeNavMeshQuery(query);
        if (cache) dtFreeTileCache(cache);
        if (nav) dtFreeNavMesh(nav);
        crowd = nullptr;
        query = nullptr;
        cache = nullptr;
        nav = nullptr;
    }

    // Building (NavMeshBuild.cpp).
    /// Allocates and initialises the Detour objects for the builder's tile grid. False, with
    /// nothing left allocated, when Detour refuses.
    bool setUp(const NavMeshSettings& settings, const NavTileBuilder& builder,
               const NavTileBuilder::Geometry& geo);
    /// Voxelises every tile on up to 8 threads and hands the layers to the tile cache in tile
    /// order, so the mesh does not depend on which thread finished first.
    void addTiles(const NavTileBuilder& builder);
    /// Builds the mesh tiles that no carving has built.
    void buildUntouchedTiles();

    /// Whether a piece with these bounds still fits in the batch; if so it is counted in.
    /// (NavMeshCarving.cpp)
    bool admit(const float* bmin, const float* bmax);
    void startBatch() {
        batchTileCount = 0;
        batchRequests = 0;
    }
};

}  // namespace bh
