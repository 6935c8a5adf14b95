// The controllers of ground vehicles, which feel the ground at four corners, and of boats, which ride the waves.

#include "characters/ai/vehicle_movement.h"

#include "characters/ai/movement_steps.h"
#include "characters/ai/state_machine.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/sound_emitters.h"
#include "world/stock_effects.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kWakeSpeed = 4096;
constexpr std::uint32_t kDustInterval = 4; // Pumps between clouds of dust behind a fast vehicle.
constexpr Fixed kMostAcceleration = 128;
constexpr Fixed kCreepSpeed = 64;
constexpr std::uint32_t kSkidSteering = 10 * kAIDegree;
constexpr Fixed kSkidSpeed = 6144;
constexpr Fixed kSeparation = fixed_FromUnits(8);
constexpr int kSeparationShift = 4; // How softly vehicles that come too close push apart.

// A vehicle steers and speeds up by a 64th of what it lacks each pump, and leans an eighth of its turn into it.
constexpr int kSteeringShift = 6;
constexpr int kAccelerationShift = 6;
constexpr int kLeanIntoTurnShift = 3;
// Bumps of the ground: the patterns that rock a vehicle sideways and lengthwise, and how hard they do.
constexpr std::int32_t kSidewaysBumps = 0x16968000;
constexpr std::int32_t kLengthwiseBumps = 0x29690000;
constexpr int kBumpShift = 15;
constexpr Angle kWheelSteerPerTurn = -12; // The front wheels show the turn rate so many times over.
// In 256ths kept each pump: a vehicle's rocking dies away, and its vertical speed.
constexpr Fixed kRockingKeeps = 242;
constexpr Fixed kVerticalSpeedKeeps = 249;
constexpr int kMotorVolumePerSpeed = 8;
constexpr int kThrustShift = 6;   // A boat takes a 64th of its wanted speed as thrust each pump,
constexpr int kRightingShift = 5; // and rights itself by a 32nd of its roll.

constexpr int kSuspensionPumps = 4;
constexpr Fixed kHalfWheelbase = fixed_FromFloat(2.75);
constexpr Fixed kMostLengthwiseRise = fixed_FromUnits(5);
constexpr Fixed kMostCrosswiseRise = fixed_FromFloat(1.25);
constexpr Angle kMostTiltRate = 1 << 24;
constexpr Fixed kMostDrop = -2672;
constexpr Fixed kMostRise = 2004;
constexpr Fixed kSpringTravel = fixed_FromFloat(0.1875);
constexpr Fixed kFatalFall = -7680;

constexpr int kWaterDrag = 252;
constexpr Fixed kBowWaveSpeed = 2048;
constexpr Fixed kDraught = 1024;
constexpr double kSwell = 1224;

struct Hull {
    int turnShift;
    int turnRounding;
    int lean; // Angles for each unit of sideways and of forward speed.
    int bow;
    int waveShift; // The phase of the waves grows with the place and with the time.
    int wavePace;
    double waveScale;
    double pitchWave;
    double rollWave;
    bool hasRotor = false;
};
constexpr Hull kLightHull{4, 8, -512, 1 << 11, 12, 4, 0.00390625, 16777216, 2293760};
constexpr Hull kBigHull{6, 32, -256, 1 << 8, 16, 1, 0.004761905, 3276800, 393216, true};
constexpr Hull kLevelHull{7, 32, 0, 0, 16, 1, 0.004761905, 0, 0};

FixedVec3 forwardAt(const WorldObject& vehicle, Fixed speed)
{
    return geo_Scaled(math_MatrixColumnToVector(math_BuildObjectMatrix(vehicle.pose)), speed);
}

void steerOverBumps(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    TurnRates& rates = vehicle.turnRates;
    const Angle wanted = fixed_Share(pilot.goal.pose.heading - vehicle.pose.heading, kSteeringShift);
    rates.heading = pilot.goal.speed != 0 ? motion_TurnRate(pilot, wanted) : 0;
    vehicle.pose.heading += rates.heading;
    rates.roll +=
        (motion_Roughness(vehicle.pose.position, kSidewaysBumps) >> kBumpShift) + (rates.heading >> kLeanIntoTurnShift);
    rates.pitch += motion_Roughness(vehicle.pose.position, kLengthwiseBumps) >> kBumpShift;
}

