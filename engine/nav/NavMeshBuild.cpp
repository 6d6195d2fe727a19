// Building the mesh: Detour's tile cache, navigation mesh, query and crowd set up for the
// gathered geometry, tiles voxelised side by side on worker threads, obstacles carved, and the
// agents and obstacles put back. Also the inspection of the result (counts, content hash).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavObstacle.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

// Smallest power of two that is at least v: 400 gives 512, 512 stays 512, and anything up to 1
// gives 1. v must not exceed 2^30, the largest power an int holds.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Base-two logarithm rounded down, so 512 gives 9 and 1000 also gives 9; values below 2 give 0.
int ilog2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

}  // namespace

bool NavMesh::Impl::setUp(const NavMeshSettings& settings, const NavTileBuilder& builder,
                          const NavTileBuilder::Geometry& geo) {
    tilesX = builder.tilesX();
    tilesZ = builder.tilesZ();
    tileWorld = builder.tileWorldSize();

    constexpr int kExpectedLayersPerTile = 4;
    // Each layer of a tile takes a slot of its own. A 10 by 10 grid asks for 400 slots and gets
    // 512.
    const int maxTiles = nextPow2(tilesX * tilesZ * kExpectedLayersPerTile);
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
    // An obstacle reference keeps the obstacle's index in 16 bits, hence the upper bound.
    tcp.maxObstacles = std::clamp(settings.maxObstacles, 1, 65535);

    // A 32-bit polygon reference is shared by salt, tile index and polygon index, and Detour
    // refuses fewer than 10 salt bits, which leaves 22. With 512 tiles, 9 bits go to tiles and 13
    // to polygons, so 8192 polygons per tile. The cap of 14 keeps at least 8 bits for polygons.
    const int tileBits = std::min(ilog2(maxTiles), 14);
    const int polyBits = 22 - tileBits;
    dtNavMeshParams np{};
    std::copy(geo.bmin, geo.bmin + 3, np.orig);
    np.tileWidth = tileWorld;
    np.tileHeight = tileWorld;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;

    cache = dtAllocTileCache();
    nav = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    // The order matters: the query and the crowd are initialised on the mesh, so it must be
    // initialised before them, and the chain stops at the first failure.
    if (!cache || !nav || !query || !crowd ||
        dtStatusFailed(cache->init(&tcp, &talloc, &compressor, &meshProcess)) ||
        dtStatusFailed(nav->init(&np)) || dtStatusFailed(query->init(nav, 2048)) ||
        !crowd->init(std::max(1, settings.maxAgents), settings.maxAgentRadius, nav)) {
        release();
        return false;
    }
    // Medium-quality velocity sampling: good steering at a fraction of the default's cost.
    dtObstacleAvoidanceParams oap = *crowd->getObstacleAvoidanceParams(0);
    oap.velBias = 0.5f;
    oap.adaptiveDivs = 5;
    oap.adaptiveRings = 2;
    oap.adaptiveDepth = 2;
    // Slot 0 is the one agentParams selects through obstacleAvoidanceType.
    crowd->setObstacleAvoidanceParams(0, &oap);
    return true;
}

void NavMesh::Impl::addTiles(const NavTileBuilder& builder) {
    const int ntiles = tilesX * tilesZ;
    std::vector<NavTileBuilder::TileLayers> tiles(static_cast<size_t>(ntiles));
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter hands each index to exactly one thread, so the threads write to
        // separate elements of the vector and need no lock.
        for (int i = next++; i < ntiles; i = next++)
            builder.buildTile(i % tilesX, i / tilesX, compressor, tiles[static_cast<size_t>(i)]);
    };
    // The calling thread counts as a worker, so 8 workers mean 7 started threads.
    // hardware_concurrency may return 0; then none is started and this thread builds every tile.
    const int workers =
        std::min({static_cast<int>(std::thread::hardware_concurrency()), 8, ntiles});
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // The cache is filled by one thread after the joins and in index order, so the order of its
    // tiles does not depend on thread timing.
    for (auto& t : tiles) NavTileBuilder::addLayers(t, *cache);
}

// Carving has already built the tiles its boxes touch; this builds the rest. One layer missing
// from the mesh is enough to rebuild the whole column, while a column without layers is passed
// over.
void NavMesh::Impl::buildUntouchedTiles() {
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            dtCompressedTileRef refs[32];
            int n = cache->getTilesAt(tx, tz, refs, 32);
            bool built = true;
            for (int i = 0; i < n && built; ++i) {
                const dtCompressedTile* t = cache->getTileByRef(refs[i]);
                if (t && t->header && !nav->getTileAt(tx, tz, t->header->tlayer)) built = false;
            }
            if (!built) cache->buildNavMeshTilesAt(tx, tz, nav);
        }
}

// Agents leave the crowd before release() takes it down, and keep their destinations for
// replanning. Obstacle pieces, proxies and pending removals refer to the old cache and crowd, so
// they are forgotten rather than removed one by one.
void NavMesh::clear() {
    for (NavMeshAgent* a : agents_) unplaceAgent(*a);
    for (NavObstacle* o : obstacles_) {
        NavObstacle::CarveState& s = o->carveState({});
        s.pieces.clear();
        s.proxy = -1;
    }
    pendingRemovals_.clear();
    builtPolygons_ = 0;
    impl_->release();
}

bool NavMesh::build() {
    if (building_) return false;
    building_ = true;
    // Cleared before the work starts, so a failed build is not repeated by ensureBuilt() until
    // something marks the mesh dirty again.
    dirty_ = false;
    // Remaining distances remembered by agents are compared against this counter, so none survives
    // from the old polygons.
    ++meshChanges_;
    cacheSettled_ = false;
    clear();

    NavTileBuilder::Geometry geo;
    std::vector<NavObstacle*> present;
    if (!navdetail::gatherGeometry(world_, settings, geo, present)) {
        building_ = false;
        return false;
    }
    NavTileBuilder builder(settings, geo);
    Impl& m = *impl_;
    if (!m.setUp(settings, builder, geo)) {
        Log::error("NavMesh: could not set up the navigation mesh");
        building_ = false;
        return false;
    }
    // Tiles are voxelised on worker threads: the build is the one heavy step of a level load.
    m.addTiles(builder);
    carvePresent(present);
    m.buildUntouchedTiles();

    // Must come before the agents are put back: placeAgent returns at once while this flag is set.
    building_ = false;
    builtPolygons_ = polygonCount();
    for (NavMeshAgent* a : agents_) placeAgent(*a);
    for (NavObstacle* o : obstacles_) syncObstacle(*o);
    return polygonCount() > 0;
}

void NavMesh::ensureBuilt() {
    if (dirty_ && !building_) build();
}

// Judged by the count taken at the end of the last build, so later carving does not change the
// answer.
bool NavMesh::hasMesh() {
    ensureBuilt();
    return impl_->nav != nullptr && builtPolygons_ > 0;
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

// Mixes byte by byte in the manner of FNV-1a, so order counts: the same tiles in other slots give
// another hash. Without a mesh the start value comes back.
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
            // Only the vertex indices in use are hashed; the unused tail of the array has no say.
            mix(poly.verts, sizeof(unsigned short) * poly.vertCount);
            unsigned char extra[3] = {poly.vertCount, poly.areaAndtype,
                                      static_cast<unsigned char>(poly.flags)};
            mix(extra, sizeof extra);
        }
    }
    return h;
}

}  // namespace bh
