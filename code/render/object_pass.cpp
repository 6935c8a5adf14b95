/*
 * Draws the objects and buildings of a view, with the sky, water, debris, scars and particles
 * around them in a fixed order. The main view may come in two halves: world_DrawBeforeGround
 * collects the lists and draws what may precede the ground, and world_RenderView then draws the
 * rest, or everything if the first half was skipped. The reflected view shares the object and
 * building steps but cuts sunken things at the water line. Detail scale, reflection and the link
 * between the halves are kept in pass, which beginPass has to fill before anything is drawn. Each
 * object is lit first, then drawn at a level chosen from its projected radius.
 */
#include "render/object_pass.h"

#include "core/input/command_switches.h"
#include "core/settings/config.h"
#include "effects/debris.h"
#include "effects/particles/particle_manager.h"
#include "effects/scars.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/render_state.h"
#include "graphics/viewport.h"
#include "models/control_registers.h"
#include "models/dynamic_lights.h"
#include "models/model_draw.h"
#include "models/model_object.h"
#include "render/draw_lists.h"
#include "render/environment/celestial.h"
#include "render/environment/water_materials.h"
#include "render/frame_passes.h"
#include "render/indoor.h"
#include "render/object_lighting.h"
#include "render/scene.h"
#include "render/shadows.h"
#include "world/camera.h"
#include "world/destruction.h"
#include "world/draw_support.h"
#include "world/draw_types.h"
#include "world/env_settings.h"
#include "world/local_player.h"
#include "world/mission_header.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr float kCaptureDetailScale = 4;
constexpr float kReferenceWidth = 640;
// The mirrored player gets this fixed size, whatever the real distance, because the callback that
// draws him is given no projected radius.
constexpr Fixed kMirroredPlayerRadius = fixed_FromUnits(200);
constexpr Fixed kSunkenDepth = kFixedOne / 4;
constexpr int kUnderwaterAlpha = 128;

constexpr int kDestroyStages = 5;
constexpr int kDefaultStageLength = 50;
constexpr int kDefaultStageStagger = 25;

// Most of the view's objects may be drawn before the ground, or after it. They go before it where that cannot change
// the picture, for the ground that they hide is then never shaded.
enum class Phase { Whole, BeforeGround, AfterGround };

struct PassState {
    float detailScale = 1;
    bool reflected = false;
    Mat4 waterLine; // From camera space to a coordinate that is one half at the water's surface.
    bool begunBeforeGround = false;
} pass;

void beginPass(int screenWidth, bool reflected)
{
    const float detail = objrender_DetailSetting();
    // Dividing by the width makes an object keep its detail level at any resolution. At 1280
    // pixels and a detail of 0.67 the scale is 0.67 * 640 / 1280 = 0.335. Capture quality ignores
    // both the setting and the width.
    pass.detailScale =
        cmd_Switches.captureQuality ? kCaptureDetailScale : detail * kReferenceWidth / float(screenWidth);
    pass.reflected = reflected;

    // Takes a world position to its height, y, less the water height, plus one half. With water at
    // 10, a point at 10.25 gives 0.75 and one at 9.5 gives 0. The camera matrix is read here, so
    // the camera must be set before the pass begins.
    Mat4 height;
    height.m[1][0] = 1;
    height.m[3][0] = 0.5f - fixed_ToFloat(env_Settings.waterHeight);
    height.m[3][3] = 1;
    pass.waterLine = math_MatrixMultiply(gsys_CameraMatrix, height);
}

bool scarsAreOn()
{
    return !gameloop_State.flags.has(GameFlag::NoScars);
}

// Returns the level that was chosen, or nothing for a model too small to see.
std::optional<int> drawModel(WorldObject& object, const ModelObject& model, Fixed projectedRadius, ViewClipFlags clip)
{
    const std::optional<Fixed> size = objrender_DetailSize(projectedRadius);
    if (!size)
        return std::nullopt;
    const int level = objrender_ChooseLevel(model, *size);
    objrender_DrawLevel(object, model, level, clip);
    return level;
}

