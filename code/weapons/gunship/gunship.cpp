/*
 * Runs a gunship from its start to its death, in ticks and in pumps of four ticks. At the start of
 * a pump heli_Update gives the local gunship a new displacement and turn rates from the flight
 * model, while a remote one glides after its reported position. The local one then covers a
 * quarter of that motion per tick, and its pose is derived from its matrix. Gear, bay doors and
 * rotor move step by step toward what the flags ask for. About every eighth pump the local gunship
 * looks around for arming points, missiles, lost locks and waypoints.
 */
#include "weapons/gunship/gunship.h"

#include "characters/ai/crashes.h"
#include "characters/ai/vehicle_movement.h"
#include "characters/wingman_menu.h"
#include "core/files/def_reader.h"
#include "core/input/force_feedback.h"
#include "core/settings/config.h"
#include "effects/effect.h"
#include "effects/wind_zones.h"
#include "models/dynamic_lights.h"
#include "models/model_object.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/farp.h"
#include "weapons/gunship/flight_model.h"
#include "weapons/gunship/gunnery.h"
#include "weapons/gunship/net_state.h"
#include "weapons/gunship/rotor_sound.h"
#include "weapons/gunship/stations.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/camera.h"
#include "world/destruction.h"
#include "world/env_settings.h"
#include "world/event_bits.h"
#include "world/explosions.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/main_loop_flags.h"
#include "world/mission_header.h"
#include "world/movement.h"
#include "world/net_link.h"
#include "world/objdata.h"
#include "world/play_state.h"
#include "world/player_options.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/sound_emitters.h"
#include "world/stock_effects.h"

