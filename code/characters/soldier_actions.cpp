// What happens to the computer's soldiers between their decisions: shots, obstacles and coming back to life.

#include "characters/soldier_ai.h"

#include "characters/player.h"
#include "effects/effect.h"
#include "models/anim_id.h"
#include "models/model_object.h"
#include "weapons/ordnance.h"
#include "weapons/weapon_slots.h"
#include "world/character_hooks.h"
#include "world/geometry.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/unit_state.h"

namespace {

constexpr int kAdvancedVariant = 2;
// Measured against the sum of the three distances, not the straight line: a target 1.5 units off
// along both x and y counts as 3 and is out of reach.
constexpr Fixed kStrikeReach = fixed_FromFloat(2.75);
constexpr int kStrikeDamage = 200;
// About 1 and 10 degrees.
constexpr std::uint32_t kOnCourse = 0x00B60B60;
constexpr std::uint32_t kHeadOn = 0x071C71C0;

PosAngles muzzlePose(const WorldObject& soldier, int pointNumber)
{
    PosAngles muzzle = soldier.pose;
    // The angles are always the soldier's own. Without a model or with a bad point number the
    // round starts from where he stands.
    if (!soldier.model || pointNumber < 1 || pointNumber > std::ssize(soldier.model->points))
        return muzzle;
    const ModelUserPoint& point = soldier.model->points[pointNumber - 1];
    std::array<Mat4, kMaxModelNodes> storage;
    const std::span<const Mat4> bones = objcls_EvalBoneMatrices(storage, soldier);
    if (point.node < std::ssize(bones))
        muzzle.position =
            math_D3DToFixedVector(math_TransformCoord(bones[point.node], math_FixedToD3DVector(point.position)));
    return muzzle;
}

void fire(WorldObject& soldier, int ammoIndex, int pointNumber)
{
    weapon_AILaunchRound(muzzlePose(soldier, pointNumber), soldier, ammoIndex);
    // For an independent soldier the flag stays up until his next scan takes it down.
    soldier.flags.set(ObjectFlag::Firing);
}

bool usesAdvancedRocket(const WorldObject& soldier)
{
    const UnitState* unit = soldier.unit;
    // Against a player the choice is left to ordnance_PickAIAmmoVariant; otherwise the unit's
    // SecondWeapon flag decides, and a soldier without a unit gets the easy rocket.
    if (unit && unit->target && unit->target->has(ObjectFlag::PlayerControlled))
        return ordnance_PickAIAmmoVariant() == kAdvancedVariant;
    return unit && unit->flags.has(UnitFlag::SecondWeapon);
}

void strike(const WorldObject& soldier)
{
    WorldObject* target = soldier.unit ? soldier.unit->target : nullptr;
    if (!target)
        return;
    const FixedVec3 way = target->pose.position - soldier.pose.position;
    if (std::int64_t(fixed_Abs(way.x)) + fixed_Abs(way.y) + fixed_Abs(way.z) >= kStrikeReach)
        return;
    target->health = std::int16_t(std::max(target->health - kStrikeDamage, 0));
    if (target == player_State.object)
        player_ShakeView();
}

} // namespace

void org_RunWeaponEvents(WorldObject& soldier, SoldierKind kind, Flags<AnimEvent> events)
{
    const SoldierWeapons& weapons = soldier.soldier.weapons;
    const bool independent = kind == SoldierKind::Independent;
    if (events.has(AnimEvent::Weapon1)) {
        if (independent)
            fire(soldier, weapons.closeAttackAmmo, weapons.closeAttackPoint);
        else
            strike(soldier);
    }
    if (events.has(AnimEvent::Weapon2)) {
        fire(soldier, usesAdvancedRocket(soldier) ? weapons.advancedRocketAmmo : weapons.easyRocketAmmo,
             weapons.rocketPoint);
        // Only an independent soldier's rockets count against his clip; Decision::reload fills it
        // again once the counter is below 1.
        if (independent)
            --soldier.soldier.reloadCounter;
    }
    if (events.has(AnimEvent::Weapon3))
        fire(soldier, weapons.markerAmmo, weapons.markerPoint);
}

void org_TestBlocked(WorldObject& soldier, const FixedVec3& intended)
{
    const FixedVec3& reached = soldier.pose.position;
    const bool pushedBack = reached.x != intended.x || reached.y != intended.y;
    // The bearing from where he ended to where he meant to be is the part of the move he lost.
    // Walking straight into a wall loses it straight ahead and counts as blocked; a slanting wall
    // that pushes him back 45 degrees off his course does not. Decision::move takes the flag down.
    if (pushedBack && geo_AngleSize(soldier.soldier.bodyHeading - soldier.desiredHeading) <= kOnCourse &&
        geo_AngleSize(geo_Bearing(reached, intended) - soldier.desiredHeading) <= kHeadOn)
        soldier.soldier.blocked = true;
}

void org_Respawn(WorldObject& soldier)
{
    SoldierState& state = soldier.soldier;
    // With 2 lives he comes back twice: the counter goes to 1, then to 0, and at -1 he is deleted.
    // The caller must test inUse afterwards.
    if (--state.lives < 0 || !soldier.item) {
        obj_Delete(&soldier);
        return;
    }
    state.queuedAnimation = AnimId::Reset;
    if (soldier.unit)
        soldier.unit->target = nullptr;
    state.networkDriven = false;
    soldier.flags.clear(ObjectFlag::Dead);
    // With shake at zero and no target, searchForEnemy forgets the old enemy at the first
    // decision.
    state.damageFlash = state.shake = 0;
    state.reloadCounter = soldier.item->kind.get(KindWord::ClipSize);
    soldier.health = soldier.item->hp;
    soldier.secondCondition = soldier.item->mana;

    soldier.pose.position = state.spawnPosition;
    // All the headings are set together, so turn has nothing to swing round after the return.
    soldier.pose.heading = soldier.desiredHeading = state.bodyHeading = state.spawnHeading;
    soldier.pose.roll = state.bodyLean = 0;
    ptcl_DetachObjectEffect(soldier);
    obj_FinishTeleport(soldier);
    obj_RebuildNeighbourLists();
}
