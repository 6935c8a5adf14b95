/*
 * Keeps a list of shadow casters, lays a small terrain-following grid under the nearest of them
 * and darkens the ground through it. shadow_SortCasters has to run first in a frame: it ranks the
 * casters, deals out grid slots and silhouette targets, and rebuilds the grids that moved.
 * shadow_PrepareFrame then redraws the silhouettes that are due, and shadow_RenderAll lays blobs
 * and silhouettes on the ground. All of it works on the one state object, shadows, where a caster
 * is known by its place in the list. Grids and targets come and go with the ranking, so a caster
 * may hold neither.
 */
#include "render/shadows.h"

#include "core/base/bounded_list.h"
#include "graphics/brelk/device_state.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "models/model_object.h"
#include "render/object_lighting.h"
#include "render/object_pass.h"
#include "render/view_volume.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/terrain/terrain_def.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int kMaxCasters = 256;
// Set in every handle given out, so that the caster at index 0 has the handle 0x8000 and 0 can
// mean none.
constexpr std::uint16_t kHandleBit = 0x8000;
constexpr int kNone = -1;

constexpr int kGridSlots = 32;
constexpr int kLargestGrid = 20; // Quads of one unit along a side.
constexpr int kProjectedGrid = 8;
constexpr int kBlobMargin = 7;
// A slot has room for the largest grid, 21 by 21 = 441 vertices, whatever size its caster uses.
// Any slot therefore suits any caster, and slot n starts at vertex 441 * n.
constexpr int kSlotVertices = (kLargestGrid + 1) * (kLargestGrid + 1);
// Clears the fraction and the lowest bit of the whole units, which rounds down to an even unit:
// 5.5 becomes 4, and -0.5 becomes -2.
constexpr Fixed kGridSnapMask = ~(2 * kFixedOne - 1);
constexpr float kLiftPerVertex = 0.004f; // A wider grid floats higher, to stay clear of the ground.

constexpr int kTargetCount = 12;
constexpr int kTargetSize = 256;
constexpr float kTargetClearDepth = std::bit_cast<float>(0x3F7FFCB9u);
constexpr float kProjectionMargin = 1.25f;
constexpr std::uint32_t kBackgroundUnderSun = 0x404040;
// White already brings the sum to 1, whatever light the lamp's negative share leaves, so nothing
// outside the silhouette is darkened.
constexpr std::uint32_t kBackgroundUnderLamp = 0xFFFFFF;
constexpr float kLightInSunShadow = 0.75f;
constexpr float kCharacterRampSteepness = 4;
constexpr int kShadowLight = 4; // The device light that takes a lamp's light away again.

constexpr Vec3 kSunDirection{0.12197f, -0.81312f, 0.56918f};
constexpr float kLampStrengthToBeatSun = 0.1f;
// Steps of whereShadowFalls, each one unit long on the map, so a shadow lands at most 256 units
// away.
constexpr int kLongestMarch = 256;

// The layout has to match kFormat. shadow_BuildGrid fills in the position alone: the texture
// coordinates are generated at drawing time from a matrix, and the normal points straight up, so
// lamps light the grid as level ground.
struct GridVertex {
    static constexpr gpu::VertexFormat kFormat = gpu::kVertexPosition | gpu::kVertexNormal | gpu::vertexCoordSets(2);
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Vec2 uv0;
    Vec2 uv1;
};

struct GridPoint {
    Fixed x = 0;
    Fixed y = 0;
    bool operator==(const GridPoint&) const = default;
};

// One entry of the list. Handles are indices, so an entry is not moved or erased when its object
// goes; it stays behind with a null object, which the loops over the list skip.
struct ShadowCaster {
    ShadowKind kind = ShadowKind::Blob;
    WorldObject* object = nullptr;
    FixedVec3 position; // At the last update.

    int gridSize = 0;
    int gridSlot = kNone;
    GridPoint gridCentre;
    // Empty until the vertices in gridSlot are this caster's own. Drawing, the view test and
    // shadow_ReachesSquare all take it as the sign that there is a grid.
    std::optional<GridPoint> builtOrigin;
    float lowestPoint = 0; // Of the built grid, in units.
    float highestPoint = 0;