// The second husk appears beside the first while that falls apart, and takes its place in the end.
void advanceDestruction(WorldObject& object, Fixed projectedRadius, ViewClipFlags clip)
{
    // Must come first, for it may restart the clock that obj_PumpsSinceDestruction reads below.
    // The caller has made sure that the object has an item.
    const float progress = objrender_SetDestroyStages(object);
    const ItemDef& item = *object.item;
    bool shown = progress >= item.huskSwapAt;
    bool finished = progress >= 1;
    // With a delay, huskSwapAt is a number of pumps after it instead of a share of the progress. A
    // delay of 100 and a huskSwapAt of 20 show the second husk from pump 100 and make the swap at
    // pump 120.
    if (item.huskSwapDelay != 0) {
        const float overdue = float(obj_PumpsSinceDestruction(object)) - item.huskSwapDelay;
        shown = overdue >= 0;
        finished = shown && overdue >= item.huskSwapAt;
    }
    // The swap empties secondHuskModel, so objrender_DrawObject does not come here again for this
    // object.
    if (finished)
        object.huskModel = std::exchange(object.secondHuskModel, nullptr);
    else if (shown)
        objrender_DrawDestroyModel(object, projectedRadius, clip);
}

DrawnKind kindOf(const DrawEntry& entry)
{
    constexpr Fixed kSpeckRadius = fixed_FromUnits(2); // Pixels.
    if (entry.projectedRadius < kSpeckRadius)
        return DrawnKind::Speck;
    const WorldObject& object = *entry.object;
    const ModelObject* model = obj_GetCurrentModel(object);
    DrawFn draw = model ? model->drawFunctions.front() : nullptr;
    // An item's own draw function takes precedence over the model's, as it does in
    // objrender_DrawLevel.
    if (object.item && object.item->draw)
        draw = object.item->draw;
    if (draw == drawtype_TreeDraw)
        return DrawnKind::Tree;
    switch (obj_Category(object)) {
    case ItemCategory::Building: return DrawnKind::Building;
    case ItemCategory::Person: return DrawnKind::Person;
    case ItemCategory::Vehicle: return DrawnKind::Vehicle;
    case ItemCategory::Decoration: return DrawnKind::Decoration;
    default: return DrawnKind::Other;
    }
}

void drawEntry(const DrawEntry& entry, bool cutAtWaterLine)
{
    const DrawnItemScope item(kindOf(entry));
    if (cutAtWaterLine)
        gsys_PushMatrix(pass.waterLine);
    objrender_DrawObject(*entry.object, entry.projectedRadius, entry.clipFlags);
    if (cutAtWaterLine)
        gsys_PopMatrix();
    // Ends the selection made by objrender_SelectDynamicLights, so that one object's lights do not
    // fall on the next.
    dynlight_DisableSelected();
}

bool isHiddenOutdoors(DrawEntry& entry)
{
    // Only objects without a room are tested. The test empties a hidden entry, so the pass after
    // the ground skips what the pass before it found hidden.
    return !entry.object->indoorRefs.front() && objrender_TestOccluded(entry);
}

// A node is a cell, up to the first door; doors belong to two cells and are always drawn.
std::uint32_t hiddenCells(const WorldObject& building)
{
    const std::uint32_t hidden = ~objrender_VisibleCells(obj_Store.decorations.indexOf(building));
    const int firstDoor = building.item->kind.firstDoor();
    // With the first door at node 3 the mask is 0b111, which leaves bits 0 to 2 and clears the
    // doors and the inverted flag bits. The bounds also keep the shift below the width of the
    // type.
    return firstDoor > 0 && firstDoor < 32 ? hidden & ((1u << firstDoor) - 1) : hidden;
}

// Mirrored, the part that is under water would stand up out of it.
bool reachesUnderWater(const WorldObject& object)
{
    return object.model &&
           object.model->lowestHeight() + object.pose.position.z < env_Settings.waterHeight - kSunkenDepth;
}

void drawWater(bool fromBelow)
{
    if (!gameloop_State.renderToggles.has(RenderToggle::HideWater))
        scene_RenderWater(fromBelow);
}

void drawUnderwaterTint()
{
    // The mask drops the bit that each channel shifts into the one below: 0x0100FF becomes
    // 0x00007F, not 0x00807F. It also clears the top byte, where objrender_DrawViewportTint puts
    // the alpha.
    const auto halved = [](std::uint32_t colour) { return colour >> 1 & 0x7F7F7F; };
    const std::uint32_t water = env_Settings.waterColour;
    objrender_DrawViewportTint(halved(gsys_Caps.doublesColors ? water : halved(water)), kUnderwaterAlpha);
}

