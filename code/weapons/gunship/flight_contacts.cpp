/*
 * Works out what the ground, the water and neighbouring objects do to a gunship during one pump.
 * heli_FeelGround samples the heights, and its result decides where the wheels touch and how the
 * gunship then settles. The contact routines shift the matrix's translation and change velocity,
 * turn rates, health and warnings directly. heli_TouchGround needs its steps in their order,
 * because damage is judged from the speed that the next step takes away.
 */
#include "weapons/gunship/flight_contacts.h"

#include "characters/player.h"
#include "effects/effect.h"
#include "weapons/ammodef.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/flight_model.h"
#include "world/carrying.h"
#include "world/contacts.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/player_options.h"
#include "world/stock_effects.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kHalfWheelbase = fixed_FromFloat(5.5);
constexpr Fixed kHalfTrack = fixed_FromFloat(1.375);
constexpr Fixed kSteepestRise = fixed_FromUnits(10);
constexpr Fixed kSteepestBank = fixed_FromFloat(2.5);
constexpr Fixed kBump = fixed_FromUnits(2);
constexpr Angle kBumpTilt = 0x016C16C0;
constexpr Fixed kFloorReach = fixed_FromUnits(8);

constexpr Fixed kHardContactSpeed = 0x4000;
constexpr Fixed kAudibleSinkRate = 0x1000;
constexpr Fixed kBouncingSinkRate = 0x2000;
constexpr Fixed kWakeSpeed = 0x1000;
constexpr Angle kLevelLimit = 0x0AAAAAA0;   // 15 degrees.
constexpr Angle kParkedNoseUp = 0x016C16BE; // 2 degrees.
constexpr Angle kLeastTaxiTurn = 0x40000;

constexpr int kBellyDamage = 25;
constexpr int kLightStrikeDamage = 6;
constexpr int kHeavyStrikeDamage = 100;
constexpr int kImpactShake = 100;
constexpr int kDrowningShake = 6;
constexpr int kStrikeSpin = 4000;
constexpr int kMostStrikeSpin = 12000;
constexpr int kSpeedPerDamageShift = 10; // A hard contact does one point of damage per 1024 of speed.
// In water the gunship's pitch rights itself by an eighth and its roll by a 16th each pump, and its turning and
// the head's correction die away by half.
constexpr int kWaterPitchShift = 3;
constexpr int kWaterRollShift = 4;
constexpr int kWaterTurnShift = 1;
constexpr int kWakeShift = 11; // The wake streams astern at a 2048th of the speed.
// In 256ths of the speed kept each pump in water: the same sideways, less sinking than rising.
constexpr Fixed kWaterKeepsSideways = 216;
constexpr Fixed kWaterKeepsSinking = 128;
constexpr Fixed kWaterKeepsRising = 192;
// A gunship that touches down tilted keeps 120/128 of each part of its speed, made positive.
constexpr Fixed kTiltedContactKeeps = 120;

// In the gunship's level axes.
struct Feeler {
    double ahead;
    double left;
    double up;
    double radius;
    Angle bladeHeading = 0;
};

constexpr Feeler kTail{-7.25, 0, -1.125, 1.75};
constexpr Feeler kNose{4.25, 0, -1.25, 1.25};
constexpr Feeler kRotor[] = {
    {0, 4.25, -0.25, 1.5, 0x3FFFFFC0},
    {0, -4.25, -0.25, 1.5, -0x3FFFFFC0},
    {4.25, 0, -0.25, 1.25},
    {0, 0, -0.25, 1.25},
};

// Turns an offset by the heading alone, so pitch and roll do not move the feelers or the points
// where the ground is sampled. At heading 0, ahead is +x and left is +y.
FixedVec3 levelOffset(const WorldObject& heli, Fixed ahead, Fixed left)
{
    const auto [sin, cos] = math_SinCosFast(heli.pose.heading);
    return {math_MulRotation(ahead, cos) - math_MulRotation(left, sin),
            math_MulRotation(ahead, sin) + math_MulRotation(left, cos), 0};
}

Probe probeOf(const WorldObject& heli, const Feeler& feeler)
{
    const FixedVec3 offset = levelOffset(heli, fixed_FromFloat(feeler.ahead), fixed_FromFloat(feeler.left));
    return {geo_Raised(heli.matrix.translation + offset, fixed_FromFloat(feeler.up)), fixed_FromFloat(feeler.radius)};
}