    int target = kNone;
    // Worked out afresh by shadow_SortCasters: the target held another caster's picture, or this
    // caster had none.
    bool targetIsNew = false;
    bool targetIsStale = false; // Its turn came while its grid was out of view.
    float projectionSize = 1;
    Vec3 direction = kSunDirection; // The way the light travels.
    DynLightHandle lamp = 0;        // 0 for the sun.

    bool isShown() const { return object && !object->has(ObjectFlag::Inactive); }
};

struct ShadowState {
    BoundedList<ShadowCaster, kMaxCasters> casters;
    // A bit is set while a caster holds that slot in gridSlot. claimGrid and releaseGrid change
    // both together.
    std::bitset<kGridSlots> slotsTaken;
    std::uint32_t frame = 0;
    std::optional<ViewVolume> onlyView; // For the next shadow_PrepareFrame.

    std::array<GTarget*, kTargetCount> targets{};
    GMaterial* silhouetteMaterial = nullptr;
    std::unique_ptr<gpu::VertexBuffer> vertices;
    std::unique_ptr<gpu::IndexBuffer> indices; // Of every size of grid, the smallest first.
} shadows;

// The part of the state that drawing a frame moves on, kept aside over a frame that is drawn unseen.
struct HeldSchedule {
    BoundedList<ShadowCaster, kMaxCasters> casters;
    std::bitset<kGridSlots> slotsTaken;
    std::uint32_t frame = 0;
    std::optional<ViewVolume> onlyView;
};

// Set between shadow_HoldSchedule and shadow_ResumeSchedule, and empty at other times.
std::optional<HeldSchedule> held;

// The index buffer holds the grids of 1, 2, 3 and more quads a side one after another, as
// fillGridIndices writes them. A grid of 3 starts after 6 * 1 + 6 * 4 = 30 indices, and 2 * 3 * 5
// gives the same. One size past the largest yields the length of the whole buffer.
constexpr int firstIndexOfGrid(int size)
{
    return (size - 1) * size * (2 * size - 1); // Six for each quad of the smaller grids.
}

float luminance(float red, float green, float blue)
{
    return 0.3f * red + 0.6f * green + 0.1f * blue;
}

// Null for handle 0 and for an index past the list. A removed caster is still found, with a null
// object.
ShadowCaster* findCaster(std::uint16_t handle)
{
    const std::size_t index = handle & ~kHandleBit;
    return handle != 0 && index < shadows.casters.size() ? &shadows.casters[index] : nullptr;
}

// The margin leaves room for a blob that turns and for the origin's snapping, which shifts the
// grid by up to two units. A blob of 4 by 6 gets a grid of 13, an object without an item gets 7,
// and longer blobs stop at 20.
int blobGridSize(const WorldObject& object)
{
    const float longest = object.item ? std::max(object.item->shadow.width, object.item->shadow.length) : 0;
    return std::clamp(math_FloatToInt(longest) + kBlobMargin, 2, kLargestGrid);
}

// Picks the strongest lamp within the object's box, or the sun when no lamp beats the threshold.
// Indoors the threshold is 0, so any lamp that gives light wins there.
void chooseLight(ShadowCaster& caster, const WorldObject& object)
{
    caster.direction = kSunDirection;
    caster.lamp = 0;
    float strongest = objrender_IsInteriorLit(object.indoorRefs.front()) ? 0 : kLampStrengthToBeatSun;

    const FixedVec3 reach{object.radius, object.radius, object.radius};
    for (const DynLightHandle handle : dynlight_FindInBox(caster.position - reach, caster.position + reach)) {
        const auto lamp = dynlight_GetShaderParams(handle);
        if (!lamp)
            continue;
        const Vec3 away =
            math_FixedToD3DVector(caster.position) - Vec3{lamp->position.x, lamp->position.y, lamp->position.z};
        // Brightness over the constant and the squared part of the falloff. A white lamp with 1
        // and 0.01 gives 1 / (1 + 1) = 0.5 at ten units and beats the sun; at forty units it gives
        // 1 / 17, about 0.06, and loses outdoors.
        const float strength = luminance(lamp->color.x, lamp->color.y, lamp->color.z) /
                               (dot(away, away) * lamp->attenuation.z + lamp->attenuation.x);
        // A lamp in the very place of the caster has no direction to normalize, so it is passed
        // over.
        if (strength > strongest && away != Vec3{}) {
            strongest = strength;
            caster.direction = normalize(away);
            caster.lamp = handle;
        }
    }
}

