/*
 * Runs guns that are fixed in place or carried on another object, from their setup to the view and
 * position of whoever mans them. emplaced_UpdateAim stores the angles between gun and user,
 * emplaced_Control holds them within the weapon's arc, and emplaced_SetCtrlRegs hands them to the
 * model. Attaching links user and gun in both directions, and for the local player it also swaps
 * the weapon slot, which detaching gives back.
 */
#include "weapons/emplaced.h"

#include "characters/player.h"
#include "models/control_registers.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/game_sound.h"
#include "world/main_loop_flags.h"
#include "world/model_points.h"
#include "world/objdata.h"
#include "world/object_store.h"
#include "world/sound_emitters.h"

#include <algorithm>

namespace {

constexpr int kUnlimited = -1;

// Keeps the coarse half of a 32-bit angle, in which a full turn is 2^32: a quarter turn,
// 0x40000000, becomes 0x4000.
std::uint16_t upperHalf(Angle angle)
{
    return std::uint16_t(angle >> 16);
}

// Both links must agree; one alone does not count as manning the gun.
bool areAttached(const WorldObject& user, const WorldObject& gun)
{
    return user.mountedObject == &gun && gun.user == &user;
}

// The control registers are shared by all objects, so they are set for this gun just before a
// point on its model is looked up.
void poseTurret(WorldObject& gun)
{
    if (gun.item && gun.item->setControlRegisters)
        gun.item->setControlRegisters(gun);
}

std::optional<PosAngles> pointInWorld(WorldObject& gun, int number)
{
    const ModelUserPoint* point = weapon_ModelPoint(gun.model, number);
    if (!point)
        return std::nullopt;
    return model_GetNodeTransform(obj_UpdateMatrix(gun), nullptr, gun, *point, *gun.model);
}

void followCarrier(WorldObject& gun, WorldObject& carrier)
{
    const ModelUserPoint* mount = weapon_ModelPoint(carrier.model, gun.emplaced.carrierPoint);
    if (!mount)
        return;
    // The pose is derived from the matrix, so the two agree. A carrier without the mount point
    // leaves the gun where it was.
    gun.matrix = model_GetAttachMatrix(obj_UpdateMatrix(carrier), carrier, *mount, *carrier.model);
    gun.pose = math_MatrixToAngles(gun.matrix);
    gun.flags.set(ObjectFlag::StaticMatrix);
}

// A view that has left the gun's arc is put back on its edge.
void holdInArc(std::uint16_t& relative, Angle& view, Angle gunAngle, Angle maximum, Angle minimum)
{
    // The relative angle is gun minus view. With the gun at 90 degrees and the view at 150 it is
    // -60; a minimum of -45 makes it -45, and the view goes back to 90 + 45 = 135.
    Angle turn = Angle(std::uint32_t(relative) << 16);
    if (weapon_ClampValue(turn, maximum, minimum)) {
        relative = upperHalf(turn);
        view = gunAngle - turn;
    }
}

// Goes by the slot's shot countdown, one step a call. The loop is renewed while it runs, and the
// trail-off sound plays once, on the step that reaches 0.
void soundFiring(WorldObject& gun, const WeaponDef& weapon)
{
    std::uint8_t& countdown = gun.emplaced.slot.shotCountdown;
    if (countdown == 0)
        return;
    if (state_Loop.lastPump && weapon.fireLoopSound)
        sound_StartEmitter({.object = &gun,
                            .set = weapon.fireLoopSound,
                            .position = gun.pose.position,
                            .velocity = gun.velocity,
                            .linger = countdown});
    if (--countdown == 0)
        sound_PlayAt(weapon.trailOffSound, gun.pose.position, &gun);
}

} // namespace

void emplaced_Init(WorldObject& gun)
{
    EmplacedState& state = gun.emplaced;
    if (gun.item && !gun.item->primaryWeapon.empty()) {
        // If the weapon is not found, the slot gets none from here, and emplaced_Attach turns away
        // users of a gun without one.
        if (WeaponDef* weapon = weapon_GetByIndex(weapon_FindByName(gun.item->primaryWeapon))) {
            wpnslots_Init(state.slot, weapon, nullptr);
            state.ammunition = weapon->startRounds;
        }
        state.cameraPoint = obj_FindPointNumber(gun.model, "CAMERA");
        state.useGunPoint = obj_FindPointNumber(gun.model, "USEGUN");
        if (!gun.item->interruptSound.name.empty())
            state.sound = sound_FindSet(gun.item->interruptSound.name);
    }
    // The slot number is checked before it is used as an index into the carrier's sub-items.
    if (const WorldObject* carrier = gun.supportObject; carrier && carrier->item && gun.subItemSlot < kSubItemSlots)
        state.carrierPoint = carrier->item->subItems[gun.subItemSlot].point;
}

void emplaced_UpdateAim(WorldObject& gun, HookReason)
{
    // With nobody at the gun, it keeps the last angles.
    if (!gun.user)
        return;
    gun.emplaced.relativePitch = upperHalf(gun.pose.pitch - gun.user->pose.pitch);
    gun.emplaced.relativeYaw = upperHalf(gun.pose.heading - gun.user->pose.heading);
}

