/*
 * Chooses which ground cells a view draws and at what detail, and has them decoded before they are
 * drawn. A quadtree over the map, built once, is walked again for each sector around the camera:
 * nodes out of view are dropped, near ones are split, and the rest go into lists in the shared
 * state. Preparing a view then sorts, decodes, composes tile textures and loads foliage from those
 * lists. terrain_BuildQuadtree must run first, or the walks find nothing. The lists last only
 * until the next view is prepared or prefetched.
 */
#include "render/terrain/quadtree.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "render/terrain/foliage.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/tile_textures.h"
#include "world/terrain/terrain_maps.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeafSize = 16;
constexpr int kDeepestLevel = 6;
constexpr int kDeepestLevelAtLowDetail = 3;
constexpr int kFirstFoliageLevel = 3;
constexpr int kFirstLevelCulledBySphere = 3;
constexpr int kSectorsAround = 5;
constexpr std::size_t kMaxListedCells = 224;
constexpr std::size_t kMaxKeysPerLevel = 32;
constexpr std::size_t kMaxFoliageCells = 128;
constexpr int kUnlimited = 999;
constexpr int kPredictionSteps = 7;
constexpr float kFastestPredictedMove = 2;
constexpr float kFullDetailRadius = 16;
constexpr float kSplitRatio = 0.7f;
constexpr float kFoliageRange = 48;

// In view space, through the eye: 45 degrees to each side and 37.5 up and down, whatever the field of view.
constexpr float kSin45 = 0.70710678f;
constexpr float kSin37 = 0.60876143f;
constexpr float kCos37 = 0.79335334f;
// Unit normals that point into the view, so that the dot product with a point is its distance from
// the plane, negative on the outside.
constexpr Vec3 kViewPlanes[] = {{kSin45, 0, kSin45}, {-kSin45, 0, kSin45}, {0, -kCos37, kSin37}, {0, kCos37, kSin37}};

// Its box is placed within its quadrant.
struct QuadNode {
    int depth = 0;
    int row = 0;
    int column = 0;
    int size = 0;
    Vec3 low;
    Vec3 high;
    float radius = 0;
    std::vector<QuadNode> children; // In the order of the quadrants.
};

struct Sector {
    int row;
    int column;
    bool flat;
};

enum class Pass { Draw, Prefetch };

struct Walk {
    const TerrainView& view;
    Pass pass;
    Sector sector;
    float farDistance;
    GroundSurvey* survey = nullptr; // When set, the walk only records what it would draw.
};

struct Preparation {
    QuadNode root;
    float farDistance = 2000;
    int keyBudget = 0;
    std::vector<VisibleCell> drawList;
    std::vector<VisibleCell> prefetchList;
    std::vector<VisibleCell> foliageList;
    std::array<std::vector<CellKey>, kDeepestLevel + 1> keysToLoad;
    Mat4 previousViewMatrix = Mat4::identity();
    Vec3 previousCamera;
};

Preparation state;

QuadNode terrain_BuildQuadNode(int depth, int row, int column)
{
    const int size = cell_Size(depth);
    const HeightRange heights =
        terrain_Maps.pyramid[terrain_PyramidIndex(kPyramidLevelCount - 1 - depth, row / size, column / size)];
    QuadNode node{.depth = depth, .row = row, .column = column, .size = size};
    node.low = {float(row & kSectorMask), float(heights.low) / 2, float(column & kSectorMask)};
    node.high = {node.low.x + float(size), float(heights.high) / 2, node.low.z + float(size)};
    node.radius = length(node.high - node.low) / 2;
    if (size > kLeafSize) {
        // Bit 0 of the child moves the row and bit 1 the column: child 1 of the root starts at row
        // 512, column 0, and child 2 at row 0, column 512. walkSectors picks the root's children
        // by quadrant number and relies on this order.
        for (int child = 0; child < 4; ++child)
            node.children.push_back(
                terrain_BuildQuadNode(depth + 1, row + child % 2 * size / 2, column + child / 2 * size / 2));
    }
    return node;
}

// The key names only the place on the map, so sectors that show the same quadrant share one cached
// cell. The flat bit keeps cells without ground apart from them.
VisibleCell place(const QuadNode& node, const Sector& sector)
{
    VisibleCell cell;
    cell.level = node.depth;
    cell.key = cell_Key(node.row, node.column) | (sector.flat ? kFlatCell : 0);
    cell.rowOffset = sector.row * kSectorSize;
    cell.columnOffset = sector.column * kSectorSize;
    const Vec3 offset{float(cell.rowOffset), 0, float(cell.columnOffset)};
    cell.low = node.low + offset;
    cell.high = node.high + offset;
    if (sector.flat)
        cell.low.y = cell.high.y = 0;
    return cell;
}

