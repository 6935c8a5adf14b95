/*
 * Keeps a table of rotor washes that other code reaches by handle, to measure the air at a point
 * or to move a particle through it. A zone is added once and then refreshed by its owner with the
 * rotor's pose, length and strength; the tick halves the strength of zones left unrefreshed until
 * they no longer count. For zones near the camera the tick also sends probes down from the rotor,
 * raises dust where they meet the surface, and rings the water. While a zone's ground effect
 * emits, the shared `emitting` handle makes windzone_FindNearest answer that zone.
 */
#include "effects/wind_zones.h"

#include "core/base/bounded_list.h"
#include "core/base/random.h"
#include "core/settings/config.h"
#include "effects/effect.h"
#include "world/camera.h"
#include "world/env_settings.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/play_state.h"
#include "world/render_link.h"
#include "world/stock_effects.h"
#include "world/terrain/terrain_query.h"

namespace {

// Set in each handle so that the zone at index 0 is not taken for "none": the first zone is
// 0x8000, the third 0x8002.
constexpr WindZoneHandle kHandleBit = 0x8000;
constexpr Fixed kLeastStrength = kFixedOne / 8;
constexpr std::uint32_t kFramesBeforeDyingDown = 15;
constexpr Fixed kFullEffectDistance = fixed_FromUnits(32);
// This is 32 + 512 units, where the fade in probeGround has taken off a whole unit of strength.
constexpr Fixed kNoEffectDistance = fixed_FromUnits(544);
constexpr std::uint32_t kPumpsPerWake = 8;
constexpr Fixed kOnAxis = kFixedOne / 256;

struct RotorWashZone {
    const WorldObject* owner = nullptr;
    Fixed innerRadius = 0;
    Fixed outerRadius = 0;
    Fixed strength = 0;
    std::uint32_t lastRefresh = 0;
    // Zero until the first windzone_Update, so down() is a zero vector before that.
    FixedMatrix rotor{.rotation = {}};
    Fixed height = 0;
    Fixed boxHalfSize = 0;
    EffectInstance* groundEffect = nullptr;
    int groundEffectIndex = 0;