namespace {

using enum HeliFlag;

constexpr int kPilotClass = 6;
constexpr int kPilotsGroup = 1;
constexpr int kTicksPerPump = 4;
// In pumps. A missile warning loses the same number at each look around, so it is counted in pumps
// as well.
constexpr int kPeriodicInterval = 8;

// Gear down and bays closed, to match the ramps that resetAirframe sets. LandingServiced keeps a
// gunship that starts on an arming point from being treated as one that has just landed.
constexpr Flags<HeliFlag> kNewGunship{GearDoor1,  GearDoor2, GearDoor3,  GearDown,       EngineRunning,
                                      BaysFitted, Created,   GameOption, LandingServiced};

constexpr Fixed kLandingLightRadius = fixed_FromUnits(8);
constexpr Fixed kLandingLightDrop = fixed_FromFloat(2.25);
constexpr std::uint32_t kLandingLightColour = 0xFFC0C0C0;

constexpr Fixed kWashInnerRadius = fixed_FromUnits(12);
constexpr Fixed kWashOuterRadius = fixed_FromUnits(15);
constexpr Fixed kWashLength = fixed_FromUnits(30);

// Steps per pump. The gear runs through three ramps one after another, so it takes three times as
// long as one ramp would at this step.
constexpr int kGearStep = 1598;
constexpr int kBayStep = 2114;
constexpr Angle kDeadNoseDrop = 0x100000;

// The force-feedback levels of a moving ramp.
constexpr std::uint8_t kOpening = 1;
constexpr std::uint8_t kClosing = 255;

constexpr int kWarningSoundKey = 254;
constexpr Fixed kWarningPitch = fixed_FromFloat(1.75);
constexpr int kAutoFlareInterval = 12;
constexpr int kAutoFlareSpan = 93;

void rebuildMatrix(WorldObject& heli)
{
    heli.matrix = obj_BuildMatrix(heli);
    heli.flags.set(ObjectFlag::StaticMatrix);
}

void stopMoving(WorldObject& heli)
{
    heli.gunship.displacement = {};
    heli.velocity = {};
    heli.turnRates = {};
}

void resetAirframe(WorldObject& heli)
{
    GunshipState& gunship = heli.gunship;
    gunship.heliFlags = kNewGunship;
    // The new gunship's set has GameOption on; the player's option decides it here.
    gunship.heliFlags.set(GameOption, profile_Options.altLock != 0);
    gunship.rotorSpeed = 0;
    gunship.rotorLoad = 0;
    gunship.collective = gunship.collectiveTarget = 0;
    gunship.lastOrthonormalised = int(gameloop_State.frameCounter);
    gunship.flareCount = kFullFlares;
    // At the top the gear is extended but the bay doors are closed. Both agree with the new flags,
    // so nothing moves at the start.
    gunship.gearDoors = gunship.gearMain = gunship.gearAux = gunship.bayDoors = kRampTop;
    heli.pose.pitch = 0;
    heli.group = kPilotsGroup;
    side_CountAlive();
}

// False when the mission names no loadout or its file can't be read; loadStores then falls back on
// the default preset.
bool readMissionLoadout()
{
    const auto parse = [](const DefTokens* line, int) { return loadout_ParseLine(line); };
    return !mission_Header.loadoutName.empty() &&
           def_ReadFile(std::string(mission_Header.loadoutName) + ".ldo", parse, kDefinitionKey) == 0;
}

void loadStores(WorldObject& heli)
{
    if (heli_IsLocal(heli) && !loadout_Memory.remembered && !readMissionLoadout())
        heli_SetPresetLoadout(heli, kDefaultPreset);
    loadout_ApplyServerWeapons(heli);
    loadout_RestoreAfterSpawn(heli);
    // Applied a second time so that the server's weapons have the last word over what was just
    // restored, before the stores go to the host.
    loadout_ApplyServerWeapons(heli);
    heli_SendToHost(heli, HeliPart::Stores);
}

void seatPilot(WorldObject& heli)
{
    // This wipes the flare slot and the lock ring with the rest, so armPilot has to come later.
    heli_Pilot = {};
    player_State.viewShake = 0;
    player_State.missileWarning = 0;
    sound_PlayOccluded(snd_GlobalSets["ENG_PRTWX_STRT"], heli.pose.position, &heli, config_Values.rotorVolume);
    if (heli.shadowCaster == 0)
        heli.shadowCaster = renderlink_Scene().addShadowCaster(heli, ShadowKind::Projected);
}

void armPilot(WorldObject& heli)
{
    wpnslots_Init(heli_Pilot.flareSlot, weapon_GetByIndex(heli_WeaponIndex(HeliWeapon::Flare)), &heli);
    heli_BindMainSlot(heli);
}

void createLandingLight(WorldObject& heli)
{
    // A light from an earlier start is kept. A new one begins dark, and updateLandingLight sets
    // its brightness.
    if (heli.lightHandle != 0)
        return;
    heli.lightHandle = dynlight_Create(heli.pose.position, kLandingLightRadius, kLandingLightColour,
                                       DynLightKind::Steady, kEndlessLight);
    dynlight_SetIntensity(heli.lightHandle, 0);
}

void updateLandingLight(const WorldObject& heli)
{
    const bool dark = heli.has({ObjectFlag::Inactive, ObjectFlag::Dead});
    // The brightness follows the last of the gear's ramps, so the light comes up as the gear
    // finishes extending and fades as soon as it starts to retract.
    dynlight_SetIntensity(heli.lightHandle, dark ? 0 : fixed_ToFloat(heli.gunship.gearAux));
    if (!dark)
        dynlight_Move(heli.lightHandle, geo_Raised(heli.pose.position, -kLandingLightDrop));
}

void applyQuarterOfMotion(WorldObject& heli)
{
    // Rounded to the nearest, so four ticks come within 2 of the whole: 9 gives 2 a tick and 8 a
    // pump, 10 gives 3 and 12.
    const auto quarter = [](int value) { return (value + 2) >> 2; };
    GunshipState& gunship = heli.gunship;
    const FixedVec3& way = gunship.displacement;
    gunship.lookYaw = std::int16_t(gunship.lookYaw + quarter(gunship.lookYawStep));
    gunship.lookPitch = std::int16_t(gunship.lookPitch + quarter(gunship.lookPitchStep));
    heli.matrix.translation += {quarter(way.x), quarter(way.y), quarter(way.z)};
    math_FixedFromAngles(heli.matrix, quarter(heli.turnRates.heading), quarter(heli.turnRates.pitch),
                         quarter(heli.turnRates.roll));
    // The matrix is the master here. A pose changed elsewhere is lost at this line unless the
    // matrix was rebuilt to match, as heli_ResetMotion does.
    heli.pose = math_MatrixToAngles(heli.matrix);
    heli.flags.set(ObjectFlag::StaticMatrix);
    cam_UpdateListener();
}

void glideAfterReports(WorldObject& heli)
{
    constexpr int kGlideShift = 4; // Each pump a reported value is approached by a 16th of the way.
    const auto ease = [](std::int32_t& value, std::int32_t reported) { value += (reported - value) >> kGlideShift; };
    GunshipState& gunship = heli.gunship;
    // The reported position moves on at the known velocity, and the gunship eases after it instead
    // of jumping. With 160 to go it moves 10, then 9 of the remaining 150; a positive rest under
    // 16 gives no step.
    gunship.netPosition += heli.velocity;
    gunship.aimPoint += heli.velocity;
    ease(heli.pose.position.x, gunship.netPosition.x);
    ease(heli.pose.position.y, gunship.netPosition.y);
    ease(heli.pose.position.z, gunship.netPosition.z);
    ease(heli.pose.heading, gunship.netAngles.heading);
    ease(heli.pose.pitch, gunship.netAngles.pitch);
    ease(heli.pose.roll, gunship.netAngles.roll);
    rebuildMatrix(heli);
}

void updateRemote(WorldObject& heli)
{
    // A dead gunship no longer follows its reports, but its doors, rotor and sounds go on.
    if (!heli.has(ObjectFlag::Dead))
        glideAfterReports(heli);
    heli_UpdateBays(heli);
    heli_UpdateSounds(heli);
}

void updateWash(WorldObject& heli)
{
    const Fixed strength = heli_RotorRatio(heli);
    // 0 means that there is no zone yet. It is made on the first pump, and later pumps move it and
    // change its strength.
    if (heli.gunship.washZone == 0)
        heli.gunship.washZone = windzone_Add(heli, kWashInnerRadius, kWashOuterRadius, strength);
    windzone_Update(heli.gunship.washZone, heli, heli.matrix, kWashLength, strength);
    ffb_State.rotorWash = strength;
}

void updateLocal(WorldObject& heli)
{
    sound_QueueVoice(heli, nullptr);
    heli_FlightModel(heli);
    // After the flight model, because for a dead gunship this lowers the nose by changing the
    // pitch rate just worked out.
    heli_UpdateBays(heli);
    updateWash(heli);
    weapon_TickCurrentAction(&heli_Pilot.flareSlot);
}

void announce(const WorldObject& heli, GlobalSetName line)
{
    // Silent once a multiplayer game is over.
    if (!(net_Session.multiplayer && gameloop_State.gameOver))
        sound_QueueVoice(heli, snd_GlobalSets[line]);
}

// Moves a ramp by a step, up or down. The sound plays as it leaves one end, and the result tells of its reaching the
// other.
bool moveRamp(const WorldObject& heli, std::uint16_t& ramp, int step, const SoundSet* startSound = nullptr)
{
    const int end = step > 0 ? kRampTop : 0;
    // A ramp already at its end gives false, so its arrival is announced once and not at every
    // pump.
    if (ramp == end)
        return false;
    if (ramp == kRampTop - end)
        sound_PlayAt(startSound, heli.pose.position, &heli);
    // Clamped before it is narrowed, or a step below 0 would wrap round to a large value. The
    // clamp also lands the last, shorter step exactly on the end, which the tests for equality
    // need.
    ramp = std::uint16_t(std::clamp(ramp + step, 0, int(kRampTop)));
    return ramp == end;
}

// These three give the force-feedback level.
std::uint8_t extendGear(WorldObject& heli)
{
    // One ramp moves in a pump, and the next waits until the one before it is at the top.
    GunshipState& gunship = heli.gunship;
    if (gunship.gearDoors < kRampTop)
        moveRamp(heli, gunship.gearDoors, kGearStep, snd_GlobalSets["PRTWIX_GEAR_DOWN"]);
    else if (gunship.gearMain < kRampTop)
        moveRamp(heli, gunship.gearMain, kGearStep);
    else if (moveRamp(heli, gunship.gearAux, kGearStep))
        announce(heli, "OCV_GEARDOWN");
    return gunship.gearAux < kRampTop ? kOpening : 0;
}

std::uint8_t retractGear(WorldObject& heli)
{
    // The reverse of extendGear's order. The ramps themselves hold the progress, so a change of
    // mind halfway goes on from where they stand.
    GunshipState& gunship = heli.gunship;
    if (gunship.gearAux > 0)
        moveRamp(heli, gunship.gearAux, -kGearStep, snd_GlobalSets["PRTWIX_GEAR_UP"]);
    else if (gunship.gearMain > 0)
        moveRamp(heli, gunship.gearMain, -kGearStep);
    else if (moveRamp(heli, gunship.gearDoors, -kGearStep))
        announce(heli, "OCV_GEARUP");
    return gunship.gearDoors > 0 ? kClosing : 0;
}

std::uint8_t moveBayDoors(WorldObject& heli)
{
    // This ramp runs the other way from the gear's: 0 is open and the top is closed.
    std::uint16_t& doors = heli.gunship.bayDoors;
    if (heli.gunship.heliFlags.has(BaysOpen)) {
        if (moveRamp(heli, doors, -kBayStep, snd_GlobalSets["PRTWIX_BAY_OPEN"]))
            announce(heli, "OCV_BAYOPEN");
        return doors > 0 ? kOpening : 0;
    }
    if (moveRamp(heli, doors, kBayStep, snd_GlobalSets["PRTWIX_BAY_CLOSE"]))
        announce(heli, "OCV_BAYCLOSED");
    return doors < kRampTop ? kClosing : 0;
}

void feelRamp(std::uint8_t level, std::uint8_t& moving, std::uint8_t& stopped)
{
    // The stop is felt once, when the level falls to 0. Turning from opening to closing halfway
    // gives none.
    if (moving != 0 && level == 0)
        stopped = kFfbEventStart;
    moving = level;
}

// The speed gained or lost in a pump, so that 7 seconds take about 7 * kPumpsPerSecond steps. A
// time of 0 or less counts as one second, which avoids a division by zero.
std::uint32_t rotorStep(int seconds)
{
    return std::uint32_t(kGunshipRotorSpeed / (std::max<std::int64_t>(seconds, 1) * kPumpsPerSecond));
}

void turnRotor(WorldObject& heli)
{
    std::uint32_t& speed = heli.gunship.rotorSpeed;
    // The speed is unsigned, so it loses at most what it has and can't wrap below 0. Without
    // health the rotor runs down even with the engine flag set, and a dead gunship's does so twice
    // as fast: by default in 8 seconds instead of 16.
    if (heli.gunship.heliFlags.has(EngineRunning) && heli.health >= 1)
        speed = std::min(speed + rotorStep(heli_Constants.spinUpSeconds), kGunshipRotorSpeed);
    else
        speed -= std::min(speed, rotorStep(heli_Constants.spinDownSeconds) * (heli.has(ObjectFlag::Dead) ? 2 : 1));

    // The blurred blades are shown turning slower than they do, or they would flicker.
    heli.gunship.rotorAngle += speed <= kGunshipRotorSpeed / 2 ? speed : speed / 2;
}

void feelHit()
{
    constexpr int kJoltPerDamageShift = 6; // The stick's jolt is 64 times the hit's damage.
    const LastHit& hit = dmg_GetLastHit();
    ffb_State.hit = kFfbEventStart;
    ffb_State.hitDirection = hit.pose.heading;
    ffb_State.hitStrength = hit.damage << kJoltPerDamageShift;
}

bool isParked(const WorldObject& heli)
{
    // Standing still means moving less than a unit per pump along each axis.
    return heli.gunship.heliFlags.hasAll({OnGround, GearDown}) && geo_WithinCube(heli.velocity, {}, kFixedOne - 1);
}

void visitArmingPoints(WorldObject& heli)
{
    Flags<HeliFlag>& flags = heli.gunship.heliFlags;
    // With the engine off, service is tried at each look around. The arrival is handled once per
    // landing, which LandingServiced remembers.
    if (!heli.has(ObjectFlag::Dead) && isParked(heli)) {
        if (!flags.has(EngineRunning))
            farp_ServiceIfNear(heli);
        if (!flags.has(LandingServiced) && farp_DistanceToNearest(heli) < kOnFarpRatio) {
            farp_Arrive(heli);
            flags.set(LandingServiced);
        }
    }
    // Leaving the ground ends the visit and makes the next landing count as a new one.
    if (!flags.has(OnGround) && flags.has(LandingServiced)) {
        flags.clear(LandingServiced);
        farp_Leave(heli);
    }
}

// Tries two flares at a time, more than 12 frames apart, within 93 frames of the first pair: begun
// at frame 1000, the last can come at 1092. A firstAutoFlares of 0 means that no such span is
// running.
void dropAutomaticFlares()
{
    const std::uint32_t now = gameloop_State.frameCounter;
    if (now - heli_Pilot.lastAutoFlares <= kAutoFlareInterval)
        return;
    if (heli_Pilot.firstAutoFlares == 0)
        heli_Pilot.firstAutoFlares = now;
    if (now - heli_Pilot.firstAutoFlares >= kAutoFlareSpan)
        return;
    heli_Pilot.lastAutoFlares = now;
    weapon_TryRepeatFire(heli_Pilot.flareSlot);
    weapon_TryRepeatFire(heli_Pilot.flareSlot);
}

void warnOfMissiles(WorldObject& heli)
{
    int& warning = player_State.missileWarning;
    // With the warning over, the next missile gets a full span of flares again.
    if (warning == 0) {
        heli_Pilot.firstAutoFlares = 0;
        return;
    }
    sound_StartObjectSound(heli, player_State.lockWarning, heli.pose.position, kWarningSoundKey, warning, kWarningPitch,
                           kFullEmitterVolume);
    // A warning of 20 sounds at 20, 12 and 4, and then ends.
    warning = std::max(warning - kPeriodicInterval, 0);
    dropAutomaticFlares();
}

WorldObject* targetOrSighted(const WorldObject& heli)
{
    WorldObject* locked = heli_LockedTarget(heli);
    return locked ? locked : heli.gunship.sightObject;
}

bool isWithinMarker(const WorldObject& heli, const WorldObject& marker)
{
    // A quick distance over the ground, the longer side plus half the shorter, which comes out
    // somewhat long: sides of 4 and 3 units give 5.5 instead of 5. Height doesn't count, and the
    // 64-bit differences can't overflow.
    const std::int64_t dx = std::abs(std::int64_t(heli.pose.position.x) - marker.pose.position.x);
    const std::int64_t dy = std::abs(std::int64_t(heli.pose.position.y) - marker.pose.position.y);
    return std::max(dx, dy) + std::min(dx, dy) / 2 <= marker.radius;
}

void markWaypoints(const WorldObject& heli)
{
    if (!heli.unit || heli.unit->route.mode != RouteMode::Route || (heli.team != 1 && heli.team != 2))
        return;
    const int route = heli.unit->route.route;
    // The walk goes from node 0 to the first node without a marker. Being inside one doesn't end
    // it, so where markers overlap all of them are marked.
    for (int node = 0; const WorldObject* marker = route_GetMarker(route, node); ++node) {
        if (isWithinMarker(heli, *marker)) {
            trig_MarkGroupWaypoint(heli.group, route, node);
            trig_MarkObjectWaypoint(heli.id, route, node);
        }
    }
}

void lookAround(WorldObject& heli)
{
    // Set before the early return, or a gunship without a model would come here at every pump.
    heli.periodicCountdown = kPeriodicInterval;
    if (!heli.item || !heli.item->model)
        return;
    heli.gunship.gearClearance = fixed_Abs(heli.item->model->lowestHeight());
    heli_SupportHeight(heli);
    visitArmingPoints(heli);
    warnOfMissiles(heli);
    // Comes before the marking below, so that a target whose lock was just lost isn't marked on
    // account of it.
    heli_CheckTargetLock(heli);
    if (const WorldObject* target = targetOrSighted(heli))
        obj_MarkTargeted(heli, *target);
    markWaypoints(heli);
}

} // namespace

