#pragma once
// Voxelises walkable triangles into the layers of one tile of a Detour tile cache (Recast's
// heightfield, filters, erosion by the agent radius and layer partition). NavMesh uses it at
// build time; the tile cache turns the layers into mesh tiles, with obstacles cut out, whenever
// they change.
#include <vector>

#include "engine/nav/NavMeshSettings.h"

class dtTileCache;
struct dtTileCacheCompressor;

namespace bh {

class NavTileBuilder {
  public:
    /// The walkable triangles of the level in world space.
    struct Geometry {
        std::vector<float> verts;          // x, y, z per vertex
        std::vector<int> tris;             // three vertex indices per triangle
        std::vector<unsigned char> areas;  // Recast area per triangle (walkable or none)
        float bmin[3] = {0, 0, 0};
        float bmax[3] = {0, 0, 0};
    };

    NavTileBuilder(const NavMeshSettings& settings, const Geometry& geometry);

    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }
    /// World-space origin of the tile grid (the geometry's lower corner).
    const float* origin() const { return geometry_.bmin; }
    float tileWorldSize() const;

    /// The packed layers of one tile, ready for the tile cache (which takes over the memory).
    struct TileLayers {
        std::vector<unsigned char*> data;
        std::vector<int> sizes;
        bool failed = false;
    };

    /// Rasterises tile (tx, tz) into packed layers. Safe to run for different tiles at once.
    void buildTile(int tx, int tz, dtTileCacheCompressor& compressor, TileLayers& out) const;
    /// Hands the layers to `cache` (or frees them on failure). Returns the number added.
    static int addLayers(TileLayers& layers, dtTileCache& cache);

    // Recast's voxel units for the settings.
    int walkableHeight() const { return walkableHeight_; }
    int walkableClimb() const { return walkableClimb_; }
    int walkableRadius() const { return walkableRadius_; }
    int borderSize() const { return walkableRadius_ + 3; }

  private:
    NavMeshSettings s_;
    const Geometry& geometry_;
    int tilesX_ = 0, tilesZ_ = 0;
    int walkableHeight_ = 0, walkableClimb_ = 0, walkableRadius_ = 0;
};

}  // namespace bh
