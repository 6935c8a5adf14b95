/*
 * Sets the light for whatever is drawn next, and draws waypoint names and tints over the view. For
 * a single object, objrender_LightObject picks room light or sunlight by the object's first room,
 * then selects the dynamic lights around it. The colours come from env_State, with the ambient
 * ones altered by the goggles. Each setup goes through gsys_UpdateSunLight and has to come before
 * the draw that it is meant for.
 */
#include "render/object_lighting.h"

#include "graphics/brelk/ghw.h"
#include "graphics/game_font_set.h"
#include "graphics/hud2d.h"
#include "graphics/scene_lights.h"
#include "graphics/ui_palette.h"
#include "models/dynamic_lights.h"
#include "models/model_draw.h"
#include "models/model_object.h"
#include "render/environment/env_transitions.h"
#include "render/view_volume.h"
#include "world/camera.h"
#include "world/game_link.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/terrain/terrain_query.h"

namespace {

// The goggles keep a quarter of the ambient light and add a glow of their own, more of it to objects in the open.
constexpr float kGoggleAmbientShare = 0.25f;
constexpr float kGoggleGlow = 0.1f;
constexpr float kGoggleGlowOnObjects = 0.16f;

constexpr FixedVec3 kTowardsSun{fixed_FromUnits(-50), 0, fixed_FromUnits(100)};
// Lines of sight run from these four points towards the sun. Each blocked one takes away a fifth
// of the sunlight, so an object with all four blocked still keeps 0.2 of it.
constexpr FixedVec3 kSunProbes[] = {{}, {0, kFixedHalf, kFixedHalf}, {0, -kFixedHalf, kFixedHalf}, {0, 0, kFixedOne}};
constexpr float kSunShareOfProbe = 0.2f;

constexpr int kLabelHeight = 15;

Vec3 colourOf(const EnvChannel& channel)
{
    const gpu::Color colour = gpu::Color::fromArgb(channel.output);
    return {colour.r, colour.g, colour.b};
}

Vec3 ambientOf(const EnvChannel& channel, float goggleGlow)
{
    if (!objrender_IsNightVisionView())
        return colourOf(channel);
    // The sun's own colour does not pass through here, so the goggles leave it alone. A sky
    // channel of 0.8 becomes 0.8 * 0.25 + 0.16 = 0.36 on an object in the open.
    return colourOf(channel) * kGoggleAmbientShare + Vec3{goggleGlow, goggleGlow, goggleGlow};
}

void setOutdoorLight(float sunShare, float goggleGlow)
{
    gsys_UpdateSunLight({.sunOn = true,
                         .sunColor = colourOf(env_State.sun) * sunShare,
                         .upperColor = ambientOf(env_State.sky, goggleGlow),
                         .lowerColor = ambientOf(env_State.ground, goggleGlow),
                         .hemisphereStrength = 1});
}

void lightInsideBuilding(const WorldObject& object, ZoneRef room)
{
    const WorldObject* building = obj_BuildingOf(room);
    // Returning here sets no light at all, so the one set before stays in force.
    if (!building || !building->model)
        return;
    if (objrender_IsInteriorLit(room))
        objrender_SetupIndoorLight();
    else
        objrender_SetObjectSunLight(object, 0);
    model_CollectLights(*building->model, math_BuildObjectMatrixD3D(building->pose));
}

// A post one unit high, with the name above it.
void drawNameLabel(const WorldObject& waypoint)
{
    const ViewVolume& view = view_Volume;
    const FixedVec3 place = math_TransformPoint(view.worldToCamera, waypoint.pose.position);
    // In camera space x is the depth, and the divisor below.
    if (place.x < kViewNearDistance)
        return;
    // A focal length of 500 at a depth of 10 units gives 50, so the post is 50 pixels tall.
    const double pixelsPerUnit = double(view.focalLength) * kFixedOne / place.x;
    const int x = math_FloatToInt(view.centreX - pixelsPerUnit * fixed_ToFloat(place.y));
    const int y = math_FloatToInt(view.centreY - pixelsPerUnit * fixed_ToFloat(place.z));
    const int top = y - math_FloatToInt(pixelsPerUnit);
    hud2d_DrawLine(hud2d_Screen, x, y, x, top, kUiGreen);
    text_DrawCentered(gameloop_Fonts.small, x, top - kLabelHeight, waypoint.name, kUiGreen);
}

} // namespace