// Follows the light from the caster to the ground, a unit of the map at a time.
GridPoint whereShadowFalls(const ShadowCaster& caster)
{
    FixedVec3 point = caster.position;
    const float level = std::hypot(caster.direction.x, caster.direction.z);
    // Light that falls almost straight down leaves the shadow under the caster, and the division
    // below would blow up.
    if (level > 0.001f) {
        // Dividing by the level part makes a step one unit long on the map. The sun drops about
        // 1.4 units in that, so from 4 units above flat ground the march ends after three steps.
        FixedVec3 step = math_D3DToFixedVector(caster.direction / level);
        // Level or rising light would not come down to the ground, so it is made to fall half a
        // unit a step.
        if (step.z >= 0)
            step.z = -kFixedHalf;
        for (int i = 0; i < kLongestMarch && terrain_GetSampleHeight(point.x, point.y) < point.z; ++i)
            point += step;
    }
    return {point.x, point.y};
}

// The longer side plus half the shorter stands in for the true distance: offsets of 30 and 40 give
// 55 instead of 50. Height is left out. Hidden casters get a far value, so that they give way to
// the shown ones.
Fixed distanceFromView(const ShadowCaster& caster)
{
    constexpr Fixed kFarthest = 0x40000000;
    if (!caster.isShown())
        return kFarthest;
    const FixedVec3 offset = caster.position - view_Volume.pose.position;
    const Fixed dx = fixed_Abs(offset.x);
    const Fixed dy = fixed_Abs(offset.y);
    return std::max(dx, dy) + std::min(dx, dy) / 2;
}

// Gives back slot and target at once; a caster without a slot may be passed too. builtOrigin has
// to go with the slot, or a caster that later gets another slot at the same place would skip the
// rebuilding and show someone else's vertices.
void releaseGrid(ShadowCaster& caster)
{
    if (caster.gridSlot != kNone)
        shadows.slotsTaken.reset(caster.gridSlot);
    caster.gridSlot = kNone;
    caster.builtOrigin.reset();
    caster.target = kNone;
}

// Takes the lowest free slot. A caster that still has one keeps it, and with it the vertices
// already built.
void claimGrid(ShadowCaster& caster)
{
    for (int slot = 0; slot < kGridSlots && caster.gridSlot == kNone; ++slot) {
        if (!shadows.slotsTaken[slot]) {
            shadows.slotsTaken.set(slot);
            caster.gridSlot = slot;
        }
    }
}

