#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

constexpr unsigned short kPolyFlagWalk = 1;
constexpr unsigned char kPolyAreaGround = 0;
constexpr int kMaxStraightCorners = 32;
constexpr float kArrivedEpsilon = 0.01f;     // metres: remaining distance reads 0 below
constexpr float kSameDestinationSq = 1e-6f;  // (1 mm)^2
constexpr float kExternalMoveSq = 1e-4f;     // (1 cm)^2 across: someone moved the object
const float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};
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

int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
int ilog2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

bool pendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float horizontalSq(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// A carved box cut into pieces no wider than half a tile, so that each touches few enough
/// tiles for the tile cache to track.
struct PiecePlan {
    Vec3 center;  // world centre of the whole carved volume
    Vec3 half;    // half extents of one piece (x, z along the box's own axes)
    float yawRad;
    int nx, nz;
    Vec3 right, forward;
    int count() const { return nx * nz; }
    Vec3 pieceCenter(int i) const {
        int ix = i % nx, iz = i / nx;
        float ox = (2.0f * ix - (nx - 1)) * half.x;
        float oz = (2.0f * iz - (nz - 1)) * half.z;
        return center + right * ox + forward * oz;
    }
};

}  // namespace

struct NavMesh::Impl {
    LinearAllocator talloc{1 << 20};
    CopyCompressor compressor;
    MeshProcess meshProcess;
    dtTileCache* cache = nullptr;
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    // The batch of obstacle requests being gathered: distinct tiles it touches.
    dtCompressedTileRef batchTiles[kMaxBatchTiles];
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

    /// Whether a piece with these bounds still fits in the batch; if so it is counted in.
    bool admit(const float* bmin, const float* bmax) {
        if (batchRequests >= kMaxBatchRequests) return false;
        dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES * 4];
        int n = 0;
        cache->queryTiles(bmin, bmax, touched, &n, DT_MAX_TOUCHED_TILES * 4);
        int fresh = 0;
        for (int i = 0; i < n; ++i)
            if (std::find(batchTiles, batchTiles + batchTileCount, touched[i]) ==
                batchTiles + batchTileCount)
                ++fresh;
        if (batchTileCount + fresh > kMaxBatchTiles) return false;
        for (int i = 0; i < n; ++i)
            if (std::find(batchTiles, batchTiles + batchTileCount, touched[i]) ==
                batchTiles + batchTileCount)
                batchTiles[batchTileCount++] = touched[i];
        ++batchRequests;
        return true;
    }
    void startBatch() {
        batchTileCount = 0;
        batchRequests = 0;
    }
};

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    // At the start of a frame, so that the first Start and Update of a freshly loaded level
    // already see its mesh.
    world.addHook(Phase::Input, 100, [this] {
        if (dirty_) build();
    });
    // After the components' Update (which set destinations) and after sequences waiting for the
    // frame, so requests made by either are planned in this frame.
    world.addHook(Phase::Frame, 100, [this] { update(world_.time().deltaTime); });
}

NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) {
        a->mesh_ = nullptr;
        a->crowdIndex_ = -1;
    }
    for (NavObstacle* o : obstacles_) {
        o->registered_ = false;
        o->pieces_.clear();
        o->proxy_ = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Building

void NavMesh::clear() {
    for (NavMeshAgent* a : agents_) unplaceAgent(*a);
    for (NavObstacle* o : obstacles_) {
        o->pieces_.clear();
        o->proxy_ = -1;
    }
    pendingRemovals_.clear();
    builtPolygons_ = 0;
    impl_->release();
}

bool NavMesh::build() {
    if (building_) return false;
    building_ = true;
    dirty_ = false;
    clear();

    // Gather in hierarchy order, so the same scene always feeds Recast the same input.
    NavTileBuilder::Geometry geo;
    std::vector<NavObstacle*> present;
    float minY = 0, maxY = 0;
    bool any = false;
    const float cosSlope = std::cos(settings.agentMaxSlope * kDeg2Rad);
    world_.forEachObject([&](Object& obj) {
        if (obj.isDestroyPending() || !obj.activeInHierarchy()) return true;
        for (auto& c : obj.components()) {
            if (c->isDestroyPending() || !c->isActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<NavSurface*>(c.get())) {
                Vec3 q[4];
                s->topCorners(q);
                int base = static_cast<int>(geo.verts.size() / 3);
                for (Vec3 v : q) {
                    // Lowered by half a voxel: Recast rounds span tops up, so a floor lying on
                    // the voxel grid comes out at its true height.
                    geo.verts.insert(geo.verts.end(), {v.x, v.y - 0.5f * settings.cellHeight, v.z});
                    if (!any) {
                        for (int k = 0; k < 3; ++k) geo.bmin[k] = geo.bmax[k] = (&v.x)[k];
                        minY = maxY = v.y;
                        any = true;
                    }
                    geo.bmin[0] = std::min(geo.bmin[0], v.x);
                    geo.bmin[2] = std::min(geo.bmin[2], v.z);
                    geo.bmax[0] = std::max(geo.bmax[0], v.x);
                    geo.bmax[2] = std::max(geo.bmax[2], v.z);
                    minY = std::min(minY, v.y);
                    maxY = std::max(maxY, v.y);
                }
                // Two triangles, wound so that Recast sees the face's upward normal.
                Vec3 n = cross(q[1] - q[0], q[2] - q[0]);
                float len = n.length();
                unsigned char area = len > 1e-9f && std::fabs(n.y) / len >= cosSlope
                                         ? RC_WALKABLE_AREA
                                         : RC_NULL_AREA;
                if (n.y >= 0)
                    geo.tris.insert(geo.tris.end(),
                                    {base, base + 1, base + 2, base, base + 2, base + 3});
                else
                    geo.tris.insert(geo.tris.end(),
                                    {base, base + 2, base + 1, base, base + 3, base + 2});
                geo.areas.insert(geo.areas.end(), {area, area});
            } else if (auto* o = dynamic_cast<NavObstacle*>(c.get())) {
                present.push_back(o);
            }
        }
        return true;
    });
    if (!any) {
        building_ = false;
        return false;
    }

    const float ch = settings.cellHeight;
    geo.bmin[1] = std::floor(minY / ch) * ch - 2 * ch;
    geo.bmax[1] = maxY + settings.agentHeight + ch;
    // A margin of one cell keeps the floor's outer edge inside the grid.
    geo.bmin[0] -= settings.cellSize;
    geo.bmin[2] -= settings.cellSize;
    geo.bmax[0] += settings.cellSize;
    geo.bmax[2] += settings.cellSize;

    NavTileBuilder builder(settings, geo);
    Impl& m = *impl_;
    m.tilesX = builder.tilesX();
    m.tilesZ = builder.tilesZ();
    m.tileWorld = builder.tileWorldSize();

    constexpr int kExpectedLayersPerTile = 4;
    const int maxTiles = nextPow2(m.tilesX * m.tilesZ * kExpectedLayersPerTile);
    dtTileCacheParams tcp{};
    std::copy(geo.bmin, geo.bmin + 3, tcp.orig);
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = std::clamp(settings.tileSize, 8, 200);
    tcp.height = tcp.width;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = settings.edgeMaxError;
    tcp.maxTiles = maxTiles;
    tcp.maxObstacles = std::clamp(settings.maxObstacles, 1, 65535);

    const int tileBits = std::min(ilog2(maxTiles), 14);
    const int polyBits = 22 - tileBits;
    dtNavMeshParams np{};
    std::copy(geo.bmin, geo.bmin + 3, np.orig);
    np.tileWidth = m.tileWorld;
    np.tileHeight = m.tileWorld;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;

    m.cache = dtAllocTileCache();
    m.nav = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    if (!m.cache || !m.nav || !m.query || !m.crowd ||
        dtStatusFailed(m.cache->init(&tcp, &m.talloc, &m.compressor, &m.meshProcess)) ||
        dtStatusFailed(m.nav->init(&np)) || dtStatusFailed(m.query->init(m.nav, 2048)) ||
        !m.crowd->init(std::max(1, settings.maxAgents), settings.maxAgentRadius, m.nav)) {
        Log::error("NavMesh: could not set up the navigation mesh");
        impl_->release();
        building_ = false;
        return false;
    }
    // Medium-quality velocity sampling: good steering at a fraction of the default's cost.
    dtObstacleAvoidanceParams oap = *m.crowd->getObstacleAvoidanceParams(0);
    oap.velBias = 0.5f;
    oap.adaptiveDivs = 5;
    oap.adaptiveRings = 2;
    oap.adaptiveDepth = 2;
    m.crowd->setObstacleAvoidanceParams(0, &oap);

    // Tiles are voxelised side by side on worker threads (the build is the one heavy step of a
    // level load) and handed to the tile cache in tile order, so the mesh does not depend on
    // which thread finished first.
    {
        const int ntiles = m.tilesX * m.tilesZ;
        std::vector<NavTileBuilder::TileLayers> tiles(static_cast<size_t>(ntiles));
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i = next++; i < ntiles; i = next++)
                builder.buildTile(i % m.tilesX, i / m.tilesX, m.compressor,
                                  tiles[static_cast<size_t>(i)]);
        };
        const int workers =
            std::min({static_cast<int>(std::thread::hardware_concurrency()), 8, ntiles});
        std::vector<std::thread> pool;
        for (int w = 1; w < workers; ++w) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
        for (auto& t : tiles) NavTileBuilder::addLayers(t, *m.cache);
    }

    // Obstacles in hierarchy order, batch by batch; the tile cache builds the tiles they touch.
    for (NavObstacle* o : obstacles_) o->pieces_.clear();
    for (;;) {
        bool upToDate = false;
        while (!upToDate) m.cache->update(0, m.nav, &upToDate);
        m.startBatch();
        for (NavObstacle* o : present) {
            if (!o->registered_ || !o->carving) continue;
            if (!carve(*o)) break;
        }
        if (m.batchRequests == 0) break;
    }
    // Tiles no obstacle touched.
    for (int tz = 0; tz < m.tilesZ; ++tz)
        for (int tx = 0; tx < m.tilesX; ++tx) {
            dtCompressedTileRef refs[32];
            int n = m.cache->getTilesAt(tx, tz, refs, 32);
            bool built = true;
            for (int i = 0; i < n && built; ++i) {
                const dtCompressedTile* t = m.cache->getTileByRef(refs[i]);
                if (t && t->header && !m.nav->getTileAt(tx, tz, t->header->tlayer)) built = false;
            }
            if (!built) m.cache->buildNavMeshTilesAt(tx, tz, m.nav);
        }

    building_ = false;
    builtPolygons_ = polygonCount();
    for (NavMeshAgent* a : agents_) placeAgent(*a);
    for (NavObstacle* o : obstacles_) syncObstacle(*o);
    return polygonCount() > 0;
}

