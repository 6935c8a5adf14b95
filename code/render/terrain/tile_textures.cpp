/*
 * Keeps 72 render targets that hold the painted ground of recently used cells.
 * terrain_UpdateTileTexture finds a cell's slot or takes over the one longest unused, and fills it
 * from a held texture or by painting; terrain_SetCellMaterial then binds that target for drawing.
 * Painting bakes the objects' shadows into one shared overview target, then lays the colour map,
 * tiles, marks and shadows over each other. Ages are counted by terrain_CountPreparation, and
 * without it no slot would come free. terrain_CreateTargets has to run first, once the tile
 * texture size is chosen.
 */
#include "render/terrain/tile_textures.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/model_draw.h"
#include "models/model_object.h"
#include "models/skinned_draw.h"
#include "render/frame_passes.h"
#include "render/terrain/terrain_textures.h"
#include "world/object_store.h"
#include "world/terrain/terrain_maps.h"
#include "world/terrain/tile_data.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kSlotCount = 72;
constexpr std::uint32_t kProtectedAge = 1;
constexpr float kClearDepth = 0.99995f;
constexpr float kPaintDepth = 0.5f;
constexpr std::uint32_t kUnpaintedColour = 0xFFFF6060;
constexpr std::uint32_t kKeyTint = 0xFF00E000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kMidGrey = 0xFF808080;
constexpr std::uint32_t kShadowLightening = 0xB0FFFFFF;
constexpr Vec3 kShadowShear{0, 1, 0.7f};
constexpr int kColourChannels = 0x7;
constexpr int kAllChannels = 0xF;

struct TileTextureSlot {
    PlacedCell cell;
    std::uint32_t lastUse = 0;
    GTarget* target = nullptr;

    // Keeps the target for the next cell. The use count of 0 puts the slot first in line to be
    // taken.
    void empty() { *this = {.target = target}; }
};

// An object whose shadow a texture carries, as it stood when the texture was painted.
struct ShadowCaster {
    const WorldObject* object = nullptr;
    const ModelObject* model = nullptr;
    PosAngles pose;

    // Object and model are compared by address, so an object that moves, turns or changes to
    // another model makes a held picture out of date.
    bool operator==(const ShadowCaster&) const = default;
};

// A painted texture out of the cache, with what its picture was made from besides the level's fixed maps and tiles.
struct HeldTile {
    PlacedCell cell;
    // Belongs to this entry until takeHeld swaps it into a slot or releaseHeld frees it.
    GTarget* target = nullptr;
    bool shadows = false;
    std::vector<ShadowCaster> casters;
};

struct TileCache {
    std::array<TileTextureSlot, kSlotCount> slots;
    std::vector<HeldTile> held;
    bool heldOffered = false;
    GTarget* overview = nullptr;               // Takes the objects' shadows, at twice the size.
    // The first count makes it 2, and 2 - 0 exceeds the protected age of 1. From a start of 0 it
    // would be 1, and the first view's cells would be turned away.
    std::uint32_t renderCount = kProtectedAge; // So that the very first view finds its slots free.
};

TileCache cache;

// The square of the world that a cell covers.
struct CellArea {
    // Rows run south while world y grows north, hence the minus sign: a masked row of 8 with an
    // offset of 64 puts the north edge at -72 units. The area reaches south from there to north -
    // size.
    explicit CellArea(const PlacedCell& cell)
        : size(fixed_FromUnits(cell_Size(cell.level))),
          west(fixed_FromUnits((cell_Column(cell.key) & kSectorMask) + cell.columnOffset)),
          north(-fixed_FromUnits((cell_Row(cell.key) & kSectorMask) + cell.rowOffset))
    {
    }

    bool touches(Fixed x0, Fixed y0, Fixed x1, Fixed y1) const
    {
        // Expects x0 <= x1 and y0 <= y1. A shared border counts as touching.
        return x0 <= west + size && x1 >= west && y0 <= north && y1 >= north - size;
    }

