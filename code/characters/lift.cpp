/*
 * Raises a lift while its rider stands on it and lets it sink back otherwise, moving by the state
 * chosen in the previous think and then choosing the next.
 */
#include "characters/soldier.h"
#include "world/game_sound.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/sound_emitters.h"

namespace {

// At 1/64 unit a think, the 8 units take 512 thinks and end exactly on the limit.
constexpr Fixed kLiftStep = kFixedOne / 64;
constexpr Fixed kLiftTravel = fixed_FromUnits(8);
constexpr int kClientPeriod = 15;

LiftMotion nextMotion(const WorldObject& lift)
{
    const LiftState& state = lift.lift;
    // A remembered rider counts only while actually supported by this lift.
    if (state.rider && state.rider->supportObject == &lift)
        return state.heightOffset >= kLiftTravel ? LiftMotion::AtRest : LiftMotion::Rising;
    return state.heightOffset > 0 ? LiftMotion::Sinking : LiftMotion::AtRest;
}

void soundChange(WorldObject& lift)
{
    if (lift.lift.motion == LiftMotion::AtRest && lift.item)
        sound_PlayAt(sound_FindSet(lift.item->interruptSound.name), lift.pose.position, &lift);
    if (net_Session.hostPlays)
        sound_StartClassLoop(lift, 0, kFixedOne);
}

} // namespace

void lift_Periodic(WorldObject& lift, HookReason)
{
    if (net_Session.hosting)
        lift.flags.set(ObjectFlag::StateChanged);
    lift.periodicCountdown = net_Session.hosting ? kPumpsPerSecond : kClientPeriod;
}

void lift_Think(WorldObject& lift)
{
    LiftState& state = lift.lift;
    // Needs Sinking and Rising to be the neighbours of AtRest, giving -1, 0 or 1 steps.
    const Fixed step = (int(state.motion) - int(LiftMotion::AtRest)) * kLiftStep;
    lift.previous = lift.pose;
    state.heightOffset += step;
    lift.pose.position.z += step;
    lift.velocity.z = step;
    obj_RefreshStaticMatrix(lift);

    state.motion = nextMotion(lift);
    if (state.motion != state.lastMotion) {
        state.lastMotion = state.motion;
        soundChange(lift);
    }
}