// A client leaves it to the host.
void takeDamage(WorldObject& heli, int damage)
{
    if (net_Session.hosting)
        heli.health = std::int16_t(std::max(heli.health - damage, 0));
    else
        heli_Pilot.collisionDamage = std::uint16_t(heli_Pilot.collisionDamage + damage);
}

void shakeView(int amount)
{
    player_State.viewShake = std::min(player_State.viewShake + amount, kMaxScreenEffect);
}

void play(const WorldObject& heli, GlobalSetName name)
{
    sound_PlayAt(snd_GlobalSets[name], heli.pose.position, &heli);
}

// The push out of a solid neighbour. What can be picked up is picked up instead.
std::optional<FixedVec3> touch(WorldObject& heli, std::span<const Probe> probes, WorldObject& neighbour)
{
    const std::optional<FixedVec3> push = obj_FindContact(probes, neighbour);
    if (!push || !obj_HasAttribute(neighbour, ItemAttribute::TouchCallback))
        return push;
    obj_HandleItemContact(heli, neighbour);
    return std::nullopt;
}

void recoilFromStrike(WorldObject& heli, const FixedVec3& push)
{
    // The push is halved at most twice, until its level parts sum to no more than one unit. A push
    // of 3 units along x becomes 1.5 and then 0.75, so the speed is halved and changed by 1.5
    // units; a push of 10 stops at 2.5.
    FixedVec3 kick = push;
    for (int halvings = 0; halvings < 2 && fixed_Abs(kick.x) + fixed_Abs(kick.y) > kFixedOne; ++halvings)
        kick = {kick.x >> 1, kick.y >> 1};
    heli.matrix.translation -= {push.x, push.y, 0};
    heli.velocity.x = (heli.velocity.x >> 1) - 2 * kick.x;
    heli.velocity.y = (heli.velocity.y >> 1) - 2 * kick.y;
    // workRudder turns this trim into a spin. The limit is tested before adding, so strikes can
    // carry the trim to 15999 at most, well within 16 bits.
    if (heli.gunship.rudderTrim < kMostStrikeSpin)
        heli.gunship.rudderTrim += kStrikeSpin;
}

void strikeWithRotor(WorldObject& heli, const PosAngles& blade, const FixedVec3& push)
{
    recoilFromStrike(heli, push);
    heli_WarnOnce(heli, HeliWarning::Rotor, "OCV_ROTORDMG");
    takeDamage(heli, profile_Options.rotorDamage ? kHeavyStrikeDamage : kLightStrikeDamage);
    shakeView(kImpactShake);
    const FixedVec3 away = -push;
    ptcl_SpawnEffectAt(&heli, &away, blade.position, ptcl_StockEffects["Effect_BullVMud"]);
    play(heli, "IMP_ROTOR_THING");
    netlink_Client().sendFire(blade, heli, nullptr, ShotFlag::Ammunition, ammodef_FindByName("ROTOR_BLADE"));
}

void sufferContact(WorldObject& heli, bool rough)
{
    // Has to run before stopOrBounce, which wipes out the speed judged here and may set OnGround;
    // the flag read here still tells of the pump before.
    const Flags<HeliFlag> flags = heli.gunship.heliFlags;
    const FixedVec3& velocity = heli.velocity;
    const auto crushOpenBays = [&] {
        if (flags.has(HeliFlag::BaysOpen))
            heli_WarnOnce(heli, HeliWarning::BayDoors, "OCV_BAYDMG");
    };
    const auto suffer = [&heli](int damage) {
        // Caps the damage at the health that is left: 25 points against a health of 10 does 10.
        takeDamage(heli, std::clamp<int>(heli.health, 0, damage));
        shakeView(kImpactShake);
    };

    if (!flags.has({HeliFlag::GearDown, HeliFlag::OnGround})) {
        suffer(kBellyDamage);
        if (velocity.z < -kAudibleSinkRate) {
            play(heli, "IMP_PRTWIX_GRND");
            crushOpenBays();
        }
    }
    // A quarter of the vertical speed counts, so a skid hurts more than a drop at equal speed. At
    // 0x5000, or 20480, the contact costs 20480 >> 10 = 20 points.
    const Fixed speed = math_ApproxDist(fixed_Abs(velocity.x), fixed_Abs(velocity.y), fixed_Abs(velocity.z) >> 2);
    if (speed <= kHardContactSpeed)
        return;
    suffer(speed >> kSpeedPerDamageShift);
    play(heli, rough ? GlobalSetName("IMP_ROTOR_THING") : GlobalSetName("IMP_PRTWIX_GRND"));
    if (flags.has(HeliFlag::GearDown))
        heli_WarnOnce(heli, HeliWarning::Gear, "OCV_GEARDMG");
    else
        crushOpenBays();
}