    GhwRectF toPixels(Fixed x0, Fixed y0, Fixed x1, Fixed y1) const
    {
        // Pixel rows run south too, so y = north gives 0 and y = north - size gives the full
        // texture size. Rectangles that stick out of the area give pixels outside the texture.
        const float scale = float(terrain_Textures.tileTextureSize) / float(size);
        return {float(x0 - west) * scale, float(north - y0) * scale, float(x1 - west) * scale,
                float(north - y1) * scale};
    }

    Fixed size;
    Fixed west;
    Fixed north;
};

// All flat cells share one texture.
PlacedCell normalised(const PlacedCell& cell)
{
    return cell.key & kFlatCell ? PlacedCell{0, kFlatCell, 0, 0} : cell;
}

TileTextureSlot* findSlot(const PlacedCell& cell)
{
    const auto slot = std::ranges::find(cache.slots, cell, &TileTextureSlot::cell);
    return slot == cache.slots.end() ? nullptr : &*slot;
}

GhwRectF square(int size)
{
    return {0, 0, float(size), float(size)};
}

std::uint32_t groundColour()
{
    return gsys_Caps.doublesColors ? terrain_Settings.halfColour : terrain_Settings.colour;
}

void setMinFilter(gpu::Filter filter)
{
    Ghw.GetDevice()->setStageState(0, gpu::StageState::MinFilter, filter);
}

// Null for an object that leaves no shadow on the area.
const ModelObject* shadowModel(const WorldObject& object, const CellArea& area)
{
    if (!object.inUse() || object.has(ObjectFlag::Inactive) ||
        (object.item && (object.item->has(ItemAttribute::NoShadow) || object.item->huskSubPartCount != 0)))
        return nullptr;
    const ModelObject* model = obj_GetCurrentModel(object);
    // drawShadowModel takes the first render model, so a model without one has to be refused here.
    if (!model || model->renderModels.empty())
        return nullptr;
    const FixedVec3& at = object.pose.position;
    const Fixed reach = model->radius;
    return area.touches(at.x - reach, at.y - reach, at.x + reach, at.y + reach) ? model : nullptr;
}

void drawShadowModel(const WorldObject& object, const ModelObject& model, const CellArea& area)
{
    PosAngles pose = object.pose;
    // Makes the centre of the area the origin: with a west edge of 64 and a size of 16, an object
    // at x = 70 is drawn at -2. Its height is dropped.
    pose.position = {pose.position.x - (area.west + area.size / 2), pose.position.y - (area.north - area.size / 2), 0};
    const RenderModel& part = model.renderModels.front();
    const std::vector<Mat4> nodes(part.nodes.size() + 1, math_BuildObjectMatrixD3D(pose));
    gsys_PushStateMarked();
    if (part.skinned)
        model_DrawSkinned(part, nodes);
    else
        model_Draw(part, nodes);
    gsys_PopState();
}

std::vector<ShadowCaster> shadowCasters(const CellArea& area)
{
    // Uses the same test as the baking, so the list names the objects that would be drawn.
    // takeHeld compares it in the store's order.
    std::vector<ShadowCaster> casters;
    for (const WorldObject& object : obj_Store.decorations) {
        if (const ModelObject* model = shadowModel(object, area))
            casters.push_back({&object, model, object.pose});
    }
    return casters;
}

// Draws the unlit buildings and plants as the sun sees them into the overview target. False when there are none.
bool terrain_BakeObjectShadows(const CellArea& area)
{
    const auto casts = [&](const WorldObject& object) { return shadowModel(object, area) != nullptr; };
    if (std::ranges::none_of(obj_Store.decorations, casts))
        return false;

    // White is the neutral value when the overview is multiplied onto the ground, so places
    // without a shadow keep their colour.
    Ghw.SelectTarget(cache.overview, kWhite, kClearDepth);
    Ghw.BeginScene();
    Ghw.SetDrawDepth(kPaintDepth);
    gsys_SetOrthoCameraAt(kShadowShear, fixed_ToFloat(area.size / 2));
    gsys_UpdateSunLight({});
    for (const WorldObject& object : obj_Store.decorations) {
        if (const ModelObject* model = shadowModel(object, area))
            drawShadowModel(object, *model, area);
    }
    // The lightening quad has to lie over the models, so the queue is emptied before it is drawn.
    gsys_DrawQueuedModels();

    // White at alpha 176 of 255 lifts black to about 0.69 and leaves white alone, so even the
    // darkest shadow lets most of the ground's colour through.
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kOverlayFlags);
    Ghw.SetDrawColor(kShadowLightening);
    Ghw.DrawQuad(kWholeTexture, square(2 * terrain_Textures.tileTextureSize));
    Ghw.EndScene();
    Ghw.DeselectTarget(cache.overview);
    return true;
}