bool heli_IsGunship(const WorldObject& object)
{
    // The start hook tells a gunship apart, so an item with another hook isn't one, whatever its
    // name.
    return object.item && object.item->initHook == heli_Init;
}

bool heli_IsLocal(const WorldObject& heli)
{
    return &heli == player_State.object;
}

int heli_ClassForMission(int chosenClass)
{
    // A mission that names a loadout decides the class too, over the player's choice.
    return mission_Header.loadoutName.empty() ? chosenClass : kPilotClass;
}

// The order matters: resetAirframe levels the pitch before the matrix is built from the pose, and
// seatPilot wipes heli_Pilot before armPilot fills it. A remote gunship's reported position starts
// where it stands, or it would glide away toward an old one.
void heli_Init(WorldObject& heli)
{
    const bool local = heli_IsLocal(heli);
    obj_InitModelPoints(heli);
    resetAirframe(heli);
    loadStores(heli);
    stopMoving(heli);
    rebuildMatrix(heli);
    if (local)
        seatPilot(heli);
    else
        heli.gunship.netPosition = heli.pose.position;
    createLandingLight(heli);

    heli.weaponCategory = std::int16_t(HeliWeapon::Cannon);
    heli.currentWeapon = heli_WeaponIndex(HeliWeapon::Cannon);
    if (local)
        armPilot(heli);

    obj_InitHealth(heli);
    heli.gunship.warnings = {};
    heli_SendToHost(heli, HeliPart::Condition);
    sound_ClearVoiceQueue(heli);
}

