/*
 * Keeps the parts of a large ship's wreck smoking and places effects along its hull. The ship
 * updates call wreck_UpdatePartSmoke on each pump; for each part it finds the smoke point, puts
 * the smoke out if that is under water, and otherwise may explode the part and burns it. The smoke
 * is held in ship.wreck.partSmoke, and the ship's fate decides whether flames are heard and oil
 * can catch fire.
 */
#include "core/base/random.h"
#include "models/model_object.h"
#include "world/effects_link.h"
#include "world/geometry.h"
#include "world/play_state.h"
#include "world/wrecks/wreck_support.h"

namespace {

constexpr int kAlwaysBurningParts = 3;
constexpr int kExplosionOdds = 20000;
constexpr std::uint32_t kSmokeRenewalPumps = 64;
constexpr Angle kOilSpillPitch = 0x7000000;
constexpr int kOilSpillOdds = 4; // One sinking ship in so many spills no burning oil.
// A hull effect mask holds a half for the places ahead of the centre (high bits) and a half for those behind.
constexpr int kHullMaskHalf = 16;

FixedVec3 smokePoint(const WorldObject& ship, const CollisionNode& part)
{
    // Works in the model's space before the transform: a box that reaches down to -5 puts the
    // smoke 5 above the pivot.
    return math_TransformPoint(ship.matrix, geo_Raised(part.pivot, -part.box.min.z));
}

void drownPart(WorldObject& ship, const FixedVec3& point, EffectInstance*& smoke, ShipFate fate)
{
    // An empty slot means nothing burned here or it is already out, which keeps the sound from
    // repeating on each pump under water.
    if (!smoke)
        return;
    wreck_Release(smoke);
    if (fate != ShipFate::Sinks)
        return;
    wreck_Play("FLAME_OFF", ship);
    // Each part that drowns tries again: it needs an odd frame, a steep enough pitch and a draw
    // that succeeds three times in four. Once one has spilled, OilFire bars the rest.
    const bool spills = gameloop_State.frameCounter % 2 == 1 && ship.pose.pitch > kOilSpillPitch &&
                        !ship.wreck.sounds.has(WreckSound::OilFire) && math_RandC() % kOilSpillOdds != 0;
    if (spills) {
        ship.wreck.sounds.set(WreckSound::OilFire);
        fxlink_Effects().spawnEffectByName(nullptr, nullptr, wreck_AtSurface(point), "Effect_BoatExp_OilFire");
        wreck_Play("FLAME_ON", ship);
    }
}

void explodePart(const WorldObject& ship, const FixedVec3& point)
{
    wreck_Play("EXPLO_VEHCL_LG", ship);
    fxlink_Effects().spawnEffectByName(nullptr, nullptr, point, "Effect_FireballOnly");
    wreck_QueueBlast(point, nullptr);
}

void burnPart(WorldObject& ship, const FixedVec3& point, EffectInstance*& smoke, ShipFate fate)
{
    // Between renewals the smoke only follows the ship. A part that starts to burn therefore waits
    // for the next frame divisible by 64, up to 63 pumps.
    if (gameloop_State.frameCounter % kSmokeRenewalPumps != 0) {
        if (smoke)
            fxlink_Effects().setEffectPosition(*smoke, point);
        return;
    }
    // Must look at the slot before the release: only an empty one means a new fire, and a mere
    // renewal makes no sound.
    if (!smoke && fate == ShipFate::Sinks)
        wreck_Play("FLAME_ON", ship);
    wreck_Release(smoke);
    wreck_Keep(smoke, fxlink_Effects().spawnEffectAt(&ship, nullptr, point, ptcl_StockEffects["Effect_ShipSmoke"]));
}

} // namespace

void wreck_UpdatePartSmoke(WorldObject& ship, ShipFate fate)
{
    const std::vector<CollisionNode>& parts = ship.huskModel->collision.nodes;
    // Node 0 has no smoke, so part n uses slot n - 1, and the loop stops at whichever runs out
    // first, nodes or slots.
    for (std::size_t part = 1; part < parts.size() && part <= ship.wreck.partSmoke.size(); ++part) {
        const FixedVec3 point = smokePoint(ship, parts[part]);
        EffectInstance*& smoke = ship.wreck.partSmoke[part - 1];
        if (wreck_IsUnderWater(point)) {
            drownPart(ship, point, smoke, fate);
            continue;
        }
        const bool vital = part <= kAlwaysBurningParts;
        // The draws 0, 20000, 40000 and 60000 all hit, which makes 4 in 65536, or one pump in
        // 16384 for each vital part above water.
        if (vital && math_RandC() % kExplosionOdds == 0)
            explodePart(ship, point);
        if (vital || ship.lostParts >> part & 1)
            burnPart(ship, point, smoke, fate);
    }
}

// The upper half counts from the centre itself, the lower half from one step behind it, so no
// place is named twice. A mask of 0x50002 has bits 16, 18 and 1 set and gives places at 0, +2 and
// -2 steps. Only the level part of the step is used, so the effects stay at the given height
// however the ship is pitched.
void wreck_EffectsAlongHull(WorldObject& ship, std::string_view effect, Fixed spacing, std::uint32_t mask, Fixed height)
{
    const FixedVec3 step = math_RotateVector(ship.matrix, {spacing, 0, 0});
    const auto place = [&](int steps) {
        const FixedVec3& centre = ship.pose.position;
        fxlink_Effects().spawnEffectByName(nullptr, nullptr,
                                           {centre.x + step.x * steps, centre.y + step.y * steps, height}, effect);
    };
    for (int i = 0; i < kHullMaskHalf; ++i) {
        if (mask >> (kHullMaskHalf + i) & 1)
            place(i);
        if (mask >> i & 1)
            place(-(i + 1));
    }
}
