#pragma once

namespace bh {

/// How the navigation mesh is built and how many agents it serves. Changes take effect at the
/// next NavMesh::build(). Lengths in metres, angles in degrees.
struct NavMeshSettings {
    float cellSize = 0.1f;     ///< horizontal voxel size; smaller is finer and slower to build
    float cellHeight = 0.05f;  ///< vertical voxel size
    /// Clearance kept between the walkable area and floor edges, walls and carved obstacles:
    /// the radius of the broadest walking character.
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;    ///< floor to ceiling height a character needs
    float agentMaxClimb = 0.4f;  ///< highest step a character walks up
    float agentMaxSlope = 45.0f;
    int tileSize = 64;            ///< cells along a tile's side (at most 200)
    float edgeMaxError = 1.3f;    ///< cells a simplified border may stray from the voxel border
    int maxObstacles = 2048;      ///< carved boxes (long boxes take one per half tile they cross)
    int maxAgents = 128;          ///< navigation agents and standing obstacles together
    float maxAgentRadius = 1.0f;  ///< largest agent radius the crowd plans neighbours for
    /// An obstacle whose box moves more than this (metres, or degrees of yaw) is carved again.
    float obstacleMoveThreshold = 0.1f;
    /// Tile rebuilds run per frame for carving changes (each a fraction of a millisecond).
    int maxTileRebuildsPerFrame = 4;
};

}  // namespace bh
