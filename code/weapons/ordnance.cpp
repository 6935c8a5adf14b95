// Rockets, artillery and flares. The guided missiles are in missiles.cpp.

#include "weapons/ordnance.h"

#include "characters/ai/state_machine.h"
#include "core/base/random.h"
#include "effects/effect.h"
#include "net/server/seats.h"
#include "weapons/ammodef.h"
#include "weapons/missiles.h"
#include "weapons/weapon_slots.h"
#include "world/env_settings.h"
#include "world/game_settings.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/sense_events.h"
#include "world/terrain/terrain_query.h"
#include "world/trigger_tables.h"

#include <algorithm>

namespace {

constexpr int kPracticallyNever = 0x1000000;

constexpr int kShellsPerMission = 10;
constexpr int kPumpsPerShell = 32;
constexpr std::uint32_t kScatterBits = 0x1FFFF;
constexpr int kScatterFactor = 50;
constexpr Fixed kShellHeight = fixed_FromUnits(700);
// About minus 90 degrees, three quarters of a full turn being 0xC0000000.
constexpr Angle kStraightDown = Angle(0xBFFFFF40);

constexpr Fixed kFlareDrift = 1336;
constexpr FixedVec3 kFlareKick{0, 0x79EB, 0x1A21};
constexpr Fixed kFlareDrag = 0xF5C2;
constexpr Fixed kFlareCooling = 0xFD70;
constexpr int kFlareSenseLife = 10;
constexpr int kMaxFlareBounces = 8;
constexpr int kFlareItemIndex = -1;
constexpr int kBurntOut = -1;

// By the number of players, from one: the draw above which the better ammunition is used.
constexpr int kAdvancedAmmoThresholds[] = {0xE665, 0xA147, 0x5EB7, 0x1999};

// One switch shared by all air flares, so that each owned flare leaves on the other side from the
// one before, whoever drops it.
bool kicksRight = true;

bool isShellDue(const WorldObject& mission)
{
    const ArtilleryState& state = mission.round.artillery;
    const int elapsed = int(gameloop_State.frameCounter) - state.launchFrame;
    // Bits 16 to 20 of the roll choose the pump within each 32 on which shells fall. With a roll
    // of 0x50000 and a delay of 100, they come at 101, 133, 165 and so on until none are left.
    return state.launchFrame != 0 && state.shellsLeft > 0 && elapsed > state.delay &&
           elapsed % kPumpsPerShell == (mission.pose.roll >> 16 & (kPumpsPerShell - 1));
}

// The mission's pitch serves as the state of its own generator, so that its shells fall alike on every machine.
PosAngles placeShell(WorldObject& mission)
{
    // The order of the two draws matters: the first gives the distance, the second the bearing,
    // and the state after both is stored back in the pitch for the next shell.
    auto seed = std::uint32_t(mission.pose.pitch);
    math_StepRand(seed);
    // The largest distance is 131071 * 50, just under 100 units. Distances are drawn evenly, not
    // areas, so the shells fall more densely near the middle.
    const Fixed distance = Fixed(seed & kScatterBits) * kScatterFactor;
    math_StepRand(seed);
    // The low 16 bits of the draw become the high bits of an angle and so cover the full circle.
    const SinCos bearing = math_SinCosFast(mission.pose.heading - Angle(seed << 16));
    mission.pose.pitch = Angle(seed);

    const Fixed x = mission.pose.position.x + math_MulRotation(distance, bearing.cos);
    const Fixed y = mission.pose.position.y + math_MulRotation(distance, bearing.sin);
    return {{x, y, terrain_GetCoarseMaxHeight(x, y) + kShellHeight},
            mission.pose.heading,
            kStraightDown,
            mission.pose.roll};
}

void lightFlare(WorldObject& flare)
{
    // A flare without an owner keeps the heat and the item index that it already has.
    if (flare.owner) {
        flare.heatSignature = flare.item ? flare.item->heatSignature : 0;
        flare.itemIndex = kFlareItemIndex;
    }
    flare.round.flareGroundHeight = terrain_GetHeight(flare.pose.position.x, flare.pose.position.y);
}

void bounceFlare(WorldObject& flare)
{
    FixedVec3& position = flare.pose.position;
    FixedVec3& velocity = flare.velocity;
    Fixed& ground = flare.round.flareGroundHeight;
    // A flare that moves straight up or down stays over the same ground, so the height from the
    // last look-up will do.
    if (velocity.x != 0 || velocity.y != 0)
        ground = terrain_GetHeight(position.x, position.y);
    // Below the water the flare sinks on and does not bounce off the bottom.
    if (position.z < env_Settings.waterHeight || position.z >= ground)
        return;

    position.z = ground;
    const bool bounces = flare.bounceCount < kMaxFlareBounces;
    if (bounces) {
        // Each bounce halves the speed and turns the fall into a rise: falling at 1000 becomes
        // rising at 500. A fall of 1 becomes 0, which ends the flare below.
        velocity = {velocity.x >> 1, velocity.y >> 1, -velocity.z >> 1};
        ++flare.bounceCount;
    }
    // The flare may bounce eight times, and the ninth touch puts it out.
    if (!bounces || velocity.z == 0)
        flare.periodicCountdown = kBurntOut;
}

} // namespace