// Writes the terrain's heights into the caster's slot. A grid of 8 centred on (10.3, 20.7) starts
// at 6.3 and 24.7, snapped to (6, 24), and covers x from 6 to 14 and y from 24 down to 16.
void shadow_BuildGrid(ShadowCaster& caster)
{
    const Fixed half = caster.gridSize * kFixedHalf;
    const GridPoint origin{(caster.gridCentre.x - half) & kGridSnapMask, (caster.gridCentre.y + half) & kGridSnapMask};
    // The origin moves in steps of two units, so a caster that moves a little costs no terrain
    // lookups and no lock.
    if (caster.builtOrigin == origin || !shadows.vertices)
        return;
    const std::span<GridVertex> vertices =
        shadows.vertices->lockAs<GridVertex>(caster.gridSlot * kSlotVertices, kSlotVertices, gpu::kLockNoOverwrite);
    if (vertices.empty())
        return;

    const int side = caster.gridSize + 1;
    // A grid of 8 has 9 vertices a side and floats 0.036 units up; the largest floats 0.084.
    const Vec3 lift{0, float(side) * kLiftPerVertex, 0};
    caster.lowestPoint = std::numeric_limits<float>::max();
    caster.highestPoint = std::numeric_limits<float>::lowest();
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const Fixed x = origin.x + fixed_FromUnits(row);
            const Fixed y = origin.y - fixed_FromUnits(column);
            const Vec3 point = math_FixedToD3DVector({x, y, terrain_GetSampleHeight(x, y)}) + lift;
            // Row by row with side vertices each, the order that fillGridIndices counts on.
            vertices[row * side + column] = {point};
            caster.lowestPoint = std::min(caster.lowestPoint, point.y);
            caster.highestPoint = std::max(caster.highestPoint, point.y);
        }
    }
    shadows.vertices->unlock();
    // Noted only once the vertices are written. After a failed lock the old value stays, and the
    // next call tries again.
    caster.builtOrigin = origin;
}

// Whether the sphere around the caster's built grid reaches into the view.
bool gridMayShow(const ShadowCaster& caster, const ViewVolume& view)
{
    constexpr float kMargin = 1; // For the rounding of the planes and the lift of the grid.
    if (!caster.builtOrigin)
        return false;
    const float half = float(caster.gridSize) / 2;
    const float depth = (caster.highestPoint - caster.lowestPoint) / 2;
    const Vec3 corner = math_FixedToD3DVector({caster.builtOrigin->x, caster.builtOrigin->y, 0});
    const Vec3 centre{corner.x + half, caster.lowestPoint + depth, corner.z + half};
    // Half the diagonal of the box around the grid. A size of 8 with heights 2 units apart gives
    // the root of 16 + 16 + 1, about 5.7, plus the margin.
    const float radius = std::sqrt(2 * half * half + depth * depth) + kMargin;
    // Hidden only when the sphere lies wholly behind one of the planes. Near a corner of the view
    // it may pass without being seen, which costs no more than a needless redraw.
    return std::ranges::all_of(view.worldPlanes,
                               [&](const WorldPlane& plane) { return dot(plane.normal, centre) + plane.d >= -radius; });
}

void switchLightsOff()
{
    gsys_UpdateSunLight({});
    dynlight_DisableSelected();
}

// Moves the object to the origin, where the light's camera looks, and puts its pose and matrix
// back afterwards, since the rest of the game reads them.
void drawAtOrigin(WorldObject& object, const ModelObject& model)
{
    const PosAngles pose = object.pose;
    const FixedMatrix matrix = object.matrix;
    object.pose.position = object.matrix.translation = {};
    // The last level of detail, though not beyond the third: five models give level 2, and one
    // gives 0.
    objrender_DrawLevel(object, model, std::clamp(int(model.renderModels.size()) - 1, 0, 2));
    object.pose = pose;
    object.matrix = matrix;
    // The queue is emptied here, while the caster's target is still the selected one.
    gsys_DrawQueuedModels();
}

// The edge is stretched over the rest of the grid, so it has to cast nothing.
void drawWhiteFrame()
{
    constexpr int kLast = kTargetSize - 1;
    gsys_DisableLighting();
    // Depth is ignored so that the frame also covers parts of the model that reach the edge.
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), kIgnoreDepth);
    Ghw.SetDrawColor(0xFFFFFFFF);
    Ghw.MoveTo(0, 0);
    Ghw.LineTo(kLast, 0);
    Ghw.LineTo(kLast, kLast);
    Ghw.LineTo(0, kLast);
    Ghw.LineTo(0, 0);
}

