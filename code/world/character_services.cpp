/*
 * Small services that change a character's state for other code: pushes and flashes from hits, the
 * end of a teleport, attached objects, and the local player's view bob and key turning. The
 * functions for hits write into the soldier's state and velocity, and a blinding hit on the local
 * player also changes the screen and the environment. obj_UpdateViewBob and obj_UpdateLean are
 * meant to be called repeatedly, since they carry their state from call to call in obj_ViewBob and
 * obj_Lean.
 */
#include "world/movement.h"

#include "models/animmap.h"
#include "render/environment/env_transitions.h"
#include "weapons/ammodef.h"
#include "world/attach.h"
#include "world/effects_link.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/sim_link.h"
#include "world/unit_state.h"

ViewBob obj_ViewBob;
LeanState obj_Lean;

namespace {

constexpr Fixed kImpactLift = 5120;
constexpr Fixed kImpactShove = fixed_FromFloat(0.140625);

constexpr int kFullFlash = 255;
constexpr int kBlindingDimming = 0xA000;
constexpr int kBlindingRecoveryRate = 105;

constexpr Fixed kBobStep = 32;
constexpr Fixed kMostBobSpeed = 256;
constexpr Fixed kLeastBobSpeed = 17;
constexpr Fixed kSmallRise = kFixedOne / 8;
constexpr Fixed kSmallRiseSwing = 64;  // How far the view bobs after a small rise or drop of the feet,
constexpr Fixed kLargeRiseSwing = 512; // and after a large one.
constexpr Fixed kStoppingDip = 128;    // How far, and how fast, the view dips as the player stops.
constexpr Fixed kStoppingDipSpeed = 8;
// Past its swing the bob keeps 3/4 of its speed each pump.
constexpr Fixed kOvershootKeeps = 3;
constexpr Fixed kOvershootKeepsDivisor = 4;

constexpr Angle kKeyTurn = 0x01FFFFFE;

// A hit sends a soldier into cover for a while and keeps him alert for longer; further hits add only up to a point.
// Both count scans.
constexpr int kCoverAfterHit = 2;
constexpr int kAlertAfterHit = 10;
constexpr int kMostAlertBeforeHit = 25;

// Stops at zero without crossing it: with a step of 32, 50 becomes 18 and then 0.
Fixed towardZero(Fixed value, Fixed step)
{
    return value - std::clamp(value, -step, step);
}

// The rate is how far the offset swings; the speed builds up toward it and dies away beyond it.
void swingBob(ViewBob& bob)
{
    const bool overshot = (bob.rate < 0 && bob.offset < bob.rate) || (bob.rate > 0 && bob.offset > bob.rate);
    if (overshot) {
        bob.speed = bob.speed * kOvershootKeeps / kOvershootKeepsDivisor;
        if (fixed_Abs(bob.speed) < kLeastBobSpeed)
            bob.speed = 0;
    } else if (bob.rate != 0) {
        bob.speed = std::clamp(bob.speed + (bob.rate < 0 ? -kBobStep : kBobStep), -kMostBobSpeed, kMostBobSpeed);
    }
    bob.offset += bob.speed;
    if (bob.speed == 0 && bob.offset != 0)
        bob.rate = 0;
}

// Dips once per stop: hasDipped holds until the player moves again. It runs after swingBob, so the
// dip shows from the next call on.
void dipOnStopping(ViewBob& bob, bool standsStill)
{
    if (standsStill && !bob.hasDipped) {
        bob.rate = -kStoppingDip;
        bob.speed = -kStoppingDipSpeed;
    }
    bob.hasDipped = standsStill;
}

void turnByKeys(WorldObject& player)
{
    // Just under 1/128 of a turn per call, about 2.8 degrees, or half that with SlowTurn. Opposite
    // keys cancel out.
    const Angle step = player.input.has(InputBit::SlowTurn) ? kKeyTurn / 2 : kKeyTurn;
    const auto axis = [&player](InputBit plus, InputBit minus) {
        return int(player.input.has(plus)) - int(player.input.has(minus));
    };
    player.pose.heading += step * axis(InputBit::TurnLeft, InputBit::TurnRight);
    player.pose.pitch =
        std::clamp(player.pose.pitch + step * axis(InputBit::LookUp, InputBit::LookDown), -kQuarterTurn, kQuarterTurn);
}

// A mount with both attributes gets both steps, the gun placement first.
void stayOnMount(WorldObject& player, WorldObject& mount)
{
    if (obj_HasAttribute(mount, ItemAttribute::EmplacedWeapon))
        simlink_Sim().placeGunUser(player, mount);
    if (obj_HasAttribute(mount, ItemAttribute::PlayerControl))
        obj_FollowCarrier(player, mount);
}

} // namespace

