/*
 * Aims and fires a vehicle's weapons, launches its flares and carries turrets that are separate
 * objects. ai_DecideToFire picks a weapon and records it in the pilot; ai_ContinueBurst then goes
 * on with that weapon, or keeps the turret turning when there is none. Both go through
 * ai_AimWeapon, which chooses the muzzle, tests the sight, slews the turret and yields the launch
 * pose. The named ammunition is shared by all vehicles and must be cached before missiles are
 * chosen or flares launched. Turrets that are objects are moved by a think that wraps the
 * vehicle's own.
 */
#include "characters/ai/vehicle_weapons.h"

#include "characters/ai/ai_block.h"
#include "characters/bearings.h"
#include "core/base/random.h"
#include "core/base/strings.h"
#include "models/control_registers.h"
#include "weapons/ammodef.h"
#include "weapons/ordnance.h"
#include "weapons/weapon_slots.h"
#include "world/line_of_sight.h"
#include "world/model_points.h"
#include "world/object_store.h"

#include <utility>

namespace {

constexpr Fixed kDefaultMuzzleHeight = fixed_FromUnits(2);
constexpr Angle kSpreadStep = 8947848; // 0.75 degrees.
constexpr int kAdvancedVariant = 2;

// A turret that is within its tolerance for each pump between two aims snaps onto the target.
struct TurretSpeed {
    Angle tolerance;
    Angle step;
};
constexpr TurretSpeed kSlowTurret{25977624, 34636833};
constexpr TurretSpeed kFastTurret{51955249, 69273666};

// chooseAmmunition reads the front entry as the homing missile, so that one must stay first; the
// order of the others is free.
constexpr std::string_view kMissileNames[] = {"AI_STINGER", "AI_LAW", "AI_ROCKET", "ROCKET", "SIDEWINDER", "STINGER"};

struct NamedAmmunition {
    bool cached = false;
    std::array<int, std::size(kMissileNames)> missiles{}; // The first is the homing one.
    int airFlare = 0;
    int groundFlare = 0;
} ammunition;

SensorRecord sightOf(const AIBlock& pilot, const AIWeapon& weapon, const PosAngles& pose)
{
    using enum SensorFlag;
    const AIProfile& profile = *pilot.profile;
    return {.pose = pose,
            .owner = pilot.object,
            .flags = {Radar, Heat, VisualCone, AnyTeam, Characters, Items},
            .heatRange = profile.viewDistance,
            .radarRange = profile.radarDistance,
            .visualHalfAngle = std::uint32_t(weapon.profile->fieldOfFire),
            .heatHalfAngle = std::uint32_t(profile.viewField),
            .radarHalfAngle = std::uint32_t(profile.radarField)};
}

const ModelUserPoint* nextMuzzle(AIBlock& pilot, const AIWeapon& weapon)
{
    // With rounds left, the count itself picks the muzzle, so it moves on only when a shot is
    // spent: with 4 muzzles, 6 rounds give index 2, then 1, 0 and 3.
    if (weapon.muzzles.empty())
        return nullptr;
    if (weapon.rounds > 0)
        return weapon.muzzles[weapon.rounds % weapon.muzzles.size()];
    // An unlimited weapon has a negative count that never changes, so a cursor takes its place. It
    // moves at each call, even if no shot follows.
    return weapon.muzzles[--pilot.muzzleCursor % weapon.muzzles.size()];
}

// A turret aims from its pivot, which stays where it is as the barrel swings.
FixedVec3 aimingPoint(const WorldObject& vehicle, const ModelUserPoint* muzzle, bool turret)
{
    if (!muzzle)
        return geo_Raised(vehicle.pose.position, kDefaultMuzzleHeight);
    FixedVec3 point = muzzle->position;
    // The pivot is used only if the muzzle's node exists in the model; otherwise the muzzle's own
    // position serves.
    if (turret && muzzle->node < vehicle.model->nodeCount())
        point = math_D3DToFixedVector(vehicle.model->renderModels.front().nodes[muzzle->node].pivot);
    return math_TransformPoint(math_BuildObjectMatrix(vehicle.pose), point);
}

bool isInFieldOfFire(const AIWeaponProfile& weapon, const TargetAngles& angles)
{
    // The division comes before the OR, which makes the half angle odd and at least 1. A field of
    // 64 byte steps allows 33 to each side, and a field of 0 still allows 1.
    const int half = geo_AngleByte(weapon.fieldOfFire) / 2 | 1;
    return geo_FoldedByte(angles.heading) <= half && geo_FoldedByte(angles.pitch) <= half;
}

// True once it points at the target.
bool slewTurret(AIBlock& pilot, const AIWeaponProfile& weapon, const TargetAngles& angles)
{
    // -1 - heading is the bitwise complement of the heading: the same angle mirrored, one smallest
    // step off.
    pilot.aimYaw = -1 - angles.heading - weapon.facing;
    pilot.aimPitch = angles.pitch;
    if (weapon.flags.has({AIWeaponFlag::Slow, AIWeaponFlag::Fast})) {
        const TurretSpeed& speed = weapon.flags.has(AIWeaponFlag::Slow) ? kSlowTurret : kFastTurret;
        const Angle error = pilot.aimYaw - pilot.turretYaw;
        // The 64-bit product leaves room for long think intervals. At an interval of 8, the slow
        // turret's tolerance comes to about 17 degrees: an error of 30 turns it by 2.9 and holds
        // fire, while an error of 10 snaps it onto the target.
        if (geo_AngleSize(error) >= std::int64_t(pilot.thinkInterval) * speed.tolerance) {
            pilot.turretYaw += error < 0 ? -speed.step : speed.step;
            return false;
        }
    }
    pilot.turretYaw = pilot.aimYaw;
    pilot.turretPitch = pilot.aimPitch;
    return true;
}

FixedVec3 turnedMuzzle(const AIBlock& pilot)
{
    const WorldObject& vehicle = *pilot.object;
    const FixedMatrix matrix = math_BuildObjectMatrix(vehicle.pose);
    return model_GetNodeTransform(matrix, nullptr, vehicle, *pilot.muzzle, *vehicle.model).position;
}

// Against a player, a rocket may become a homing missile.
int chooseAmmunition(const AIWeapon& weapon, const WorldObject& target)
{
    const int ammo = weapon.profile->ammo;
    const int homing = ammunition.missiles.front();
    // The variant is picked last, so that ordnance_PickAIAmmoVariant is called only when the other
    // conditions hold. A mission without the homing missile has -1 here and keeps the weapon's own
    // ammunition.
    const bool upgrades = homing >= 0 && target.has(ObjectFlag::PlayerControlled) &&
                          std::ranges::count(ammunition.missiles, ammo) &&
                          ordnance_PickAIAmmoVariant() == kAdvancedVariant;
    return upgrades ? homing : ammo;
}

Angle spread(const AIBlock& pilot)
{
    // At kMaxAISkill, steps is 0 or 1; two levels lower it runs from 0 to 3 and gives 0, 0.75,
    // -1.5 or 2.25 degrees. The skill must stay below kMaxAISkill + 2, or the divisor reaches 0.
    const int steps = math_RandB() % (kMaxAISkill + 2 - pilot.aimSkill);
    return (steps % 2 != 0 ? steps : -steps) * kSpreadStep;
}

bool isReady(const AIWeapon& weapon)
{
    // A negative count passes as having rounds, and tryShot never lowers it.
    return weapon.rounds != 0 && weapon.sinceShot >= weapon.profile->interval;
}

bool tryShot(AIBlock& pilot, AIWeapon& weapon, bool continuing)
{
    WorldObject& vehicle = *pilot.object;
    vehicle.vehicle.currentAmmo = chooseAmmunition(weapon, *pilot.target);
    PosAngles launch;
    if (!ai_AimWeapon(pilot, weapon, launch, continuing)) {
        pilot.muzzle = nullptr;
        return false;
    }
    // Counted down only after aiming, since nextMuzzle has used the count to choose this shot's
    // muzzle.
    if (weapon.rounds > 0)
        --weapon.rounds;
    launch.pitch += spread(pilot);
    launch.roll += spread(pilot);
    weapon_AILaunchRound(launch, vehicle, vehicle.vehicle.currentAmmo);
    weapon.sinceShot = 0;
    return true;
}

const ModelUserPoint* takeNearestMount(VehiclePoints& mounts, const FixedMatrix& matrix, const WorldObject& turret)
{
    // Each square is kept in whole fixed-point units, so near ties go to the earlier point.
    const auto nearest = std::ranges::min_element(mounts, {}, [&](const ModelUserPoint* mount) {
        const FixedVec3 way = math_TransformPoint(matrix, mount->position) - turret.pose.position;
        const auto square = [](Fixed u) { return std::int64_t(u) * u >> kFixedShift; };
        return square(way.x) + square(way.y) + square(way.z);
    });
    if (nearest == mounts.end())
        return nullptr;
    const ModelUserPoint* mount = *nearest;
    // A mount that is taken leaves the list, so two turrets cannot share one. When the list runs
    // out, further turrets get null.
    mounts.eraseFrom(std::remove(mounts.begin(), mounts.end(), mount));
    return mount;
}

// A name that the mission lacks matches no ammunition (-1), rather than the first definition in the table.
int ammunitionNamed(std::string_view name)
{
    const int index = ammodef_FindByName(name);
    const AmmoDef* found = ammodef_Get(index);
    return found && str_EqualNoCase(found->name, name) ? index : -1;
}

} // namespace