    // A weaker zone keeps its slot and handle but is passed over, and a later windzone_Update can
    // revive it.
    bool active() const { return strength >= kLeastStrength; }
    const FixedVec3& centre() const { return rotor.translation; }
    Fixed reach() const { return 3 * outerRadius; }
    bool holds(const FixedVec3& point) const { return active() && geo_WithinCube(point, centre(), boxHalfSize); }
    // The rotor's third axis, negated and shifted from the matrix's finer scale to that of Fixed.
    FixedVec3 down() const
    {
        return -FixedVec3{rotor.rotation[2][0] >> 6, rotor.rotation[2][1] >> 6, rotor.rotation[2][2] >> 6};
    }
};

struct WindZones {
    BoundedList<RotorWashZone, 128> zones;
    WindZoneHandle emitting = 0; // Whose ground effect is giving birth just now.
} wash;

// Where a point lies with respect to a zone's axis.
struct AxisOffset {
    // Negative below the rotor: a point 5 units down the axis gives -5.
    Fixed along;
    FixedVec3 outward;
    Fixed radius;
};

// The zone must be an element of the table, not a copy, because its index comes from its address.
WindZoneHandle handleOf(const RotorWashZone& zone)
{
    return WindZoneHandle(kHandleBit | (&zone - wash.zones.begin()));
}

// Null for 0 and for an index past the end of the table, so callers must test the result.
RotorWashZone* zoneOf(WindZoneHandle handle)
{
    const std::size_t index = handle & ~kHandleBit;
    return handle & kHandleBit && index < wash.zones.size() ? &wash.zones[index] : nullptr;
}

bool washIsOn()
{
    return config_Values.video.rotorwash != 0;
}

// Each square loses its lowest `shift` bits, and the root is scaled back.
Fixed coarseLength(const FixedVec3& v, int shift = kFixedShift)
{
    // With a shift of 16, a length of 0x30000 squares to 0x90000, whose root 768 is shifted back
    // by 8 to 0x30000.
    const auto square = [shift](Fixed value) { return std::int64_t(value) * value >> shift; };
    return math_FloatToInt(std::sqrt(double(square(v.x) + square(v.y) + square(v.z)))) << shift / 2;
}

// The length must not be zero; callers test the radius first.
FixedVec3 divided(const FixedVec3& v, Fixed length)
{
    return {fixed_Div(v.x, length), fixed_Div(v.y, length), fixed_Div(v.z, length)};
}

AxisOffset offsetFromAxis(const RotorWashZone& zone, const FixedVec3& point)
{
    const Fixed along = geo_Dot(zone.down(), zone.centre() - point);
    const FixedVec3 outward = point - (zone.centre() - geo_Scaled(zone.down(), along));
    // The radius is measured in the horizontal plane only, although `outward` keeps its z.
    return {along, outward, coarseLength({outward.x, outward.y, 0})};
}

Fixed surfaceHeight(const FixedVec3& point)
{
    return std::max(terrain_GetSampleHeight(point.x, point.y), env_Settings.waterHeight);
}

int groundEffectAt(const FixedVec3& point)
{
    // Water comes first, so the surface type of a submerged bed is not asked for.
    if (terrain_GetSampleHeight(point.x, point.y) < env_Settings.waterHeight)
        return ptcl_StockEffects["Effect_RwWater"];
    switch (terrain_GetSurfaceType(point.x, point.y)) {
    case SurfaceType::Grass: return ptcl_StockEffects["Effect_RwGrass"];
    case SurfaceType::Snow: return ptcl_StockEffects["Effect_RwSnow"];
    case SurfaceType::Sand: return ptcl_StockEffects["Effect_RwSand"];
    default: return ptcl_StockEffects["Effect_RwDust"];
    }
}

// Passed as the effect's onEnd, so that no zone keeps a pointer to an effect that has ended.
void forgetEffect(EffectInstance* effect, void*)
{
    for (RotorWashZone& zone : wash.zones) {
        if (zone.groundEffect == effect)
            zone.groundEffect = nullptr;
    }
}

void raiseDust(RotorWashZone& zone, const FixedVec3& point, int effect)
{
    wash.emitting = handleOf(zone);
    // A zone has one ground effect at a time. It is moved along while the kind of ground stays the
    // same, and replaced when a probe meets another kind or the old one has ended.
    if (effect != zone.groundEffectIndex || !zone.groundEffect) {
        if (zone.groundEffect)
            ptcl_FinishEffect(*zone.groundEffect);
        zone.groundEffect =
            effect > 0 ? ptcl_SpawnEffect({.effect = effect, .position = point, .onEnd = forgetEffect}) : nullptr;
        zone.groundEffectIndex = effect;
    }
    if (zone.groundEffect)
        ptcl_EmitAt(*zone.groundEffect, point);
    // Must be reset, or every later windzone_FindNearest would answer this zone wherever the point
    // lies.
    wash.emitting = 0;
}

// Follows the air from a random point of the rotor for a random way, and raises dust if it meets the ground.
void probe(RotorWashZone& zone, Angle direction)
{
    const Fixed radius = fixed_Mul(zone.innerRadius - fixed_FromUnits(6), math_RandC()) + fixed_FromUnits(5);
    FixedVec3 point = math_TransformPoint(zone.rotor, geo_Along(direction, radius));
    // Each step is one unit along down(), so a length in units serves as the number of steps.
    const int steps = fixed_ToUnits(zone.height / 2 + fixed_Mul(zone.height / 2, math_RandC()));
    for (int step = 0; step < steps; ++step) {
        const FixedVec3 next = point + zone.down();
        // The ground is judged at the point below the surface, but the dust starts one step back,
        // above it.
        if (next.z < surfaceHeight(next))
            return raiseDust(zone, point, groundEffectAt(next));
        point = next;
    }
}

void probeGround(RotorWashZone& zone, Fixed cameraDistance)
{
    constexpr int kFadeShift = 9; // Full strength is gone after 512 units.
    const Fixed strength = zone.strength - (std::max(cameraDistance - kFullEffectDistance, 0) >> kFadeShift);
    // The random part rounds up or down by chance, so fractions count on average: a strength of
    // 0xC000 gives one probe or two. A faded strength that is zero or less gives none.
    const int probes = ((math_RandC() & 0x7FFF) + strength) >> 15;
    Angle direction = Angle((math_RandC() + gameloop_State.frameCounter * 0x4000) * 0x1000);
    // Half a turn between probes puts successive ones on opposite sides of the rotor.
    for (int i = 0; i < probes; ++i)
        probe(zone, direction -= kHalfTurn);
}

void ringWater(const RotorWashZone& zone)
{
    // A water height of exactly 0 counts as no water here, and the test of the zone's height
    // guards the division below.
    if (env_Settings.waterHeight == 0 || zone.height <= 0 || gameloop_State.pumpCounter % kPumpsPerWake != 0)
        return;
    const Fixed aboveWater = zone.centre().z - env_Settings.waterHeight;
    const FixedVec3 point = zone.centre() + geo_Scaled(zone.down(), aboveWater);
    // A rotor 10 units above the water with a wash of 40 gives 0.75. From 40 units up there is no
    // ring, and a rotor below the water level is held to 1.
    const float strength = std::min(1 - float(aboveWater) / float(zone.height), 1.0f);
    if (strength > 0)
        renderlink_Scene().addWake(point.x, point.y, strength);
}

// Inside the inner radius the air goes down, and outward along the ground.
void pressDown(const RotorWashZone& zone, Fixed along, const FixedVec3& outward, FixedVec3& position,
               FixedVec3& velocity)
{
    constexpr Fixed kUpdraughtDamping = 0x400;
    constexpr Fixed kSinkPerTick = 0x1000;
    constexpr Fixed kGroundClearance = kFixedOne / 4;

    if (along < zone.height / 2 && zone.height > 0) {
        // The push is 2048 at the rotor's level and 0 at the full length of the wash. A quarter of
        // the way down the depth is 64 and the push 192 * 8 = 1536, before the strength is
        // applied.
        const std::int64_t depth = std::int64_t(fixed_Abs(along)) * 256 / zone.height;
        if (depth < 256)
            velocity.z -= fixed_Mul(Fixed(256 - depth) * 8, zone.strength);
    }
    if (velocity.z > 0)
        velocity.z -= kUpdraughtDamping;

    const Fixed ground = surfaceHeight(position) + kGroundClearance;
    // Sinking comes before the test, so a particle already resting at the clearance height counts
    // as grounded again.
    position.z -= kSinkPerTick;
    const bool grounded = position.z <= ground;
    if (grounded) {
        position.z = ground;
        velocity.z = 0;
    }
    // Along the ground the air spreads four times as hard as above it.
    const int spreadShift = grounded ? 6 : 8;
    velocity.x += fixed_Mul(outward.x, zone.strength) >> spreadShift;
    velocity.y += fixed_Mul(outward.y, zone.strength) >> spreadShift;
}

// Between the radii it slows, turns back and rises.
void curlBack(const FixedVec3& outward, FixedVec3& velocity)
{
    constexpr Fixed kLift = 0x80;
    constexpr Fixed kFastestRise = 0x800;
    // Takes off a sixteenth of the particle's own speed and adds a small pull towards the axis.
    velocity.x -= (velocity.x >> 4) + (outward.x >> 7);
    velocity.y -= (velocity.y >> 4) + (outward.y >> 7);
    if (velocity.z < kFastestRise)
        velocity.z += kLift;
}

// `distanceTo` answers nothing for a zone that does not count. Among equals the earlier zone wins.
template <typename Distance>
WindZoneHandle nearestZone(Distance distanceTo)
{
    WindZoneHandle nearest = 0;
    Fixed least = INT32_MAX;
    for (const RotorWashZone& zone : wash.zones) {
        if (const std::optional<Fixed> distance = distanceTo(zone); distance && *distance < least) {
            least = *distance;
            nearest = handleOf(zone);
        }
    }
    return nearest;
}

std::optional<Fixed> lengthBelow(const FixedVec3& offset, Fixed limit)
{
    // The shift of 22 makes lengths multiples of 2048, so nearly equal distances tie.
    const Fixed length = coarseLength(offset, 22);
    return length < limit ? std::optional(length) : std::nullopt;
}

} // namespace