void stopOrBounce(WorldObject& heli)
{
    FixedVec3& velocity = heli.velocity;
    // Tilted by 15 degrees or more, the gunship does not come to rest: a sinking speed of -2048
    // turns into a rise of 2048 * 120 / 128 = 1920, and OnGround is not set.
    if (geo_AngleSize(heli.pose.roll) >= kLevelLimit || geo_AngleSize(heli.pose.pitch) >= kLevelLimit) {
        for (Fixed* axis : {&velocity.x, &velocity.y, &velocity.z})
            *axis = fixed_Abs(*axis * kTiltedContactKeeps) >> 7;
        return;
    }
    // A level touchdown loses its sideways speed. Sinking at 0x3000 bounces up at 0x1800, while
    // 0x2000 or slower stops dead and counts as standing.
    velocity = {0, 0, velocity.z < -kBouncingSinkRate ? -velocity.z / 2 : std::max(velocity.z, 0)};
    if (velocity.z == 0) {
        heli.gunship.heliFlags.set(HeliFlag::OnGround);
        heli.gunship.heliFlags.clear(HeliFlag::GearChanged);
    }
}

void settleOnSlope(WorldObject& heli, const GroundBelow& ground)
{
    TurnRates& rates = heli.turnRates;
    // Replaces the pitch and roll rates with a quarter of what is missing to lie along the slope,
    // nose two degrees up, so what earlier steps of the pump asked for is dropped. The heading
    // keeps a quarter of its turn, and a remnant under kLeastTaxiTurn becomes 0 so that a parked
    // gunship does not creep round.
    rates.pitch = (kParkedNoseUp - heli.pose.pitch - ground.pitch) >> 2;
    rates.roll = (-2 - heli.pose.roll - ground.roll) >> 2;
    rates.heading = (rates.heading + 2) >> 2;
    if (geo_AngleSize(rates.heading) < kLeastTaxiTurn)
        rates.heading = 0;
}

void rideAlong(WorldObject& heli, const WorldObject& carrier)
{
    // Moves along first, then swings round the carrier's centre. The carrier's rates are added to
    // those that settleOnSlope has just set, so this has to come after it.
    FixedVec3& place = heli.matrix.translation;
    place += carrier.velocity;
    if (carrier.turnRates.heading == 0)
        return;
    const FixedVec3& centre = carrier.pose.position;
    const FixedMatrix turn = math_FixedRotationAxis(Axis::Z, math_SinCos(carrier.turnRates.heading));
    place = centre + math_RotateVector(turn, place - centre);
    heli.turnRates.heading += carrier.turnRates.heading;
    heli.turnRates.pitch += carrier.turnRates.pitch;
    heli.turnRates.roll += carrier.turnRates.roll;
}

} // namespace

GroundBelow heli_FeelGround(WorldObject& heli)
{
    const auto heightAt = [&heli](Fixed ahead, Fixed left) {
        const FixedVec3 offset = levelOffset(heli, ahead, left);
        return heli_SupportHeight(heli, offset.x, offset.y);
    };
    const Fixed front = heightAt(kHalfWheelbase, 0);
    const Fixed back = heightAt(-kHalfWheelbase, 0);
    const Fixed left = heightAt(0, kHalfTrack);
    const Fixed right = heightAt(0, -kHalfTrack);

    // A shift stands in for the slope's angle: a rise of one unit over the 11 between front and
    // back gives 65536 << 10, about 5.6 degrees, close to the true 5.2. The clamps hold both
    // angles to 56.25 degrees and keep the shifts inside 32 bits.
    GroundBelow ground{.pitch = std::clamp(back - front, -kSteepestRise, kSteepestRise) << 10,
                       .roll = std::clamp(right - left, -kSteepestBank, kSteepestBank) << 12};
    Fixed height = (front + back + left + right + 2) >> 2;
    const auto restOnBump = [&](Fixed corner, Angle tilt) {
        // A wheel more than two units above the average lifts the gunship onto itself. With the
        // front at 6 units and the rest at 0 the average is 1.5, so the height becomes 6 and the
        // ground counts as rough. Later corners are measured against the raised height.
        if (corner > height + kBump) {
            height = corner;
            ground.pitch += tilt;
            ground.rough = true;
        }
    };
    restOnBump(front, -kBumpTilt);
    restOnBump(back, kBumpTilt);
    restOnBump(left, 0);
    restOnBump(right, 0);

    const auto [x, y, z] = heli.pose.position;
    // Looking 8 units out on four sides lets heli_Lift raise the gunship before it reaches rising
    // ground, while touchHeight keeps to what lies under the wheels.
    const Fixed floor = std::max({height, env_Settings.waterHeight, terrain_GetHeight(x + kFloorReach, y),
                                  terrain_GetHeight(x - kFloorReach, y), terrain_GetHeight(x, y + kFloorReach),
                                  terrain_GetHeight(x, y - kFloorReach)});
    ground.touchHeight = height + heli.gunship.gearClearance;
    ground.floor = floor + heli.gunship.gearClearance;
    return ground;
}