void ai_CacheAmmunition()
{
    // The exchange sets the flag and tests its old value at once, so later calls do nothing until
    // ai_ForgetAmmunition clears it. The indices belong to one mission's table and must not
    // outlive it.
    if (std::exchange(ammunition.cached, true))
        return;
    std::ranges::transform(kMissileNames, ammunition.missiles.begin(), ammunitionNamed);
    ammunition.airFlare = ammunitionNamed("FLARE");
    ammunition.groundFlare = ammunitionNamed("GROUND_FLARE");
}

void ai_ForgetAmmunition()
{
    ammunition = {};
}

AIWeapon* ai_TurretWeapon(AIBlock& pilot)
{
    for (AIWeapon& weapon : pilot.weapons)
        if (weapon.profile->flags.has(AIWeaponFlag::Turret))
            return &weapon;
    return nullptr;
}

bool ai_TargetInSight(const AIBlock& pilot)
{
    const auto sees = [&pilot](const AIWeapon& weapon) {
        PosAngles pose = pilot.object->pose;
        pose.heading += pilot.turretYaw + weapon.profile->facing;
        return weapon.rounds != 0 && sensor_TestObject(sightOf(pilot, weapon, pose), *pilot.target);
    };
    // The target is tested before the lambda runs, because the lambda dereferences it.
    return pilot.target && std::ranges::any_of(pilot.weapons, sees);
}