void windzone_Clear()
{
    wash.zones.clear();
    wash.emitting = 0;
}

// The new zone has no pose, height or box until its first windzone_Update.
WindZoneHandle windzone_Add(const WorldObject& owner, Fixed innerRadius, Fixed outerRadius, Fixed strength)
{
    // The values follow the order of the first five fields of RotorWashZone, so reordering those
    // fields changes their meaning here.
    if (!wash.zones.add({&owner, innerRadius, outerRadius, strength, gameloop_State.frameCounter}))
        return 0;
    return handleOf(wash.zones[wash.zones.size() - 1]);
}

void windzone_Update(WindZoneHandle handle, const WorldObject& owner, const FixedMatrix& rotor, Fixed height,
                     Fixed strength)
{
    RotorWashZone* zone = zoneOf(handle);
    // A handle kept across windzone_Clear may name a zone since given to another object; the owner
    // test stops it from moving that one.
    if (!zone || zone->owner != &owner)
        return;
    zone->rotor = rotor;
    zone->height = height;
    // An outer radius of 10 and a height of 40 give 3 * 10 + 40 = 70.
    zone->boxHalfSize = zone->reach() + height;
    zone->strength = strength;
    zone->lastRefresh = gameloop_State.frameCounter;
}

void windzone_Tick()
{
    if (!washIsOn() || gameloop_State.paused || gamelink_Game().playingBack())
        return;
    for (RotorWashZone& zone : wash.zones) {
        if (!zone.active())
            continue;
        // A full strength of 1 falls to 1/2, 1/4, 1/8 and then 1/16, so the zone stops counting on
        // the fourth halving.
        if (gameloop_State.frameCounter - zone.lastRefresh > kFramesBeforeDyingDown)
            zone.strength /= 2;

        const FixedVec3 offset = zone.centre() - cam_State.pose.position;
        // The braces matter: the list form of std::minmax returns values, while the two-argument
        // form would return references to temporaries.
        const auto [less, more] = std::minmax({fixed_Abs(offset.x), fixed_Abs(offset.y)});
        // Estimates the horizontal distance without a root: offsets of 300 and 400 give 550
        // instead of 500, which is already past the limit.
        const Fixed cameraDistance = more + less / 2;
        if (cameraDistance >= 0 && cameraDistance <= kNoEffectDistance) {
            probeGround(zone, cameraDistance);
            ringWater(zone);
        }
    }
}

