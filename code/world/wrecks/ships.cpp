/*
 * Sinks the wrecks of unit types 5 to 8. A start function plays the explosion and, for the ships,
 * picks a list; the update then coasts until the level speed is gone, rolls the ship to its list,
 * and after that sinks it, capsizes it or lets it rest. Stages are not stored as such: a
 * listTarget other than zero means listing, and the bits in wreck.sounds tell which sounds a stage
 * has begun. coast must run first in an update, since it saves the previous pose and applies the
 * sinking speed gathered on the pump before.
 */
#include "core/base/random.h"
#include "models/model_object.h"
#include "world/destruction.h"
#include "world/effects_link.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/steering.h"
#include "world/terrain/terrain_query.h"
#include "world/timed_sounds.h"
#include "world/wrecks.h"
#include "world/wrecks/wreck_support.h"

namespace {

constexpr Fixed kBoatDrag = fixed_FromFloat(0.97);
constexpr Fixed kShipDrag = fixed_FromFloat(0.995);
constexpr Fixed kStoppedSpeed = 8;
constexpr Fixed kSinkingAcceleration = 10;
constexpr Fixed kDeepWater = fixed_FromUnits(10);
constexpr Fixed kVanishingDepth = fixed_FromUnits(25);
constexpr Angle kBowAcceleration = 1024;
constexpr Angle kPlungingPitch = kQuarterTurn / 4;
constexpr int kAlarmDelay = 8 * kPumpsPerSecond;
constexpr std::uint32_t kEveryEighthPump = 7;    // Frame counter bits for bubbles on one pump of eight,
constexpr std::uint32_t kEveryOtherStretch = 32; // and on every pump of each other stretch of 32.
constexpr int kRandomSpan = 65536;               // math_RandC() runs below this.
constexpr Fixed kCapsizeRollShare = 3;           // Capsizing, the ship rolls at 3/4 of its listing rate.
constexpr Fixed kCapsizeRollShareDivisor = 4;

// Masks for wreck_EffectsAlongHull: bit 16 is the centre, bit 17 one step ahead and bit 0 one step
// behind, with steps of half the ship's radius.
constexpr std::uint32_t kBubblesWhileListing = 0x30001;
constexpr std::uint32_t kBubblesInDeepWater = 0x10001;
constexpr std::uint32_t kBubblesInShallowWater = 0x10000;

// The same events sound different on a small ship and on a large one.
struct HullSounds {
    GlobalSetName waterFlow, creak, gurgle, crush, heel, waterSuck, gone;
};
constexpr HullSounds kSmallHull{"SHSM_WATERFLOW", "SHSM_CREAK",     "SHSM_GURGLE", "SHSM_CRUSH",
                                "SHSM_HEEL",      "SHSM_WATERSUCK", "SHSM_GONE"};
constexpr HullSounds kLargeHull{"SHIP_WATERFLOW", "SHIP_CREAK",     "SHIP_GURGLE", "SHIP_CRUSH",
                                "SHIP_HEEL",      "SHIP_WATERSUCK", "SHIP_GONE"};

// Marks the sound as it asks, so it has to stand last in a condition: placed earlier, it would use
// up the one chance before the other tests hold.
bool firstTime(WorldObject& ship, WreckSound sound)
{
    const bool done = ship.wreck.sounds.has(sound);
    ship.wreck.sounds.set(sound);
    return !done;
}

void repeat(const WorldObject& ship, GlobalSetName sound, int leastSeconds, int mostSeconds)
{
    emitter_Add(leastSeconds, mostSeconds, snd_GlobalSets[sound], ship);
}

void silence(const WorldObject& ship, GlobalSetName sound)
{
    emitter_RemoveByObjectSound(ship, snd_GlobalSets[sound]);
}

// Leaves the Alarms and Horn bits set, so the alarms that are removed here along with the other
// emitters do not start again.
void endStageSounds(WorldObject& ship)
{
    ship.wreck.sounds.clear(
        {WreckSound::FirstSet, WreckSound::SecondSet, WreckSound::ThirdSet, WreckSound::Heel, WreckSound::LastHeel});
    emitter_RemoveByObject(ship);
}

// A mask of 7 matches frames 7, 15, 23 and so on, one in eight. A mask of 32 matches frames 32 to
// 63, then 96 to 127. A mask of 1 matches odd frames.
bool tickHasBits(std::uint32_t mask)
{
    return (gameloop_State.frameCounter & mask) == mask;
}

Fixed seaBed(const WorldObject& ship)
{
    return terrain_GetHeight(ship.pose.position.x, ship.pose.position.y);
}

// Measured at the ship's present position on each call, so a ship that drifts over a slope can
// change from one kind of sinking to the other.
bool inDeepWater(const WorldObject& ship)
{
    return env_Settings.waterHeight - seaBed(ship) > kDeepWater;
}

void showAtSurface(StockEffectName effect, const WorldObject& ship)
{
    obj_ShowEffect(effect, wreck_AtSurface(ship.pose.position));
}

FixedVec3 alongKeel(const WorldObject& ship, Fixed distance)
{
    return math_TransformPoint(ship.matrix, {distance, 0, 0});
}

Angle randomDegrees(double least, double most)
{
    // Includes the least value but never quite reaches the most: for 8 to 12, a draw of 32768
    // gives 10.
    return angle_FromDegrees(least + (most - least) * math_RandC() / kRandomSpan);
}

struct DegreeRange {
    double least, most;
};

// The water holds the ship, so the kick of the explosion is lost.
void startListing(WorldObject& ship, DegreeRange perSecond, DegreeRange target)
{
    // The frame's parity picks the side. Rate and target take the same sign, without which
    // rollOver would turn away from the target. At 10 degrees a second, a target of 50 takes five
    // seconds.
    const int side = tickHasBits(1) ? -1 : 1;
    ship.velocity.z = 0;
    ship.wreck.listRate = side * randomDegrees(perSecond.least, perSecond.most) / kPumpsPerSecond;
    ship.wreck.listTarget = side * randomDegrees(target.least, target.most);
}

Fixed dragged(Fixed velocity, Fixed drag)
{
    // Drag works on the size of the speed, so both directions slow alike. The cut to exactly 0 is
    // what lets coast report a stop.
    const Fixed speed = fixed_Mul(fixed_Abs(velocity), drag);
    return speed < kStoppedSpeed ? 0 : velocity < 0 ? -speed : speed;
}

// True once it has lost its way.
bool coast(WorldObject& ship, Fixed drag)
{
    // hasJustGoneUnder compares this pose with the new one, so it must be saved before the move.
    ship.previous = ship.pose;
    ship.pose.position += ship.velocity;
    ship.velocity.x = dragged(ship.velocity.x, drag);
    ship.velocity.y = dragged(ship.velocity.y, drag);
    // Rebuilt after the move and before the effects are tracked, so that smoke and fire are placed
    // on the ship where it is now.
    ship.matrix = obj_BuildMatrix(ship);
    wreck_TrackDeadEffects(ship);
    return ship.velocity.x == 0 && ship.velocity.y == 0;
}

// Where a fire has drowned, air keeps rising.
void bubble(WorldObject& ship, StockEffectName effect)
{
    for (int n = 0; n < std::ssize(ship.wreck.bubbles); ++n) {
        const std::optional<FixedVec3> point = fxlink_Effects().debrisAttachPoint(ship, *ship.huskModel, "DEAD", n);
        // A point still holding its smoke is skipped. coast has already released the drowned smoke
        // on this pump, so bubbles can follow at once. They start at the point itself and are
        // moved to the surface from the next pump on.
        if (!point || !wreck_IsUnderWater(*point) || ship.wreck.deadEffects[n])
            continue;
        if (EffectInstance*& slot = ship.wreck.bubbles[n])
            fxlink_Effects().setEffectPosition(*slot, wreck_AtSurface(*point));
        else
            wreck_Keep(slot, fxlink_Effects().spawnEffectAt(nullptr, nullptr, *point, ptcl_StockEffects[effect]));
    }
}

// Every machine stops the wreck, but only the host removes it from the game.
void vanish(WorldObject& ship)
{
    wreck_StopObject(ship);
    if (net_Session.hosting)
        netlink_Server().removeObject(ship);
}

bool isListing(const WorldObject& ship)
{
    return ship.wreck.listTarget != 0;
}

void rollOver(WorldObject& ship)
{
    WreckState& state = ship.wreck;
    ship.pose.roll += state.listRate;
    // The roll passes the target by up to one step: from 0, with a rate of 3 and a target of 10,
    // it goes 3, 6, 9, 12 and stops there. Setting the target to 0 ends the stage for isListing.
    if (state.listTarget > 0 ? ship.pose.roll > state.listTarget : ship.pose.roll < state.listTarget)
        state.listTarget = 0;
}

void list(WorldObject& ship, const HullSounds& sounds)
{
    if (firstTime(ship, WreckSound::FirstSet)) {
        repeat(ship, sounds.waterFlow, 2, 3);
        repeat(ship, sounds.creak, 5, 8);
        repeat(ship, sounds.gurgle, 3, 6);
    }
    rollOver(ship);
    if (!isListing(ship))
        endStageSounds(ship);
}

void flood(WorldObject& ship, const HullSounds& sounds)
{
    if (!firstTime(ship, WreckSound::SecondSet))
        return;
    repeat(ship, sounds.waterFlow, 2, 3);
    repeat(ship, sounds.gurgle, 2, 4);
    repeat(ship, sounds.crush, 3, 6);
    repeat(ship, sounds.creak, 3, 6);
}

// The bow rises ever faster. True once the ship is on its way down.
bool capsize(WorldObject& ship, const HullSounds& sounds)
{
    WreckState& state = ship.wreck;
    // Pitch and roll stop changing once the bow stands upright, while the sinking below goes on.
    // Starting from a pitchAcceleration of 0, the pitch gains 0, 1024, 2048 and so on, pump by
    // pump.
    if (ship.pose.pitch < kQuarterTurn) {
        ship.pose.roll = steer_Approach(ship.pose.roll, kHalfTurn,
                                        fixed_Abs(state.listRate) * kCapsizeRollShare / kCapsizeRollShareDivisor);
        if (firstTime(ship, WreckSound::Heel))
            wreck_Play(sounds.heel, ship);
        ship.pose.pitch += state.pitchAcceleration;
        state.pitchAcceleration += kBowAcceleration;
    }
    // Until the bow is past a sixteenth of a turn, 22.5 degrees, the ship turns without sinking.
    if (ship.pose.pitch <= kPlungingPitch)
        return false;
    if (firstTime(ship, WreckSound::ThirdSet)) {
        // flood started these two. They are removed first so that the crushing comes back at its
        // shorter interval instead of running twice.
        silence(ship, sounds.crush);
        silence(ship, sounds.creak);
        repeat(ship, sounds.crush, 2, 4);
        repeat(ship, sounds.waterSuck, 2, 4);
    }
    ship.velocity.z -= kSinkingAcceleration;
    return true;
}

bool hasJustGoneUnder(const WorldObject& ship)
{
    // Watches a point one radius above the centre and is true only on the pump when that point
    // passes below the surface, so the sound that hangs on it needs no bit of its own.
    const Fixed top = ship.huskModel->radius;
    return wreck_IsUnderWater(geo_Raised(ship.pose.position, top)) &&
           !wreck_IsUnderWater(geo_Raised(ship.previous.position, top));
}

void raiseAlarms(WorldObject& ship)
{
    if (obj_PumpsSinceDestruction(ship) >= kAlarmDelay && firstTime(ship, WreckSound::Alarms)) {
        repeat(ship, "SHIP_GNRLALARM", 4, 4);
        repeat(ship, "SHIP_FIREALARM", 1, 1);
    }
}

void soundHorn(WorldObject& ship)
{
    // Waits for the alarms, so the horn is not heard in the first eight seconds either.
    if (ship.wreck.sounds.has(WreckSound::Alarms) && firstTime(ship, WreckSound::Horn))
        repeat(ship, "SHIP_HORN", 12, 18);
}

void drownAlarms(const WorldObject& ship)
{
    silence(ship, "SHIP_GNRLALARM");
    silence(ship, "SHIP_FIREALARM");
    silence(ship, "SHIP_HORN");
}

void bubbleAlongHull(WorldObject& ship, std::uint32_t mask)
{
    if (tickHasBits(kEveryEighthPump))
        wreck_EffectsAlongHull(ship, "Effect_BoatExp_BubM", ship.huskModel->radius / 2, mask, env_Settings.waterHeight);
}

void churn(const WorldObject& ship)
{
    // Sparse during the first second after destruction, then on every pump of each other stretch
    // of 32.
    if (tickHasBits(obj_PumpsSinceDestruction(ship) < kPumpsPerSecond ? kEveryEighthPump : kEveryOtherStretch))
        showAtSurface("Effect_Boatexp_Bub2m", ship);
    if (tickHasBits(kEveryEighthPump))
        showAtSurface("Effect_Boatexp_Bubm", ship);
}

void sinkLargeShip(WorldObject& ship)
{
    // Listing comes before all else, so the ship holds its height until the roll is complete.
    // After that, shallow water takes it down level, and deep water lets it capsize first.
    if (isListing(ship)) {
        soundHorn(ship);
        list(ship, kLargeHull);
        bubbleAlongHull(ship, kBubblesWhileListing);
        return;
    }
    flood(ship, kLargeHull);
    if (!inDeepWater(ship)) {
        ship.velocity.z -= kSinkingAcceleration;
        bubbleAlongHull(ship, kBubblesInShallowWater);
    } else if (capsize(ship, kLargeHull)) {
        churn(ship);
    } else {
        bubbleAlongHull(ship, kBubblesInDeepWater);
    }
}

// Unlike wreck_StopObject, shows no finale effect and leaves the fires and part smoke in their
// slots.
void comeToRest(WorldObject& ship)
{
    showAtSurface("Effect_Boatexp_Lastbubm", ship);
    emitter_RemoveByObject(ship);
    wreck_ClearThinks(ship);
}

void blowUpSection(const FixedVec3& point, Fixed height)
{
    obj_ShowEffect("Effect_Boatexp_Oilm", wreck_AtSurface(point));
    obj_ShowEffect("Effect_GiantExp", geo_Raised(point, height));
    wreck_QueueBlast(geo_Raised(point, height), nullptr);
}

// The list comes back from the turn rates that held it in the save. The stage's timed sounds went with the load and
// start again; of the sounds played once, those that the ship's state shows to have played stay played.
void takeList(WorldObject& ship)
{
    WreckState& state = ship.wreck;
    state.listRate = ship.turnRates.heading;
    state.pitchAcceleration = ship.turnRates.pitch;
    state.listTarget = ship.turnRates.roll;
    // The rates only carried the list through the save; left in place they would stand as real
    // turning speeds.
    ship.turnRates = {};
    state.sounds = {};
    // capsize plays the heel sound just before it first raises this value, so anything but 0 shows
    // that the sound was played. The last heel goes with passing below the sea bed in the same
    // way.
    state.sounds.set(WreckSound::Heel, state.pitchAcceleration != 0);
    state.sounds.set(WreckSound::LastHeel, ship.pose.position.z < seaBed(ship));
}

} // namespace