void heli_StrikeNeighbours(WorldObject& heli)
{
    for (WorldObject* neighbour : heli.neighbours) {
        // Measured afresh for the next neighbour, because an earlier contact may have moved the
        // translation.
        const Probe body[] = {probeOf(heli, kTail), probeOf(heli, kNose)};
        if (const std::optional<FixedVec3> push = touch(heli, body, *neighbour))
            heli.matrix.translation -= *push;
        for (const Feeler& feeler : kRotor) {
            const Probe blade = probeOf(heli, feeler);
            if (const std::optional<FixedVec3> push = touch(heli, {&blade, 1}, *neighbour))
                strikeWithRotor(heli, {blade.centre, heli.pose.heading + feeler.bladeHeading}, *push);
        }
    }
}

void heli_WadeInWater(WorldObject& heli, int& headCorrection)
{
    const FixedVec3& place = heli.matrix.translation;
    // Positive once the wheels are under water, since the origin rides gearClearance above them.
    const Fixed depth = env_Settings.waterHeight + heli.gunship.gearClearance - place.z;
    if (depth <= 0)
        return;

    FixedVec3& velocity = heli.velocity;
    // Adding 128 rounds the result. A speed of 8192 drops to 6912 sideways, 4096 sinking or 6144
    // rising.
    velocity.x = (velocity.x * kWaterKeepsSideways + 128) >> 8;
    velocity.y = (velocity.y * kWaterKeepsSideways + 128) >> 8;
    velocity.z = (velocity.z * (velocity.z < 0 ? kWaterKeepsSinking : kWaterKeepsRising) + 128) >> 8;
    // These work on rates that workCyclic and workRudder set earlier in the pump. The head's
    // correction is halved along with the heading's turn, or the head would turn back further than
    // the gunship turns.
    heli.turnRates.pitch -= fixed_Share(heli.pose.pitch, kWaterPitchShift);
    heli.turnRates.roll -= fixed_Share(heli.pose.roll, kWaterRollShift);
    heli.turnRates.heading -= fixed_Share(heli.turnRates.heading, kWaterTurnShift);
    headCorrection -= fixed_Share(headCorrection, kWaterTurnShift);

    if (depth > kFixedHalf) {
        takeDamage(heli, 1);
        shakeView(kDrowningShake);
    }
    if (fixed_Abs(velocity.x) > kWakeSpeed || fixed_Abs(velocity.y) > kWakeSpeed) {
        const FixedVec3 astern{-velocity.x >> kWakeShift, -velocity.y >> kWakeShift, 0};
        ptcl_SpawnEffectAt(&heli, &astern, {place.x, place.y, env_Settings.waterHeight},
                           ptcl_StockEffects["Effect_sboatwake"]);
    }
}

void heli_TouchGround(WorldObject& heli, const GroundBelow& ground, int& headCorrection)
{
    sufferContact(heli, ground.rough);
    heli.matrix.translation.z = ground.touchHeight;
    stopOrBounce(heli);
    settleOnSlope(heli, ground);
    // Keeps the same quarter that settleOnSlope keeps of the turn, so head and gunship stay in
    // step.
    headCorrection = (headCorrection + 2) >> 2;
    if (heli.supportObject)
        rideAlong(heli, *heli.supportObject);
}

void heli_WarnOnce(WorldObject& heli, HeliWarning warning, GlobalSetName line)
{
    // The mark outlasts the spoken line: serveRequests refuses the gear or the bay doors once
    // their warning is set.
    if (heli.gunship.warnings.has(warning))
        return;
    heli.gunship.warnings.set(warning);
    sound_QueueVoice(heli, snd_GlobalSets[line]);
}