void NavMesh::ensureBuilt() {
    if (dirty_ && !building_) build();
}

bool NavMesh::hasMesh() {
    ensureBuilt();
    return impl_->nav != nullptr && builtPolygons_ > 0;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool NavMesh::nearestPoint(Vec3 point, Vec3& out, float maxDistance) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return false;
    float c[3];
    toF(point, c);
    // Widen the search step by step: the nearest polygon within a small box is the answer when
    // there is one, and the wide boxes are only searched for points far off the mesh.
    for (float e = 0.5f;; e *= 4.0f) {
        float ext = std::min(e, std::max(maxDistance, 0.01f));
        float half[3] = {ext, std::max(ext * 2.0f, settings.agentHeight), ext};
        dtPolyRef ref = 0;
        float p[3];
        if (dtStatusSucceed(m.query->findNearestPoly(c, half, &m.filter, &ref, p)) && ref) {
            out = fromF(p);
            return true;
        }
        if (ext >= maxDistance) return false;
    }
}

bool NavMesh::isOnMesh(Vec3 point, float tolerance) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return false;
    float c[3], p[3];
    toF(point, c);
    float half[3] = {std::max(tolerance, 0.001f) * 2.0f, settings.agentMaxClimb + 0.01f,
                     std::max(tolerance, 0.001f) * 2.0f};
    dtPolyRef ref = 0;
    if (dtStatusFailed(m.query->findNearestPoly(c, half, &m.filter, &ref, p)) || !ref) return false;
    return horizontalSq(fromF(p), point) <= tolerance * tolerance &&
           std::fabs(p[1] - point.y) <= settings.agentMaxClimb;
}

Vec3 NavMesh::moveAlongSurface(Vec3 from, Vec3 to) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return to;
    Vec3 start;
    float c[3], s[3], e[3], r[3];
    toF(from, c);
    dtPolyRef ref = 0;
    float half[3] = {2.0f, settings.agentHeight, 2.0f};
    if (dtStatusFailed(m.query->findNearestPoly(c, half, &m.filter, &ref, s)) || !ref) {
        if (!nearestPoint(from, start)) return to;
        toF(start, c);
        if (dtStatusFailed(m.query->findNearestPoly(c, half, &m.filter, &ref, s)) || !ref)
            return to;
    }
    toF(to, e);
    e[1] = s[1];
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    if (dtStatusFailed(
            m.query->moveAlongSurface(ref, s, e, &m.filter, r, visited, &nvisited, kMaxVisited)))
        return fromF(s);
    float h = r[1];
    if (nvisited > 0) m.query->getPolyHeight(visited[nvisited - 1], r, &h);
    return {r[0], h, r[2]};
}