void heli_Frame(WorldObject& heli)
{
    // The update comes first, so the pump's new motion is used from its first quarter on. Remote
    // gunships move once per pump, inside the update.
    if (state_Loop.subStepCounter % kTicksPerPump == 0)
        heli_Update(heli);
    if (heli_IsLocal(heli))
        applyQuarterOfMotion(heli);
}

void heli_Update(WorldObject& heli)
{
    const bool local = heli_IsLocal(heli);
    heli_UpdatePerformance(heli);
    if (local)
        updateLocal(heli);
    else
        updateRemote(heli);
    updateLandingLight(heli);
    // lookAround winds the countdown up again.
    if (local && --heli.periodicCountdown <= 0)
        obj_RunHook(heli, HookReason::Countdown);
}

void heli_Periodic(WorldObject& heli, HookReason reason)
{
    const bool local = heli_IsLocal(heli);
    // A kill counts for any gunship, while hits and the countdown concern the local one. The force
    // feedback is cleared here even if heli_Die returned early because the gunship was dead
    // already.
    if (reason == HookReason::KilledByHost) {
        heli_Die(heli);
        if (local)
            ffb_Clear();
    } else if (local && reason == HookReason::Hit) {
        feelHit();
    } else if (local && reason == HookReason::Countdown) {
        lookAround(heli);
    }
}