void raiseDust(WorldObject& vehicle)
{
    ai_SpawnPointEffects(vehicle, vehicle.model, "FX00", ptcl_StockEffects["Effect_snowmobilewake"]);
    ai_SpawnPointEffects(vehicle, vehicle.model, "FX01", ptcl_StockEffects["Effect_DirtWake"]);
}

void roll(WorldObject& vehicle, Fixed wantedSpeed)
{
    vehicle.vehicle.acceleration =
        std::min(fixed_Share(wantedSpeed - vehicle.speed, kAccelerationShift), kMostAcceleration);
    vehicle.speed += vehicle.vehicle.acceleration;
    if (fixed_Abs(vehicle.speed) < kCreepSpeed)
        vehicle.speed = 0;
    const FixedVec3 way = forwardAt(vehicle, vehicle.speed);
    vehicle.velocity = {way.x, way.y, vehicle.velocity.z};
    vehicle.pose.position += {way.x, way.y, 0};
}

void turnWheels(WorldObject& vehicle)
{
    VehicleState& state = vehicle.vehicle;
    state.steering = vehicle.turnRates.heading * kWheelSteerPerTurn;
    state.wheelAngle += vehicle.speed << 13;
    const bool swerves =
        std::uint32_t(state.steering) > kSkidSteering && std::uint32_t(state.previousSteering) <= kSkidSteering;
    if (swerves && fixed_Abs(vehicle.speed) > kSkidSpeed && obj_HasAttribute(vehicle, ItemAttribute::Tire))
        sound_PlayAt(snd_GlobalSets["TIRE_SKID"], vehicle.pose.position, &vehicle);
    state.previousSteering = state.steering;
}

// The body rests on the three highest wheels. The result is the height of the ground under those.
Fixed tiltToGround(WorldObject& vehicle)
{
    enum Wheel { FrontLeft, RearLeft, FrontRight, RearRight };
    const SinCos heading = math_SinCosFast(vehicle.pose.heading);
    const FixedVec3 ahead{math_MulRotation(kHalfWheelbase, heading.cos), math_MulRotation(kHalfWheelbase, heading.sin)};
    const FixedVec3 left{-(ahead.y >> 2), ahead.x >> 2};
    const auto probe = [&vehicle](const FixedVec3& offset) {
        return obj_GetSupportHeight(vehicle, offset.x, offset.y, kFixedOne, kFixedOne, Supports::Landable);
    };
    const std::array ground{probe(left + ahead), probe(left - ahead), probe(ahead - left), probe(-ahead - left)};
    const auto lowest = Wheel(std::ranges::min_element(ground) - ground.begin());

    const Fixed lengthwise = lowest == FrontRight || lowest == RearRight ? ground[FrontLeft] - ground[RearLeft]
                                                                         : ground[FrontRight] - ground[RearRight];
    const Fixed crosswise = lowest == FrontLeft || lowest == FrontRight ? ground[RearLeft] - ground[RearRight]
                                                                        : ground[FrontLeft] - ground[FrontRight];
    const auto spring = [](Angle& rate, Angle wanted, Angle angle) {
        rate = motion_Limit(rate + ((wanted - angle + 4) >> 2), kMostTiltRate);
    };
    spring(vehicle.turnRates.pitch, motion_Limit(lengthwise, kMostLengthwiseRise) * 2048, vehicle.pose.pitch);
    spring(vehicle.turnRates.roll, motion_Limit(crosswise, kMostCrosswiseRise) * 8192, vehicle.pose.roll);
    return (ground[0] + ground[1] + ground[2] + ground[3] - ground[lowest]) / 3;
}