NavPathStatus NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return NavPathStatus::Invalid;
    float a[3], b[3], pa[3], pb[3];
    toF(from, a);
    toF(to, b);
    dtPolyRef ra = 0, rb = 0;
    float half[3] = {2.0f, 4.0f, 2.0f};
    m.query->findNearestPoly(a, half, &m.filter, &ra, pa);
    m.query->findNearestPoly(b, kDestinationExtents, &m.filter, &rb, pb);
    if (!ra || !rb) return NavPathStatus::Invalid;
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = m.query->findPath(ra, rb, pa, pb, &m.filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return NavPathStatus::Invalid;
    bool partial = polys[npolys - 1] != rb || (st & DT_PARTIAL_RESULT);
    float end[3];
    dtVcopy(end, pb);
    if (partial) m.query->closestPointOnPoly(polys[npolys - 1], pb, end, nullptr);
    constexpr int kMaxCorners = 256;
    float verts[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(m.query->findStraightPath(pa, end, polys, npolys, verts, nullptr, nullptr,
                                                 &n, kMaxCorners)))
        return NavPathStatus::Invalid;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back(fromF(verts + 3 * i));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

int NavMesh::tileCount() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

uint64_t NavMesh::contentHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return h;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (!t || !t->header) continue;
        const dtMeshHeader& hd = *t->header;
        int key[4] = {hd.x, hd.y, hd.layer, hd.polyCount};
        mix(key, sizeof key);
        mix(t->verts, sizeof(float) * 3 * static_cast<size_t>(hd.vertCount));
        for (int p = 0; p < hd.polyCount; ++p) {
            const dtPoly& poly = t->polys[p];
            mix(poly.verts, sizeof(unsigned short) * poly.vertCount);
            unsigned char extra[3] = {poly.vertCount, poly.areaAndtype,
                                      static_cast<unsigned char>(poly.flags)};
            mix(extra, sizeof extra);
        }
    }
    return h;
}

bool NavMesh::tilesUpToDate() const {
    if (!impl_->cache) return true;
    // A zero-time probe would build a tile; judge from the obstacles instead.
    for (int i = 0; i < impl_->cache->getObstacleCount(); ++i) {
        unsigned char s = impl_->cache->getObstacle(i)->state;
        if (s == DT_OBSTACLE_PROCESSING || s == DT_OBSTACLE_REMOVING) return false;
    }
    if (!pendingRemovals_.empty()) return false;
    for (NavObstacle* o : obstacles_)
        if (o->carving && o->isActiveAndEnabled() && o->pieces_.empty()) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Obstacles

void NavMesh::addObstacle(NavObstacle& o) {
    if (o.registered_) return;
    o.registered_ = true;
    obstacles_.push_back(&o);
}

void NavMesh::removeObstacle(NavObstacle& o) {
    if (!o.registered_) return;
    uncarve(o);
    dropProxy(o);
    o.registered_ = false;
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &o), obstacles_.end());
}

void NavMesh::uncarve(NavObstacle& o) {
    for (unsigned int ref : o.pieces_) pendingRemovals_.push_back(ref);
    o.pieces_.clear();
}