void ordnance_Periodic(WorldObject& object, HookReason)
{
    object.periodicCountdown = kPracticallyNever;
}

void ordnance_RocketInit(WorldObject& round)
{
    round.round.guidance.state = {};
    round.round.guidance.phase = 0;
}

// Merely having a controller spares a rocket gravity and drag.
void ordnance_RocketControl(WorldObject& round)
{
    if (round.round.guidance.phase == 0)
        round.round.guidance.phase = 1;
}

void ordnance_ArtyInit(WorldObject& round)
{
    const AmmoDef* ammunition = ammodef_Get(round.round.ammoIndex);
    // Without an ammunition record the delay is zero, and the first shell may fall on the first
    // matching pump.
    round.round.artillery = {.shellAmmo = ammodef_FindByName("ARTYRND"),
                             .launchFrame = int(gameloop_State.frameCounter),
                             .maxAge = ammunition ? ammunition->maxAge : 0,
                             .shellsLeft = kShellsPerMission,
                             .delay = ammunition ? ammunition->armAge : 0};
}

void ordnance_ArtyControl(WorldObject& round)
{
    // The mission is itself a round. Holding it still keeps the centre of the scatter in one
    // place.
    round.velocity = {};
    if (isShellDue(round)) {
        // The place is drawn and the shell counted even when the owner is gone, so the generator
        // and the count keep advancing alike with or without him.
        const PosAngles launch = placeShell(round);
        --round.round.artillery.shellsLeft;
        if (round.owner)
            weapon_AILaunchRound(launch, *round.owner, round.round.artillery.shellAmmo);
    }
    ordnance_SendState(round, MissileNews::KeepAlive);
}

void ordnance_AirFlareInit(WorldObject& round)
{
    if (const WorldObject* owner = round.owner) {
        kicksRight = !kicksRight;
        // The kick is turned by the owner's orientation, so the flare leaves to his side whichever
        // way he faces. Only the level speeds are set here; the vertical one stays as it was.
        const FixedVec3 kick =
            math_RotateVector(math_BuildObjectMatrix(owner->pose),
                              {kFlareKick.x, kicksRight ? -kFlareKick.y : kFlareKick.y, kFlareKick.z});
        round.velocity.x = owner->velocity.x + kick.x;
        round.velocity.y = owner->velocity.y + kick.y;
    } else {
        round.velocity = {0, 0, -kFlareDrift};
    }
    lightFlare(round);
}

void ordnance_GroundFlareInit(WorldObject& round)
{
    round.velocity = round.owner ? round.owner->velocity : FixedVec3{};
    round.velocity.z += kFlareDrift;
    lightFlare(round);
}

void ordnance_AirFlareControl(WorldObject& round)
{
    FixedVec3& velocity = round.velocity;
    // The drag leaves 96 hundredths of the level speed each pump, while gravity alone acts on the
    // fall.
    velocity = {fixed_Mul(velocity.x, kFlareDrag), fixed_Mul(velocity.y, kFlareDrag), velocity.z - kGravity};
    round.pose.position += velocity;
    if (const AmmoDef* ammunition = ammodef_Get(round.round.ammoIndex); ammunition && ammunition->moveEffect != 0)
        ptcl_SpawnEffectAt(&round, &velocity, round.pose.position, ammunition->moveEffect);

    // The event lives for ten pumps and is renewed on each one, so it dies out soon after the
    // flare does. A flare that cannot get an event is put out at once.
    round.round.senseEvent = event_Add(round, round.round.senseEvent, kFlareSenseLife);
    if (!round.round.senseEvent)
        round.periodicCountdown = kBurntOut;
    // About one part in a hundred is lost each pump, which halves the heat in some 69 pumps and
    // makes an old flare a weaker lure.
    round.heatSignature = std::uint16_t(fixed_Mul(round.heatSignature, kFlareCooling));
    // This comes after the move, so that a flare which has gone below the ground is put back on it
    // within the same pump.
    bounceFlare(round);
}

void ordnance_GroundFlareControl(WorldObject& round)
{
    ordnance_AirFlareControl(round);
}

int ordnance_PickAIAmmoVariant()
{
    if (!net_Session.multiplayer)
        return game_Settings.difficulty == Difficulty::Hard ? kAdvancedAmmoVariant : kPlainAmmoVariant;
    const auto players = std::ranges::count_if(netlink_Server().seats(), netlink_Server().isPlaying);
    const int draw = math_RandB();
    // More players lower the bar: one needs a draw above 0xE665, four a draw above 0x1999, and
    // five or more get the better ammunition whatever is drawn. With none playing it is plain, and
    // the test for zero keeps the index from becoming -1.
    const bool advanced =
        players > std::ssize(kAdvancedAmmoThresholds) || (players > 0 && draw > kAdvancedAmmoThresholds[players - 1]);
    return advanced ? kAdvancedAmmoVariant : kPlainAmmoVariant;
}

bool wingman_IsAvailable()
{
    const WorldObject* wingman = ai_GetWingman();
    return !trig_State.wingmanDisabled && wingman && !wingman->has(ObjectFlag::Dead);
}