const PosAngles* heli_QueryTarget(WorldObject& heli, int, PosAngles* targetPose, WorldObject** target)
{
    // Both outputs may be null, and of the pose only the position is filled in. The result points
    // into heli_Pilot, so the next aim overwrites it.
    if (targetPose)
        targetPose->position = heli.gunship.aimPoint;
    if (target)
        *target = targetOrSighted(heli);
    return &heli_Pilot.aim.pose;
}

void heli_UpdateBays(WorldObject& heli)
{
    // Only a host turns lost health into death here; heli_Periodic carries out a kill that the
    // host reports.
    if (heli.has(ObjectFlag::Dead)) {
        heli.turnRates.pitch -= kDeadNoseDrop;
        heli.gunship.heliFlags.clear(EngineRunning);
    } else if (net_Session.hosting && heli.health < 1) {
        heli_Die(heli);
    }
    const std::uint8_t gear = heli.gunship.heliFlags.has(GearDown) ? extendGear(heli) : retractGear(heli);
    const std::uint8_t bays = moveBayDoors(heli);
    if (heli_IsLocal(heli)) {
        feelRamp(gear, ffb_State.gearMoving, ffb_State.gearStopped);
        feelRamp(bays, ffb_State.bayDoorsMoving, ffb_State.bayDoorsStopped);
    }
    // Last, so that an engine stopped above slows the rotor in the same pump.
    turnRotor(heli);
}

