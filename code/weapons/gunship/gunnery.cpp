/*
 * Turns the pilot's look, the turret and the locked target into aim matrices, and fires the
 * gunship's rounds along them. Once a pump heli_TrackTurret swings the gun and notes in the unit's
 * flags whether it reached the target, and heli_AimWeapon reads those flags when a shot is due.
 * ptwx_fire picks a slot, waits for the bay doors if need be, and lets heli_FireWeapon take the
 * round and send the launch. The lock lives in the unit, while heli_Pilot keeps the last aim and a
 * ring of recent locks, which lets repeated requests step from target to target.
 */
#include "weapons/gunship/gunnery.h"

#include "core/base/random.h"
#include "core/input/force_feedback.h"
#include "effects/effect.h"
#include "models/model_object.h"
#include "models/model_queue.h"
#include "weapons/actions.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/drawing.h"
#include "weapons/gunship/flight_model.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/net_state.h"
#include "weapons/missiles.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/camera.h"
#include "world/draw_support.h"
#include "world/env_settings.h"
#include "world/game_link.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/player_options.h"
#include "world/render_link.h"
#include "world/unit_state.h"

#include <utility>

namespace {

constexpr Fixed kAimDistance = fixed_FromUnits(750);
constexpr int kCockpitAimPoint = 2;
// Pumps for which a launch raises the gunship's heat and radar signatures; heli_UpdatePerformance
// counts them down.
constexpr std::uint16_t kLaunchGlowPumps = 310;

constexpr Fixed kLockRange = fixed_FromUnits(2000);
constexpr Fixed kVisualLockRange = fixed_FromUnits(200);
constexpr Angle kLockHalfAngle = angle_FromDegrees(30);
// Wider than the angle for a new lock, so that a target taken near the edge isn't dropped at the
// next small turn: at 40 degrees off the axis a lock can be kept, but none is begun.
constexpr Angle kKeepLockHalfAngle = angle_FromDegrees(50);

// The node matrices are computed from the current pose at each call, after the control registers
// are set. Without a model, or with a node or point that the model lacks, the gunship's own
// position stands in.
FixedVec3 placeOf(WorldObject& heli, ModelPlace place)
{
    const ModelObject* model = heli.model;
    if (!model || place.node >= model->nodeCount() || place.point >= std::ssize(model->points))
        return heli.pose.position;
    heli_SetCtrlRegs(heli);
    const RenderModel& part = model->renderModels.front();
    const std::span<const Mat4> nodes =
        model_ComputeNodeMatrices(part, drawtype_FillNodes(part, math_BuildObjectMatrixD3D(heli.pose)));
    return math_TransformPoint(math_D3DToFixedMatrix(nodes[place.node]), model->points[place.point].position);
}

// The cockpit model's point is carried by the gunship's matrix alone, with no node in between.
// Without a cockpit model the outer model's first point serves, and if the cockpit has too few
// points the gunship's position does.
FixedVec3 eyeOf(WorldObject& heli)
{
    const ModelObject* cockpit = heli.item ? heli.item->virtualDisplayModel : nullptr;
    if (!cockpit)
        return placeOf(heli, {0, 0});
    if (kCockpitAimPoint >= std::ssize(cockpit->points))
        return heli.pose.position;
    return math_TransformPoint(math_BuildObjectMatrix(heli.pose), cockpit->points[kCockpitAimPoint].position);
}

// An empty station gives the cannon's muzzle. The place therefore depends on the rounds still
// there, and has to be asked for before a round is taken.
FixedVec3 muzzleOf(WorldObject& heli, int launchSlot)
{
    if (launchSlot > kCannonSlot)
        return placeOf(heli, {0, 0});
    return placeOf(heli, kLaunchPlaces[heli_RoundsIn(heli, launchSlot) > 0 ? launchSlot : kCannonSlot]);
}

// A person's motion is read from the change since the previous pose. Other objects add the
// velocity of what they stand on, so a vehicle at rest on a moving support still counts as moving.
FixedVec3 velocityOf(const WorldObject& target)
{
    if (obj_Category(target) == ItemCategory::Person)
        return target.pose.position - target.previous.position;
    return target.supportObject ? target.velocity + target.supportObject->velocity : target.velocity;
}

// Unguided rounds are aimed at where the target will be.
FixedVec3 withLead(const WorldObject& heli, const WorldObject& target, const FixedVec3& point)
{
    const HeliWeapon kind = heli_SelectedWeapon(heli);
    const AmmoDef* ammunition = ammodef_Get(weapon_GetRoundType(heli.currentWeapon));
    if ((kind != HeliWeapon::Cannon && kind != HeliWeapon::Hydra) || !target.item || !ammunition)
        return point;
    return point + ordnance_LeadOffset(heli.pose.position, velocityOf(target), point, *ammunition);
}

FixedVec3 endedAtGround(const FixedVec3& start, FixedVec3 end)
{
    // The segment is cut at the water first and the line of sight then tests what remains, so
    // whichever comes first along the way ends it.
    end = math_SegmentCrossWater(start, end, env_Settings.waterHeight).value_or(end);
    FixedVec3 hit;
    return renderlink_Scene().lineOfSight(start, end, &hit) ? end : hit;
}

FixedVec3 lookThroughSight(WorldObject& heli)
{
    const FixedVec3& camera = cam_State.pose.position;
    heli_GetAimPoint(heli, AimRange::ToGround, AimFrom::Weapon);
    // In first person the line from the eye already ends at the ground. For other cameras the
    // eye's far point is joined to the camera instead, and that line is cut short, as it is the
    // one the player looks along.
    FixedVec3 point = cam_State.mode == CameraMode::FirstPerson
                          ? heli_GetAimPoint(heli, AimRange::ToGround, AimFrom::PilotsEye)
                          : endedAtGround(camera, heli_GetAimPoint(heli, AimRange::Far, AimFrom::PilotsEye));
    // The object met on the way is kept for targetOrSighted; it becomes null when the line meets
    // none.
    const WorldObject* sighted = heli.gunship.sightObject = los_SegmentVsWorld(&heli, camera, point);
    return sighted ? withLead(heli, *sighted, point) : point;
}

StepResult turnTurret(std::int16_t& axis, Angle wanted, Angle most, Angle least)
{
    // The axis holds the upper 16 bits of an angle: 0x1234 stands for 0x12340000. The step is as
    // large as can be, so the turret isn't slowed and only the weapon's limits hold it back.
    Angle angle = axis << 16;
    const StepResult result = heli_StepToward(angle, wanted, INT32_MAX, most, least);
    axis = std::int16_t(angle >> 16);
    return result;
}

// The cannon, the flares and the artillery are counted elsewhere; the other slots are stations,
// whose byte packs a kind and its rounds. An empty station isn't counted below 0, and unlimited
// ammunition leaves the stations as they are.
HeliWeapon takeRound(WorldObject& heli, int launchSlot)
{
    GunshipState& gunship = heli.gunship;
    switch (launchSlot) {
    case kCannonSlot: --gunship.gunRounds; return HeliWeapon::Cannon;
    case kFlareSlot: --gunship.flareCount; return HeliWeapon::Flare;
    case kArtillerySlot: heli_TakeFireMission(); return HeliWeapon::Artillery;
    }
    std::uint8_t& station = gunship.stations[launchSlot];
    if (station_Rounds(station) > 0 && !weapon_IsAmmoUnlimited())
        station = station_Make(station_Kind(station), station_Rounds(station) - 1);
    return station_Kind(station);
}

bool isMissile(HeliWeapon kind)
{
    return kind == HeliWeapon::Stinger || kind == HeliWeapon::AnyStinger || kind == HeliWeapon::Hellfire;
}

void showLaunch(WorldObject& heli, const ActionDef& action, const FixedVec3& position)
{
    if (action.particle != 0)
        ptcl_SpawnEffectAt(&heli, &heli.velocity, position, action.particle);
    action_PlaySound(action, &heli, position);
}

// True when the shot has to wait for the doors, which it then does by asking again.
bool waitsForBayDoors(WorldObject& heli, WeaponSlot& slot, int launchSlot)
{
    // Slots from kBayStations up don't wait. The ramp is 0 when the doors are fully open, so the
    // flag alone isn't enough: it is set at once, and the doors follow over several pumps.
    GunshipState& gunship = heli.gunship;
    if (launchSlot >= kBayStations || (gunship.heliFlags.has(HeliFlag::BaysOpen) && gunship.bayDoors == 0))
        return false;
    gunship.heliFlags.set(HeliFlag::BaysOpen);
    if (!heli_IsLocal(heli))
        return false;
    // The queued attack leads back here until the doors are open, with the slot idle in between. A
    // gunship that isn't local has returned above, and fires while its doors still move.
    cmd_QueueSecondary({CommandId::Attack});
    slot.currentAction = slot.requestedAction = WeaponAction::Idle;
    return true;
}

void feelLaunch(int launchSlot)
{
    if (launchSlot >= kGunshipStations)
        return;
    // Among the bay slots the even ones give the first pulse and the odd ones the second; on the
    // outer stations it is the other way round. Bay slot 0 compares true with true, and so gives
    // the first.
    const bool firstSide = (launchSlot < kBayStations) == (launchSlot % 2 == 0);
    (firstSide ? ffb_State.firePulse1 : ffb_State.firePulse2) = kFfbEventStart;
}

SensorRecord pilotsSensor(WorldObject& heli, Angle halfAngle)
{
    using enum SensorFlag;
    // Called for what it leaves in heli_Pilot.aim: the pose below has to be the eye's, not the
    // gun's from an earlier call.
    heli_GetAimPoint(heli, AimRange::Far, AimFrom::PilotsEye);
    return {.pose = heli_Pilot.aim.pose,
            .owner = &heli,
            .flags = {Radar, Heat, VisualCone, Visual, Characters, Items, Decorations},
            .ranking = SensorRanking(player_State.targetingMode),
            .heatRange = kLockRange,
            .radarRange = kLockRange,
            .visualRange = kVisualLockRange,
            .visualHalfAngle = std::uint32_t(halfAngle),
            .heatHalfAngle = std::uint32_t(halfAngle),
            .radarHalfAngle = std::uint32_t(halfAngle),
            .team = heli.team};
}

WorldObject* findNextTarget(WorldObject& heli)
{
    SensorRecord sensor = pilotsSensor(heli, kLockHalfAngle);
    const bool byDistance = sensor.ranking == SensorRanking::NearestLock;
    sensor.flags.set(SensorFlag::AnyTeam, profile_Options.targetFriendlies && !byDistance);

    std::array<WorldObject*, 8> hits{};
    WorldObject* best = sensor_Scan(sensor, hits);
    // Ranked by the axis, the best hit is taken even if it is locked already. The other rankings
    // look for a hit that the ring doesn't hold.
    if (!best || sensor.ranking == SensorRanking::NearestToAxis)
        return best;
    // Only the places that were filled: an empty one would count as a candidate that the ring has not had.
    const std::span<WorldObject*> found = std::span(hits).first(sensor.foundCount);
    // By distance, no more hits take part than the ring has places, so the ring can hold them all
    // at once.
    return los_FirstNewHit(byDistance ? found.first(std::min(found.size(), heli_Pilot.lockRing.size())) : found,
                           heli_Pilot.lockRing);
}

void setLock(WorldObject& heli, WorldObject* target)
{
    // Setting the same target again sends nothing.
    if (!heli.unit || heli.unit->target == target)
        return;
    heli.unit->target = target;
    heli_SendTarget(heli);
}

} // namespace