void wreck_StartType5(WorldObject& boat)
{
    boat.previous = boat.pose;
    wreck_Play("EXPLO_SHIP_TINY", boat);
    // Cancels the kick from wreck_DefaultDeath; the other types have startListing do it.
    boat.velocity.z = 0;
}

void wreck_UpdateType5(WorldObject& boat)
{
    if (!coast(boat, kBoatDrag))
        return;
    // Takes effect in the next coast. From rest the boat sinks by 0, 10, 20 and so on each pump,
    // through the sea bed, until it is 25 units below it and is removed.
    boat.velocity.z -= kSinkingAcceleration;
    bubble(boat, "Effect_Type5Bubs");
    if (boat.pose.position.z < seaBed(boat) - kVanishingDepth)
        vanish(boat);
}

void wreck_StartType6(WorldObject& ship)
{
    wreck_Play("EXPLO_SHIP_SM", ship);
    startListing(ship, {8, 12}, {25, 75});
}

void wreck_UpdateType6(WorldObject& ship)
{
    if (!coast(ship, kShipDrag))
        return;
    bubble(ship, "Effect_Type6Bubs");
    // Read once, so that the sinking above and the end at the bed below follow the same answer
    // within a pump.
    const bool deep = inDeepWater(ship);
    if (isListing(ship)) {
        list(ship, kSmallHull);
    } else if (deep) {
        flood(ship, kSmallHull);
        capsize(ship, kSmallHull);
    } else {
        ship.velocity.z -= kSinkingAcceleration;
    }
    if (hasJustGoneUnder(ship)) {
        wreck_Play(kSmallHull.gone, ship);
        endStageSounds(ship);
    }

    const Fixed bed = seaBed(ship);
    if (ship.pose.position.z >= bed)
        return;
    if (!deep) {
        // Set to exactly the bed, which is how wreck_ResumeType6 recognises a ship at rest.
        ship.pose.position.z = bed;
        wreck_StopObject(ship);
        return;
    }
    // In deep water the bed does not stop the ship: it is heard once on touching, then sinks on
    // out of sight before it is removed.
    if (firstTime(ship, WreckSound::LastHeel))
        wreck_Play(kSmallHull.heel, ship);
    if (ship.pose.position.z < bed - kVanishingDepth)
        vanish(ship);
}