void paintColourMap(const PlacedCell& cell)
{
    const int row = cell_Row(cell.key);
    const int column = cell_Column(cell.key);
    const float left = float(column & kSectorMask) / kSectorSize;
    const float top = float(row & kSectorMask) / kSectorSize;
    // A flat cell has no span, so one point of the map colours its whole texture.
    const float span = cell.key & kFlatCell ? 0 : float(cell_Size(cell.level)) / kSectorSize;
    // Quadrants count down the rows first: row sector 1 with column sector 0 is 1, and row sector
    // 0 with column sector 1 is 2.
    const int quadrant = row / kSectorSize + column / kSectorSize * 2;
    Ghw.SetMaterial(terrain_Textures.quadrantMaterials[quadrant], kOverlayFlags | GMAT_OVR_CLAMPUV1);
    Ghw.SetDrawColor(groundColour());
    Ghw.DrawQuad({left, top, left + span, top + span}, square(terrain_Textures.tileTextureSize));
}

void terrain_DrawTile(const GhwRectF& texture, const GhwRectF& screen, std::uint32_t colour, Flags<TileFlag> flags)
{
    // Half a texel in from each edge keeps the strip's other tiles out.
    const float insetU = terrain_Textures.strip.texelWidth / 2;
    const float insetV = terrain_Textures.strip.texelHeight / 2;
    std::array<GhwScreenVertex, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const bool right = i & 1;
        const bool bottom = i & 2;
        const bool transposed = flags.has(TileFlag::Transpose);
        // Transposing swaps the axes, then mirroring flips the picture's own. The top right corner
        // shows the picture's top right without flags, its bottom left with Transpose, and its
        // bottom right with Transpose and MirrorX.
        const bool takesRight = (transposed ? bottom : right) != flags.has(TileFlag::MirrorX);
        const bool takesBottom = (transposed ? right : bottom) != flags.has(TileFlag::MirrorY);
        corners[i] = {.x = right ? screen.x2 : screen.x1,
                      .y = bottom ? screen.y2 : screen.y1,
                      .z = kPaintDepth,
                      .diffuse = colour,
                      .specular = kUnfoggedSpecular,
                      .u = takesRight ? texture.x2 - insetU : texture.x1 + insetU,
                      .v = takesBottom ? texture.y2 - insetV : texture.y1 + insetV};
    }
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip, corners);
}

void paintTiles(const CellArea& area)
{
    const TileStrip& strip = terrain_Textures.strip;
    if (!strip.material)
        return;
    Ghw.SetMaterial(strip.material, kOverlayFlags);
    for (const TileRecord& tile : terrain_GetTiles()) {
        // A tile's position is its north-west corner, so it reaches south from y.
        if (!area.touches(tile.x, tile.y - kTileSize, tile.x + kTileSize, tile.y))
            continue;
        // With 4 tiles across, tile 6 lies in column 2 of row 1.
        const float left = float(tile.tile % strip.tilesAcross) * strip.tileWidth;
        const float top = float(tile.tile / strip.tilesAcross) * strip.tileHeight;
        terrain_DrawTile({left, top, left + strip.tileWidth, top + strip.tileHeight},
                         area.toPixels(tile.x, tile.y, tile.x + kTileSize, tile.y - kTileSize), groundColour(),
                         tile.flags);
    }
}