void NavMesh::dropProxy(NavObstacle& o) {
    if (o.proxy_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(o.proxy_);
    o.proxy_ = -1;
}

bool NavMesh::carve(NavObstacle& o) {
    Impl& m = *impl_;
    Vec3 c, h;
    float yaw;
    o.worldBox(c, h, yaw);
    PiecePlan plan;
    plan.yawRad = yaw * kDeg2Rad;
    plan.forward = {std::sin(plan.yawRad), 0, std::cos(plan.yawRad)};
    plan.right = {std::cos(plan.yawRad), 0, -std::sin(plan.yawRad)};
    // The carved volume: widened by the agent radius across, and reaching an agent's height
    // below the box so that floor under a box standing on it is always cut.
    float hx = h.x + settings.agentRadius, hz = h.z + settings.agentRadius;
    float top = c.y + h.y, bottom = c.y - h.y - settings.agentHeight;
    plan.center = {c.x, 0.5f * (top + bottom), c.z};
    const float maxPiece = 0.5f * m.tileWorld;
    plan.nx = std::max(1, static_cast<int>(std::ceil(2.0f * hx / maxPiece)));
    plan.nz = std::max(1, static_cast<int>(std::ceil(2.0f * hz / maxPiece)));
    plan.half = {hx / plan.nx, 0.5f * (top - bottom), hz / plan.nz};
    if (o.pieces_.empty()) {
        o.carvedCenter_ = c;
        o.carvedYaw_ = yaw;
    }
    for (int i = static_cast<int>(o.pieces_.size()); i < plan.count(); ++i) {
        Vec3 pc = plan.pieceCenter(i);
        float maxr = 1.41f * std::max(plan.half.x, plan.half.z);
        float bmin[3] = {pc.x - maxr, pc.y - plan.half.y, pc.z - maxr};
        float bmax[3] = {pc.x + maxr, pc.y + plan.half.y, pc.z + maxr};
        if (!m.admit(bmin, bmax)) return false;
        float center[3], half[3];
        toF(pc, center);
        toF(plan.half, half);
        dtObstacleRef ref = 0;
        dtStatus st = m.cache->addBoxObstacle(center, half, plan.yawRad, &ref);
        if (dtStatusFailed(st)) {
            if (st & DT_OUT_OF_MEMORY) {
                Log::warning("NavMesh: too many carved obstacles (settings.maxObstacles); '" +
                             o.object().name + "' is not cut out");
                o.carving = false;
            }
            return false;
        }
        o.pieces_.push_back(ref);
    }
    return true;
}

void NavMesh::syncObstacle(NavObstacle& o) {
    Impl& m = *impl_;
    if (!m.nav) return;
    NavMeshAgent* own = o.object().getComponent<NavMeshAgent>();
    bool ownAgent = own && own->isActiveAndEnabled();
    if (o.carving) {
        dropProxy(o);
        if (ownAgent) {
            // Cutting the floor from under its own agent would strand it.
            uncarve(o);
            return;
        }
        if (!o.pieces_.empty()) {
            Vec3 c, h;
            float yaw;
            o.worldBox(c, h, yaw);
            float dyaw = std::fabs(std::remainder(yaw - o.carvedYaw_, 360.0f));
            float t = settings.obstacleMoveThreshold;
            if (horizontalSq(c, o.carvedCenter_) > t * t ||
                std::fabs(c.y - o.carvedCenter_.y) > t || dyaw > t * 10.0f)
                uncarve(o);
        }
        return;  // carving itself happens in batches (flushObstacleRequests)
    }
    uncarve(o);
    if (ownAgent) {
        dropProxy(o);
        return;
    }
    Vec3 c, h;
    float yaw;
    o.worldBox(c, h, yaw);
    Vec3 p;
    if (o.proxy_ < 0) {
        if (!nearestPoint(c, p, 2.0f)) return;
        dtCrowdAgentParams ap{};
        ap.radius = std::max(h.x, h.z);
        ap.height = std::max(2.0f * h.y, 0.1f);
        ap.maxAcceleration = 0;
        ap.maxSpeed = 0;
        ap.collisionQueryRange = ap.radius * 4.0f;
        ap.pathOptimizationRange = ap.radius * 4.0f;
        ap.updateFlags = 0;
        float pos[3];
        toF(p, pos);
        o.proxy_ = m.crowd->addAgent(pos, &ap);
        return;
    }
    // Others push a standing member while resolving collisions; it goes back to its box.
    dtCrowdAgent* ag = m.crowd->getEditableAgent(o.proxy_);
    if (!ag) {
        o.proxy_ = -1;
        return;
    }
    if (horizontalSq(c, fromF(ag->npos)) > kExternalMoveSq) {
        if (!nearestPoint(c, p, 2.0f)) return;
        float pos[3], half[3] = {0.5f, 1.0f, 0.5f};
        toF(p, pos);
        dtPolyRef ref = 0;
        float q[3];
        m.query->findNearestPoly(pos, half, &m.filter, &ref, q);
        if (!ref) return;
        ag->corridor.reset(ref, q);
        ag->boundary.reset();
        dtVcopy(ag->npos, q);
    }
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void NavMesh::onComponentDestroyed(Component& c) {
    if (auto* a = dynamic_cast<NavMeshAgent*>(&c)) removeAgent(*a);
    if (auto* o = dynamic_cast<NavObstacle*>(&c)) removeObstacle(*o);
}

// ---------------------------------------------------------------------------------------------
// The frame

void NavMesh::update(float dt) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.nav) return;

    // Obstacles: standing members, and carving changes batch by batch within the tile cache's
    // limits and the per-frame rebuild budget.
    for (NavObstacle* o : obstacles_) syncObstacle(*o);
    int rebuilds = std::max(1, settings.maxTileRebuildsPerFrame);
    for (int i = 0; i < rebuilds; ++i) {
        bool upToDate = false;
        // Only whole batches go in: Detour takes requests only when no rebuild is owed.
        m.cache->update(0, m.nav, &upToDate);
        if (!upToDate) continue;
        m.startBatch();
        while (!pendingRemovals_.empty()) {
            unsigned int ref = pendingRemovals_.back();
            const dtTileCacheObstacle* ob = m.cache->getObstacleByRef(ref);
            if (!ob) {
                pendingRemovals_.pop_back();
                continue;
            }
            float bmin[3], bmax[3];
            m.cache->getObstacleBounds(ob, bmin, bmax);
            if (!m.admit(bmin, bmax)) break;
            if (dtStatusFailed(m.cache->removeObstacle(ref))) break;
            pendingRemovals_.pop_back();
        }
        for (NavObstacle* o : obstacles_) {
            if (!o->carving || !o->isActiveAndEnabled()) continue;
            NavMeshAgent* own = o->object().getComponent<NavMeshAgent>();
            if (own && own->isActiveAndEnabled()) continue;
            if (!carve(*o)) break;
        }
        if (m.batchRequests == 0) break;
    }

    // Agents: placement, outside moves, parameters, braking, coalesced requests.
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) placeAgent(*a);
        if (a->crowdIndex_ < 0) continue;
        if (a->updatePosition &&
            horizontalSq(a->object().position(), a->lastWritten_) > kExternalMoveSq)
            agentWarp(*a, a->object().position(), true);
        syncAgentParams(*a, false);
        const dtCrowdAgent* ag = m.crowd->getAgent(a->crowdIndex_);
        if (a->resubmit_ && !pendingState(ag->targetState)) agentSubmit(*a);
    }

    if (dt > 0) m.crowd->update(dt, nullptr);
    ++updates_;

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->crowdIndex_);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // The floor under it was cut away (an obstacle switched on where it stood): it
            // steps to the nearest mesh point and goes on to its destination.
            agentWarp(*a, fromF(ag->npos), true);
            ag = m.crowd->getAgent(a->crowdIndex_);
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            a->pathValid_ = true;
        else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
            a->pathValid_ = false;
        if (a->resubmit_ && !pendingState(ag->targetState)) agentSubmit(*a);
        Object& obj = a->object();
        if (a->updatePosition) {
            Vec3 p = fromF(ag->npos);
            obj.setPosition(p);
            a->lastWritten_ = p;
        }
        if (a->updateRotation && dt > 0) {
            Vec3 v = fromF(ag->vel);
            if (v.x * v.x + v.z * v.z > 1e-4f) {
                Quat want = Quat::lookRotation(Vec3{v.x, 0, v.z});
                Quat have = obj.rotation();
                float ang = angle(have, want);
                float step = a->angularSpeed * dt;
                obj.setRotation(ang <= step ? want : slerp(have, want, step / ang));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Agents

void NavMesh::addAgent(NavMeshAgent& a) {
    if (a.mesh_ == this) return;
    a.mesh_ = this;
    agents_.push_back(&a);
    a.lastWritten_ = a.object().position();
    if (!building_) placeAgent(a);
}

void NavMesh::removeAgent(NavMeshAgent& a) {
    if (a.mesh_ != this) return;
    unplaceAgent(a);
    a.hasDestination_ = false;
    a.resubmit_ = false;
    a.pathValid_ = false;
    a.mesh_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavMesh::unplaceAgent(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.pathValid_ = false;
    a.braking_ = false;
    a.remainingStamp_ = -1;
    // A destination is kept: it is planned again once the agent is back on a mesh.
    if (a.hasDestination_) a.resubmit_ = true;
}

void NavMesh::placeAgent(NavMeshAgent& a) {
    Impl& m = *impl_;
    if (a.crowdIndex_ >= 0 || !m.crowd || building_) return;
    Vec3 at;
    // However far off the mesh a character was put, it starts from the nearest mesh point.
    if (!nearestPoint(a.object().position(), at, 1e4f)) return;
    dtCrowdAgentParams ap{};
    ap.radius = a.radius;
    ap.height = a.height;
    ap.maxAcceleration = a.acceleration;
    ap.maxSpeed = a.speed;
    ap.collisionQueryRange = a.radius * 12.0f;
    ap.pathOptimizationRange = a.radius * 30.0f;
    // No separation force: it reaches across the whole query range and pushes characters off
    // the points they were sent to (seats, counters). Avoidance and collisions keep them apart.
    ap.separationWeight = 0.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     (a.obstacleAvoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    ap.obstacleAvoidanceType = 0;
    ap.userData = &a;
    float pos[3];
    toF(at, pos);
    int idx = m.crowd->addAgent(pos, &ap);
    if (idx < 0) {
        Log::warning("NavMesh: the crowd is full (settings.maxAgents); '" + a.object().name +
                     "' does not walk");
        return;
    }
    a.crowdIndex_ = idx;
    a.appliedSpeed_ = a.speed;
    a.appliedAccel_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedAvoidance_ = a.obstacleAvoidance;
    a.braking_ = false;
    if (a.updatePosition) {
        a.object().setPosition(at);
        a.lastWritten_ = at;
    }
    if (a.hasDestination_) {
        Vec3 d = a.destination_;
        a.hasDestination_ = false;
        a.resubmit_ = false;
        agentSetDestination(a, d);
    }
}

void NavMesh::syncAgentParams(NavMeshAgent& a, bool force) {
    Impl& m = *impl_;
    // Braking: within the stopping distance (or stopped) the agent keeps its path but wants no
    // speed, and slows down at its acceleration.
    bool brake = a.stopped_;
    if (!brake && a.pathValid_ && a.stoppingDistance > 0) {
        const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
        // The straight line is never longer than the path: a cheap test first.
        if (dtVdist(ag->npos, ag->corridor.getTarget()) <= a.stoppingDistance + 1e-4f)
            brake = agentRemaining(a) <= a.stoppingDistance;
    }
    if (!force && brake == a.braking_ && a.appliedSpeed_ == a.speed &&
        a.appliedAccel_ == a.acceleration && a.appliedRadius_ == a.radius &&
        a.appliedHeight_ == a.height && a.appliedAvoidance_ == a.obstacleAvoidance)
        return;
    dtCrowdAgentParams ap = m.crowd->getAgent(a.crowdIndex_)->params;
    ap.maxSpeed = brake ? 0.0f : a.speed;
    ap.maxAcceleration = a.acceleration;
    ap.radius = a.radius;
    ap.height = a.height;
    ap.collisionQueryRange = a.radius * 12.0f;
    ap.pathOptimizationRange = a.radius * 30.0f;
    if (a.obstacleAvoidance)
        ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
        ap.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    m.crowd->updateAgentParameters(a.crowdIndex_, &ap);
    a.braking_ = brake;
    a.appliedSpeed_ = a.speed;
    a.appliedAccel_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedAvoidance_ = a.obstacleAvoidance;
}

bool NavMesh::agentSetDestination(NavMeshAgent& a, Vec3 target) {
    ensureBuilt();
    Impl& m = *impl_;
    if (a.crowdIndex_ < 0) placeAgent(a);
    if (a.crowdIndex_ < 0 || !m.query) return false;
    const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
    if (a.hasDestination_ && (target - a.destination_).sqrLength() < kSameDestinationSq &&
        (a.pathValid_ || a.resubmit_ || pendingState(ag->targetState)))
        return a.destRef_ != 0;
    a.destination_ = target;
    a.hasDestination_ = true;
    float c[3], p[3];
    toF(target, c);
    dtPolyRef ref = 0;
    m.query->findNearestPoly(c, kDestinationExtents, &m.filter, &ref, p);
    a.destRef_ = ref;
    a.remainingStamp_ = -1;
    if (!ref) {
        m.crowd->resetMoveTarget(a.crowdIndex_);
        a.pathValid_ = false;
        a.resubmit_ = false;
        return false;
    }
    a.snapped_ = fromF(p);
    // One plan at a time: while a long plan is queued, a new destination waits for it, so a
    // destination set every frame still gets planned.
    if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        a.resubmit_ = true;
        return true;
    }
    agentSubmit(a);
    return true;
}

void NavMesh::agentSubmit(NavMeshAgent& a) {
    Impl& m = *impl_;
    a.resubmit_ = false;
    if (a.crowdIndex_ < 0 || !a.hasDestination_ || !a.destRef_) return;
    if (!m.nav->isValidPolyRef(a.destRef_)) {
        // The tile under the destination was rebuilt; find it again.
        float c[3], p[3];
        toF(a.destination_, c);
        dtPolyRef ref = 0;
        m.query->findNearestPoly(c, kDestinationExtents, &m.filter, &ref, p);
        a.destRef_ = ref;
        if (!ref) {
            m.crowd->resetMoveTarget(a.crowdIndex_);
            a.pathValid_ = false;
            return;
        }
        a.snapped_ = fromF(p);
    }
    float p[3];
    toF(a.snapped_, p);
    m.crowd->requestMoveTarget(a.crowdIndex_, a.destRef_, p);
    a.remainingStamp_ = -1;
}

void NavMesh::agentReset(NavMeshAgent& a) {
    a.hasDestination_ = false;
    a.resubmit_ = false;
    a.pathValid_ = false;
    a.destRef_ = 0;
    a.remainingStamp_ = -1;
    if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.crowdIndex_);
}

bool NavMesh::agentWarp(NavMeshAgent& a, Vec3 position, bool keepDestination) {
    ensureBuilt();
    Impl& m = *impl_;
    if (a.crowdIndex_ < 0) placeAgent(a);
    if (a.crowdIndex_ < 0) return false;
    Vec3 at;
    if (!nearestPoint(position, at, 1e4f)) return false;
    float pos[3], q[3], half[3] = {0.5f, 1.0f, 0.5f};
    toF(at, pos);
    dtPolyRef ref = 0;
    m.query->findNearestPoly(pos, half, &m.filter, &ref, q);
    if (!ref) return false;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIndex_);
    ag->corridor.reset(ref, q);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, q);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    m.crowd->resetMoveTarget(a.crowdIndex_);
    a.pathValid_ = false;
    a.remainingStamp_ = -1;
    if (a.updatePosition) {
        a.object().setPosition(fromF(q));
        a.lastWritten_ = fromF(q);
    }
    if (keepDestination && a.hasDestination_) {
        agentSubmit(a);
    } else {
        a.hasDestination_ = false;
        a.resubmit_ = false;
    }
    return true;
}