void drawSkyObjects()
{
    sky_DrawSun();
    if (mission_Header.flags.has(MissionFlag::Dark))
        sky_DrawStars();
    // Emptying the queue here draws the sky's models before any object that follows.
    gsys_DrawQueuedModels();
}

bool isPlainDraw(DrawFn draw)
{
    return draw == drawtype_TreeDraw || draw == drawtype_GnrcDraw;
}

// Solid throughout, and drawn at once: it covers what lies behind it whenever it comes.
bool coversAtOnce(const ModelObject& model)
{
    // A batch without a material does not count as solid. The comparison relies on the order of
    // ModelBlend, where the values up to Opaque are taken as solid.
    const auto solid = [](const PrimBatch& batch) {
        return batch.material && batch.material->blend <= ModelBlend::Opaque;
    };
    // Every detail level has to pass, since the level to be drawn is not chosen yet.
    for (const RenderModel& part : model.renderModels) {
        if (part.skinned || !part.mirrors.empty())
            return false;
        for (const ModelNode& node : part.nodes) {
            if (!node.batches.sorted.empty() || !std::ranges::all_of(node.batches.opaque, solid))
                return false;
        }
    }
    return true;
}

// How far from its place the model may reach, in 16.16 units.
Fixed reachOf(const WorldObject& object, const ModelObject& model)
{
    // A scale below one is ignored, so the reach errs on the large side, which at worst sends the
    // object after the ground. A model radius of 4 at scale 1.5, with object radii of 2 and 3,
    // gives 6 + 3 + 1 = 10 units.
    const Fixed scale = obj_Scale(object);
    const Fixed modelReach = scale > kFixedOne ? fixed_Mul(model.radius, scale) : model.radius;
    return modelReach + std::max(object.radius, object.boundingRadius) + kFixedOne;
}

// A shadow's grid floats a little above the ground, and would darken the foot of what stands in it were that drawn
// first.
bool mayGoBeforeGround(const WorldObject& object)
{
    const ModelObject* model = obj_GetCurrentModel(object);
    if (!model || obj_Category(object) != ItemCategory::Decoration || object.has(ObjectFlag::Husk) || object.scars)
        return false;
    // An item's draw function replaces those of all levels, so it alone decides. Otherwise each
    // level must be plain, and an empty one passes because it draws nothing.
    const bool plain =
        object.item && object.item->draw
            ? isPlainDraw(object.item->draw)
            : std::ranges::all_of(model->drawFunctions, [](DrawFn draw) { return !draw || isPlainDraw(draw); });
    const FixedVec3& place = object.pose.position;
    return plain && coversAtOnce(*model) && !shadow_ReachesSquare(place.x, place.y, reachOf(object, *model));
}

bool belongsTo(Phase phase, DrawEntry& entry)
{
    switch (phase) {
    case Phase::Whole: return true;
    // The answer is stored in the entry, not worked out again after the ground. Were the two
    // phases to differ, an object could be drawn twice or not at all.
    case Phase::BeforeGround: return entry.drawnBeforeGround = mayGoBeforeGround(*entry.object);
    case Phase::AfterGround: return !entry.drawnBeforeGround;
    }
    return true;
}

void drawObjects(Phase phase)
{
    // Clears any mask left by a building, which would hide nodes of these objects.
    drawtype_HiddenNodes = 0;
    for (DrawEntry& entry : objrender_Lists.others) {
        // The order matters: belongsTo reads the object, and the occlusion test is spared for
        // entries of the other phase.
        if (!entry.object || !belongsTo(phase, entry) || isHiddenOutdoors(entry))
            continue;
        objrender_LightObject(*entry.object);
        drawEntry(entry, pass.reflected && (objrender_IsBoat(*entry.object) || reachesUnderWater(*entry.object)));
    }
    if (phase != Phase::BeforeGround) {
        for (DrawEntry& entry : objrender_Lists.characters) {
            if (isHiddenOutdoors(entry))
                continue;
            objrender_LightObject(*entry.object);
            drawEntry(entry, false);
        }
    }
    // Drops the building lights that objrender_LightObject collected for objects in rooms.
    model_ClearLights();
}

void beginView(const ViewVolume& view)
{
    beginPass(view.screenWidth, false);
    gsys_ClearPartVariants();
    objrender_SetupSunLight();
    objrender_CollectVisible();
}

} // namespace