void shadow_RenderToTargets(ShadowCaster& caster, std::uint32_t index, const ViewVolume* onlyView)
{
    // A silhouette is redrawn every fourth frame, when the low two bits of frame and index agree:
    // caster 5 has its turn in frames 1, 5 and 9. The player's own object, a new target and a
    // missed turn don't wait.
    const bool itsTurn = ((shadows.frame ^ index) & 3) == 0;
    if (!itsTurn && !caster.targetIsNew && !caster.targetIsStale && caster.object != player_State.object)
        return;
    if (onlyView && !gridMayShow(caster, *onlyView)) {
        // Remembers the missed turn, or the old picture would stay until the next regular one.
        caster.targetIsStale = true;
        return;
    }
    caster.targetIsStale = false;
    GTarget* target = shadows.targets[caster.target];
    const std::uint32_t background = caster.lamp ? kBackgroundUnderLamp : kBackgroundUnderSun;
    if (Ghw.SelectTarget(target, background, kTargetClearDepth) != GhwResult::Ok)
        return;
    Ghw.BeginScene();
    // Without a model the target is still cleared and framed, so the grid shows no shadow instead
    // of an old picture.
    if (const ModelObject* model = obj_GetCurrentModel(*caster.object); model && model->radius > 0) {
        // Kept for shadow_DrawSilhouette, which has to project the picture at the size it was
        // drawn with.
        caster.projectionSize = fixed_ToFloat(model->radius) * kProjectionMargin;
        gsys_SetOrthoCamera(caster.direction, caster.projectionSize);
        switchLightsOff();
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), kOverlayFlags);
        drawAtOrigin(*caster.object, *model);
    }
    drawWhiteFrame();
    Ghw.EndScene();
    Ghw.DeselectTarget(target);
}

void drawGrid(const ShadowCaster& caster, const gpu::Material& material)
{
    gpu::Device& device = *Ghw.GetDevice();
    model_ApplyLighting({.material = material});
    device.setRenderState(gpu::RenderState::Lighting, true);
    device.setRenderState(gpu::RenderState::DiffuseSource, gpu::MaterialSource::Material);
    gsys_SetWorldMatrix(Mat4::identity());
    device.setVertexFormat(GridVertex::kFormat);
    device.setVertexBuffer(shadows.vertices.get(), sizeof(GridVertex));
    // The slot's first vertex is added to the indices, so all casters with grids of one size share
    // the same ones. A grid of 8 draws 128 triangles from index 840 on.
    device.setIndexBuffer(shadows.indices.get(), caster.gridSlot * kSlotVertices);
    device.drawIndexed(gpu::Primitive::TriangleList, firstIndexOfGrid(caster.gridSize),
                       2 * caster.gridSize * caster.gridSize);
}

// From camera space to the blob's picture, which turns with the object.
Mat4 blobMatrix(const ShadowCaster& caster, const BlobShadow& blob)
{
    // The two axes are divided by the blob's width and length, so that a step across the whole
    // blob is a step of 1 in the picture.
    const double turn = angle_ToRadians(caster.object->pose.heading + kHalfTurn);
    const Vec3 across = Vec3{float(std::cos(turn)), 0, float(std::sin(turn))} / blob.width;
    const Vec3 along = Vec3{float(-std::sin(turn)), 0, float(std::cos(turn))} / blob.length;
    const Vec3 centre = math_FixedToD3DVector(caster.position);
    Mat4 picture;
    picture.setRow(0, {across.x, along.x, 0});
    picture.setRow(2, {across.z, along.z, 0});
    // Puts the caster at the middle of the picture, moved by the item's offsets. A point half a
    // width across from it lands on the picture's edge.
    picture.setRow(3, {0.5f + blob.uOffset - dot(across, centre), 0.5f + blob.vOffset - dot(along, centre), 0});
    picture.m[3][3] = 1;
    return math_MatrixMultiply(gsys_CameraMatrix, picture);
}

void shadow_DrawBlob(const ShadowCaster& caster)
{
    const ItemDef* item = caster.object->item;
    // The width and the length are divisors in blobMatrix.
    if (!item || !item->shadow.material || item->shadow.width == 0 || item->shadow.length == 0)
        return;
    const Mat4 matrix = blobMatrix(caster, item->shadow);
    Ghw.SetTexCoordMode(0, TexCoordMode::CameraPosition2, &matrix);
    Ghw.SetMaterial(item->shadow.material, NOWRITEDEPTH);
    drawGrid(caster, {.ambient = {0, 0, 0, 1}});
}