HeliWeapon heli_SelectedWeapon(const WorldObject& heli)
{
    return HeliWeapon(heli.weaponCategory);
}

WorldObject* heli_LockedTarget(const WorldObject& heli)
{
    return heli.unit ? heli.unit->target : nullptr;
}

int heli_WeaponIndex(HeliWeapon kind)
{
    return std::max(weapon_FindByName(heli_WeaponName(kind)), 0);
}

// The matrix starts as the gunship's own and is then turned, so look and turret angles count from
// the airframe. A locked target is aimed at directly, and named in the result, only once
// heli_TrackTurret has set OnTarget; until then a shot follows the turret and has no target. The
// pose comes last, from the turned matrix.
std::optional<HeliAim> heli_AimWeapon(WorldObject& heli, int launchSlot, AimFrom from)
{
    if (!weapon_GetByIndex(heli.currentWeapon))
        return std::nullopt;
    const GunshipState& gunship = heli.gunship;
    HeliAim aim;
    aim.matrix = math_BuildObjectMatrix(heli.pose);
    aim.matrix.translation = from == AimFrom::PilotsEye ? eyeOf(heli) : muzzleOf(heli, launchSlot);

    if (from == AimFrom::PilotsEye) {
        math_FixedFromAngles(aim.matrix, gunship.lookYaw << 16, gunship.lookPitch << 16, 0);
    } else if (heli_LockedTarget(heli) && heli.unit->flags.has(UnitFlag::OnTarget)) {
        aim.target = heli.unit->target;
        const TargetAngles angles =
            ordnance_AnglesToTarget(aim.matrix, withLead(heli, *aim.target, obj_GetTargetPoint(*aim.target)));
        math_FixedFromAngles(aim.matrix, angles.heading, angles.pitch, 0);
    } else {
        math_FixedFromAngles(aim.matrix, gunship.gunYaw << 16, gunship.gunPitch << 16, 0);
    }
    aim.pose = math_MatrixToAngles(aim.matrix);
    return aim;
}