void world_DrawBeforeGround(const ViewVolume& view)
{
    // The sun's picture lies nearer than the distant ground and objects, and the stars are drawn over whatever is
    // there: with either in the sky, everything keeps its order.
    if (sky_IsSunInView() || mission_Header.flags.has(MissionFlag::Dark))
        return;
    const FramePassScope objects(FramePass::Objects);
    beginView(view);
    drawObjects(Phase::BeforeGround);
    // Tells world_RenderView that the lists are collected and marked. No other pass may begin
    // between the two, for beginPass would overwrite the detail scale that the second half still
    // uses.
    pass.begunBeforeGround = true;
}

void world_RenderView(const ViewVolume& view)
{
    // Read and cleared in one step, so a later view without a first half starts afresh.
    const bool begun = std::exchange(pass.begunBeforeGround, false);
    const FramePassScope objects(FramePass::Objects);
    if (!begun)
        beginView(view);
    {
        const FramePassScope sky(FramePass::Sky);
        drawSkyObjects();
    }

    drawObjects(begun ? Phase::AfterGround : Phase::Whole);
    objrender_DrawBuildings();
    debris_DrawAll();
    // The buildings may have left indoor light behind.
    objrender_SetupSunLight();

    {
        const FramePassScope water(FramePass::Water);
        drawWater(false);
        gsys_DrawQueuedModels();
    }
    dynlight_DrawGlows();
    {
        const FramePassScope water(FramePass::Water);
        drawWater(true);
    }

    if (scarsAreOn())
        scar_RenderAll();
    {
        const FramePassScope particles(FramePass::Particles);
        ptcl_Render();
        gsys_DrawQueuedModels();
    }

    const FramePassScope water(FramePass::Water);
    if (env_Settings.waterHeight != 0) {
        sky_DrawWaterGlare();
        gsys_DrawQueuedModels();
    }
    // A camera exactly at the surface counts as under water. The tint comes before the glare,
    // which therefore stays untinted.
    if (view.pose.position.z <= env_Settings.waterHeight)
        drawUnderwaterTint();
    const FramePassScope sky(FramePass::Sky);
    sky_DrawGlare();
    gsys_DrawQueuedModels();
    gsys_DisableLighting();
}

void world_RenderReflected()
{
    beginPass(hud2d_Screen.width, true);
    objrender_CollectReflected();
    objrender_SetupSunLight();
    objrender_DrawObjects();
    objrender_DrawBuildings();
    gsys_DrawQueuedModels();

    // Lower qualities reflect only objects and buildings.
    if (water_Resources.quality >= WaterQuality::RippledReflection) {
        debris_CollectVisible();
        debris_DrawAll();
        ptcl_Render();
        gsys_DrawQueuedModels();
        dynlight_DrawGlows();
    }
    pass.reflected = false;
}

void objrender_DrawObjects()
{
    drawObjects(Phase::Whole);
}

void objrender_DrawBuildings()
{
    for (const DrawEntry& entry : objrender_Lists.buildings) {
        if (!entry.object)
            continue;
        WorldObject& building = *entry.object;
        // Set for each building, as the mask is shared by everything that is drawn.
        drawtype_HiddenNodes = hiddenCells(building);
        if (objrender_IsInteriorLit(building.building.zones.front()))
            objrender_SetupIndoorLight();
        else
            objrender_SetupSunLight();
        gsys_SetModelDrawParams(objrender_DrawPlayerInBuilding, &building, 0);
        objrender_SelectDynamicLights(building);
        drawEntry(entry, pass.reflected && reachesUnderWater(building));
    }
    // Clears the callback, so that later models do not call it with the last building.
    gsys_SetModelDrawParams(nullptr, nullptr, 0);
    drawtype_HiddenNodes = 0;
}

void objrender_DrawPlayerInBuilding(WorldObject* building, int)
{
    WorldObject* player = player_State.object;
    if (!player || !building)
        return;
    const ZoneRef room = player->indoorRefs.front();
    // The player belongs to the building when he stands on it or when his first room is in it.
    if (player->supportObject != building && !(room && obj_BuildingOf(room) == building))
        return;
    // The followed object is cleared only for this draw, so code that asks for it does not find
    // the player, and is then put back.
    WorldObject* followed = std::exchange(cam_State.followed, nullptr);
    objrender_DrawObject(*player, kMirroredPlayerRadius, {});
    cam_State.followed = followed;
}