void paintMarks(const CellArea& area)
{
    for (const TerrainMark& mark : terrain_GetMarks()) {
        // The cast turns a negative stamp into a large number, so one comparison guards both ends
        // of the table. The draw colour is set by the caller.
        const GMaterial* stamp = unsigned(mark.stamp) < kMarkStampCount ? terrain_Textures.stamps[mark.stamp] : nullptr;
        if (!stamp || !area.touches(mark.x0, mark.y0, mark.x1, mark.y1))
            continue;
        Ghw.SetMaterial(stamp, kOverlayFlags);
        Ghw.DrawQuad(kWholeTexture, area.toPixels(mark.x0, mark.y0, mark.x1, mark.y1));
    }
}

void paintObjectShadows()
{
    Ghw.SetMaterial(terrain_Textures.multiply, kOverlayFlags);
    // Replaces the placeholder in the material just set, so SetMaterial has to come first.
    Ghw.SetTargetTexture(cache.overview, 0);
    setMinFilter(gpu::Filter::Point);
    Ghw.DrawQuad(kWholeTexture, square(terrain_Textures.tileTextureSize));
    setMinFilter(gpu::Filter::Linear);
}

void paint(const TileTextureSlot& slot)
{
    const FramePassScope tiles(FramePass::TileTextures);
    gpu::Device& device = *Ghw.GetDevice();
    const CellArea area(slot.cell);
    // Done before the slot's target is selected, because the baking selects a target and runs a
    // scene of its own.
    const bool hasShadows = terrain_Settings.shadows && terrain_BakeObjectShadows(area);

    Ghw.SelectTarget(slot.target, slot.cell.key | kKeyTint, kClearDepth);
    Ghw.BeginScene();
    Ghw.SetTexCoordMode(0, TexCoordMode::Own);
    Ghw.SetDrawDepth(kPaintDepth);
    device.setRenderState(gpu::RenderState::ColorWriteMask, kAllChannels);
    paintColourMap(slot.cell);

    // From here on alpha is not written, so the texture keeps what the colour map put there while
    // tiles, marks and shadows change its colour.
    device.setRenderState(gpu::RenderState::ColorWriteMask, kColourChannels);
    paintTiles(area);
    Ghw.SetDrawColor(gsys_Caps.doublesColors ? kMidGrey : kWhite);
    paintMarks(area);
    if (hasShadows)
        paintObjectShadows();

    device.setRenderState(gpu::RenderState::ColorWriteMask, kAllChannels);
    Ghw.EndScene();
    Ghw.DeselectTarget(slot.target);
}

// The cell as a held texture would now be painted again: with shadows as they are set and as what casts them stands.
HeldTile heldAs(const PlacedCell& cell, GTarget* target)
{
    // With shadows off the list stays empty, so objects that move do not put the texture out of
    // date.
    HeldTile held{.cell = cell, .target = target, .shadows = terrain_Settings.shadows};
    if (held.shadows)
        held.casters = shadowCasters(CellArea(cell));
    return held;
}

void releaseHeld(std::vector<HeldTile>::iterator first, std::vector<HeldTile>::iterator last)
{
    for (auto held = first; held != last; ++held)
        Ghw.ReleaseTarget(held->target);
    cache.held.erase(first, last);
}

// Gives the slot the held texture of its cell, when there is one that painting now would draw the same.
bool takeHeld(TileTextureSlot& slot)
{
    const auto held = std::ranges::find(cache.held, slot.cell, &HeldTile::cell);
    // Until the held textures are offered, a view in between paints its own and leaves the entry
    // in place.
    if (!cache.heldOffered || held == cache.held.end())
        return false;
    const HeldTile now = heldAs(slot.cell, nullptr);
    const bool same = held->shadows == now.shadows && held->casters == now.casters;
    if (same)
        std::swap(slot.target, held->target);
    // The entry goes in both cases. After a swap it carries the slot's former target, otherwise
    // the outdated picture.
    releaseHeld(held, held + 1);
    return same;
}

GTarget* createTarget(int size)
{
    GTarget* target = Ghw.CreateTargetEx(size, size, false);
    Ghw.SelectTarget(target, kUnpaintedColour, kClearDepth);
    Ghw.DeselectTarget(target);
    return target;
}