float NavMesh::agentRemaining(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !a.pathValid_ || !impl_->crowd) return NavMeshAgent::kInfinity;
    if (a.remainingStamp_ == updates_) return a.remaining_;
    const Impl& m = *impl_;
    const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
    const float* target = ag->corridor.getTarget();
    float verts[kMaxStraightCorners * 3];
    unsigned char flags[kMaxStraightCorners];
    int n = 0;
    float d = 0;
    if (dtStatusSucceed(m.query->findStraightPath(ag->npos, target, ag->corridor.getPath(),
                                                  ag->corridor.getPathCount(), verts, flags,
                                                  nullptr, &n, kMaxStraightCorners)) &&
        n > 0) {
        const float* prev = ag->npos;
        for (int i = 0; i < n; ++i) {
            d += dtVdist(prev, verts + 3 * i);
            prev = verts + 3 * i;
        }
        if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(prev, target);
    } else {
        d = dtVdist(ag->npos, target);
    }
    // A path that stops short of the destination has not got there: count the gap.
    if (ag->corridor.getLastPoly() != a.destRef_)
        d += std::sqrt(horizontalSq(fromF(target), a.snapped_));
    if (d < kArrivedEpsilon) d = 0;
    a.remaining_ = d;
    a.remainingStamp_ = updates_;
    return d;
}

bool NavMesh::agentPending(const NavMeshAgent& a) const {
    if (!a.hasDestination_) return false;
    if (a.resubmit_) return true;
    if (a.crowdIndex_ < 0 || !impl_->crowd) return false;
    return pendingState(impl_->crowd->getAgent(a.crowdIndex_)->targetState);
}

NavPathStatus NavMesh::agentStatus(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !a.pathValid_ || !impl_->crowd) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
    return ag->corridor.getLastPoly() == a.destRef_ ? NavPathStatus::Complete
                                                    : NavPathStatus::Partial;
}

Vec3 NavMesh::agentVector(const NavMeshAgent& a, int which) const {
    if (a.crowdIndex_ < 0 || !impl_->crowd) return which == 2 ? a.object().position() : Vec3{};
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
    switch (which) {
        case 0:
            return fromF(ag->nvel);
        case 1:
            return fromF(ag->vel);
        default:
            return fromF(ag->npos);
    }
}

}  // namespace bh