// To the nearest point of the cell at the height of its middle.
float distanceTo(const VisibleCell& cell, Vec3 camera)
{
    const Vec3 nearest{std::clamp(camera.x, cell.low.x, cell.high.x), (cell.low.y + cell.high.y) / 2,
                       std::clamp(camera.z, cell.low.z, cell.high.z)};
    return length(nearest - camera);
}

// True only when all eight corners lie on or behind the plane. The three bits of the counter
// choose the low or high side in x, y and z.
bool terrain_NodeOutsidePlane(const VisibleCell& cell, Vec3 plane, const Mat4& viewMatrix)
{
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? cell.high.x : cell.low.x, i & 2 ? cell.high.y : cell.low.y,
                          i & 4 ? cell.high.z : cell.low.z};
        if (dot(plane, math_TransformCoord(viewMatrix, corner)) > 0)
            return false;
    }
    return true;
}

enum class Visibility { Hidden, Visible, BarelyVisible };

Visibility testNode(const QuadNode& node, const VisibleCell& cell, const Mat4& viewMatrix, float farDistance)
{
    const Vec3 centre = math_TransformCoord(viewMatrix, (cell.low + cell.high) / 2);
    if (centre.z - node.radius > farDistance || centre.z + node.radius < 0)
        return Visibility::Hidden;

    const float beyondFar = centre.z - farDistance;
    // With a radius of 400 and a far distance of 2000, a node at depth 1 is barely visible when
    // its centre lies between 2100 and 2400 deep, and hidden beyond that.
    bool barely = (node.depth == 0 && beyondFar > 0) || (node.depth == 1 && beyondFar > node.radius / 4);
    for (Vec3 plane : kViewPlanes) {
        const float inside = dot(plane, centre);
        if (inside < -node.radius)
            return Visibility::Hidden;
        // With a radius of 400, a centre 450 outside the plane is hidden by the sphere alone. At
        // 250 outside, a large node has its corners tested too, and if one is inside, the node is
        // barely visible, which makes terrain_SelectNodes prefer to split it and test its parts.
        if (inside < -node.radius / 2 && node.depth < kFirstLevelCulledBySphere) {
            if (terrain_NodeOutsidePlane(cell, plane, viewMatrix))
                return Visibility::Hidden;
            barely = true;
        }
    }
    return barely ? Visibility::BarelyVisible : Visibility::Visible;
}

void terrain_CollectFoliageCells(const QuadNode& node, const Walk& walk)
{
    for (const QuadNode& child : node.children)
        terrain_CollectFoliageCells(child, walk);
    if (!node.children.empty())
        return;

    VisibleCell leaf = place(node, walk.sector);
    const bool shortRange = terrain_Settings.foliageMode == FoliageMode::Near || walk.view.nearFoliage;
    // Doubling the distance halves the range, so leaves are kept out to 24 instead of 48. The
    // doubled figure stays in the list.
    leaf.distance = distanceTo(leaf, walk.view.camera) * (shortRange ? 2.0f : 1.0f);
    leaf.key = foliage_Key(walk.sector.row, walk.sector.column, node.row, node.column) | (leaf.key & kFlatCell);
    if (leaf.distance <= kFoliageRange && state.foliageList.size() < kMaxFoliageCells)
        state.foliageList.push_back(leaf);
}

void listCell(const VisibleCell& cell, Pass pass)
{
    std::vector<VisibleCell>& list = pass == Pass::Draw ? state.drawList : state.prefetchList;
    if (list.size() < kMaxListedCells)
        list.push_back(cell);

    // The keys have a limit of their own: past the 32nd key of a level, a cell can still be listed
    // but is not asked for.
    std::vector<CellKey>& keys = state.keysToLoad[cell.level];
    if (keys.size() == kMaxKeysPerLevel)
        return;
    if (pass == Pass::Draw) {
        // decodeAhead walks much the same ground several times, so without the search for
        // duplicates, repeated keys would use up the level's 32 places.
        keys.push_back(cell.key);
    } else if (state.keyBudget > 0 && std::ranges::count(keys, cell.key) == 0) {
        keys.push_back(cell.key);
        --state.keyBudget;
    }
}

void surveyCell(GroundSurvey& survey, const VisibleCell& cell)
{
    survey.cells.push_back(cell);
    ++survey.cellsPerLevel[std::size_t(cell.level)];
}