const GMaterial* materialFor(CellMaterial kind)
{
    switch (kind) {
    case CellMaterial::OverLights: return terrain_Textures.overLights;
    case CellMaterial::AddedToLights: return terrain_Textures.detailedAdded;
    case CellMaterial::Clipped: return terrain_Textures.clipped;
    default: return terrain_Textures.detailed;
    }
}

} // namespace

void terrain_CreateTargets()
{
    const int size = terrain_Textures.tileTextureSize;
    // Overwrites the slots without releasing their targets, so earlier ones must have gone through
    // terrain_ReleaseTargets.
    for (TileTextureSlot& slot : cache.slots)
        slot = {.target = createTarget(size)};
    cache.overview = Ghw.CreateTargetEx(2 * size, 2 * size, false);
}

void terrain_ReleaseTargets()
{
    // Comes before the cache is cleared, which would lose the pointers to the held targets.
    terrain_ReleaseHeldTiles();
    for (TileTextureSlot& slot : cache.slots)
        Ghw.ReleaseTarget(slot.target);
    Ghw.ReleaseTarget(cache.overview);
    cache = {};
}

void terrain_CountPreparation()
{
    ++cache.renderCount;
}

void terrain_UpdateTileTexture(const PlacedCell& cell)
{
    if (TileTextureSlot* slot = findSlot(normalised(cell))) {
        slot->lastUse = cache.renderCount;
        return;
    }
    TileTextureSlot& oldest = *std::ranges::min_element(cache.slots, {}, &TileTextureSlot::lastUse);
    // At a count of 10, a slot last used at 9 is protected and one from 8 may be taken. When even
    // the oldest is protected, the cell goes without a texture.
    if (!oldest.target || cache.renderCount - oldest.lastUse <= kProtectedAge)
        return;
    // takeHeld and paint both read the cell from the slot, so it is set first.
    oldest.cell = normalised(cell);
    oldest.lastUse = cache.renderCount;
    if (!takeHeld(oldest))
        paint(oldest);
}

void terrain_HoldTileTextures(std::span<const VisibleCell> cells)
{
    for (const VisibleCell& cell : cells) {
        // Flat cells share a slot, so the first one takes it and the rest find nothing to hold.
        TileTextureSlot* slot = findSlot(normalised(cell));
        if (!slot || !slot->target)
            continue;
        cache.held.push_back(heldAs(slot->cell, slot->target));
        // The held entry now owns the old target, so the slot needs a new one before it can serve
        // another cell.
        slot->target = createTarget(terrain_Textures.tileTextureSize);
        slot->empty();
    }
}

void terrain_OfferHeldTiles()
{
    cache.heldOffered = true;
}

void terrain_ReleaseHeldTiles()
{
    cache.heldOffered = false;
    releaseHeld(cache.held.begin(), cache.held.end());
}

void terrain_SetCellMaterial(const PlacedCell& cell, CellMaterial kind)
{
    TileTextureSlot* slot = findSlot(normalised(cell));
    if (!slot) {
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
        return;
    }
    Ghw.SetMaterial(materialFor(kind));
    Ghw.SetTargetTexture(slot->target, 0);
    // Drawing counts as use too, and keeps the texture from eviction in the next preparation.
    slot->lastUse = cache.renderCount;
}

void terrain_InvalidateTiles(const FixedVec3& low, const FixedVec3& high)
{
    for (TileTextureSlot& slot : cache.slots) {
        if (slot.cell.key != kNoCell && CellArea(slot.cell).touches(low.x, low.y, high.x, high.y))
            slot.empty();
    }
    // Untouched entries move to the front and the touched ones form the tail, which is released as
    // one range. The order changes, but entries are found by cell.
    const auto touched = std::ranges::partition(
        cache.held, [&](const HeldTile& held) { return !CellArea(held.cell).touches(low.x, low.y, high.x, high.y); });
    releaseHeld(touched.begin(), touched.end());
}

void terrain_EmptyTileSlots()
{
    // The slots keep their targets for repainting, while the held textures are released together
    // with theirs.
    for (TileTextureSlot& slot : cache.slots)
        slot.empty();
    terrain_ReleaseHeldTiles();
}
