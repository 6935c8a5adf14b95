/*
 * Settles what a hit does to a round and to its target, for ground, objects, characters and water.
 * Where something can be hurt, rounds_ApplyHit deals the damage and answers whether the round is
 * stopped, while rounds_Penetrate slows a round that goes on. The shared sign of a spent round is
 * periodicCountdown: a stopped round gets 0, and one below 1 is removed. rounds_Remove leaves the
 * ammunition index in the record, so a round that ended midway can still be read for its effects.
 * Explosions are only queued here, as blasts.
 */
#include "weapons/round_impacts.h"

#include "characters/player.h"
#include "weapons/ammodef.h"
#include "weapons/round_hits.h"
#include "weapons/rounds.h"
#include "world/destruction.h"
#include "world/event_bits.h"
#include "world/explosions.h"
#include "world/game_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/render_link.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

namespace {

constexpr int kHeadPart = 14;
// One for each bit of lostParts.
constexpr int kLosableParts = 32;
constexpr int kImmune = -1;
// 33/256, about 0.13 of a unit.
constexpr int kRestingSpeed = 33; // 8.8
constexpr Fixed kSplashDepth = kFixedOne * 3 / 8;
constexpr Fixed kBodyResistance = fixed_FromUnits(20);
constexpr Fixed kSoftResistance = fixed_FromUnits(4);

// The energy that a round loses on its way through; 0 for what stops it.
Fixed resistanceOf(SurfaceType surface)
{
    switch (surface) {
    case SurfaceType::Flesh:
    case SurfaceType::Glass: return kBodyResistance;
    case SurfaceType::Cloth:
    case SurfaceType::Foliage:
    case SurfaceType::Underwater: return kSoftResistance;
    // To rounds_ApplyHit this 0 means that the round is stopped, and to rounds_Penetrate that
    // there is no energy to take.
    default: return 0;
    }
}

const AmmoDef& ammunitionOf(const WorldObject& round)
{
    return *ammodef_Get(round.round.ammoIndex);
}

bool explodes(const WorldObject& round)
{
    return ammunitionOf(round).killZone != KillZone::None;
}

// Both values start out equal at launch, so a round whose countdown has been set to 0 counts as
// having flown its whole life.
int flightTime(const WorldObject& round)
{
    return round.round.initialAge - round.periodicCountdown;
}

// The comparison is strict: with an armAge of 20, a round that has flown for 20 does not explode
// and one at 21 does. A caller that passes initialAge gets the blast however early the hit came,
// provided that armAge is below it.
void blastIfArmed(const WorldObject& round, int flownFor, WorldObject* struck)
{
    if (explodes(round) && ammunitionOf(round).armAge < flownFor)
        rounds_QueueBlastOf(round, struck);
}

void recordLastHit(WorldObject& round, int damage, int part, WorldObject* target)
{
    // Taken while the round still has the speed it hit with; rounds_Penetrate and bounce change it
    // afterwards.
    const ObjectMotion motion = obj_GetMotionRecord(round);
    dmg_GetLastHit() = {.pose = motion.pose,
                        .velocity = motion.velocity,
                        .turnRates = motion.turnRates,
                        .damage = damage,
                        .part = part,
                        .round = motion.object,
                        .attacker = motion.owner,
                        .target = target};
}

void tellTriggers(const WorldObject& attacker, const WorldObject& target)
{
    // Triggers may name either side by group or by single object, so all four pairings are marked.
    trig_MarkGroupHitGroup(attacker.group, target.group);
    trig_MarkObjectHitGroup(attacker.id, target.group);
    trig_MarkGroupHitObject(attacker.group, target.id);
    trig_MarkObjectHitObject(attacker.id, target.id);
}

bool isProtectedFrom(const WorldObject& attacker, const WorldObject& target)
{
    return net_Session.multiplayer && game_Settings.attributes.has(GameAttribute::TeamProtection) &&
           attacker.team == target.team;
}

void reportKill(WorldObject* killer, WorldObject& victim)
{
    // A victim that is already destroyed earns nobody credit again, though a player's death is
    // still announced below.
    if (!victim.has(kDestroyed))
        netlink_Server().creditKill(killer, victim);
    if (net_Session.multiplayer && victim.has(ObjectFlag::PlayerControlled)) {
        victim.killer = killer;
        netlink_Server().playerKilled(victim);
        obj_RunHook(victim, HookReason::KilledByHost);
    }
}

void bounce(WorldObject& grenade)
{
    FixedVec3& velocity = grenade.velocity;
    // Measured before the bounce takes its share of the speed.
    const bool slow = rounds_CoarseLength(velocity) < kRestingSpeed;
    // Halves the sideways speed and turns the vertical one round at half its size: (4, 2, -6) less
    // (2, 1, -9) leaves (2, 1, 3).
    velocity -= {fixed_Mul(velocity.x, kFixedHalf), fixed_Mul(velocity.y, kFixedHalf),
                 fixed_Mul(velocity.z, kFixedOne + kFixedHalf)};
    // Upward speed after the turn means that the grenade was falling. If it was slow as well, it
    // is laid on the terrain and comes to rest.
    if (slow && velocity.z > 0) {
        velocity = {};
        grenade.pose.position.z = terrain_GetSampleHeight(grenade.pose.position.x, grenade.pose.position.y);
        grenade.round.flags.set({AmmoFlag::NoGravity, AmmoFlag::Ignore});
    }
}

void strikeSurface(WorldObject& round, const FixedVec3& point, WorldObject& target, const RoundTrace& trace)
{
    // Copied before rounds_Penetrate, which may slow the round.
    if (target.unit) {
        target.unit->lastHitVelocity = round.velocity;
        target.unit->lastHitTurnRates = round.turnRates;
    }
    // This may already remove the round. The effects below still work, and rounds_HitObject still
    // applies the damage, since both go by the ammunition and not by the remaining speed.
    rounds_Penetrate(resistanceOf(trace.surface), round);
    if (trace.surface == SurfaceType::Glass && obj_Category(target) == ItemCategory::Building &&
        !target.has(ObjectFlag::Husk)) {
        obj_PlayBreakSound(target, trace.part, point);
        rounds_MarkPartLost(target, trace.part);
    }
    ammodef_GetSurfaceEffect(ammunitionOf(round), ammodef_ClassOf(trace.surface), {point, &target, &trace});
    // Comes on top of the effect for the surface itself.
    if (&target == player_State.object)
        ammodef_GetSurfaceEffect(ammunitionOf(round), SurfaceClass::Player, {point, &target, &trace});
}

} // namespace