void objrender_DrawObject(WorldObject& object, Fixed projectedRadius, ViewClipFlags clipFlags)
{
    if (!obj_GetCurrentModel(object))
        return;
    if (object.has(ObjectFlag::Husk) && object.secondHuskModel && object.item)
        advanceDestruction(object, projectedRadius, clipFlags);
    // The model is fetched again because advanceDestruction may have replaced it. Scars are given
    // the level that was chosen, and are left out when the model is too small to see.
    const std::optional<int> level = drawModel(object, *obj_GetCurrentModel(object), projectedRadius, clipFlags);
    if (level && object.scars && scarsAreOn())
        scar_RenderObject(object, *level);
}

void objrender_DrawDestroyModel(WorldObject& object, Fixed projectedRadius, ViewClipFlags clipFlags)
{
    const ModelObject* husk = object.secondHuskModel;
    // The optional is tested for having a value, so level 0 counts as drawn.
    if (husk && drawModel(object, *husk, projectedRadius, clipFlags) && !husk->points.empty())
        sky_DrawLightGlows(object, *husk);
}

float objrender_DetailSetting()
{
    // Settings of 0, 1 and 2 give 0.34, 0.67 and 1.0.
    return float(config_Values.video.objectDetail) * 0.33f + 0.34f;
}

std::optional<Fixed> objrender_DetailSize(Fixed projectedRadius)
{
    const Fixed size = math_FloatToInt(double(projectedRadius) * pass.detailScale);
    return size > kInvisibleRadius ? std::optional(size) : std::nullopt;
}

int objrender_ChooseLevel(const ModelObject& model, Fixed size)
{
    if (model.renderModels.size() == 1)
        return 0;
    // The first threshold that the size exceeds wins, so thresholds must fall from level to level.
    // With 40 and 15 as the first two, a size of 20 picks level 1.
    for (int level = 0; level < kMaxDetailLevels; ++level)
        if (size > model.detailThresholds[level])
            return level;
    // Below every threshold, the last level that has a draw function is used.
    int coarsest = kMaxDetailLevels - 1;
    while (coarsest > 0 && !model.drawFunctions[coarsest])
        --coarsest;
    return coarsest;
}

void objrender_DrawLevel(WorldObject& object, const ModelObject& model, int level, ViewClipFlags clipFlags)
{
    // A level without a draw function of its own draws nothing, even if the item has one.
    if (level >= std::ssize(model.renderModels) || !model.drawFunctions[level])
        return;
    const DrawFn draw = object.item && object.item->draw ? object.item->draw : model.drawFunctions[level];
    draw(model.renderModels[level], int(clipFlags.bits), object, level);
}

float objrender_SetDestroyStages(WorldObject& object)
{
    // Zeroed first, so an object still waiting out its delay does not show the stages of the one
    // before.
    for (int stage = 0; stage <= kDestroyStages; ++stage)
        ctrlreg_Values[ControlRegister::ObjectDestroy + stage] = 0;
    if (object.destroyDelay != 0) {
        if (obj_PumpsSinceDestruction(object) < object.destroyDelay)
            return 0;
        // Clearing the delay makes this happen once; the stages then count from the end of the
        // delay.
        object.destroyDelay = 0;
        obj_RestartDestruction(object);
    }

    const DestroyTiming timing = object.item ? object.item->destroyTiming : DestroyTiming{};
    const double length = timing.stageLength != 0 ? timing.stageLength : kDefaultStageLength;
    const double stagger = timing.stageStagger != 0 ? timing.stageStagger : kDefaultStageStagger;
    const double elapsed = obj_PumpsSinceDestruction(object);
    const auto share = [](double value) { return fixed_FromFloat(std::clamp(value, 0.0, 1.0)); };

    // Stages overlap. With the defaults of 50 and 25, at 60 pumps the five stand at 1, 0.7, 0.2, 0
    // and 0, and the whole at 60 / 150 = 0.4.
    for (int stage = 1; stage <= kDestroyStages; ++stage)
        ctrlreg_Values[ControlRegister::ObjectDestroy + stage] = share((elapsed - (stage - 1) * stagger) / length);
    const double progress = elapsed / ((kDestroyStages - 1) * stagger + length);
    ctrlreg_Values[ControlRegister::ObjectDestroy] = share(progress);
    // Unlike the register, the result is not held to 1: 300 pumps return 2.
    return float(progress);
}