FixedVec3 heli_GetAimPoint(WorldObject& heli, AimRange reach, AimFrom from)
{
    HeliAim& aim = heli_Pilot.aim;
    // Without a weapon record the pilot's previous aim stays. The point is a reference into
    // heli_Pilot, so ending it at the ground below changes the stored one too.
    aim = heli_AimWeapon(heli, heli_PickWeaponSlot(heli, heli_SelectedWeapon(heli)), from).value_or(aim);
    FixedVec3& point = heli_Pilot.aimPoint = math_TransformPoint(aim.matrix, {kAimDistance, 0, 0});
    if (reach == AimRange::Far)
        return point;
    // With a lock, the target's point goes into the gunship's aim point, and the returned point
    // stays at the full 750 units.
    if (WorldObject* target = heli_LockedTarget(heli))
        heli.gunship.aimPoint = obj_GetTargetPoint(*target);
    else
        point = endedAtGround(aim.pose.position, point);
    return point;
}

FixedVec3 heli_GetLaunchPoint(WorldObject& heli, int point)
{
    return placeOf(heli, {kLaunchPlaces[kFlareSlot].node, point});
}

void heli_TrackTurret(WorldObject& heli)
{
    // Cleared before the weapon is looked up, or a gunship without a weapon record would keep an
    // old OnTarget.
    if (heli.unit)
        heli.unit->flags.clear({UnitFlag::OnTarget, UnitFlag::OutOfLimits});
    const WeaponDef* weapon = weapon_GetByIndex(heli.currentWeapon);
    if (!weapon)
        return;

    GunshipState& gunship = heli.gunship;
    WorldObject* target = heli_LockedTarget(heli);
    gunship.aimPoint = target ? withLead(heli, *target, obj_GetTargetPoint(*target)) : lookThroughSight(heli);

    // From the gun itself, or the rounds would pass below whatever is near.
    FixedMatrix gun = heli.matrix;
    gun.translation = muzzleOf(heli, kCannonSlot);
    const TargetAngles angles = ordnance_AnglesToTarget(gun, gunship.aimPoint);
    const StepResult yaw = turnTurret(gunship.gunYaw, angles.heading, weapon->maxYaw, weapon->minYaw);
    const StepResult pitch = turnTurret(gunship.gunPitch, angles.pitch, weapon->maxPitch, weapon->minPitch);
    if (heli.unit) {
        // OnTarget needs a target and both axes arrived; one axis at its limit is enough for
        // OutOfLimits.
        heli.unit->flags.set(UnitFlag::OnTarget, target && yaw == StepResult::Arrived && pitch == StepResult::Arrived);
        heli.unit->flags.set(UnitFlag::OutOfLimits, yaw == StepResult::Clamped || pitch == StepResult::Clamped);
    }
}