void terrain_SelectNodes(const QuadNode& node, const Walk& walk)
{
    const TerrainView& view = walk.view;
    VisibleCell cell = place(node, walk.sector);
    const Visibility visibility = testNode(node, cell, view.viewMatrix, walk.farDistance);
    if (visibility == Visibility::Hidden)
        return;

    const float scale = view.detailScale * terrain_Settings.detailScale;
    cell.distance = distanceTo(cell, view.camera);
    const float range = std::max(0.0f, cell.distance - kFullDetailRadius * scale);
    const float splitRange = kSplitRatio * float(node.size);
    const int deepest =
        std::min(terrain_Settings.highDetail ? kDeepestLevel : kDeepestLevelAtLowDetail, view.levelLimit);
    // At scale 1 a cell of 256 samples has a split range of 179.2 and splits while it is nearer
    // than 195.2. Cells of 64 samples stay whole; the nodes below them serve foliage alone.
    const bool wantsSplit = range < splitRange * scale || visibility == Visibility::BarelyVisible;
    if (wantsSplit && node.size > kSmallestLodCell && node.depth < deepest) {
        for (const QuadNode& child : node.children)
            terrain_SelectNodes(child, walk);
        return;
    }

    // For a cell of 256 samples the fraction is 0 up to a range of 179.2, about 8 at 268.8, and 15
    // towards 358.4, where at scale 1 a parent of 512 stops splitting. The meshes thus coarsen
    // step by step before the next level takes over.
    cell.stripFraction = std::clamp(math_FloatToInt(16 * (range - splitRange) / splitRange), 0, 15);
    if (walk.survey)
        return surveyCell(*walk.survey, cell);
    listCell(cell, walk.pass);
    if (walk.pass == Pass::Draw && terrain_Settings.foliageMode != FoliageMode::Off && view.foliage &&
        node.depth >= kFirstFoliageLevel && range <= kFoliageRange)
        terrain_CollectFoliageCells(node, walk);
}

void walkSectors(const TerrainView& view, Pass pass, GroundSurvey* survey = nullptr)
{
    if (state.root.children.empty())
        return;
    // The shift rounds down for negative places as well, so a camera at row -1 is in sector -1 and
    // not in sector 0. The walk covers 11 by 11 sectors around it.
    const int cameraRow = math_FloatToInt(view.camera.x) >> kSectorShift;
    const int cameraColumn = math_FloatToInt(view.camera.z) >> kSectorShift;
    for (int row = cameraRow - kSectorsAround; row <= cameraRow + kSectorsAround; ++row) {
        for (int column = cameraColumn - kSectorsAround; column <= cameraColumn + kSectorsAround; ++column) {
            const int quadrant = terrain_GetQuadrant(row, column);
            const bool flat = quadrant == kNoGround;
            // A sector without ground borrows the tree of the first quadrant, whose cells place()
            // then flattens to height 0.
            if (!flat || !view.clipView)
                terrain_SelectNodes(state.root.children[flat ? 0 : quadrant],
                                    {view, pass, {row, column, flat}, state.farDistance, survey});
        }
    }
}

void startLists(const TerrainView& view)
{
    if (view.farDistance > 0)
        state.farDistance = view.farDistance;
    state.drawList.clear();
    state.prefetchList.clear();
    state.foliageList.clear();
    for (std::vector<CellKey>& keys : state.keysToLoad)
        keys.clear();
}

int decodeAllCells()
{
    int decoded = 0;
    for (int level = 0; level <= kDeepestLevel; ++level)
        decoded += lod_PrepareCells(level, state.keysToLoad[level], kUnlimited);
    return decoded;
}

// Goes from the coarsest level to the finest and stops at the first cell decoded, so that a call
// costs at most one cell.
bool decodeOneCell()
{
    for (int level = 0; level <= kDeepestLevel; ++level) {
        if (lod_PrepareCells(level, state.keysToLoad[level], 1) > 0)
            return true;
    }
    return false;
}

Mat4 withoutTranslation(Mat4 matrix)
{
    math_MatrixSetTranslation(matrix, {});
    return matrix;
}