void heli_UpdatePerformance(WorldObject& heli)
{
    constexpr int kClean = 300;
    constexpr int kLaunchHeat = 100;
    constexpr int kLaunchEcho = 500;
    constexpr int kWings = 150;
    // Within this method it hides the force-feedback level of the same name.
    constexpr int kOpening = 50;
    constexpr int kMostFromHeight = 400;
    // Radar sees more of a gunship the higher it is: so much per unit above the ground beyond a least height, and
    // so much more per unit above a height of its own.
    constexpr int kGroundClutterUnits = 10;
    constexpr int kEchoPerUnitAboveGround = 4;
    constexpr int kRadarHorizonUnits = 110;
    constexpr int kEchoPerUnitAboveHorizon = 15;
    constexpr int kLargestEcho = 1500;

    GunshipState& gunship = heli.gunship;
    const bool wings = gunship.heliFlags.has(EfamWings);
    // With gear down and bays open the shape is 300 + 100 + 50 = 450. With the wings it is 300 +
    // 150 + 50 + 50 = 550, as open bays then count half.
    int shape = kClean + (wings ? kWings : 0);
    if (gunship.heliFlags.has(BaysOpen))
        shape += wings ? kOpening : 2 * kOpening;
    if (gunship.heliFlags.has(GearDown))
        shape += kOpening;

    // Read before the decrement, so a countdown of 310 gives 310 pumps of extra heat and echo.
    const bool launched = gunship.firedCountdown != 0;
    if (launched)
        --gunship.firedCountdown;

    const Fixed z = heli.pose.position.z;
    // Water counts as ground where it is higher. At 60 units above it and a z of 120, the exposure
    // is (60 - 10) * 4 + (120 - 110) * 15 = 350. The first part stops growing at 110 units above
    // the ground, the second at a z of 137.
    const Fixed below = std::max(heli_SupportHeight(heli), env_Settings.waterHeight);
    const int exposure =
        std::clamp((fixed_ToUnits(z - below) - kGroundClutterUnits) * kEchoPerUnitAboveGround, 0, kMostFromHeight) +
        std::clamp((fixed_ToUnits(z) - kRadarHorizonUnits) * kEchoPerUnitAboveHorizon, 0, kMostFromHeight);
    heli.heatSignature = std::uint16_t(shape + (launched ? kLaunchHeat : 0));
    // Height adds to the echo but not to the heat. The parts could add up to 550 + 500 + 800 =
    // 1850, so the limit does come into play.
    heli.radarSignature = std::uint16_t(std::min(shape + (launched ? kLaunchEcho : 0) + exposure, kLargestEcho));
}