void heli_FireWeapon(WorldObject& heli, int launchSlot, const ActionDef& action)
{
    // The aim comes before the round is taken: with a station's last round gone, muzzleOf would
    // move the launch to the cannon.
    const std::optional<HeliAim> aim = heli_AimWeapon(heli, launchSlot, AimFrom::Weapon);
    if (!aim)
        return;
    PosAngles launch = aim->pose;
    const HeliWeapon kind = takeRound(heli, launchSlot);
    // Missiles leave along the gunship's nose, whichever way the turret points. Artillery starts
    // at the aim point itself, in a random attitude.
    if (isMissile(kind)) {
        launch.heading = heli.pose.heading;
        launch.pitch = heli.pose.pitch;
    } else if (kind == HeliWeapon::Artillery) {
        launch.position = heli.gunship.aimPoint;
        for (Angle* angle : {&launch.pitch, &launch.heading, &launch.roll})
            *angle = math_RandB() << 16;
    }
    if (kind >= HeliWeapon::Stinger && kind <= HeliWeapon::Hellfire)
        heli.gunship.firedCountdown = kLaunchGlowPumps;
    netlink_Client().sendFire(launch, heli, aim->target, {ShotFlag::Weapon, ShotFlag::Special}, heli.currentWeapon);
    showLaunch(heli, action, launch.position);
}

