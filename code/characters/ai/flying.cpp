// The controllers of helicopters, which fly by tilting, and of aeroplanes, which go where they point.

#include "characters/ai/vehicle_movement.h"

#include "characters/ai/movement_steps.h"
#include "core/base/random.h"
#include "effects/wind_zones.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/sound_emitters.h"

namespace {

constexpr Angle kRotorRunDown = 46603;
constexpr Angle kRotorSpeedPerWash = 3276;
constexpr Fixed kWashInnerRadius = fixed_FromUnits(12);
constexpr Fixed kWashOuterRadius = fixed_FromUnits(15);
constexpr Fixed kWashLength = fixed_FromUnits(30);

constexpr Fixed kAirborneHeight = fixed_FromUnits(5);
constexpr int kFloorProbePumps = 8;
constexpr int kGearStep = 1598;

// In 256ths of the speed, each pump.
constexpr int kLevelDrag = 254;
constexpr int kVerticalDrag = 240;

constexpr Angle kMostRoll = 0x30000000; // 67.5 degrees.
constexpr Fixed kMostBankingSpeed = fixed_FromUnits(4);
constexpr Fixed kForwardThrust = 2505;
constexpr Fixed kSidewaysThrust = 1670;

constexpr std::uint32_t kMostPlanePitchRate = 994205;
constexpr std::uint32_t kMostPlanePitch = 25 * kAIDegree;
constexpr Fixed kPlaneSeparation = fixed_FromUnits(17);
constexpr int kPlaneSeparationShift = 4;  // How softly planes that come too close push apart,
constexpr int kPlayerSeparationShift = 5; // and a plane pushes away from the player.

// A helicopter turns by an eighth of what it lacks and climbs by a 128th of the height it lacks, each pump.
constexpr int kTurnShift = 3;
constexpr int kClimbShift = 7;
// Angle of tilt per unit of speed: leaning forward into the wanted speed, flaring against too much, and
// banking into a strafe or against a slip.
constexpr Angle kPitchPerSpeed = 256;
constexpr Angle kRollPerStrafe = 2048;
constexpr Angle kRollPerSlip = 4096;
// A falling nose lifts an eighth as much as a rising one; a quarter of the lift comes through.
constexpr int kDivingLiftShift = 3;
constexpr int kLiftShift = 2;
// Rough air: the patterns that buffet a helicopter sideways and lengthwise, and how hard they do.
constexpr std::int32_t kSidewaysBuffet = 0x16968000;
constexpr std::int32_t kLengthwiseBuffet = 0x29694000;
constexpr int kBuffetShift = 12;
constexpr int kLevellingShift = 5; // A helicopter levels by a 32nd of its pitch and roll each pump.
constexpr Angle kPlanePitchPerSink = -32;
constexpr Angle kPlaneRollPerSlip = -8192;

// Engines differ, so that a flight does not lift off as one.
Angle pickRotorAcceleration()
{
    // A third each of quick, middling and slow engines.
    constexpr int kQuickEngineChance = 34;    // Percent,
    constexpr int kMiddlingEngineChance = 67; // and with the quick ones.
    constexpr Angle kQuickEngine = 186413;
    constexpr Angle kMiddlingEngine = 163110;
    constexpr Angle kSlowEngine = 139809;
    const int percent = rand_Next() % 100;
    return percent < kQuickEngineChance      ? kQuickEngine
           : percent < kMiddlingEngineChance ? kMiddlingEngine
                                             : kSlowEngine;
}

void blowWash(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    const Fixed strength = vehicle.vehicle.rotorSpeed / kRotorSpeedPerWash;
    WindZoneHandle& zone = pilot.stepState.washZone;
    if (zone == 0)
        zone = windzone_Add(vehicle, kWashInnerRadius, kWashOuterRadius, strength);
    windzone_Update(zone, vehicle, obj_UpdateMatrix(vehicle), kWashLength, strength);
}

void turnAndClimb(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    vehicle.flags.set(ObjectFlag::StateChanged);
    vehicle.turnRates.heading =
        motion_TurnRate(pilot, fixed_Share(pilot.goal.pose.heading - vehicle.pose.heading, kTurnShift));
    vehicle.pose.heading += vehicle.turnRates.heading;
    vehicle.velocity.z += fixed_Share(pilot.goal.pose.position.z - vehicle.pose.position.z, kClimbShift);
}

// It leans into its goal, banks against a slip, and flares when it is too fast.
void tilt(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    PosAngles& pose = vehicle.pose;
    const AIGoal& goal = pilot.goal;
    pose.pitch -= goal.speed * kPitchPerSpeed;
    if (fixed_Abs(goal.strafe) < kFixedOne)
        pose.roll -= goal.strafe * kRollPerStrafe;

    const SinCos slip = motion_Slip(vehicle);
    const Fixed speed = geo_LevelLength(vehicle.velocity);
    const Fixed sideways = math_MulRotation(std::min(speed, kMostBankingSpeed), slip.sin);
    pose.roll = motion_Limit(pose.roll - (sideways >> 1) * kRollPerSlip, kMostRoll);

    const Fixed forward = math_MulRotation(speed, slip.cos);
    if (fixed_Abs(goal.speed) < fixed_Abs(forward))
        pose.pitch += (forward - goal.speed) * kPitchPerSpeed;
    pose.pitch = motion_Limit(pose.pitch, kMostPitch);

    const Fixed lift = math_MulRotation(forward, math_SinCos(pose.pitch).sin);
    vehicle.velocity.z += (lift < 0 ? lift >> kDivingLiftShift : lift) >> kLiftShift;
}

void thrustFromTilt(WorldObject& vehicle)
{
    const PosAngles& pose = vehicle.pose;
    const Fixed forward = math_MulRotation(-kForwardThrust, math_SinCos(pose.pitch).sin);
    const Fixed toTheRight = math_MulRotation(kSidewaysThrust, math_SinCos(pose.roll).sin);
    const SinCos heading = math_SinCos(pose.heading);
    vehicle.velocity.x += math_MulRotation(toTheRight, heading.sin) + math_MulRotation(forward, heading.cos);
    vehicle.velocity.y += math_MulRotation(forward, heading.sin) - math_MulRotation(toTheRight, heading.cos);
}

void buffet(PosAngles& pose)
{
    pose.roll += motion_Roughness(pose.position, kSidewaysBuffet) >> kBuffetShift;
    pose.pitch += motion_Roughness(pose.position, kLengthwiseBuffet) >> kBuffetShift;
}

void steady(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    vehicle.pose.pitch -= fixed_Share(vehicle.pose.pitch, kLevellingShift);
    vehicle.pose.roll -= fixed_Share(vehicle.pose.roll, kLevellingShift);
    motion_ApplyDrag(pilot, kLevelDrag);
    vehicle.velocity.z = motion_Limit(motion_Keep(vehicle.velocity.z, kVerticalDrag), pilot.goal.climbLimit);
}

void moveAboveFloor(WorldObject& vehicle)
{
    Fixed& floor = vehicle.vehicle.floorHeight;
    Fixed& height = vehicle.pose.position.z;
    vehicle.pose.position += vehicle.velocity;
    if (motion_IsDue(vehicle, kFloorProbePumps, 1))
        floor = ai_GetFloorHeight(vehicle, 0);
    vehicle.flags.set(ObjectFlag::Airborne, height - floor >= kAirborneHeight);
    if (height <= floor) {
        height = floor;
        vehicle.velocity.z = std::max(vehicle.velocity.z, 0);
    }
}

void moveGear(WorldObject& vehicle)
{
    VehicleState& state = vehicle.vehicle;
    state.gearUp = vehicle.has(ObjectFlag::Airborne);
    state.gearValue = std::uint16_t(std::clamp(state.gearValue + (state.gearUp ? kGearStep : -kGearStep), 0, 0xFFFF));
}

// Read without their signs, a climb and a dropped nose are large, so the nose only ever rises.
void pitchAndBank(WorldObject& plane)
{
    PosAngles& pose = plane.pose;
    plane.turnRates.pitch = Angle(std::min(std::uint32_t(kPlanePitchPerSink * plane.velocity.z), kMostPlanePitchRate));
    pose.pitch = Angle(std::min(std::uint32_t(pose.pitch + plane.turnRates.pitch), kMostPlanePitch));
    pose.roll = math_MulRotation(std::min(geo_LevelLength(plane.velocity), kFixedOne), motion_Slip(plane).sin) *
                kPlaneRollPerSlip;
}

void keepApart(WorldObject& plane)
{
    for (const WorldObject& other : obj_Store.items)
        if (motion_IsObstacle(plane, other))
            plane.velocity += motion_PushFrom(plane, other, kPlaneSeparation, kPlaneSeparationShift);
    if (player_State.object)
        plane.velocity += motion_PushFrom(plane, *player_State.object, kPlaneSeparation, kPlayerSeparationShift);
}

} // namespace