void heli_StartEngine(WorldObject& heli)
{
    // Only the flag changes. turnRotor then brings the rotor up to speed over the following pumps,
    // as long as there is health left.
    heli.gunship.heliFlags.set(EngineRunning);
}

void heli_Die(WorldObject& heli)
{
    // Death can come from lost health or from the host's report, and a second call mustn't repeat
    // the explosion or the broadcast.
    if (heli.has(ObjectFlag::Dead))
        return;
    crash_Start(heli, ai_GetFloorHeight(heli, 0) < heli.pose.position.z);
    ptcl_SpawnEffectAt(&heli, nullptr, heli.pose.position, ptcl_StockEffects["Effect_AirExp"]);
    obj_MarkDestroyed(heli, kDestroyed | ObjectFlag::StateChanged);
    heli.health = 0;
    // The host alone passes the news on; other machines go through the same steps without it.
    if (net_Session.hosting) {
        netlink_Server().broadcastObjectKilled(heli, 0);
        obj_StampDestruction(heli);
    }
    farp_CloseMenu(heli);
    wingman_CloseMenu(heli);
    if (heli_IsLocal(heli))
        ffb_Clear();
}

void heli_RepairAtFarp(WorldObject& heli)
{
    const int before = heli.health;
    obj_InitHealth(heli);
    heli.gunship.warnings = {};
    // The voice is heard only if the health really rose, not after a visit with nothing to repair.
    if (heli.health > before)
        sound_QueueVoice(heli, snd_GlobalSets["FARP_REPAIRDONE"]);
}

void heli_ResetMotion(WorldObject& heli)
{
    stopMoving(heli);
    // The reported pose is brought along, or a remote gunship would glide back toward its last
    // report.
    heli.gunship.netPosition = heli.pose.position;
    heli.gunship.netAngles = {heli.pose.heading, heli.pose.pitch, heli.pose.roll};

    // A gunship takes its pose from its matrix at every tick.
    if (heli_IsGunship(heli))
        rebuildMatrix(heli);
}

void loadout_ResetPlayerPose(Fixed height)
{
    constexpr int kHalfCollective = 4096;
    constexpr int kUnitsPerHalfCollective = 140;
    WorldObject* heli = player_State.object;
    if (!heli)
        return;
    GunshipState& gunship = heli->gunship;
    heli->health = kCheatHealth;
    gunship.warnings = {};
    gunship.collectiveTarget = 0;
    // A height of 160 units gives the middle, 4096, and 140 units either way make up the other
    // half: 20 gives 0 and 300 gives 8192. Heights beyond those aren't limited here.
    gunship.collective =
        fixed_Mul((height - kCruiseHeight) / kUnitsPerHalfCollective, kHalfCollective) + kHalfCollective;
    // The ramps are left alone, so the gear and the bay doors close over the next pumps, in
    // heli_UpdateBays.
    gunship.heliFlags.clear({CollectiveAxis, BaysOpen, GearDown});
    heli_StartEngine(*heli);
}