void rounds_QueueBlastOf(const WorldObject& round, WorldObject* struck)
{
    const AmmoDef& ammunition = ammunitionOf(round);
    // The blast sits at the round's own pose, not at the hit point that the callers were given.
    rounds_AddBlast(
        {round.pose, ammunition.killZone, &ammunition, round.owner, ammunition.impactDamage != 0 ? struck : nullptr});
}

void rounds_TakeHealth(WorldObject& object, int damage)
{
    // The sum is done in 64 bits so that a huge damage cannot wrap round: -32760 less 100 would be
    // -32860, and is held at -32768.
    object.health = std::int16_t(std::clamp<std::int64_t>(std::int64_t(object.health) - damage, INT16_MIN, INT16_MAX));
}

int rounds_DamageThrough(int armour, int damage, const WorldObject& object)
{
    // Armour is a threshold and takes nothing off: at 50, a damage of 49 gives 0 and a damage of
    // 50 gives 50. An object with a holdWord takes none either.
    return armour == kImmune || damage < armour || object.holdWord != 0 ? 0 : damage;
}

void rounds_MarkPartLost(WorldObject& object, int part)
{
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so other part
    // numbers are ignored.
    if (part >= 0 && part < kLosableParts)
        object.lostParts |= 1u << part;
}

bool rounds_ApplyHit(WorldObject& round, WorldObject& target, const RoundTrace& trace)
{
    if (!target.item)
        return false;
    if (target.has(ObjectFlag::PlayerControlled) && trace.part == kHeadPart)
        target.flags.set(ObjectFlag::HeadShot);
    const int damage = rounds_DamageThrough(target.item->roundArmor, ammunitionOf(round).impactDamage, target);
    if (round.owner) {
        // Triggers hear of the hit even when team protection then cancels the damage. The
        // protected target still stops the round.
        tellTriggers(*round.owner, target);
        if (isProtectedFrom(*round.owner, target))
            return true;
    }

    // Has to come before the health is lowered, because it looks for the hit that crosses zero:
    // with 30 health, a damage of 30 reports a kill and 29 does not. A target already at 0 or
    // below is not reported again.
    if (target.health > 0 && target.health <= damage)
        reportKill(round.owner, target);
    if (!net_Session.isNetworkClient())
        rounds_TakeHealth(target, damage);
    recordLastHit(round, damage, trace.part, &target);
    if (target.unit && damage != 0)
        target.unit->lastHitAmmo = round.round.ammoIndex;
    if (!obj_HasAttribute(target, ItemAttribute::EmplacedWeapon))
        target.killer = round.owner;
    // Runs once health, last hit and killer are written, so the hook can read all three.
    obj_RunHook(target, HookReason::Hit);
    if (&target == player_State.object && !target.has(kDestroyed) && damage != 0)
        player_ShakeView();
    return resistanceOf(trace.surface) == 0;
}