void obj_ApplyImpact(WorldObject& character, std::uint8_t burnKind, ImpactKind kind, const FixedVec3& origin)
{
    character.soldier.burnKind = burnKind;
    // Throw lifts and shoves, while Shove only shoves. The push points from the origin to the
    // character, so away from the impact.
    if (kind == ImpactKind::Throw)
        character.velocity.z += kImpactLift;
    if (kind == ImpactKind::Throw || kind == ImpactKind::Shove)
        character.velocity += geo_Along(geo_Bearing(origin, character.pose.position), kImpactShove);
}

void obj_AddDamageFlash(WorldObject& character, const AmmoDef* ammunition)
{
    SoldierState& soldier = character.soldier;
    // The limit is tested before adding, so values can end above it: damageFlash goes from 1 to 3
    // and then stays, and shake climbs 10, 20, 30 and stops.
    if (soldier.damageFlash < kCoverAfterHit)
        soldier.damageFlash += kCoverAfterHit;
    if (soldier.shake < kMostAlertBeforeHit)
        soldier.shake += kAlertAfterHit;
    if (ammunition && ammunition->impactKind == ImpactKind::Blind && &character == player_State.object) {
        player_State.whiteFlash = kFullFlash;
        EnvState& environment = renderlink_Scene().environment();
        environment.dimming = kBlindingDimming;
        environment.dimmingRate = kBlindingRecoveryRate;
    }
}

void obj_ClearNavState(WorldObject& character)
{
    if (character.unit) {
        // The nodes are released while the unit's nav state is still there, before it is wiped.
        simlink_Sim().releaseNavNodes(character);
        character.unit->nav = {};
    }
    character.flags.clear(ObjectFlag::Climbing);
}

// Expects the character to stand at his destination already, since that place and heading become
// his new spawn point.
void obj_FinishTeleport(WorldObject& character)
{
    SoldierState& soldier = character.soldier;
    soldier.spawnPosition = character.pose.position;
    soldier.spawnHeading = character.pose.heading;
    soldier.animation =
        animmap_HasAnim(character.animPlayer, AnimId::OutOfGround) ? AnimId::OutOfGround : AnimId::Idle2;
    if (character.item && !character.item->spawnEffect.empty())
        fxlink_Effects().spawnEffectByName(nullptr, nullptr, character.pose.position, character.item->spawnEffect);
}

// Id 0 lets go of the attached object, while an id that no item has leaves the present one in
// place.
void obj_SetTargetById(WorldObject& character, int id)
{
    if (id == 0) {
        character.soldier.attachObject = nullptr;
        return;
    }
    const auto item = std::ranges::find(obj_Store.items, id, &WorldObject::id);
    if (item != obj_Store.items.end())
        character.soldier.attachObject = item;
}

// Switches the unit between sitting and not sitting, and in either case attaches the first
// neighbour, or nothing if there is none.
void obj_ToggleNoClip(WorldObject& character)
{
    if (!character.unit)
        return;
    character.unit->flags.toggle(UnitFlag::Sitting);
    character.soldier.attachObject = character.neighbours.empty() ? nullptr : character.neighbours.front();
}

void obj_UpdateViewBob()
{
    if (!player_State.object)
        return;
    ViewBob& bob = obj_ViewBob;
    const FixedVec3& position = player_State.object->pose.position;
    const Fixed rise = position.z - bob.lastPosition.z;
    // A last height of 0 means that no position has been recorded yet. The first call therefore
    // only stores one, and does not take the whole height for a rise.
    if (bob.lastPosition.z != 0) {
        if (bob.speed == 0)
            bob.offset = towardZero(bob.offset, kBobStep);
        // A rise starts a swing only when none is under way, so climbing stairs does not restart
        // it at each step.
        if (bob.rate == 0 && rise != 0)
            bob.rate = (fixed_Abs(rise) < kSmallRise ? kSmallRiseSwing : kLargeRiseSwing) * (rise < 0 ? -1 : 1);
        swingBob(bob);
        dipOnStopping(bob, position.x == bob.lastPosition.x && position.y == bob.lastPosition.y);
    }
    bob.lastRise = rise;
    bob.lastPosition = position;
}

void obj_UpdateLean()
{
    WorldObject* player = player_State.object;
    if (player && !obj_Lean.turnBlocked) {
        turnByKeys(*player);
        // Comes after the turn, so the mount has the last word on where its user is.
        if (player->mountedObject)
            stayOnMount(*player, *player->mountedObject);
    }
    // A request is used once, and the lean then holds until the next one.
    obj_Lean.lean = obj_Lean.request.value_or(obj_Lean.lean);
    obj_Lean.request.reset();
}