bool objrender_IsNightVisionView()
{
    return player_State.nightVision && cam_State.mode == CameraMode::FirstPerson;
}

bool objrender_IsInteriorLit(ZoneRef room)
{
    return room && gamelink_Game().zoneFlags(room).has(VolumeFlag::InteriorLight);
}

void objrender_SetupSunLight()
{
    setOutdoorLight(1, kGoggleGlow);
}

void objrender_SetupIndoorLight()
{
    gsys_UpdateSunLight({.upperColor = ambientOf(env_State.ceiling, kGoggleGlow),
                         .lowerColor = ambientOf(env_State.floor, kGoggleGlow),
                         .hemisphereStrength = 1});
}

void objrender_SetObjectSunLight(const WorldObject& object, Fixed terrainShadow)
{
    float share = 1;
    for (const FixedVec3& probe : kSunProbes) {
        const FixedVec3 start = object.pose.position + probe;
        if (!los_SegmentClearNearby(object, &object, start, start + kTowardsSun))
            share -= kSunShareOfProbe;
    }
    // Even a full terrain shadow takes only half of what the probes leave. Two blocked probes and
    // a shadow of 0.5 give 0.6 * 0.75 = 0.45.
    setOutdoorLight(share * fixed_ToFloat(kFixedOne - terrainShadow / 2), kGoggleGlowOnObjects);
}

void objrender_LightObject(const WorldObject& object)
{
    const FixedVec3& position = object.pose.position;
    if (const ZoneRef room = object.indoorRefs.front())
        lightInsideBuilding(object, room);
    else
        objrender_SetObjectSunLight(object, terrain_GetShadowFactor(position.x, position.y, position.z));
    objrender_SelectDynamicLights(object);
}

void objrender_SelectDynamicLights(const WorldObject& object)
{
    // The box encloses the object's sphere. What is selected stays on until
    // dynlight_DisableSelected, which drawEntry calls after the draw.
    const FixedVec3 reach{object.radius, object.radius, object.radius};
    dynlight_SelectForObject(object.pose.position - reach, object.pose.position + reach);
}

void objrender_DrawNameLabels()
{
    for (const WorldObject& waypoint : obj_Store.special.slots)
        if (waypoint.inUse() && waypoint.missionValue != 0 && !waypoint.name.empty())
            drawNameLabel(waypoint);
}

void objrender_DrawScreenTint(std::uint32_t color, TintMode mode)
{
    if (mode == TintMode::Multiply)
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Multiply), kIgnoreDepth);
    else if (mode == TintMode::Blend || mode == TintMode::BlendToo)
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kIgnoreDepth);

    const GhwRect view = Ghw.GetViewport();
    const auto corner = [color](int x, int y) { return GhwScreenVertex{float(x), float(y), 0.5f, 1, color}; };
    const GhwScreenVertex corners[] = {corner(view.x1, view.y1), corner(view.x2, view.y1), corner(view.x1, view.y2),
                                       corner(view.x2, view.y2)};
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip, corners);
}

void objrender_DrawViewportTint(std::uint32_t color, int alpha)
{
    // The alpha is merged with a bitwise or, so the colour's top byte must be zero and alpha must
    // lie in 0 to 255: 0x203040 with 128 gives 0x80203040.
    objrender_DrawScreenTint(color | std::uint32_t(alpha) << 24, TintMode::Blend);
}
