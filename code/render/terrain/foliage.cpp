/*
 * Scatters copies of each layer's model over terrain cells and drapes them on the ground.
 * Definitions must be set before the models are loaded, since loading reads the model names from
 * them and then makes the caches. A request for cells goes to the layer's cache, which calls back
 * to have the missing ones planted; a later lookup returns the cell and sets up its material. The
 * layer table is the state shared by these steps. Releasing the layers drops only their caches,
 * which restoring makes again, empty, from the models still held.
 */
#include "render/terrain/foliage.h"

#include "core/base/random.h"
#include "graphics/brelk/material_code.h"
#include "models/material_setup.h"
#include "models/model_cache.h"
#include "world/terrain/terrain_maps.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGridSide = 6;
constexpr int kPlantsPerCell = kGridSide * kGridSide;
// Before jitter the spots along an axis run from 1.0 to 5 * 2.6 + 1.0 = 14.0, inside the 16 units
// of a cell.
constexpr float kGridSpacing = 2.6f;
constexpr float kGridMargin = 1.0f;
constexpr float kJitterPerStep = 2.746582e-5f;
constexpr float kRadiansPerStep = 9.587372e-5f;
constexpr Fixed kTileClearance = fixed_FromUnits(2);
constexpr float kHeightScale = 0.5f;
constexpr float kLowerPartHeight = 0.125f;
constexpr std::uint32_t kSeedPattern = 0xA55B1EED;
constexpr int kMaxSlots = 128;
constexpr int kMaxCellsPerLoad = 64;

struct FoliageLayer {
    FoliageDef definition;
    // A view into the cached model, as the batch is, so both hold only while that model stays
    // loaded.
    std::span<const ModelVertex> vertices;
    const PrimBatch* batch = nullptr; // Null without a model.
    CellCache cache;
};

std::array<FoliageLayer, kFoliageLayerCount> layers;

// From the first sample of its cell.
struct Plant {
    float across;
    float down;
    float turn;
};

// Looks only at the first node of the first render model, which must have a node. Sorted batches
// serve only where there are no opaque ones.
const PrimBatch* firstBatch(const ModelObject& model)
{
    if (model.renderModels.empty())
        return nullptr;
    const BatchList& batches = model.renderModels.front().nodes.front().batches;
    const std::vector<PrimBatch>& list = batches.opaque.empty() ? batches.sorted : batches.opaque;
    return list.empty() ? nullptr : &list.front();
}

void loadModel(FoliageLayer& layer)
{
    model_SetMaterialFlags(ALPHATEST, kIgnoreDepth | AFUNC_BITMASK);
    const ModelObject* model = model_LoadCached(layer.definition.model);
    model_SetMaterialFlags(0, 0);
    layer.batch = model ? firstBatch(*model) : nullptr;
    if (layer.batch)
        layer.vertices = std::span(model->vertices).subspan(layer.batch->baseVertex, layer.batch->vertexCount);
}

void foliage_InitLayer(FoliageLayer& layer)
{
    if (layer.batch) {
        // Room for a cell where all 36 plants grow; the packed layout then spends only what a cell
        // fills.
        layer.cache.create(kMaxSlots, int(layer.vertices.size()) * kPlantsPerCell, sizeof(FoliageVertex),
                           int(layer.batch->indices.size()) * kPlantsPerCell, CellLayout::Packed);
    }
}

void foliage_LoadCells(int layer, std::span<const CellKey> keys)
{
    // Missing cells beyond the first 64 wait for another call, so the order of the keys decides
    // which come first.
    layers[layer].cache.load(keys, kMaxCellsPerLoad, [layer](CellKey key, const CellCache::Contents& slot) {
        // A mesh is pushed even when nothing grew; its index count of zero tells foliage_GetCell
        // that there is nothing to draw.
        slot.meshes.push_back(foliage_PlaceCell(layer, key, slot.vertices<FoliageVertex>(), slot.indices));
    });
}

// The first row or column of a cell in the world, from one half of its key.
int worldSample(CellKey half)
{
    // Moves bits 10-14 to the top and shifts back with the sign, which also drops whatever lies
    // above them. Sectors thus run from -16 to 15: a field of 31 gives -1.
    const int sector = std::int32_t(half << 17) >> 27;
    return sector * kSectorSize + (int(half) & kSectorMask);
}

bool canGrow(const FoliageDef& definition, CellKey key, const Plant& plant)
{
    const int value = terrain_GetFoliageValue(fixed_FromFloat(float(cell_Column(key)) + plant.across),
                                              -fixed_FromFloat(float(cell_Row(key)) + plant.down));
    // Zero never grows anything, even if the definition lists it as a match.
    return value != 0 && std::ranges::count(definition.match, value) != 0 &&
           !terrain_TileOverlaps(fixed_FromFloat(float(worldSample(key >> 16)) + plant.across),
                                 fixed_FromFloat(float(worldSample(key)) + plant.down), kTileClearance);
}