// Answers the first zone in the table that holds the point, not the nearest. The falloff ignores
// strength: a quarter of the way out to the reach it is 0.75.
WashAtPoint windzone_QueryBox(const FixedVec3& point)
{
    for (const RotorWashZone& zone : wash.zones) {
        if (!zone.holds(point))
            continue;
        const AxisOffset offset = offsetFromAxis(zone, point);
        if (offset.radius < zone.reach())
            return {handleOf(zone), fixed_FromFloat(1 - double(offset.radius) / zone.reach()),
                    offset.radius > 0 ? divided(offset.outward, offset.radius) : FixedVec3{}};
    }
    return {};
}

void windzone_ApplyToParticle(WindZoneHandle handle, FixedVec3& position, FixedVec3& velocity)
{
    const RotorWashZone* zone = zoneOf(handle);
    if (!zone || !washIsOn() || !zone->holds(position))
        return;
    const AxisOffset offset = offsetFromAxis(*zone, position);
    // Close to the axis the offset is too short to normalise, so it is scaled by 16 instead. At
    // 1/256 of a unit that gives 1/16, and the push dwindles to nothing on the axis.
    const FixedVec3 outward = offset.radius > kOnAxis ? divided(offset.outward, offset.radius)
                                                      : geo_Scaled(offset.outward, fixed_FromUnits(16));
    if (offset.radius < zone->innerRadius)
        pressDown(*zone, offset.along, outward, position, velocity);
    else if (offset.radius < zone->outerRadius)
        curlBack(outward, velocity);
}

// The early returns leave `push` untouched, and x and y are also left alone when the outward part
// is zero, so the caller must set it beforehand.
Fixed windzone_ForceAtPoint(WindZoneHandle handle, const FixedVec3& point, FixedVec3& push)
{
    const RotorWashZone* zone = zoneOf(handle);
    if (!zone || !washIsOn() || !zone->active())
        return 0;
    const FixedVec3 offset = point - zone->centre();
    const Fixed radius = coarseLength({offset.x, offset.y, 0});
    if (fixed_Abs(offset.z) > zone->reach() || radius >= zone->reach())
        return 0;

    Fixed outward = kFixedOne - fixed_Div(fixed_Abs(offset.z), zone->reach());
    Fixed downward = outward;
    // No downward push if a quarter of it, the share used for push.z, would carry the point to the
    // surface.
    if (point.z - (downward >> 2) <= surfaceHeight(point))
        downward = 0;
    push.z = -(downward >> 2);

    // The radius cancels out, leaving 4 * z / reach to take off. Half a reach above the rotor 0.5
    // becomes -1.5, which draws inward; half a reach below it becomes 2.5.
    if (radius > zone->innerRadius && radius > 0)
        outward -= 4 * fixed_Mul(fixed_Div(offset.z, radius), fixed_Div(radius, zone->reach()));
    if (outward != 0) {
        const FixedVec3 direction = radius > kOnAxis ? divided(offset, coarseLength(offset)) : FixedVec3{};
        push.x = fixed_Mul(direction.x, outward) >> 4;
        push.y = fixed_Mul(direction.y, outward) >> 4;
    }
    // Taken before the shifts by 2 and 4, so it is larger than the push that was written.
    return fixed_Abs(outward + downward);
}

WindZoneHandle windzone_FindNearest(const FixedVec3& point)
{
    // A particle born from a zone's own dust belongs to that zone, even if another rotor is
    // nearer.
    if (wash.emitting != 0)
        return wash.emitting;
    return nearestZone([&](const RotorWashZone& zone) {
        return zone.holds(point) ? lengthBelow(point - zone.centre(), zone.reach()) : std::nullopt;
    });
}

WindZoneHandle windzone_FindInRange(const FixedVec3& point, Fixed range)
{
    return nearestZone([&](const RotorWashZone& zone) {
        FixedVec3 offset = zone.centre() - point;
        // Height counts for half. With a range of 20, a rotor straight above counts up to nearly
        // 40 units at strength 1, and up to 20 units at strength 1/2.
        offset.z /= 2;
        const bool overhead = zone.active() && fixed_Abs(offset.x) <= range && fixed_Abs(offset.y) <= range &&
                              offset.z >= 0 && offset.z <= fixed_Mul(zone.strength, range);
        return overhead ? lengthBelow(offset, range) : std::nullopt;
    });
}
