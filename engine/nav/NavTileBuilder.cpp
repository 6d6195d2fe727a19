/*
 * Turns world-space triangles into packed tile-cache layers in two stages. The constructor
 * converts the settings to whole voxels and sizes the tile grid; buildTile then reads that state
 * and writes its result to the caller's TileLayers, and addLayers hands the buffers to the cache.
 * The geometry is held by reference, so it must outlive the builder. TileLayers holds raw buffers
 * and has no destructor to free them, so each one that was filled has to go through addLayers.
 */
#include "engine/nav/NavTileBuilder.h"

#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/Log.h"

namespace bh {

namespace {

// One functor serves all three Recast types, so the early returns in buildTile release whatever
// was allocated up to then.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

}  // namespace

// Each rounding goes to the strict side: height and radius up, climb down. With cells 0.2 high, a
// height of 1.5 becomes 8 voxels and a climb of 0.5 becomes 2.
NavTileBuilder::NavTileBuilder(const NavMeshSettings& settings, const Geometry& geometry)
    : s_(settings), geometry_(geometry) {
    // Must come before tileWorldSize() is used below. The upper bound also keeps layer widths
    // within the header's unsigned char fields.
    s_.tileSize = std::clamp(s_.tileSize, 8, 200);
    walkableHeight_ = std::max(3, static_cast<int>(std::ceil(s_.agentHeight / s_.cellHeight)));
    walkableClimb_ = std::max(0, static_cast<int>(std::floor(s_.agentMaxClimb / s_.cellHeight)));
    walkableRadius_ = std::max(0, static_cast<int>(std::ceil(s_.agentRadius / s_.cellSize)));
    const float tws = tileWorldSize();
    // A partly covered last tile still counts: an extent of 25 with tiles of 10 gives 3. Flat or
    // empty geometry still gets one tile.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((geometry.bmax[0] - geometry.bmin[0]) / tws)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((geometry.bmax[2] - geometry.bmin[2]) / tws)));
}

float NavTileBuilder::tileWorldSize() const {
    return static_cast<float>(s_.tileSize) * s_.cellSize;
}

// A tile without walkable floor leaves `out` untouched. On failure, layers packed earlier stay in
// `out` for addLayers to free.
void NavTileBuilder::buildTile(int tx, int tz, dtTileCacheCompressor& compressor,
                               TileLayers& out) const {
    rcContext ctx(false);
    // The margin lets erosion and the filters see geometry beyond the tile's edge, so neighbouring
    // tiles agree at the seam. A radius of 2 gives a border of 5, and a tile of 48 cells is
    // rasterised as 58.
    const int border = borderSize();
    const int side = s_.tileSize + border * 2;
    const float tws = tileWorldSize();
    float bmin[3] = {geometry_.bmin[0] + tx * tws - border * s_.cellSize, geometry_.bmin[1],
                     geometry_.bmin[2] + tz * tws - border * s_.cellSize};
    float bmax[3] = {geometry_.bmin[0] + (tx + 1) * tws + border * s_.cellSize, geometry_.bmax[1],
                     geometry_.bmin[2] + (tz + 1) * tws + border * s_.cellSize};

    // Tiles that no walkable triangle reaches hold nothing: skip Recast's passes over them.
    bool touched = false;
    for (size_t t = 0; t + 2 < geometry_.tris.size() && !touched; t += 3) {
        // Non-walkable triangles don't make a tile worth building, but they are still rasterised
        // below, where they can block floor.
        if (geometry_.areas[t / 3] == RC_NULL_AREA) continue;
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geometry_.verts[3 * static_cast<size_t>(geometry_.tris[t + k])];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // This compares bounding rectangles on x and z, so a slanted triangle may pass without
        // entering the tile; that costs time but does not change the result.
        touched = lo[0] <= bmax[0] && hi[0] >= bmin[0] && lo[1] <= bmax[2] && hi[1] >= bmin[2];
    }
    if (!touched) return;

    // Logged by addLayers, on the calling thread.
    auto fail = [&](const char*) { out.failed = true; };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, side, side, bmin, bmax, s_.cellSize, s_.cellHeight))
        return fail("heightfield");
    const int ntris = static_cast<int>(geometry_.tris.size() / 3);
    if (ntris > 0 &&
        !rcRasterizeTriangles(&ctx, geometry_.verts.data(),
                              static_cast<int>(geometry_.verts.size() / 3), geometry_.tris.data(),
                              geometry_.areas.data(), ntris, *solid, walkableClimb_))
        return fail("rasterisation");
    // The order matters: this filter can mark spans walkable again, so it has to run before the
    // ledge filter or it would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb_, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight_, walkableClimb_, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight_, *solid);

    std::unique_ptr<rcCompactHeightfield, HeightfieldDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight_, walkableClimb_, *solid, *chf))
        return fail("compact heightfield");
    // The compact heightfield now holds all that the later passes need, so the larger one is freed
    // early.
    solid.reset();
    // Shrinks the floor by the agent's radius, so that a path for the agent's centre keeps its
    // body clear of walls.
    if (!rcErodeWalkableArea(&ctx, walkableRadius_, *chf)) return fail("erosion");

    std::unique_ptr<rcHeightfieldLayerSet, HeightfieldDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, border, walkableHeight_, *lset))
        return fail("layers");

    // Floors above one another fall into separate layers, told apart by tlayer under the same tile
    // coordinates.
    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The tile cache's grid is two-dimensional: its y is the world's z, here and in miny and
        // maxy.
        header.ty = tz;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &dataSize)))
            return fail("layer packing");
        // From here `out` owns the buffer, until addLayers passes it on or frees it.
        out.data.push_back(data);
        out.sizes.push_back(dataSize);
    }
}

// A failure sticks: if the second of three layers is refused, the first stays in the cache, the
// second and third are freed, and the result is 1.
int NavTileBuilder::addLayers(TileLayers& layers, dtTileCache& cache) {
    int added = 0;
    for (size_t i = 0; i < layers.data.size(); ++i) {
        // With `failed` already set, addTile is not called at all. On success the flag makes the
        // cache free the buffer; on refusal it is still ours, hence the dtFree below.
        if (!layers.failed &&
            dtStatusSucceed(cache.addTile(layers.data[i], layers.sizes[i],
                                          DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            ++added;
            continue;
        }
        layers.failed = true;
        dtFree(layers.data[i]);
    }
    if (layers.failed) Log::warning("NavMesh: a tile could not be built; its floor is missing");
    // Clearing drops pointers that are now owned by the cache or freed, so a second call cannot
    // touch them.
    layers.data.clear();
    layers.sizes.clear();
    return added;
}

}  // namespace bh