// The launch pose is written step by step, so after a false return it holds an unfinished aim and
// must not be used. The pilot's muzzle is set either way, and the callers clear it.
bool ai_AimWeapon(AIBlock& pilot, AIWeapon& weapon, PosAngles& launch, bool continuing)
{
    const AIWeaponProfile& profile = *weapon.profile;
    const bool turret = profile.flags.has(AIWeaponFlag::Turret);
    pilot.muzzle = nextMuzzle(pilot, weapon);
    launch = pilot.object->pose;
    launch.position = aimingPoint(*pilot.object, pilot.muzzle, turret);
    launch.heading += profile.facing;

    SensorRecord sight = sightOf(pilot, weapon, launch);
    sight.flags.set(SensorFlag::SkipLineOfSight, continuing);
    TargetAngles angles;
    if (!pilot.target || !sensor_TestObject(sight, *pilot.target, &angles))
        return false;
    // The target's angles are relative to the weapon's pose, so they are applied to its matrix,
    // and the result is read back as launch angles.
    FixedMatrix aim = math_BuildObjectMatrix(launch);
    math_FixedFromAngles(aim, angles.heading, angles.pitch, 0);
    launch = math_MatrixToAngles(aim);

    // The turret turns only toward a target within the field of fire; for any other it stays where
    // it is.
    if (!isInFieldOfFire(profile, angles) || (turret && !slewTurret(pilot, profile, angles)))
        return false;
    if (turret) {
        // The registers must hold the new turret angles before turnedMuzzle asks the model where
        // the muzzle is now.
        ai_SetGunRegisters(pilot);
        if (pilot.muzzle)
            launch.position = turnedMuzzle(pilot);
    }
    return true;
}

void ai_SetGunRegisters(const AIBlock& pilot)
{
    const AIProfileKind kind = ai_GetProfileKind(pilot);
    const bool flies = kind == AIProfileKind::Helicopter;
    if (!flies && kind != AIProfileKind::Ground)
        return;
    using enum ControlRegister;
    // The registers are shared by all vehicles, so they have to be set again before another
    // vehicle's model is read. The shift keeps only the upper part of each angle.
    ctrlreg_Values[flies ? HeloGunYaw : VehicleGunYaw] = pilot.turretYaw >> kFixedShift;
    ctrlreg_Values[flies ? HeloGunPitch : VehicleGunPitch] = pilot.turretPitch >> kFixedShift;
}