void wreck_StartType7(WorldObject& ship)
{
    const FixedVec3 surface = wreck_AtSurface(ship.pose.position);
    obj_ShowEffect("Effect_Boatexp_Oilm", surface, &ship);
    obj_ShowEffect("Effect_Boatexp_Bubm", surface, &ship);
    obj_ShowEffect("Effect_Boatexp_Shockm", surface, &ship);
    obj_ShowEffect("Effect_GiantExp", surface, &ship);
    for (int end : {1, -1})
        obj_ShowEffect("Effect_Boatexp_Bubm", wreck_AtSurface(alongKeel(ship, end * ship.huskModel->radius / 4)));
    wreck_Play("EXPLO_VEHCL_LG", ship);
    startListing(ship, {2, 4}, {65, 120});
}

void wreck_UpdateType7(WorldObject& ship)
{
    const bool stopped = coast(ship, kShipDrag);
    // Runs before the stop test, so parts burn and explode while the ship still coasts.
    wreck_UpdatePartSmoke(ship, ShipFate::Sinks);
    raiseAlarms(ship);
    if (!stopped)
        return;
    // Comes after raiseAlarms, so alarms that fall due once the list is over are silenced on the
    // same pump.
    if (!isListing(ship) || wreck_IsUnderWater(geo_Raised(ship.pose.position, kFixedOne)))
        drownAlarms(ship);
    sinkLargeShip(ship);
    if (hasJustGoneUnder(ship))
        wreck_Play(kLargeHull.gone, ship);

    const bool deep = inDeepWater(ship);
    // In shallow water the ship ends as soon as its centre is below the bed. In deep water it must
    // be a whole radius below, so that it is out of sight when the host removes it.
    if (ship.pose.position.z + (deep ? ship.huskModel->radius : 0) >= seaBed(ship))
        return;
    comeToRest(ship);
    if (deep && net_Session.hosting)
        netlink_Server().removeObject(ship);
}

