// The think of the soldiers that players steer. Only the local one chooses its animation; the others get theirs, and
// their places, over the network.

#include "characters/area_effects.h"
#include "characters/nav_nodes.h"
#include "characters/player.h"
#include "characters/soldier_body.h"
#include "world/camera.h"
#include "world/character_hooks.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/render_link.h"
#include "world/unit_state.h"

#include <algorithm>
#include <limits>

namespace {

constexpr SoldierKind kKind = SoldierKind::Player;

constexpr int kEveryOtherPump = 2;
constexpr int kSettlePumps = 4;
constexpr int kChoicePumps = 8;
constexpr int kAreaPumps = 16;
constexpr int kChoicesUntilRestless = 32;

constexpr Angle kSeatedTwist = 0x50000000;
constexpr Angle kSeatFacing = 0x3FFFFFB8; // To the right of its object's heading.
constexpr Fixed kSeatReached = kFixedOne / 16;
constexpr int kSeatPullShift = 4; // A soldier taking a seat closes a 16th of the way, and of the turn, each pump.
constexpr int kBodyTurnShift = 3; // The body turns an eighth of the way after the heading each pump.
constexpr Fixed kCrosshairRange = fixed_FromUnits(750);

constexpr int kDirections = 8;
constexpr Fixed kClimbSpeed = 0x800;
constexpr Fixed kAirControl = 64;
constexpr Fixed kJumpSpeed = 0x1600;

// In the air a soldier keeps 63/64 of his speed over the ground each pump, and three quarters of his stride carries
// over when he leaves the ground.
constexpr int kAirDragShift = 6;
constexpr int kAirDragKept = (1 << kAirDragShift) - 1;
constexpr int kStrideCarriedQuarters = 3;

struct ClimbMove {
    Fixed rise;
    AnimId animation;
};

// By direction of travel.
constexpr ClimbMove kClimbMoves[kDirections] = {
    {kClimbSpeed, AnimId::ClimbUp},
    {kClimbSpeed / 2, AnimId::ClimbLeft},
    {0, AnimId::ClimbLeft},
    {0, AnimId::None},
    {0, AnimId::None},
    {0, AnimId::None},
    {0, AnimId::ClimbRight},
    {kClimbSpeed / 2, AnimId::ClimbRight},
};

bool isDue(int pumps)
{
    // Depends on the shared frame counter alone, so a given interval falls due for all soldiers in
    // the same pump.
    return gameloop_State.frameCounter % pumps == 0;
}

bool isSitting(const WorldObject& soldier)
{
    return soldier.unit && soldier.unit->flags.has(UnitFlag::Sitting);
}

bool wantsToMove(const WorldObject& soldier)
{
    return inputBits_Pace(soldier.input) != Pace::Standing;
}

Angle travelHeading(const WorldObject& soldier)
{
    // Directions count in eighths of a turn: 2 adds a quarter turn and 4 points straight back.
    return soldier.pose.heading + inputBits_Direction(soldier.input) * (kQuarterTurn / 2);
}

void trackNavNode(WorldObject& soldier)
{
    // A soldier without a unit gets null here and leaves at the next test, before his unit is
    // used.
    NavNode* nearest = soldier.unit ? ainav_FindNearestNode(soldier.pose.position) : nullptr;
    if (!nearest || nearest == soldier.unit->nav.currentNode)
        return;
    NavState& nav = soldier.unit->nav;
    // The nearest node can still be far off. Until the soldier is within its radius, the last node
    // he reached stays current.
    if (math_ApproxDistPoints(nearest->position, soldier.pose.position) <= ainav_GetNodeRadius(*nearest)) {
        nav.previousNode = nav.currentNode;
        nav.currentNode = nearest;
    }
}

void keepViewUp()
{
    obj_UpdateLean();
    obj_UpdateViewBob();
    cam_UpdateListener();
}

void approachSeat(WorldObject& soldier, WorldObject& seatObject)
{
    SoldierState& state = soldier.soldier;
    const FixedVec3 seat = obj_GetNamedPointWorld(seatObject, "attach");
    // Clearing attachObject ends the pull, either because the soldier has arrived or because the
    // seat is no longer in use. Without a distance that counts as arrival, closing a fixed share
    // each pump would only creep nearer.
    if (!seatObject.inUse() || math_ApproxDistPoints(seat, soldier.pose.position) <= kSeatReached) {
        state.attachObject = nullptr;
        return;
    }
    soldier.pose.position += fixed_Share(seat - soldier.pose.position, kSeatPullShift);
    // Worked out once from the body and added to all three headings, so the soldier's view keeps
    // its angle to his body while he is turned into the seat.
    const Angle turn = fixed_Share(seatObject.pose.heading - kSeatFacing - state.bodyHeading, kSeatPullShift);
    for (Angle* heading : {&state.bodyHeading, &soldier.pose.heading, &soldier.desiredHeading})
        *heading += turn;
}

void turnBody(WorldObject& soldier)
{
    Angle& heading = soldier.pose.heading;
    Angle& body = soldier.soldier.bodyHeading;
    if (soldier.mountedObject) {
        body = heading;
    } else if (!isSitting(soldier)) {
        // The share is taken from what is left, so the turn slows as it closes: a gap of 80
        // degrees shrinks to 70, then to about 61.
        body += fixed_Share(heading - body, kBodyTurnShift);
    } else {
        // Seated, the body leads instead: it stays put, and the heading may turn only so far to
        // either side of it.
        heading = body + std::clamp(heading - body, -kSeatedTwist, kSeatedTwist);
        if (soldier.soldier.attachObject)
            approachSeat(soldier, *soldier.soldier.attachObject);
    }
}

void runClassHook(WorldObject& soldier)
{
    // The hook is expected to set the countdown again; while it stays below 1, the hook runs on
    // each call.
    if (soldier.periodicCountdown < 1)
        obj_RunHook(soldier, HookReason::Countdown);
    // Also counts the pump in which the hook ran, so a hook that sets 3 runs again three pumps
    // later.
    --soldier.periodicCountdown;
}

void findCrosshairObject(WorldObject& player)
{
    const bool firstPerson = cam_State.mode == CameraMode::FirstPerson;
    const FixedMatrix aim =
        objcls_GetBoneMatrix(player, nullptr, firstPerson ? Viewpoint::FirstPerson : Viewpoint::ThirdPerson);
    const FixedVec3 start = firstPerson ? aim.translation : cam_State.pose.position;

    // The far end starts at full range along the aim and is then cut back, first to the water and
    // then to the ground. Each test works on what the one before it left, so the nearer of the two
    // decides.
    FixedVec3 end = math_TransformPoint(aim, {kCrosshairRange, 0, 0});
    // A water height of 0 stands for no water.
    if (env_Settings.waterHeight != 0)
        end = math_SegmentCrossWater(start, end, env_Settings.waterHeight).value_or(end);
    if (FixedVec3 ground; !renderlink_Scene().lineOfSight(start, end, &ground))
        end = ground;
    // Comes last so that objects beyond the water's surface or the ground are not found. The line
    // starts at the camera in either view, even where the aim above started at the soldier.
    player.soldier.crosshairObject = los_SegmentVsWorld(&player, cam_State.pose.position, end);
}

void settleBody(WorldObject& soldier)
{
    // The living who are not prone are straightened each pump. The prone and the dead are fitted
    // to the ground only every fourth.
    if (!soldier.has(ObjectFlag::Dead) && !soldier.input.has(InputBit::Prone))
        body_Straighten(soldier);
    else if (isDue(kSettlePumps))
        body_LieOnGround(soldier, kKind);

    // A lift is known by its think function. Its rider is named anew each pump for as long as he
    // stands on it.
    if (soldier.supportObject && soldier.supportObject->think == lift_Think)
        soldier.supportObject->lift.rider = &soldier;
}

AnimId animationForInput(WorldObject& player)
{
    const bool prone = player.input.has(InputBit::Prone);
    const bool crouched = player.input.has(InputBit::Crouched);
    // Held by reference, because the count has to last from one choice to the next.
    int& idleCount = player.soldier.idleCount;
    if (!wantsToMove(player)) {
        if (prone || crouched)
            return prone ? AnimId::IdleProne : AnimId::IdleCrouch;
        // The first 31 choices in a row give Idle, and from the 32nd on it is Idle2 until the
        // soldier moves. Waiting prone or crouched returns earlier, so it neither counts nor
        // resets.
        return ++idleCount < kChoicesUntilRestless ? AnimId::Idle : AnimId::Idle2;
    }

    // The input counts its directions the other way round.
    idleCount = 0;
    const AnimId forward = prone ? AnimId::WalkProneForward : crouched ? AnimId::WalkCrouchForward : AnimId::RunForward;
    // Relies on the eight directions of each gait following one another in AnimId, beginning with
    // forward. Input direction 1 becomes offset 7, and the remainder turns 8 back into 0 for
    // straight ahead.
    return forward + (kDirections - inputBits_Direction(player.input)) % kDirections;
}

void chooseAnimation(WorldObject& player)
{
    // Sitting is enforced every pump. Other animations are chosen every eighth, and not in the
    // air, where that would cut off the jump.
    if (isSitting(player))
        body_PlayNow(player, AnimId::Sit);
    else if (isDue(kChoicePumps) && !player.has({ObjectFlag::Airborne, ObjectFlag::Dead}))
        body_PlayNow(player, animationForInput(player));
}

// Looking up climbs up, and looking down climbs down. The pitches at the very ends of either half, and -1, count as
// level.
int climbingWay(Angle pitch)
{
    constexpr Angle kHighest = std::numeric_limits<Angle>::max();
    constexpr Angle kLowest = std::numeric_limits<Angle>::min();
    if (pitch > 0 && pitch < kHighest)
        return 1;
    return pitch < -1 && pitch > kLowest ? -1 : 0;
}

void climb(WorldObject& soldier)
{
    // Taking hold of something ends a fall: the flag goes, so that move treats him as being off
    // the air, and so does the speed he had gathered up or down.
    soldier.flags.clear(ObjectFlag::Airborne);
    soldier.velocity.z = 0;
    if (!wantsToMove(soldier)) {
        soldier.soldier.animation = AnimId::ClimbIdle;
        return;
    }
    const int upward = climbingWay(soldier.pose.pitch);
    const ClimbMove& move = kClimbMoves[inputBits_Direction(soldier.input)];
    // The pitch gives the sign and the table the amount. Straight ahead while looking down sinks
    // by 0x800 a pump, a diagonal by half that, and a level look changes no height. The movement
    // over the ground is the same in all directions.
    soldier.pose.position += geo_Raised(geo_Along(travelHeading(soldier), kClimbSpeed), upward * move.rise);
    // Backward directions have no animation of their own, so the one that is playing goes on.
    if (move.animation != AnimId::None)
        soldier.soldier.animation = move.animation;
}

BodyStep stepAnimation(WorldObject& soldier)
{
    // Sprinting uses up one point of secondCondition a pump, and at 0 the soldier drops back to
    // his ordinary pace even if the input still asks for running.
    const bool sprinting = inputBits_Pace(soldier.input) == Pace::Running && soldier.secondCondition != 0;
    if (sprinting)
        soldier.secondCondition = std::int16_t(std::max(soldier.secondCondition - 1, 0));
    body_EaseTilt(soldier);
    const BodyStep step = body_StepAnimation(soldier, sprinting);
    if (&soldier == player_State.object)
        player_State.eyeHeight = step.bodyHeight - step.stepHeight;
    if (isDue(kEveryOtherPump))
        body_PlayEventSounds(soldier, kKind, step);
    return step;
}

void steerInAir(WorldObject& soldier)
{
    // The push comes before the drag, and together they limit what steering alone can reach: at
    // 4032 a pump, the 64 gained equal the 64th lost.
    if (wantsToMove(soldier))
        soldier.velocity += geo_Along(travelHeading(soldier), kAirControl);
    soldier.velocity.x = soldier.velocity.x * kAirDragKept >> kAirDragShift;
    soldier.velocity.y = soldier.velocity.y * kAirDragKept >> kAirDragShift;
}

// Most of the pace carries on through the air.
void leaveGround(WorldObject& soldier, const FixedVec3& travel)
{
    if (soldier.unit)
        soldier.unit->flags.clear(UnitFlag::Sitting);
    // From the next pump on, move ignores the animation's travel over the ground, so the stride
    // has to be turned into velocity here. A stride of 400 adds 300.
    soldier.flags.set(ObjectFlag::Airborne);
    soldier.velocity += {travel.x * kStrideCarriedQuarters / 4, travel.y * kStrideCarriedQuarters / 4, 0};
}

void jump(WorldObject& soldier, const FixedVec3& travel)
{
    leaveGround(soldier, travel);
    // Set and not added, so whatever vertical speed he had does not change the height of the jump.
    soldier.velocity.z = kJumpSpeed;
    soldier.soldier.animation = AnimId::JumpStart;
    soldier.soldier.queuedAnimation = AnimId::JumpLoop;
}

void move(WorldObject& soldier, BodyStep step)
{
    if (soldier.has(ObjectFlag::Airborne)) {
        steerInAir(soldier);
        // In the air the velocity already carries him; adding the stride as well would count it
        // twice.
        step.travel = {0, 0, step.travel.z};
    } else {
        body_ApplyFriction(soldier);
    }
    // On a slide the way downhill replaces the stride, while the animation's vertical part is
    // kept.
    if (const auto downhill = body_Slide(soldier))
        step.travel = geo_Raised(*downhill, step.travel.z);
    body_ApplyGravity(soldier);

    // Must be saved before the next line moves him, or the start of this pump's movement is lost.
    soldier.previous.position = soldier.pose.position;
    soldier.pose.position += step.travel + soldier.velocity;
    const Fixed clearance = body_TouchGround(soldier, step);

    constexpr ObjectFlags kOffHisFeet{ObjectFlag::Climbing, ObjectFlag::Airborne, ObjectFlag::Dead};
    // A drop of up to kFallHeight does not count as a fall, so small steps down do not set him
    // airborne.
    if (clearance > kFallHeight && !soldier.has(kOffHisFeet)) {
        leaveGround(soldier, step.travel);
        body_PlayNow(soldier, AnimId::JumpLoop);
    }
    // The flags are read afresh, so a soldier who began to fall just above cannot jump in the same
    // pump. One who is in the air with the jump key held fails this test too, and can still land
    // below.
    if (soldier.input.has(InputBit::Jump) && !soldier.has(kOffHisFeet | ObjectFlag::Sliding))
        jump(soldier, step.travel);
    else if (clearance <= 0)
        body_Land(soldier);
}

} // namespace