std::uint32_t colourAt(FoliageColourMode mode, Fixed column, Fixed row)
{
    std::uint32_t highNibbles = 0;
    std::uint32_t lowNibbles = 0;
    std::uint32_t alphas = 0;
    for (Fixed down : {-kFixedHalf, kFixedHalf}) {
        for (Fixed across : {-kFixedHalf, kFixedHalf}) {
            const std::uint32_t sample = terrain_GetLitColourSample(column + across, -(row + down));
            // Summing the nibbles apart keeps channels from carrying into one another. Four
            // samples of 0xFF give 0x3C0 and 0x3C, which shift down to 0xF0 and 0x0F and join as
            // 0xFF.
            highNibbles += sample & 0xF0F0F0;
            lowNibbles += sample & 0x0F0F0F;
            alphas += sample >> 24;
        }
    }
    const std::uint32_t ground = (highNibbles >> 2 & 0xF0F0F0) + (lowNibbles >> 2 & 0x0F0F0F);
    switch (mode) {
    case FoliageColourMode::Ground: return ground;
    // Half the ground colour plus 0x40 keeps each channel within 0x40 to 0xBF, so nothing carries.
    case FoliageColourMode::PaleGround: return 0xFF404040 + (ground >> 1 & 0x7F7F7F);
    // The sum of four alphas over eight is half their average: at most 1020 >> 3 = 127, spread as
    // a grey.
    case FoliageColourMode::Shade: return 0xFF000000 + (alphas >> 3) * 0x010101;
    }
    return 0xFFFF2020; // A glaring red, so that the map's author notices.
}

void placePlant(const FoliageLayer& layer, CellKey key, const Plant& plant, FoliageVertex* out)
{
    const float sine = std::sin(plant.turn);
    const float cosine = std::cos(plant.turn);
    for (const ModelVertex& vertex : layer.vertices) {
        const Vec3& point = vertex.position;
        const float across = cosine * point.x + plant.across - sine * point.z;
        const float down = cosine * point.z + sine * point.x + plant.down;
        const Fixed column = fixed_FromFloat(float(cell_Column(key)) + across);
        const Fixed row = fixed_FromFloat(float(cell_Row(key)) + down);
        // The height is taken under each vertex, not once for the plant, so a plant follows the
        // slope. The lookup needs the whole row and column; only the stored position is cut down
        // to the sector.
        const float ground = fixed_ToFloat(terrain_GetHeightBilinear(column, row));
        const FoliageDef& definition = layer.definition;
        *out++ = {
            .position = {float(cell_Row(key) & kSectorMask) + down, ground + point.y * kHeightScale,
                         float(cell_Column(key) & kSectorMask) + across},
            .normal = vertex.normal,
            .diffuse =
                colourAt(point.y <= kLowerPartHeight ? definition.lowerColour : definition.upperColour, column, row),
            .uv0 = vertex.uv0,
            .uv1 = vertex.uv1,
        };
    }
}

bool isLayer(int layer)
{
    return layer >= 0 && layer < kFoliageLayerCount;
}

} // namespace

void foliage_SetDefinitions(const std::array<FoliageDef, kFoliageLayerCount>& definitions)
{
    for (int layer = 0; layer < kFoliageLayerCount; ++layer)
        layers[layer].definition = definitions[layer];
}

void foliage_LoadModels()
{
    // Clears the old batches first, so that a layer whose new definition names no model does not
    // keep drawing the last one.
    foliage_ForgetModels();
    for (FoliageLayer& layer : layers) {
        if (!layer.definition.model.empty())
            loadModel(layer);
    }
    foliage_RestoreLayers();
}

void foliage_ForgetModels()
{
    for (FoliageLayer& layer : layers)
        layer = {.definition = layer.definition};
}

void foliage_RestoreLayers()
{
    for (FoliageLayer& layer : layers)
        foliage_InitLayer(layer);
}

void foliage_ReleaseLayers()
{
    for (FoliageLayer& layer : layers)
        layer.cache = {};
}

void foliage_LoadLayerCells(int layer, std::span<const CellKey> keys)
{
    if (isLayer(layer))
        foliage_LoadCells(layer, keys);
}

std::optional<CellDraw> foliage_GetCell(int layer, CellKey key)
{
    const std::optional<CellDraw> draw = isLayer(layer) ? layers[layer].cache.find(key) : std::nullopt;
    if (!draw || draw->strip.indexCount == 0)
        return std::nullopt;
    // A cached cell implies a batch, as only layers with one get a cache. Looking up a cell of
    // another layer may replace this material, so draw before doing so.
    model_SetupMaterial(*layers[layer].batch->material, 0);
    return draw;
}

LodStrip foliage_PlaceCell(int layerNumber, CellKey key, std::span<FoliageVertex> vertices,
                           std::span<std::uint16_t> indices)
{
    LodStrip placed;
    if (key & kFlatCell)
        return placed;
    const FoliageLayer& layer = layers[layerNumber];
    // The layer plays no part in the seed, so all layers try the same spots and turns in a given
    // cell.
    std::uint32_t seed = std::rotl(kSeedPattern, int(key & 31)) + key;
    const auto jittered = [&seed](int step) {
        return float(step) * kGridSpacing + kGridMargin + float(math_StepRand(seed)) * kJitterPerStep;
    };

    for (int candidate = 0; candidate < kPlantsPerCell; ++candidate) {
        // Braces evaluate left to right, and all three numbers are drawn before the test below, so
        // a refused plant does not shift the later ones. Candidate 8 stands at step 2 across and 1
        // down: 6.2 and 3.6 before jitter.
        const Plant plant{jittered(candidate % kGridSide), jittered(candidate / kGridSide),
                          float(math_StepRand(seed)) * kRadiansPerStep};
        if (!canGrow(layer.definition, key, plant))
            continue;
        placePlant(layer, key, plant, &vertices[std::size_t(placed.vertexSpan)]);
        // Each copy's indices are moved past the vertices already placed, so the span may grow
        // only after this loop. To fit 16 bits with all 36 plants, a model can have at most 1820
        // vertices.
        for (std::uint16_t index : layer.batch->indices)
            indices[std::size_t(placed.indexCount++)] = std::uint16_t(index + placed.vertexSpan);
        placed.vertexSpan += int(layer.vertices.size());
    }
    return placed;
}
