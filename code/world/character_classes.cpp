/*
 * Turns hits and deaths into what happens to a body, and runs the regular upkeep of players. A hit
 * on a soldier enters through objtype_OrgPeriodic, which picks a death animation from the struck
 * part and the side the round came from, applies the ammunition's effects, and on the host may
 * split the body in two. objtype_PlyrPeriodic kills a player whose health has run out, then marks
 * the route nodes around him and advances his timers. The hit is no parameter: it is read from the
 * shared record that dmg_GetLastHit returns.
 */
#include "world/object_classes.h"

#include "models/anim_id.h"
#include "weapons/ammodef.h"
#include "world/attach.h"
#include "world/carrying.h"
#include "world/destruction.h"
#include "world/effects_link.h"
#include "world/event_bits.h"
#include "world/explosions.h"
#include "world/movement.h"
#include "world/route_followers.h"
#include "world/routes.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/unit_state.h"

namespace {

constexpr int kPlayerInterval = 64;
constexpr int kJoltedPart = 1;
constexpr Angle kHitJolt = 0x10000000;
constexpr int kRoundPushDivisor = 256;
constexpr int kBodyParts = 32;

// hitDirection returns these as quarter numbers, counted clockwise from straight ahead, so their
// order must stay.
enum HitDirection { kFromAhead, kFromRight, kFromBehind, kFromLeft };

// What hangs on each part of the body, and comes off with it.
constexpr std::uint32_t kDependentParts[] = {0, 0x1FC, 0,      0xA0,   0x140,  0x80,  0x100,
                                             0, 0,     0x2800, 0x5000, 0x2000, 0x4000};

// Compares the body's heading with the way back along the round's path, which is the round's
// heading plus half a turn. Adding an eighth of a turn centres each quarter on its direction, and
// the top two bits then number the quarter. A shooter a quarter turn to the right gives 0x40000000
// + 0x20000000 = 0x60000000, and >> 30 yields 1, kFromRight.
int hitDirection(const WorldObject& character, const WorldObject& round)
{
    const Angle clockwise = character.soldier.bodyHeading - (round.pose.heading + kHalfTurn);
    return int(std::uint32_t(clockwise + kQuarterTurn / 2) >> 30);
}

void chooseDeath(WorldObject& character, const LastHit& hit)
{
    character.soldier.deathAnimation =
        obj_PickDeathAnim(hit.part, hitDirection(character, *hit.round), DeathKind::Bullet);
}

// True when the ammunition has an effect of its own to show on the body.
bool takeHit(WorldObject& character, const LastHit& hit)
{
    chooseDeath(character, hit);
    const AmmoDef* ammunition = simlink_Sim().ammoDef(hit.round->round.ammoIndex);
    if (ammunition)
        obj_ApplyImpact(character, ammunition->secondaryAnim, ammunition->impactKind, hit.round->pose.position);
    const int effect = ammunition ? ammunition->secondaryEffect : 0;
    if (effect != 0) {
        // The object keeps one attached effect, so the old one is detached before its pointer is
        // overwritten.
        fxlink_Effects().detachObjectEffect(character);
        character.attachedEffect = fxlink_Effects().spawnEffectAt(&character, nullptr, character.pose.position, effect);
    }

    const int direction = hitDirection(character, *hit.round);
    // A sixteenth of a turn either way, of which bodyFrames passes half on to the waist. Hits from
    // the side leave the tilt as it was.
    if (hit.part == kJoltedPart && (direction == kFromAhead || direction == kFromBehind))
        character.soldier.bodyTilt = direction == kFromAhead ? kHitJolt : -kHitJolt;
    obj_AddDamageFlash(character, ammunition);
    return effect != 0;
}

bool comesApart(const WorldObject& character)
{
    return net_Session.hosting && character.item && !character.item->has(ItemAttribute::NoDismember) &&
           !character.has({ObjectFlag::PlayerControlled, ObjectFlag::Dead}) && character.health < 1 &&
           character.health <= character.item->hp / 2;
}

// The lost parts fly off as a second body of which nothing else shows.
void dismember(WorldObject& character, const LastHit& hit)
{
    // The part becomes a bit of a 32-bit mask, and a shift outside 0 to 31 would be undefined.
    if (hit.part < 0 || hit.part >= kBodyParts)
        return;
    const std::uint32_t dependent = hit.part < std::ssize(kDependentParts) ? kDependentParts[hit.part] : 0;
    // Part 3 gives 0x8 | 0xA0 = 0xA8, which is parts 3, 5 and 7. If part 7 is hidden already, 0x28
    // is left, so nothing flies off twice.
    const std::uint32_t lost = (1u << hit.part | dependent) & ~character.hiddenNodes;
    if (lost == 0)
        return;
    character.hiddenNodes |= lost;

    // The copy keeps pose, model and motion, but gives up the pointers and handles below.
    // Otherwise two objects would hold the same effect, shadow, light and carried object.
    WorldObject limb = character;
    limb.health = 0;
    limb.id = 0;
    limb.hiddenNodes = ~lost;
    limb.attachedEffect = nullptr;
    limb.shadowCaster = 0;
    limb.lightHandle = 0;
    limb.scars = nullptr;
    limb.carriedObject = nullptr;
    limb.mountedObject = nullptr;
    limb.currentWeapon = 0;
    limb.velocity.x += hit.round->velocity.x / kRoundPushDivisor;
    limb.velocity.y += hit.round->velocity.y / kRoundPushDivisor;
    obj_AddToList(limb);
}

void leaveMount(WorldObject& player)
{
    WorldObject* mount = player.mountedObject;
    if (!mount)
        return;
    if (net_Session.isDedicated())
        attach_BroadcastDetach(player, *mount, attach_KindOf(*mount));
    else
        attach_SendDetach(player, *mount, attach_KindOf(*mount));
}

void killPlayer(WorldObject& player)
{
    // Reset counts as no death chosen yet, so one is picked as if from a hit from ahead.
    if (player.soldier.deathAnimation == AnimId::Reset)
        player.soldier.deathAnimation = obj_PickDeathAnim(0, kFromAhead, DeathKind::Bullet);

    // His controller fells only those whom it finds still alive.
    simlink_Sim().playBodyNow(player, player.soldier.deathAnimation);
    obj_MarkDestroyed(player, {ObjectFlag::PlayerDying, ObjectFlag::Dead});
    obj_DropCarried(player);
    leaveMount(player);
}

// Looks at every node of the route and not just the next, so nodes can be reached in any order.
// Route number 0 counts as no route.
void markReachedNodes(const WorldObject& player)
{
    const int number = player.unit ? player.unit->route.route : 0;
    const Route* route = route_Get(number);
    if (!route || number == 0 || (player.team != 1 && player.team != 2))
        return;
    for (int node = 0; node < route->nodeCount; ++node) {
        const WorldObject* marker = route_GetMarker(number, node);
        if (marker && route_FlatDistance(player.pose.position, marker->pose.position) <= marker->radius) {
            trig_MarkGroupWaypoint(player.team, number, node);
            trig_MarkObjectWaypoint(player.id, number, node);
        }
    }
}

} // namespace