// The light that is left in the shadow.
gpu::Material setUpShadowLight(const ShadowCaster& caster)
{
    // A device light is made from the low bits alone, so the sun's 0 would name the lamp in the first slot.
    std::optional<gpu::Light> lamp = caster.lamp ? dynlight_MakeDeviceLight(caster.lamp) : std::nullopt;
    // The sun's case, and also that of a lamp which can no longer be made into a device light.
    if (!lamp)
        return {.ambient = {kLightInSunShadow, kLightInSunShadow, kLightInSunShadow, 1}};
    gpu::Color& colour = lamp->diffuse;
    const float grey = luminance(colour.r, colour.g, colour.b);
    // A negative light takes away the lamp's own colour plus its brightness. From (1, 0.5, 0),
    // with a grey of 0.6, comes (-1.6, -1.1, -0.6), against the full ambient returned below.
    colour = {-(colour.r + grey), -(colour.g + grey), -(colour.b + grey), colour.a};
    Ghw.GetDevice()->setLight(kShadowLight, *lamp);
    Ghw.GetDevice()->enableLight(kShadowLight, true);
    return {.diffuse = {1, 1, 1, 1}, .ambient = {1, 1, 1, 1}};
}

void shadow_DrawSilhouette(const ShadowCaster& caster)
{
    Vec3 rampDirection = caster.direction;
    if (obj_Category(*caster.object) == ItemCategory::Person)
        rampDirection.y *= kCharacterRampSteepness;
    // One unit back from the caster towards the light.
    const Vec3 eye = math_FixedToD3DVector(caster.position) - caster.direction;
    gsys_SetTexProjection(caster.direction, caster.projectionSize, eye, rampDirection);

    brelk_State.wanted.stages[0].filtered = true; // A target brings no sampling of its own.
    Ghw.SetMaterial(shadows.silhouetteMaterial, NOWRITEDEPTH);
    // The silhouette material was created without a first texture; the caster's own target fills
    // that place.
    Ghw.SetTargetTexture(shadows.targets[caster.target], 0);
    drawGrid(caster, setUpShadowLight(caster));
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
    // Left on, the negative light would darken what is drawn next. Under the sun it was not on,
    // and this changes nothing.
    Ghw.GetDevice()->enableLight(kShadowLight, false);
}

// Six indices for each quad, as two triangles that share the corners 0 and side + 1. The grid of
// one quad gives 0, 3, 2 and 0, 1, 3. The span needs room for all 17220 indices.
void fillGridIndices(std::span<std::uint16_t> indices)
{
    auto out = indices.begin();
    for (int size = 1; size <= kLargestGrid; ++size) {
        const int side = size + 1;
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                for (const int corner : {0, side + 1, side, 0, 1, side + 1})
                    *out++ = std::uint16_t(row * side + column + corner);
    }
}

} // namespace

bool shadow_IsEnabled()
{
    return terrain_Settings.shadows;
}

// Handles given out before this are void, as the indices are dealt from 0 again.
void shadow_Reset()
{
    shadows.casters.clear();
    shadows.slotsTaken.reset();
}

// Keeps a pointer to the object, which has to outlive the entry. The caster casts nothing until
// shadow_SortCasters gives it a grid.
std::uint16_t shadow_AddCaster(WorldObject& object, ShadowKind kind)
{
    const FixedVec3& position = object.pose.position;
    const ShadowCaster caster{.kind = kind,
                              .object = &object,
                              .position = position,
                              .gridSize = kind == ShadowKind::Blob ? blobGridSize(object) : kProjectedGrid,
                              .gridCentre = {position.x, position.y}};
    return shadows.casters.add(caster) ? std::uint16_t((shadows.casters.size() - 1) | kHandleBit) : 0;
}