void ptwx_fire(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    if (!owner || !weapon_UseRound(slot, *owner))
        return;
    const int launchSlot = heli_PickWeaponSlot(*owner, heli_SelectedWeapon(*owner));
    if (launchSlot == kNoStation) {
        slot.requestedAction = WeaponAction::Empty;
        return;
    }
    if (waitsForBayDoors(*owner, slot, launchSlot))
        return;
    // The returned point isn't needed here; the call renews the aim in heli_Pilot, which
    // heli_QueryTarget hands out.
    heli_GetAimPoint(*owner, AimRange::Far, AimFrom::Weapon);
    heli_FireWeapon(*owner, launchSlot, action);
    if (!heli_IsLocal(*owner))
        return;
    feelLaunch(launchSlot);
    // An automatic weapon goes on firing by queueing the attack again for as long as the command
    // is held.
    if (slot.weapon->flags.has(WeaponFlag::Auto) && gamelink_Game().commandHeld(CommandId::Attack))
        cmd_QueueSecondary({CommandId::Attack});
}

void ptwx_fireflare(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    if (!owner || !weapon_UseRound(slot, *owner) || heli_PickWeaponSlot(*owner, HeliWeapon::Flare) == kNoStation)
        return;
    WorldObject& heli = *owner;
    // The flare poses as the selected weapon during the launch, and the selection is put back at
    // the end. A return in between would leave the flares selected, so the tests come before the
    // exchange.
    const std::int16_t selectedKind = std::exchange(heli.weaponCategory, std::int16_t(HeliWeapon::Flare));
    const int selectedWeapon = std::exchange(heli.currentWeapon, heli_WeaponIndex(HeliWeapon::Flare));

    const PosAngles launch{heli_GetLaunchPoint(heli, kLaunchPlaces[kFlareSlot].point), heli.pose.heading + kHalfTurn};
    --heli.gunship.flareCount;
    netlink_Client().sendFire(launch, heli, nullptr, ShotFlag::Weapon, heli.currentWeapon);
    showLaunch(heli, action, launch.position);
    if (heli_IsLocal(heli))
        ffb_State.flare = kFfbEventStart;

    heli.weaponCategory = selectedKind;
    heli.currentWeapon = selectedWeapon;
}

void heli_UpdateTargetLock(WorldObject& heli)
{
    if (!loadout_Permissions().autotargeting)
        return;
    PilotState& pilot = heli_Pilot;
    // The current lock enters the ring before the search, so that the search can pass it over. If
    // no target is found, the ring is emptied and the lock dropped, and the next request starts
    // afresh.
    pilot.lockRing[pilot.lockRingNext] = heli_LockedTarget(heli);
    pilot.lockRingNext = (pilot.lockRingNext + 1) % int(pilot.lockRing.size());

    WorldObject* target = findNextTarget(heli);
    if (target)
        heli.gunship.sightObject = nullptr;
    else
        pilot.lockRing = {};
    setLock(heli, target);
}

void heli_ClearTargetLock(WorldObject& heli)
{
    // The ring belongs to the local pilot, so another gunship's cleared lock mustn't empty it.
    if (heli_IsLocal(heli))
        heli_Pilot.lockRing = {};
    setLock(heli, nullptr);
}

void heli_CheckTargetLock(WorldObject& heli)
{
    WorldObject* target = heli_LockedTarget(heli);
    // The unit needs no test below, as a target can only have come from it.
    if (!target || sensor_TestObject(pilotsSensor(heli, kKeepLockHalfAngle), *target))
        return;
    heli.unit->flags.clear(UnitFlag::OnTarget);
    setLock(heli, nullptr);
}