void objtype_OrgPeriodic(WorldObject& object, HookReason reason)
{
    const LastHit& hit = dmg_GetLastHit();
    if (reason == HookReason::Hit) {
        if (object.unit && !object.has(ObjectFlag::PlayerControlled))
            object.unit->alert = AlertLevel::Red;
        // The alert is raised before this check, so a hit without a round still puts the unit on
        // red.
        if (!hit.round)
            return;
        const bool burning = takeHit(object, hit);
        if (comesApart(object))
            dismember(object, hit);
        // Replaces the bullet death that takeHit chose. A limb was copied before this, so it keeps
        // the bullet death.
        if (burning)
            object.soldier.deathAnimation = AnimId::DeathFire;
    } else if (reason == HookReason::KilledByHost && !net_Session.hosting) {
        object.health = 0;
        if (hit.round) {
            chooseDeath(object, hit);
            object.flags.set(ObjectFlag::DeathAnimChosen);
        }
    } else {
        object.periodicCountdown = kPumpsPerSecond;
    }
}

void objtype_PlyrPeriodic(WorldObject& object, HookReason reason)
{
    if (object.has(ObjectFlag::Dead))
        return;
    if (reason == HookReason::KilledByHost)
        obj_PlayDeathSound(object);
    if (object.health < 1)
        killPlayer(object);
    // Cleared only after the death sound and killPlayer, which therefore still run with these
    // flags in place.
    object.flags.clear({ObjectFlag::HeadShot, ObjectFlag::Knifed, ObjectFlag::FellToDeath, ObjectFlag::BonusKill});
    markReachedNodes(object);
    unit_AdvanceTimers(object, kPlayerInterval);
}