void shadow_UpdateCaster(std::uint16_t handle, WorldObject& object)
{
    ShadowCaster* caster = findCaster(handle);
    if (!caster)
        return;
    caster->position = object.pose.position;
    // The search for lamps is spared for casters without a grid, which keep the light they had, at
    // first the sun. The light has to be chosen before whereShadowFalls follows its direction.
    if (caster->gridSlot != kNone && caster->object)
        chooseLight(*caster, object);
    if (caster->kind == ShadowKind::Blob)
        caster->gridCentre = {caster->position.x, caster->position.y};
    else
        caster->gridCentre = whereShadowFalls(*caster);
}

void shadow_RemoveCaster(WorldObject& object)
{
    if (ShadowCaster* caster = findCaster(object.shadowCaster)) {
        // The slot is freed first, since clearing the entry forgets which one it was.
        releaseGrid(*caster);
        *caster = {};
    }
}

void shadow_SortCasters()
{
    BoundedList<ShadowCaster*, kMaxCasters> ranking;
    for (ShadowCaster& caster : shadows.casters)
        if (caster.object)
            ranking.add(&caster);
    // The address settles ties. Otherwise casters at equal distance, such as all the hidden ones,
    // could change places from frame to frame and take each other's slots and targets.
    std::ranges::sort(ranking, {}, [](ShadowCaster* caster) { return std::pair(distanceFromView(*caster), caster); });

    const std::span<ShadowCaster*> all(ranking);
    const std::span<ShadowCaster*> nearest = all.first(std::min<std::size_t>(all.size(), kGridSlots));
    // The far casters let go before the near ones claim, so that one of the 32 slots is free for
    // each of them.
    for (ShadowCaster* caster : all.subspan(nearest.size()))
        releaseGrid(*caster);

    int targetsGiven = 0;
    for (ShadowCaster* caster : nearest) {
        claimGrid(*caster);
        if (caster->kind == ShadowKind::Projected) {
            // Targets go by rank among the projected casters, and the thirteenth gets none. When
            // two casters change places in the ranking they change targets too, and both are
            // redrawn.
            const int target = targetsGiven < kTargetCount ? targetsGiven++ : kNone;
            caster->targetIsNew = std::exchange(caster->target, target) != target;
        }
        shadow_BuildGrid(*caster);
    }
}

// Copies the whole list, object pointers included, so no caster should be added or removed before
// shadow_ResumeSchedule puts it back.
void shadow_HoldSchedule()
{
    held = HeldSchedule{shadows.casters, shadows.slotsTaken, shadows.frame, shadows.onlyView};
}

void shadow_ResumeSchedule()
{
    if (!held)
        return;
    shadows.casters = held->casters;
    shadows.slotsTaken = held->slotsTaken;
    shadows.frame = held->frame;
    shadows.onlyView = held->onlyView;
    held.reset();
}

void shadow_NoteOnlyView(const ViewCamera& camera)
{
    view_Setup(shadows.onlyView.emplace(), camera);
}

void shadow_PrepareFrame(bool enabled)
{
    ++shadows.frame;
    // Taken before the early return, so that a view noted for this frame cannot limit a later one.
    const std::optional<ViewVolume> onlyView = std::exchange(shadows.onlyView, std::nullopt);
    if (!enabled)
        return;
    gsys_SaveStats();
    gsys_PushState();
    for (std::uint32_t index = 0; index < shadows.casters.size(); ++index)
        if (ShadowCaster& caster = shadows.casters[index]; caster.object && caster.target != kNone)
            shadow_RenderToTargets(caster, index, onlyView ? &*onlyView : nullptr);
    gsys_PopState();
    gsys_RestoreStats();
}

bool shadow_ReachesSquare(Fixed centreX, Fixed centreY, Fixed halfSide)
{
    const auto reaches = [&](const ShadowCaster& caster) {
        if (!caster.isShown() || !caster.builtOrigin)
            return false;
        // Rows run east from the origin, and columns south from it.
        const GridPoint& origin = *caster.builtOrigin;
        const Fixed side = fixed_FromUnits(caster.gridSize);
        // Touching borders count. A grid of 8 from (6, 24) ends at x = 14, so a square around (15,
        // 20) with a half side of 1 is reached.
        return centreX + halfSide >= origin.x && centreX - halfSide <= origin.x + side &&
               centreY + halfSide >= origin.y - side && centreY - halfSide <= origin.y;
    };
    return shadow_IsEnabled() && std::ranges::any_of(shadows.casters, reaches);
}