void followGround(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    Fixed& height = vehicle.pose.position.z;
    Fixed& climb = vehicle.velocity.z;
    const Fixed ground = tiltToGround(vehicle);
    climb = std::min(climb + std::max(fixed_Share(ground - height, 2), kMostDrop), kMostRise);
    height = std::max(height, ground - kSpringTravel);
    if (height < ground && climb < kFatalFall) {
        height = ground;
        ai_PostMessage({AIMSG_DEAD, &pilot});
    }

    // Bends and slopes cost speed.
    for (Angle angle : {vehicle.turnRates.heading * 16, vehicle.pose.pitch})
        vehicle.speed = math_MulRotation(vehicle.speed, math_SinCos(angle).cos);
}

void swayOnSprings(WorldObject& vehicle)
{
    PosAngles& pose = vehicle.pose;
    TurnRates& rates = vehicle.turnRates;
    pose.position.z += vehicle.velocity.z;
    pose.pitch = motion_Limit(pose.pitch + rates.pitch, kMostPitch);
    pose.roll = motion_Limit(pose.roll + rates.roll, kMostPitch);
    vehicle.velocity.z = motion_Keep(vehicle.velocity.z, kVerticalSpeedKeeps);
    rates.pitch = (rates.pitch >> 8) * kRockingKeeps;
    rates.roll = (rates.roll >> 8) * kRockingKeeps;
}

void keepApart(WorldObject& vehicle)
{
    for (const WorldObject& other : obj_Store.items)
        if (motion_IsObstacle(vehicle, other) && &other != player_State.object)
            vehicle.pose.position += motion_PushFrom(vehicle, other, kSeparation, kSeparationShift);
}

void ridePlatform(WorldObject& vehicle)
{
    const WorldObject* platform = vehicle.supportObject;
    if (!platform || !platform->inUse())
        return;
    FixedVec3& position = vehicle.pose.position;
    position += platform->pose.position - platform->previous.position;
    if (const Angle turned = platform->pose.heading - platform->previous.heading; turned != 0) {
        const FixedMatrix turn = math_BuildObjectMatrix({platform->pose.position, turned});
        position = math_TransformPoint(turn, position - platform->pose.position);
        vehicle.pose.heading += turned;
    }
}

void soundMotor(WorldObject& vehicle)
{
    const int level = std::min(fixed_Abs(vehicle.speed) * kMotorVolumePerSpeed, kFullEmitterVolume);
    if (level != 0 && !vehicle.has(ObjectFlag::Dead))
        motion_KeepSounding(vehicle, 0, level + 1, level * 2);
}

void propel(AIBlock& pilot, const Hull& hull)
{
    WorldObject& boat = *pilot.object;
    const Fixed wantedSpeed = pilot.goal.speed;
    const FixedVec3 thrust = forwardAt(boat, wantedSpeed);
    boat.velocity += {fixed_Share(thrust.x, kThrustShift), fixed_Share(thrust.y, kThrustShift), 0};
    motion_ApplyDrag(pilot, kWaterDrag);

    const SinCos slip = motion_Slip(boat);
    const Fixed speed = std::min(geo_LevelLength(boat.velocity), kFixedOne);
    const Fixed forward = math_MulRotation(speed, slip.cos);
    boat.pose.roll += math_MulRotation(speed, slip.sin) * hull.lean;
    boat.pose.roll = hull.lean != 0 ? boat.pose.roll - fixed_Share(boat.pose.roll, kRightingShift) : 0;
    boat.pose.pitch = forward * hull.bow;
    if (wantedSpeed < forward)
        boat.velocity = {motion_Keep(boat.velocity.x, kWaterDrag), motion_Keep(boat.velocity.y, kWaterDrag), 0};

    if (gameloop_State.frameCounter % 2 != 0)
        return;
    if (wantedSpeed > kWakeSpeed)
        ai_SpawnPointEffects(boat, boat.model, "FX00", ptcl_StockEffects["Effect_sboatwake"]);
    if (speed > kBowWaveSpeed)
        ai_SpawnPointEffects(boat, boat.model, "FX01", ptcl_StockEffects["Effect_sboatwakef"]);
}