// Runs one pump for one soldier. Heading, hook and death come first, then whatever carries him,
// and last his own movement. A mounted soldier leaves halfway, since his mount decides where he
// is.
void org_ControlOrg2(WorldObject& soldier)
{
    const bool local = &soldier == player_State.object;
    trackNavNode(soldier);
    // Falls on the odd pumps, while the sounds in stepAnimation fall on the even ones.
    if (local && !isDue(kEveryOtherPump))
        keepViewUp();
    turnBody(soldier);
    runClassHook(soldier);

    body_BeginThink(soldier);
    // A dead soldier driven by the network is deleted here, so nothing below may touch him any
    // more.
    if (body_UpdateDeath(soldier, kKind) && soldier.soldier.networkDriven)
        return obj_Delete(&soldier);
    // Stands before the early return for mounted soldiers, so a player at a mounted gun has a
    // crosshair object too.
    if (local)
        findCrosshairObject(soldier);
    body_RideCarrier(soldier);
    if (soldier.mountedObject) {
        soldier.supportObject = soldier.mountedObject->supportObject;
        if (!soldier.has(ObjectFlag::Dead))
            soldier.soldier.animation = AnimId::IdleCrouch;
        return;
    }

    settleBody(soldier);
    if (isDue(kAreaPumps) && soldier.health > 0)
        org_ApplyAreaEffects(soldier);
    // Comes before climb, which sets an animation of its own and must have the last word.
    if (local)
        chooseAnimation(soldier);
    if (soldier.has(ObjectFlag::Climbing) && !soldier.has(ObjectFlag::Dead))
        climb(soldier);
    // Also runs after climb, which moves the soldier directly; this adds the animation's step and
    // settles his contact with the ground.
    move(soldier, stepAnimation(soldier));
}