void wreck_StartType8(WorldObject& ship)
{
    ship.previous = ship.pose;
    obj_ShowEffect("Effect_Boatexp_Shockm", ship.pose.position);
    obj_ShowEffect("Effect_GiantExp", ship.pose.position);
    const Fixed halfway = ship.huskModel->radius / 2;
    blowUpSection(alongKeel(ship, halfway), fixed_FromUnits(12));
    blowUpSection(alongKeel(ship, -halfway), fixed_FromUnits(8));
    obj_ShowEffect("Effect_Boatexp_Shockm", wreck_AtSurface(alongKeel(ship, -halfway)));
    wreck_Play("EXPLO_VEHCL_LG", ship);
    // Clears the vertical speed, and the update adds none, so this wreck stays at its height and
    // only rolls.
    startListing(ship, {0.5, 1}, {35, 55});
}

void wreck_UpdateType8(WorldObject& ship)
{
    const bool stopped = coast(ship, kShipDrag);
    wreck_UpdatePartSmoke(ship, ShipFate::StaysAfloat);
    raiseAlarms(ship);
    if (!stopped)
        return;
    if (tickHasBits(kEveryEighthPump))
        showAtSurface("Effect_Boatexp_Bubm", ship);
    if (isListing(ship)) {
        soundHorn(ship);
        // Calls rollOver directly instead of list, so this ship makes none of the flooding and
        // creaking sounds.
        rollOver(ship);
    } else {
        comeToRest(ship);
    }
}

// A boat never rests: it sinks until it is removed.
bool wreck_ResumeType5(WorldObject&)
{
    return true;
}

// In shallow water the ship comes to rest on the bottom; in deep water it sinks until it is removed.
bool wreck_ResumeType6(WorldObject& ship)
{
    takeList(ship);
    // A resting ship lies exactly at the bed, so only one above it still moves.
    return inDeepWater(ship) || ship.pose.position.z > seaBed(ship);
}

bool wreck_ResumeType7(WorldObject& ship)
{
    takeList(ship);
    // Equality still counts as moving here: this type is not lifted to the bed when it rests, and
    // its update stops only once it is below.
    return inDeepWater(ship) || ship.pose.position.z >= seaBed(ship);
}

bool wreck_ResumeType8(WorldObject& ship)
{
    takeList(ship);
    // The list may already be complete while the ship still coasts, or the reverse, so either one
    // keeps the update going.
    return isListing(ship) || ship.velocity.x != 0 || ship.velocity.y != 0;
}