// Gives the height that the boat floats at, or lies aground at.
Fixed rideWaves(PosAngles& pose, const Hull& hull)
{
    const FixedVec3& at = pose.position;
    if (const Fixed ground = terrain_GetHeight(at.x, at.y); ground > env_Settings.waterHeight)
        return ground;
    const double time = double(hull.wavePace) * gameloop_State.frameCounter;
    const double phase = (((at.x + at.y) >> hull.waveShift) + time) * hull.waveScale;
    pose.pitch += math_FloatToInt(std::cos(1.6 * phase) * hull.pitchWave);
    pose.roll += math_FloatToInt(std::sin(2.4 * phase) * hull.rollWave);
    return env_Settings.waterHeight - kDraught + math_FloatToInt(std::sin(3.1 * phase) * kSwell);
}

void sail(AIBlock& pilot, const Hull& hull)
{
    WorldObject& boat = *pilot.object;
    boat.flags.set(ObjectFlag::StateChanged);
    const Angle error = pilot.goal.pose.heading - boat.pose.heading;
    boat.turnRates = {.heading = motion_TurnRate(pilot, (error + hull.turnRounding) >> hull.turnShift)};
    propel(pilot, hull);
    boat.velocity.z = rideWaves(boat.pose, hull) - boat.pose.position.z;
    boat.pose.position += boat.velocity;
    boat.pose.heading += boat.turnRates.heading;
    motion_TurnTurret(pilot, kTurretStep);
}

// A real boat bobs on when it is moored or dead.
void moveBoat(WorldObject& boat, const Hull& hull)
{
    AIBlock* pilot = motion_Begin(boat);
    if (!pilot)
        return;
    const bool floats = pilot->profile->subtype == AISubtype::Boat;
    const bool dead = pilot->state == AIState::GroundDead;
    if (floats || !dead)
        ai_StepControlRamps(*pilot);
    if (dead || pilot->state == AIState::GroundPretty) {
        if (!floats)
            return;
        pilot->goal.speed = 0;
    }
    if (floats && hull.hasRotor)
        ai_UpdateRotor(*pilot, AIState::GroundPretty, false);
    net_Session.hosting ? sail(*pilot, hull) : motion_Glide(*pilot);
    motion_SoundEngine(boat, pilot->goal.speed);
}

} // namespace

void cveh_Move(WorldObject& vehicle)
{
    AIBlock* pilot = motion_Begin(vehicle);
    if (!pilot || pilot->state == AIState::GroundDead)
        return;
    ai_StepControlRamps(*pilot);
    if (!net_Session.hosting) {
        motion_Glide(*pilot);
        motion_SoundEngine(vehicle, vehicle.speed);
        return;
    }
    if (pilot->state == AIState::GroundPretty)
        return;

    vehicle.flags.set(ObjectFlag::StateChanged);
    steerOverBumps(*pilot);
    if (gameloop_State.frameCounter % kDustInterval == 0 && pilot->goal.speed > kWakeSpeed)
        raiseDust(vehicle);
    roll(vehicle, pilot->goal.speed);
    turnWheels(vehicle);
    if (motion_IsDue(vehicle, kSuspensionPumps))
        followGround(*pilot);
    swayOnSprings(vehicle);
    if (motion_IsDue(vehicle, kSuspensionPumps, -2) && !vehicle.has(ObjectFlag::Dead))
        keepApart(vehicle);
    ridePlatform(vehicle);
    motion_TurnTurret(*pilot, kTurretStep);
    soundMotor(vehicle);
}

void ctrn_Move(WorldObject& vehicle)
{
    cveh_Move(vehicle);
}

void cbot_Move(WorldObject& vehicle)
{
    moveBoat(vehicle, kLightHull);
}

void cbbt_Move(WorldObject& vehicle)
{
    moveBoat(vehicle, kBigHull);
}

void cjbt_Move(WorldObject& vehicle)
{
    moveBoat(vehicle, kLevelHull);
}
