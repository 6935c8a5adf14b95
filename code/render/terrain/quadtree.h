#pragma once

// Chooses the cells of ground that a view draws, and their levels of detail, by walking a quadtree of the sample map
// once for each sector around the camera. Preparing a view also loads the cells' geometry, textures and plants, so it
// draws into render targets and comes before the view's scene is begun.
//
// Points are (map row, height, map column) in units, which are the device's axes.

#include "platform/float_math.h"
#include "render/terrain/lod_stream.h"

#include <array>
#include <vector>

struct TerrainView {
    platform::Mat4 viewMatrix;
    platform::Vec3 camera;
    float clipHeight = 0;
    float detailScale = 1;
    float farDistance = 0; // 0 keeps the last one.
    bool wireframe = false;
    bool plain = false;    // Binds no materials, for passes that bring their own.
    bool clipView = false; // Leaves out what lies below the clip height, and the sectors without ground.
    bool foliage = false;
    int levelLimit = 100;
    bool nearFoliage = false; // Also loads nothing ahead of the camera.
};

// A cell as it lies in the world.
struct PlacedCell {
    int level = 0;
    CellKey key = kNoCell;
    int rowOffset = 0; // Of its sector.
    int columnOffset = 0;

    bool operator==(const PlacedCell&) const = default;
};

struct VisibleCell : PlacedCell {
    platform::Vec3 low; // The corners of its box in the world.
    platform::Vec3 high;
    int stripFraction = 0; // For ground.
    float distance = 0;    // From the camera.
};

// The cells that preparing a view would list, without preparing it.
struct GroundSurvey {
    std::vector<VisibleCell> cells;
    std::array<int, kMaxLodLevels> cellsPerLevel{};
    bool complete = false; // Every one of them would be listed, loaded and kept for drawing.
};

// Needs the height pyramid.
void terrain_BuildQuadtree();
void terrain_FreeQuadtree();

void terrain_RenderView(const TerrainView& view);

// Loads a little of what a view that is yet to come will need.
void terrain_PrefetchView(const TerrainView& view);

GroundSurvey terrain_SurveyView(const TerrainView& view);

// Decodes the surveyed cells that are not cached yet, as preparing the view would.
void terrain_LoadSurveyedCells(const GroundSurvey& survey);

// Of the view prepared last.
std::span<const VisibleCell> terrain_GetDrawList();
std::span<const VisibleCell> terrain_GetFoliageList();