void shadow_RenderAll()
{
    // With the other lights off, the grid's material and kShadowLight alone decide how dark a
    // shadow is.
    switchLightsOff();
    gsys_EnableFog();
    for (const ShadowCaster& caster : shadows.casters) {
        if (!caster.isShown() || !caster.builtOrigin)
            continue;
        // A projected caster that got no target falls back on its item's blob, if it has one.
        if (caster.target == kNone)
            shadow_DrawBlob(caster);
        else
            shadow_DrawSilhouette(caster);
    }
    // Both kinds of shadow leave generated texture coordinates behind, which would bend the
    // textures of later draws.
    model_ResetStageCoords(0);
    model_ResetStageCoords(1);
}

// White washes a silhouette out: on the side towards the light, and far beyond the caster.
void shadow_CreateRampTexture()
{
    constexpr int kWidth = 32;
    constexpr int kHeight = 4;
    std::array<std::uint32_t, kWidth * kHeight> pixels;
    pixels.fill(0xFFFFFFFF);
    // Columns 0 to 15 stay white, column 16 is a half grey that softens the step, and the rest are
    // black. The last row stays white throughout. Clamping carries these edges on beyond the
    // texture.
    for (int row = 0; row < kHeight - 1; ++row)
        for (int column = kWidth / 2; column < kWidth; ++column)
            pixels[row * kWidth + column] = column == kWidth / 2 ? 0xFF808080 : 0xFF000000;
    GTexture* ramp = Ghw.CreateTexture("shadowztex", pixels, kWidth, kHeight, TextureFlag::Clamp);

    using enum gpu::TextureOp;
    using enum gpu::TextureArg;
    // The blend multiplies the ground by the source colour. The stages add up picture, ramp and
    // light, so where the ramp is white the sum is 1 and the ground stays as it was.
    const MaterialBlock block{.stageCount = 3,
                              .blend = {gpu::Blend::DestColor, gpu::Blend::Zero, true},
                              .stages = {{
                                  {.alpha = {SelectArg1, Texture}, .color = {SelectArg1, Texture}},
                                  {.alpha = {Modulate, Texture, Current}, .color = {Add, Texture, Current}},
                                  {.alpha = {SelectArg1, Current, Current}, .color = {Add, Diffuse, Current}},
                              }}};
    shadows.silhouetteMaterial =
        Ghw.CreateDualMaterialFromBlock(nullptr, ramp, block, GMAT_OVR_CLAMPUV1 | NOCULL | NOWRITEDEPTH);
}

void shadow_CreateTargets()
{
    for (GTarget*& target : shadows.targets)
        target = Ghw.CreateTargetEx(kTargetSize, kTargetSize, false);
}

void shadow_ReleaseTargets()
{
    for (GTarget*& target : shadows.targets)
        Ghw.ReleaseTarget(std::exchange(target, nullptr));
}

void shadow_RestoreDeviceObjects()
{
    gpu::Device& device = *Ghw.GetDevice();
    shadows.vertices = device.createVertexBuffer(kGridSlots * kSlotVertices * sizeof(GridVertex), gpu::Usage::Dynamic);
    // The indices are the same for all slots and are written just once, hence the static buffer;
    // the grids are rewritten as casters move.
    shadows.indices =
        device.createIndexBuffer(firstIndexOfGrid(kLargestGrid + 1) * sizeof(std::uint16_t), gpu::Usage::Static);
    if (shadows.indices) {
        fillGridIndices(shadows.indices->lockAs<std::uint16_t>());
        shadows.indices->unlock();
    }
}

void shadow_ReleaseDeviceObjects()
{
    shadows.vertices.reset();
    shadows.indices.reset();
    for (ShadowCaster& caster : shadows.casters)
        releaseGrid(caster); // Its vertices and its silhouette are gone.
}
