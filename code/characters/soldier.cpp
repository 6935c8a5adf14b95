// The thinks of the computer's soldiers.

#include "characters/soldier.h"

#include "characters/nav_nodes.h"
#include "characters/soldier_ai.h"
#include "characters/soldier_body.h"
#include "effects/effect.h"
#include "world/env_settings.h"
#include "world/game_link.h"
#include "world/model_points.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/stock_effects.h"
#include "world/unit_state.h"

#include <algorithm>
#include <cmath>

namespace {

using enum SoldierKind;

// 36 leaves a remainder of 4 against the 16 pumps between decisions, so neighbouring ids decide 4
// pumps apart, and id 4 shares its pump with id 0.
constexpr int kPhasePerId = 36;
constexpr int kGroundStepPumps = 4;
constexpr int kSettlePumps = 8;
// A whole turn fills 32 bits, so this is a sixty-fourth of a turn, 5.625 degrees a pump; the body
// of an independent soldier gets half of that.
constexpr Angle kMaxTurn = 0x04000000;
constexpr Angle kMaxIndependentBodyTurn = 0x02000000;

// Closer than this the point pulls the soldier in and his own movement stops; closer than
// kHoldSnap he is put right on it.
constexpr Fixed kHoldReach = fixed_FromUnits(2);
constexpr Fixed kHoldSnap = kFixedOne;
// Shifts of the share of the gap closed each pump: a soldier held in place, his body turning after his
// heading, his pitch, and a flier's height.
constexpr int kHoldPullShift = 4;
constexpr int kHeadingTurnShift = 1;
constexpr int kBodyTurnShift = 4;
constexpr int kPitchShift = 3;
constexpr int kFlyingHeightShift = 3;

constexpr int kEventPumps = 2;     // Animation events count every other pump.
constexpr int kClimbPullShift = 5; // A climber covers a thirty-second of the way to his node a pump.

constexpr Fixed kFloatDepth = 0x400;
constexpr double kBobHeight = 1224;
// The swell runs along the x + y diagonal and moves on with the pumps.
constexpr Fixed kSwellSpacing = 4096;
constexpr double kSwellPerPump = 4.0;
constexpr double kSwellRadians = 3.1 / 256;
constexpr FixedVec3 kSplashVelocity{0, 0, -kFixedHalf};

struct Hold {
    FixedVec3 point;
    Fixed distance = 0; // On the map.
};

bool unitHas(const WorldObject& soldier, UnitFlag flag)
{
    return soldier.unit && soldier.unit->flags.has(flag);
}

std::optional<Hold> measureHold(WorldObject& soldier, SoldierKind kind)
{
    const auto point = org_HoldPoint(soldier, kind);
    if (!point)
        return std::nullopt;
    // A soldier with something to hold no longer sits. This runs before the decision, so
    // standGuard finds the flag already cleared.
    if (soldier.unit)
        soldier.unit->flags.clear(UnitFlag::Sitting);
    const FixedVec3 away = *point - soldier.pose.position;
    return Hold{*point, math_ApproxDist(fixed_Abs(away.x), fixed_Abs(away.y), 0)};
}

void cling(WorldObject& soldier, const Hold& hold)
{
    FixedVec3& position = soldier.pose.position;
    position = hold.distance < kHoldSnap ? hold.point : position + fixed_Share(hold.point - position, kHoldPullShift);
    soldier.flags.set(ObjectFlag::StateChanged);
}

void settleBody(WorldObject& soldier, SoldierKind kind, std::uint32_t phase)
{
    if (!soldier.has(ObjectFlag::Dead))
        body_Straighten(soldier);
    else if (phase % kSettlePumps == 0)
        body_LieOnGround(soldier, kind);
    body_EaseTilt(soldier);
}

void slide(WorldObject& soldier)
{
    if (const auto downhill = body_Slide(soldier))
        soldier.velocity = {downhill->x, downhill->y, soldier.velocity.z};
}

void turnToward(Angle& angle, Angle wanted, int shift, Angle limit)
{
    // With a shift of 1 and a limit of 5.625 degrees, a gap of 90 degrees closes by 5.625 a pump,
    // until less than 11.25 degrees are left and each pump takes half of the rest.
    angle += std::clamp(fixed_Share(wanted - angle, shift), -limit, limit);
}

void turn(WorldObject& soldier, SoldierKind kind)
{
    Angle& heading = soldier.pose.heading;
    Angle& body = soldier.soldier.bodyHeading;
    turnToward(heading, soldier.desiredHeading, kHeadingTurnShift, kMaxTurn);
    if (kind == Squad) {
        turnToward(body, soldier.desiredHeading, kBodyTurnShift, kMaxTurn);
    } else {
        // A seated body does not turn. Since the heading is then held within a quarter turn of the
        // body, a seated soldier cannot look behind him.
        if (!unitHas(soldier, UnitFlag::Sitting))
            turnToward(body, soldier.desiredHeading, kBodyTurnShift, kMaxIndependentBodyTurn);
        heading = body + std::clamp(heading - body, -kQuarterTurn, kQuarterTurn);
    }
    soldier.pose.pitch += fixed_Share(soldier.desiredPitch - soldier.pose.pitch, kPitchShift);
}

void climbToNextNode(WorldObject& soldier)
{
    const NavNode* next = soldier.unit ? soldier.unit->nav.nextNode : nullptr;
    if (!next) {
        soldier.flags.clear(ObjectFlag::Climbing);
        return;
    }
    const FixedVec3 way = next->position - soldier.pose.position;
    // A climber skips body_ApplyGravity, so gravity is added to his vertical speed here; climb
    // sets that speed back to zero at each decision.
    soldier.velocity = {way.x >> kClimbPullShift, way.y >> kClimbPullShift, soldier.velocity.z + kGravity};
}

void startFalling(WorldObject& soldier, SoldierKind kind)
{
    const bool dead = soldier.has(ObjectFlag::Dead);
    // A soldier already falling or afloat must not start the fall again, and a dead squad soldier
    // gets no fall at all. A dead independent one is marked as airborne but keeps his animation.
    if (soldier.has({ObjectFlag::Airborne, ObjectFlag::InWater}) || (dead && kind == Squad))
        return;
    soldier.flags.set(ObjectFlag::Airborne);
    if (dead)
        return;
    soldier.soldier.queuedAnimation = AnimId::Reset;
    if (kind == Squad ||
        (animmap_HasAnim(soldier.animPlayer, AnimId::JumpLoop) && !unitHas(soldier, UnitFlag::Sitting)))
        soldier.soldier.animation = AnimId::JumpLoop;
}

void splash(WorldObject& soldier, Fixed waterHeight)
{
    // The Airborne flag tells a man dropping in from one wading in, so floatInWater must call this
    // before it clears the flag.
    const int effect = soldier.has(ObjectFlag::Airborne) ? ptcl_StockEffects["Effect_SmlSplash"]
                                                         : ptcl_StockEffects["Effect_sboatwake"];
    const FixedVec3& position = soldier.pose.position;
    ptcl_SpawnEffectAt(nullptr, &kSplashVelocity, {position.x, position.y, waterHeight}, effect);
}

void floatInWater(WorldObject& soldier, const BodyStep& step)
{
    const Fixed water = env_Settings.waterHeight;
    FixedVec3& position = soldier.pose.position;
    if (water == 0 || position.z >= water || soldier.has(ObjectFlag::Indoors)) {
        soldier.flags.clear(ObjectFlag::InWater);
        return;
    }
    // One swell takes about 519 steps of the sum in brackets, and at 4 steps a pump that is some
    // 130 pumps.
    const double wave =
        ((position.x + position.y) / kSwellSpacing + kSwellPerPump * gameloop_State.frameCounter) * kSwellRadians;
    // Only a negative step height counts: it puts the soldier lower, while a positive one does not
    // lift him out of the water.
    position.z = water - kFloatDepth + math_FloatToInt(kBobHeight * std::sin(wave)) + std::min(step.stepHeight, 0);
    if (!soldier.has(ObjectFlag::InWater))
        splash(soldier, water);
    soldier.flags.set(ObjectFlag::InWater);
    soldier.flags.clear(ObjectFlag::Airborne);
}

// Four pumps of rising or falling at once.
void takeGroundStep(WorldObject& soldier, SoldierKind kind, const BodyStep& step)
{
    soldier.pose.position.z += soldier.velocity.z * kGroundStepPumps;
    // Taken after the vertical move and before body_TouchGround, so that org_TestBlocked sees only
    // the sideways push that the touch gave.
    const FixedVec3 intended = soldier.pose.position;
    const Fixed clearance = body_TouchGround(soldier, step);
    if (kind == Independent)
        org_TestBlocked(soldier, intended);
    // A clearance between zero and kFallHeight changes nothing, so small drops do not start a
    // fall. The water comes last because a floating soldier must lose the Airborne flag that
    // startFalling may just have set.
    if (clearance <= 0)
        body_Land(soldier);
    else if (clearance > kFallHeight)
        startFalling(soldier, kind);
    floatInWater(soldier, step);
}

void moveSquadSoldier(WorldObject& soldier, const BodyStep& step, bool groundStepDue)
{
    if (soldier.has(ObjectFlag::Climbing))
        climbToNextNode(soldier);
    else
        body_ApplyGravity(soldier);
    soldier.pose.position += step.travel + FixedVec3{soldier.velocity.x, soldier.velocity.y, 0};
    if (groundStepDue)
        takeGroundStep(soldier, Squad, step);
}

// The height that a ground step arrives at is reached a quarter at a time, so that the soldier does not judder.
void moveIndependentSoldier(WorldObject& soldier, const BodyStep& step, bool groundStepDue)
{
    SoldierState& state = soldier.soldier;
    Fixed& height = soldier.pose.position.z;
    soldier.pose.position += step.travel + FixedVec3{soldier.velocity.x, soldier.velocity.y, state.heightStep};
    if (!groundStepDue)
        return;

    const Fixed heightBefore = height;
    if (unitHas(soldier, UnitFlag::Flying)) {
        soldier.velocity.z = 0;
        // An eighth of the gap, at most one unit a ground step: 4 units too low gives half a unit,
        // and 16 units too low gives one, not two.
        height += std::clamp(fixed_Share(state.wantedHeight - height, kFlyingHeightShift), -kFixedOne, kFixedOne);
    } else {
        body_ApplyGravity(soldier, kGroundStepPumps);
    }
    takeGroundStep(soldier, Independent, step);
    state.heightStep = (height - heightBefore) / kGroundStepPumps;
    // What the division leaves over stays in the height. A rise of 10 gives a step of 2: the
    // height keeps 2 now, and the next four pumps add 8.
    height -= state.heightStep * kGroundStepPumps;
}

void think(WorldObject& soldier, SoldierKind kind)
{
    if (gamelink_Game().playingBack())
        return;
    const std::uint32_t phase = org_Phase(soldier, kind);
    body_BeginThink(soldier);
    // org_Respawn may delete the soldier, so nothing may touch him before the inUse test below.
    if (body_UpdateDeath(soldier, kind))
        org_Respawn(soldier);
    if (!soldier.inUse())
        return;

    settleBody(soldier, kind, phase);
    const auto hold = measureHold(soldier, kind);
    body_RideCarrier(soldier);
    slide(soldier);
    kind == Squad ? org_DecideOrg0(soldier) : org_DecideOrg1(soldier);
    turn(soldier, kind);

    const BodyStep step = body_StepAnimation(soldier);
    if (phase % kEventPumps == 0) {
        body_PlayEventSounds(soldier, kind, step);
        org_RunWeaponEvents(soldier, kind, step.events);
    }

    body_ApplyFriction(soldier);
    // A soldier who clings makes no move of his own: no travel from the animation, no gravity and
    // no ground step.
    if (hold && hold->distance < kHoldReach)
        cling(soldier, *hold);
    else if (kind == Squad)
        moveSquadSoldier(soldier, step, phase % kGroundStepPumps == 0);
    else
        moveIndependentSoldier(soldier, step, phase % kGroundStepPumps == 0);
}

bool replacesAtOnce(AnimId playing, AnimId requested, SoldierKind kind)
{
    using enum AnimId;
    const auto isWalk = [](AnimId id) { return anim_IsAmong(id, {WalkForward, WashWalk, SwimForward}); };
    const auto isRun = [](AnimId id) { return anim_IsAmong(id, {RunForward, WashRun}); };
    const auto isStand = [](AnimId id) { return anim_IsAmong(id, {Idle, Idle2, Idle3, SwimIdle, WashIdle}); };

    // Anything may end an independent soldier's guard, and burning waits for nothing. The test
    // relies on Burn to Burn4 standing together in AnimId.
    if (kind == Independent && (playing == Guard || (requested >= Burn && requested <= Burn4)))
        return true;
    // Gaits and stands give way at once only to another kind: CoverRun cuts into RunForward, but
    // going back from CoverRun to RunForward is queued. An animation not named here, such as a
    // reload, holds up an ordinary request.
    return (isWalk(playing) && !isWalk(requested)) || playing == JogForward ||
           ((isRun(playing) || playing == CoverRun) && !isRun(requested)) ||
           ((isStand(playing) || playing == CoverIdle) && !isStand(requested)) || playing == JumpLoop ||
           requested == JumpLoop || anim_IsDeath(requested);
}

AnimId availableGait(const WorldObject& soldier, AnimId animation)
{
    if (animation == AnimId::RunForward && !animmap_HasAnim(soldier.animPlayer, animation))
        animation = AnimId::JogForward;
    if (animation == AnimId::JogForward && !animmap_HasAnim(soldier.animPlayer, animation))
        animation = AnimId::WalkForward;
    return animation;
}

} // namespace