void emplaced_Control(WorldObject& gun)
{
    // Comes first because the arc below is measured from the gun's own pose, which moves with its
    // carrier.
    if (gun.supportObject)
        followCarrier(gun, *gun.supportObject);
    EmplacedState& state = gun.emplaced;
    const WeaponDef* weapon = state.slot.weapon;
    if (!weapon)
        return;
    if (gun.user && areAttached(*gun.user, gun)) {
        holdInArc(state.relativeYaw, gun.user->pose.heading, gun.pose.heading, weapon->maxYaw, weapon->minYaw);
        holdInArc(state.relativePitch, gun.user->pose.pitch, gun.pose.pitch, weapon->maxPitch, weapon->minPitch);
    }
    // Called whether or not the gun is manned, so a burst still trails off after its user has
    // left.
    soundFiring(gun, *weapon);
}

void emplaced_SetCtrlRegs(WorldObject& gun)
{
    using enum ControlRegister;
    ctrlreg_Values[HeloGunYaw] = ctrlreg_Values[EweapGunYaw] = gun.emplaced.relativeYaw;
    ctrlreg_Values[HeloGunPitch] = ctrlreg_Values[EweapGunPitch] = gun.emplaced.relativePitch;
}

bool emplaced_Attach(WorldObject& user, WorldObject& gun)
{
    EmplacedState& state = gun.emplaced;
    if (areAttached(user, gun) || (gun.user && gun.user != &user) || !state.slot.weapon)
        return false;
    if (&user == player_State.object) {
        // Must be saved before the switch, as it is the slot that emplaced_Detach goes back to.
        state.savedSlot = user.weaponSlot;
        player_SwitchToSlot(&state.slot);
    }
    user.mountedObject = &gun;
    gun.user = &user;
    state.slot.owner = &user;
    return true;
}

bool emplaced_Detach(WorldObject& user, WorldObject& gun)
{
    if (!areAttached(user, gun))
        return false;
    if (&user == player_State.object)
        player_SwitchToSlot(gun.emplaced.savedSlot);
    gun.emplaced.savedSlot = nullptr;
    user.mountedObject = nullptr;
    gun.user = nullptr;
    return true;
}

WeaponSlot& emplaced_GetSlot(WorldObject& gun)
{
    return gun.emplaced.slot;
}

int emplaced_GetAmmo(const WorldObject& gun)
{
    return gun.emplaced.ammunition;
}

// Stops at 0: taking 5 from 3 leaves 0, which also keeps a count from reaching the -1 that means
// unlimited.
int emplaced_TakeAmmo(int count, WorldObject& gun)
{
    int& rounds = gun.emplaced.ammunition;
    if (rounds != kUnlimited)
        rounds = std::max(rounds - count, 0);
    return rounds;
}

int emplaced_AddAmmo(WorldObject& gun, int count)
{
    int& rounds = gun.emplaced.ammunition;
    // Added in 64 bits so that a large count cannot overflow, and capped at the starting load: 90
    // plus 50 with a load of 100 gives 100.
    if (const WeaponDef* weapon = gun.emplaced.slot.weapon; weapon && rounds != kUnlimited)
        rounds = int(std::min<std::int64_t>(std::int64_t(rounds) + count, weapon->startRounds));
    return rounds;
}

// The view is left as it was when the user has no gun or the gun has no model. A model without a
// camera point gives the gun's own pose.
void emplaced_GetCameraView(PosAngles& view, WorldObject& user)
{
    WorldObject* gun = user.mountedObject;
    if (!gun)
        return;
    poseTurret(*gun);
    if (gun->model)
        view = pointInWorld(*gun, gun->emplaced.cameraPoint).value_or(gun->pose);
}

void emplaced_PlaceUser(WorldObject& user, WorldObject& gun)
{
    if (user.has(ObjectFlag::Dead) || !gun.model)
        return;
    poseTurret(gun);
    if (const std::optional<PosAngles> stand = pointInWorld(gun, gun.emplaced.useGunPoint)) {
        user.pose.position = stand->position;
        user.pose.roll = stand->roll;
    } else {
        // Without a standing point, the model's reference offset is turned by the heading alone,
        // so a tilted gun does not tilt its user. Heading and pitch stay the user's own in both
        // cases, since they aim the gun.
        const FixedMatrix level = math_BuildObjectMatrix({gun.pose.position, gun.pose.heading});
        user.pose.position = math_TransformPoint(level, gun.model->collision.referenceOffset);
        user.pose.roll = 0;
    }
}

PosAngles weapon_GetModelPointWorld(WorldObject& holder, const WeaponSlot* slot, const ModelUserPoint* point,
                                    FixedVec3* direction)
{
    poseTurret(holder);
    const WeaponDef* weapon = (slot ? *slot : holder.emplaced.slot).weapon;
    const ModelUserPoint* muzzle = weapon ? weapon_ModelPoint(weapon->thirdPersonModel, weapon->launchPoint) : nullptr;
    // The weapon needs a launch point even when another point is passed in; otherwise the holder's
    // pose is returned and the direction is not written.
    if (!holder.item || !muzzle)
        return holder.pose;
    return model_GetNodeTransform(obj_UpdateMatrix(holder), direction, holder, point ? *point : *muzzle,
                                  *weapon->thirdPersonModel);
}
