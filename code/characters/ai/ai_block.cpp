/*
 * Gives vehicles their artificial pilots, which live in the fixed pool of ai_State, so ai_ResetAll
 * has to empty that pool before a mission's vehicles are set up. An init function claims a free
 * block through ai_CreateBlock, which links block and vehicle and copies the profile's starting
 * values. Weapons, speeds and floor offsets follow, and then the first state is entered, so that
 * it finds them filled in.
 */
#include "characters/ai/ai_block.h"

#include "characters/ai/state_machine.h"
#include "characters/ai/vehicle_weapons.h"
#include "core/base/format.h"
#include "core/base/random.h"
#include "core/base/strings.h"
#include "models/model_object.h"
#include "world/object_store.h"

#include <algorithm>

AIWorld ai_State;

namespace {

constexpr std::string_view kUnnamedProfile = "XYZ.txt";
constexpr int kAltitudeJitterUnits = 20;

void measureFloorOffsets(AIBlock& pilot)
{
    const WorldObject& vehicle = *pilot.object;
    if (vehicle.model)
        pilot.floorOffset = fixed_Abs(vehicle.model->lowestHeight());
    const ModelObject* wreck = vehicle.secondHuskModel ? vehicle.secondHuskModel : vehicle.huskModel;
    if (wreck && !wreck->collision.nodes.empty())
        pilot.wreckFloorOffset = fixed_Abs(wreck->collision.nodes.front().box.min.z);
}

void loadWeapons(AIBlock& pilot)
{
    // Needs the profile pointers that ai_CreateBlock sets. A weapon whose profile has ammo 0
    // starts empty, whatever its profile says about rounds.
    for (AIWeapon& weapon : pilot.weapons)
        weapon.rounds = weapon.profile->ammo != 0 ? weapon.profile->rounds : 0;
    if (const AIWeapon* turret = ai_TurretWeapon(pilot))
        pilot.turretYaw = pilot.aimYaw = turret->profile->facing;
}

AIBlock* giveVehicleAPilot(WorldObject& vehicle)
{
    if (!vehicle.unit)
        return nullptr;
    ai_CacheAmmunition();
    const UnitState& unit = *vehicle.unit;
    AIBlock* pilot = ai_CreateBlock(vehicle, unit.profileName.empty() ? std::string(kUnnamedProfile)
                                                                      : str_Format("%s.aip", unit.profileName));
    if (!pilot)
        return nullptr;
    // Any mode but None becomes Route here. The marker, bearing and distances keep their defaults
    // until the node is looked up.
    if (unit.route.mode != RouteMode::None)
        pilot->waypoint = {RouteMode::Route, unit.route.route, unit.route.node};
    loadWeapons(*pilot);
    pilot->combatSpeed = pilot->profile->combatSpeed;
    pilot->patrolSpeed = pilot->profile->patrolSpeed;
    return pilot;
}

void appointWingman(AIBlock& pilot)
{
    ai_State.wingman = pilot.object;
    ai_State.wingmanOrder = {.home = pilot.object->pose, .holdPoint = pilot.object->pose};
    pilot.wingmanOrder = &ai_State.wingmanOrder;
}

void startThinking(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    // Set before the state is entered, because entering may replace it, as ai_HeloCombatEnter
    // does.
    pilot.thinkInterval = kAITickPumps;
    // Vehicles set up one after another get countdowns of 0, 1, 2 and so on up to kAITickPumps -
    // 1, then 0 again, which spreads their thinking over the pumps.
    vehicle.periodicCountdown = ai_State.stagger;
    ai_State.stagger = (ai_State.stagger + 1) % kAITickPumps;
    ai_GetStateRow(pilot.state).enter(pilot);
    if (vehicle.item && vehicle.item->parent)
        ai_AttachTurrets(vehicle);
}

} // namespace

void ai_ResetAll()
{
    ai_ClearMessages();
    ai_ClearProfiles();
    ai_ForgetAmmunition();
    // Nulling the object pointers frees the blocks, and their pointers to the profiles cleared
    // above go with them.
    ai_State.blocks.fill({});
    ai_State.wingman = nullptr;
    ai_State.stagger = 0;
    ai_State.targetingSuspended = false;
}

AIBlock* ai_CreateBlock(WorldObject& vehicle, std::string_view profileName)
{
    const auto free = std::ranges::find(ai_State.blocks, nullptr, &AIBlock::object);
    if (free == ai_State.blocks.end())
        return nullptr;
    // Wipes what an earlier user left. The block counts as free until its object is set on the
    // next line.
    AIBlock& pilot = *free = {};
    pilot.object = &vehicle;
    vehicle.aiBlock = &pilot;

    const AIProfile& profile = ai_LoadProfile(profileName);
    // The block and its two weapons keep pointers into the profile, which must therefore stay in
    // place while the block is in use.
    pilot.profile = &profile;
    pilot.state = pilot.nextState = pilot.defaultState = profile.defaultState;
    pilot.aimSkill = profile.aimSkill;
    pilot.flightSkill = profile.flightSkill;
    pilot.alert = profile.alert;
    pilot.useWaypointHeight = profile.useWaypointHeight;
    pilot.networkPose = vehicle.pose;

    pilot.weapons[0] = {.profile = &profile.primary, .muzzles = ai_FindPoints(vehicle, "prim")};
    pilot.weapons[1] = {.profile = &profile.secondary, .muzzles = ai_FindPoints(vehicle, "sec")};
    pilot.flarePoints = ai_FindPoints(vehicle, "flare");
    return &pilot;
}

VehiclePoints ai_FindPoints(const WorldObject& vehicle, std::string_view prefix)
{
    VehiclePoints points;
    if (vehicle.model)
        for (const ModelUserPoint& point : vehicle.model->points)
            if (str_StartsWithNoCase(point.name, prefix))
                points.add(&point);
    return points;
}

void chel_Init(WorldObject& vehicle)
{
    AIBlock* pilot = giveVehicleAPilot(vehicle);
    if (!pilot)
        return;
    measureFloorOffsets(*pilot);
    pilot->altitudeJitter = fixed_FromUnits(math_RandB() % kAltitudeJitterUnits);
    // Comes before startThinking, so that entering the wingman state finds the order in place.
    if (pilot->state == AIState::HeloWingman)
        appointWingman(*pilot);
    startThinking(*pilot);
}

void cpln_Init(WorldObject& vehicle)
{
    chel_Init(vehicle);
}

void cveh_Init(WorldObject& vehicle)
{
    AIBlock* pilot = giveVehicleAPilot(vehicle);
    if (!pilot)
        return;
    // A boat keeps both floor offsets at 0.
    if (pilot->profile->subtype != AISubtype::Boat)
        measureFloorOffsets(*pilot);
    startThinking(*pilot);
}

void cbot_Init(WorldObject& vehicle)
{
    cveh_Init(vehicle);
}