void ai_DecideToFire(AIBlock& pilot)
{
    pilot.firing = nullptr;
    pilot.muzzle = nullptr;
    // At most one weapon fires here, the earliest that is ready and can aim. One that fails to aim
    // leaves the chance to the next. The pilot must have a target, which tryShot dereferences.
    for (AIWeapon& weapon : pilot.weapons)
        if (!pilot.firing && isReady(weapon) && tryShot(pilot, weapon, false))
            pilot.firing = &weapon;
}

void ai_ContinueBurst(AIBlock& pilot)
{
    if (pilot.firing) {
        if (isReady(*pilot.firing))
            tryShot(pilot, *pilot.firing, true);
    } else if (AIWeapon* turret = ai_TurretWeapon(pilot)) {
        PosAngles unused;
        // Called only to keep the turret following its target. Clearing the muzzle afterwards
        // keeps this from looking like a shot.
        ai_AimWeapon(pilot, *turret, unused, true);
        pilot.muzzle = nullptr;
    }
}

// Each salvo starts one point later, and so is one flare smaller.
void ai_LaunchFlares(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    const int flare = pilot.profile->kind == AIProfileKind::Ground ? ammunition.groundFlare : ammunition.airFlare;
    if (flare < 0) // The mission has no decoys, and its first kind of ammunition is none.
        return;
    // The launch runs with the flare as the vehicle's current ammunition, and the weapon's own is
    // put back at the end.
    const int weaponAmmo = std::exchange(vehicle.vehicle.currentAmmo, flare);
    PosAngles launch = vehicle.pose;
    if (pilot.flarePoints.empty()) {
        weapon_AILaunchRound(launch, vehicle, flare);
    } else {
        const FixedMatrix matrix = obj_BuildMatrix(vehicle);
        // The cursor must lie within the list before subspan uses it.
        if (pilot.flareCursor >= pilot.flarePoints.size())
            pilot.flareCursor = 0;
        for (const ModelUserPoint* point : std::span(pilot.flarePoints).subspan(pilot.flareCursor)) {
            launch.position = math_TransformPoint(matrix, point->position);
            weapon_AILaunchRound(launch, vehicle, flare);
        }
        // Three points give salvos of 3, 2 and 1 flares, then 3 again.
        pilot.flareCursor = (pilot.flareCursor + 1) % pilot.flarePoints.size();
    }
    vehicle.vehicle.currentAmmo = weaponAmmo;
}

void ai_AttachTurrets(WorldObject& vehicle)
{
    AIBlock* pilot = vehicle.aiBlock;
    if (!pilot || vehicle.linkId == 0)
        return;
    VehiclePoints mounts = ai_FindPoints(vehicle, "agun");
    const FixedMatrix matrix = obj_BuildMatrix(vehicle);
    for (WorldObject& item : obj_Store.items)
        if (item.inUse() && &item != &vehicle && item.linkId == vehicle.linkId)
            pilot->turrets.add({&item, takeNearestMount(mounts, matrix, item)});
    if (pilot->turrets.empty())
        return;
    // To be run once for a vehicle: a second exchange would store ai_TurretThink as the carried
    // think, and it would then call itself without end.
    pilot->carriedThink = std::exchange(vehicle.think, ai_TurretThink);
    vehicle.subStepThink = nullptr;
}

void ai_TurretThink(WorldObject& vehicle)
{
    AIBlock* pilot = vehicle.aiBlock;
    if (!pilot)
        return;
    // The vehicle's own think goes first, so that the turrets are placed by the pose it leaves
    // behind.
    if (pilot->carriedThink)
        pilot->carriedThink(vehicle);
    const FixedMatrix matrix = obj_BuildMatrix(vehicle);
    for (auto& [turret, mount] : pilot->turrets) {
        if (turret && turret->linkId != vehicle.linkId) // It has been removed, and its slot may serve another.
            turret = nullptr;
        if (!turret || !mount)
            continue;
        turret->pose = vehicle.pose;
        turret->pose.position = math_TransformPoint(matrix, mount->position);
        obj_RefreshStaticMatrix(*turret);
        const bool alive = turret->health > 0 && !turret->has({ObjectFlag::Dead, ObjectFlag::Husk});
        // A destroyed turret is still carried along, but has no motion of its own.
        turret->velocity = alive ? vehicle.velocity : FixedVec3();
        turret->turnRates = alive ? vehicle.turnRates : TurnRates();
    }
}