void org_ControlOrg0(WorldObject& soldier)
{
    think(soldier, Squad);
}

void org_ControlOrg1(WorldObject& soldier)
{
    think(soldier, Independent);
}

std::uint32_t org_Phase(const WorldObject& soldier, SoldierKind kind)
{
    const int offset = kind == Squad ? obj_IndexOf(&soldier) : kind == Independent ? kPhasePerId * soldier.id : 0;
    return gameloop_State.frameCounter + std::uint32_t(offset);
}

std::optional<FixedVec3> org_HoldPoint(const WorldObject& soldier, SoldierKind kind)
{
    WorldObject* held = soldier.soldier.attachObject;
    if (!held || !held->inUse())
        return std::nullopt;
    if (kind == Squad)
        return obj_GetNamedPointWorld(*held, "attach");

    const int number = soldier.soldier.holdPoint;
    // Point numbers start at 1, so 0 or a number past the model's last point means there is
    // nothing to hold.
    if (!held->model || number < 1 || number > std::ssize(held->model->points))
        return std::nullopt;
    const ModelUserPoint& point = held->model->points[number - 1];
    return model_GetNodeTransform(obj_UpdateMatrix(*held), nullptr, *held, point, *held->model).position;
}

void org_RequestAnimation(WorldObject& soldier, SoldierKind kind, AnimId requested)
{
    const AnimId available = availableGait(soldier, requested);
    // A squad soldier is judged by the gait he asked for, an independent one by the gait his model
    // can play; either way the available one is what plays.
    const AnimId judged = kind == Squad ? requested : available;
    if (judged == soldier.soldier.animation)
        return;
    if (replacesAtOnce(soldier.soldier.animation, judged, kind))
        body_PlayNow(soldier, available);
    else
        soldier.soldier.queuedAnimation = available;
}