bool ai_UpdateRotor(AIBlock& pilot, AIState stopsIn, bool raisesWash)
{
    WorldObject& vehicle = *pilot.object;
    VehicleState& rotor = vehicle.vehicle;
    if (rotor.rotorAcceleration == 0)
        rotor.rotorAcceleration = pickRotorAcceleration();
    const Angle gain = pilot.state == stopsIn ? -kRotorRunDown : rotor.rotorAcceleration;
    rotor.rotorSpeed = std::clamp(rotor.rotorSpeed + gain, 0, kFullRotorSpeed);
    rotor.rotorAngle += rotor.rotorSpeed;

    if (raisesWash)
        blowWash(pilot);
    if (rotor.rotorSpeed > kRotorBlurSpeed)
        for (int loop : {0, 1})
            motion_KeepSounding(vehicle, loop, kFixedOne, kFullEmitterVolume);

    if (!net_Session.hosting || rotor.rotorSpeed == kFullRotorSpeed)
        return true;
    vehicle.pose.position.z = ai_GetFloorHeight(vehicle, 0);
    return false;
}

void chel_Move(WorldObject& vehicle)
{
    AIBlock* pilot = motion_Begin(vehicle);
    if (!pilot)
        return;
    if (pilot->state == AIState::HeloDead) {
        vehicle.pose.position.z = std::max(vehicle.pose.position.z, ai_GetFloorHeight(vehicle, 0));
        return;
    }
    ai_StepControlRamps(*pilot);
    if (!ai_UpdateRotor(*pilot, AIState::HeloPretty, true))
        return;
    if (!net_Session.hosting) {
        motion_Glide(*pilot);
        return;
    }
    turnAndClimb(*pilot);
    tilt(*pilot);
    thrustFromTilt(vehicle);
    buffet(vehicle.pose);
    steady(*pilot);
    moveAboveFloor(vehicle);
    motion_TurnTurret(*pilot, fixed_Abs(vehicle.turnRates.heading));
    moveGear(vehicle);
}

void cpln_Move(WorldObject& vehicle)
{
    AIBlock* pilot = motion_Begin(vehicle);
    if (!pilot || pilot->state == AIState::HeloDead)
        return;
    ai_StepControlRamps(*pilot);
    const bool hasPropeller = vehicle.item && vehicle.item->kind.get(KindByte::StaticRotor) != 0;
    if (hasPropeller ? !ai_UpdateRotor(*pilot, AIState::HeloPretty, false) : pilot->state == AIState::HeloPretty)
        return;

    if (net_Session.hosting) {
        turnAndClimb(*pilot);
        pitchAndBank(vehicle);
        vehicle.velocity += geo_Along(vehicle.pose.heading, pilot->goal.speed >> 7);
        steady(*pilot);
        if (motion_IsDue(vehicle, 2) && vehicle.has(ObjectFlag::Airborne) && !vehicle.has(ObjectFlag::Dead))
            keepApart(vehicle);
        moveAboveFloor(vehicle);
        motion_TurnTurret(*pilot, kTurretStep);
    } else {
        motion_Glide(*pilot);
    }
    motion_SoundEngine(vehicle, pilot->goal.speed);
}