// Lets the camera go on moving and turning as it just did, until it would see a cell that is not cached.
void decodeAhead(const TerrainView& view)
{
    const Vec3 move = view.camera - state.previousCamera;
    // A move of 2 or more along an axis is taken as a jump, from which the next move cannot be
    // told.
    if (std::max({std::abs(move.x), std::abs(move.y), std::abs(move.z)}) >= kFastestPredictedMove)
        return;
    Mat4 eye = math_MatrixInverse(view.viewMatrix);
    const Vec3 shift = eye.row(3) - math_MatrixInverse(state.previousViewMatrix).row(3);
    const Mat4 turn = math_MatrixMultiply(withoutTranslation(eye), withoutTranslation(state.previousViewMatrix));

    state.keyBudget = kUnlimited;
    TerrainView predicted = view;
    for (int step = 0; step < kPredictionSteps; ++step) {
        // The product would also swing the eye's position about the origin, so the new position is
        // worked out first and written back afterwards.
        const Vec3 position = eye.row(3) + shift;
        eye = math_MatrixMultiply(eye, turn);
        math_MatrixSetTranslation(eye, position);
        predicted.viewMatrix = math_MatrixInverse(eye);
        predicted.camera += move;
        walkSectors(predicted, Pass::Prefetch);
        // Keys from earlier steps are still listed, but they gave nothing to decode, or the loop
        // would have ended there.
        if (decodeOneCell())
            return;
    }
}

void composeTextures(std::span<const VisibleCell> cells)
{
    Ghw.SaveRenderTarget();
    for (const VisibleCell& cell : cells)
        terrain_UpdateTileTexture(cell);
    Ghw.RestoreRenderTarget();
}

void loadFoliage()
{
    if (state.foliageList.empty())
        return;
    std::vector<CellKey> keys;
    for (const VisibleCell& leaf : state.foliageList)
        keys.push_back(leaf.key);
    for (int layer = 0; layer < kFoliageLayerCount; ++layer)
        foliage_LoadLayerCells(layer, keys);
}

void terrain_PrepareView(const TerrainView& view)
{
    terrain_CountPreparation();
    startLists(view);
    walkSectors(view, Pass::Draw);
    std::ranges::stable_sort(state.drawList, {}, &VisibleCell::distance); // What is hidden is then never shaded.
    // Looks ahead only when the view itself had nothing to decode, so the two costs never fall in
    // one call.
    if (decodeAllCells() == 0 && !view.nearFoliage)
        decodeAhead(view);
    composeTextures(state.drawList);
    loadFoliage();
    // Stored last, because decodeAhead compares this view with the one before.
    state.previousViewMatrix = view.viewMatrix;
    state.previousCamera = view.camera;
}

} // namespace

void terrain_BuildQuadtree()
{
    state.root = terrain_BuildQuadNode(0, 0, 0);
}

void terrain_FreeQuadtree()
{
    // Only the far distance survives. With the root's children gone, walkSectors returns at once
    // until the tree is built again.
    state = {.farDistance = state.farDistance};
}

void terrain_RenderView(const TerrainView& view)
{
    terrain_PrepareView(view);
}

// Clears the lists of the last prepared view, so the draw and foliage lists are empty afterwards.
// The previous camera is left alone, and decodeAhead still measures from the last view that was
// prepared.
void terrain_PrefetchView(const TerrainView& view)
{
    startLists(view);
    walkSectors(view, Pass::Prefetch);
    decodeOneCell();
    composeTextures(state.prefetchList);
}

GroundSurvey terrain_SurveyView(const TerrainView& view)
{
    // The walk takes its far distance from the shared state, so the survey's own is put in for the
    // walk and the old one restored. The lists and keys are not touched.
    const float kept = state.farDistance;
    if (view.farDistance > 0)
        state.farDistance = view.farDistance;
    GroundSurvey survey;
    walkSectors(view, Pass::Draw, &survey);
    state.farDistance = kept;

    survey.complete = survey.cells.size() <= kMaxListedCells;
    for (int level = 0; level <= kDeepestLevel; ++level) {
        const int listed = survey.cellsPerLevel[std::size_t(level)];
        // A complete survey fits the limits in listCell and leaves each level it uses at least one
        // free slot: with 12 slots, 11 cells pass and 12 do not. Cells that share a key count
        // separately, so the test errs towards incomplete.
        survey.complete &= listed == 0 || (listed <= int(kMaxKeysPerLevel) && listed < lod_SlotCount(level));
    }
    return survey;
}

void terrain_LoadSurveyedCells(const GroundSurvey& survey)
{
    // Gathered apart from the shared keys, so neither the limit of 32 per level nor the current
    // lists are involved.
    std::array<std::vector<CellKey>, kMaxLodLevels> keys;
    for (const VisibleCell& cell : survey.cells)
        keys[std::size_t(cell.level)].push_back(cell.key);
    for (int level = 0; level <= kDeepestLevel; ++level)
        lod_PrepareCells(level, keys[std::size_t(level)], kUnlimited);
}

std::span<const VisibleCell> terrain_GetDrawList()
{
    return state.drawList;
}

std::span<const VisibleCell> terrain_GetFoliageList()
{
    return state.foliageList;
}