// Energy is mass times speed squared, with no half. With a mass of 1 and a speed of 6 it is 36; a
// resistance of 20 leaves 16, so the round goes on at 4. At a speed of 4 it has only 16 and ends.
void rounds_Penetrate(Fixed resistance, WorldObject& round)
{
    if (resistance == 0)
        return;
    const FixedVec3& v = round.velocity;
    const double speedSquared = std::floor((double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z) / kFixedOne);
    const double energy = std::floor(round.round.mass * speedSquared / kFixedOne);
    if (energy <= resistance) {
        // A TGrenade is kept, and with its velocity unchanged.
        if (!round.round.flags.has(AmmoFlag::TGrenade))
            rounds_Remove(round);
        return;
    }
    // The mass cannot be 0 here, since the energy would then be 0 and the round would have ended
    // above. The root of a 16.16 value is in 8.8, which matches rounds_CoarseLength, so their
    // quotient is a plain scale factor.
    const int newSpeed =
        math_FloatToInt(std::sqrt(std::floor((energy - resistance) * kFixedOne / round.round.mass)) + 0.5);
    round.velocity = geo_Scaled(v, fixed_Div(newSpeed, rounds_CoarseLength(v)));
}

void rounds_HitGround(WorldObject& round, const FixedVec3& point)
{
    const AmmoDef& ammunition = ammunitionOf(round);
    if (explodes(round)) {
        // A round that is not yet armed vanishes without effect, mark or last hit. One exactly as
        // old as armAge does explode here.
        if (flightTime(round) < ammunition.armAge)
            return rounds_Remove(round);
        rounds_QueueBlastOf(round, nullptr);
    }
    ammodef_GetSurfaceEffect(ammunition, ammodef_ClassOf(terrain_GetSurfaceType(point.x, point.y)),
                             {{point.x, point.y, terrain_GetHeight(point.x, point.y)}});
    renderlink_Scene().addTerrainMark(point.x, point.y, ammunition.scorchId);
    recordLastHit(round, 0, 0, nullptr);
    if (round.round.flags.has(AmmoFlag::TGrenade))
        bounce(round);
    else
        rounds_Remove(round);
}

void rounds_HitObject(WorldObject& round, const FixedVec3& point, WorldObject& target, const RoundTrace& trace)
{
    // Without an item there is no surface effect, and rounds_ApplyHit refuses the target too, so
    // the round flies on.
    if (target.item)
        strikeSurface(round, point, target, trace);
    if (rounds_ApplyHit(round, target, trace)) {
        // Only a stopped round explodes. One that passes through glass or foliage does not,
        // whatever its kill zone.
        round.periodicCountdown = 0;
        blastIfArmed(round, round.round.initialAge, &target);
    }
    // True for a stopped round and also for one that rounds_Penetrate ended, as removal sets the
    // countdown to 0.
    if (round.periodicCountdown < 1)
        rounds_Remove(round);
}

void rounds_HitCharacter(WorldObject& round, const FixedVec3& point, WorldObject& target, const RoundTrace& trace)
{
    // A round that is already spent does no more damage. If this hit stops it, the countdown of 0
    // makes flightTime give the full life in the arming test below.
    if (round.periodicCountdown > 0 && !round.round.flags.has(AmmoFlag::IgnoreDamage) &&
        rounds_ApplyHit(round, target, trace))
        round.periodicCountdown = 0;
    // Explosive rounds lose no energy, because they are removed below whether or not they were
    // armed.
    if (!explodes(round))
        rounds_Penetrate(kBodyResistance, round);
    ammodef_GetSurfaceEffect(ammunitionOf(round),
                             &target == player_State.object ? SurfaceClass::Player : SurfaceClass::Flesh,
                             {point, &target, &trace});
    blastIfArmed(round, flightTime(round), &target);
    if (explodes(round) || round.periodicCountdown < 1)
        rounds_Remove(round);
}

void rounds_HitWater(WorldObject& round, const FixedVec3& point, const FixedVec3& direction)
{
    // Passing initialAge means that the time really flown does not count in water.
    blastIfArmed(round, round.round.initialAge, nullptr);
    ammodef_GetSurfaceEffect(ammunitionOf(round), SurfaceClass::Water, {point + geo_Scaled(direction, kSplashDepth)});
    rounds_Remove(round);
}

void rounds_PlayFlyBy(const RoundTrace& trace, const WorldObject& round)
{
    // How far along the segment the listener is level with it. On a segment of length 10, 4 plays
    // the sound at that point; -1 or 10 plays nothing. Leaving out the far end keeps segments laid
    // end to end from both sounding at their joint.
    const Fixed along = geo_Dot(audio_Listener.pose.position - trace.start, trace.direction);
    if (along >= 0 && along < trace.length)
        ammodef_GetSurfaceEffect(ammunitionOf(round), SurfaceClass::Zip, {trace.pointAt(along)});
}
