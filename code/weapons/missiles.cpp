/*
 * Steers the Stinger and the Hellfire pump by pump and carries their guidance between machines.
 * Each control function finds a target point, turns it into heading and pitch errors and hands
 * those to ordnance_Steer, which rewrites the velocity; what must last between pumps lies in the
 * round's GuidanceState. The Stinger follows an object and searches again by a timer, while the
 * Hellfire goes through phases toward a point. Clients steer too, but leave searching and judging
 * the Stinger's course to the host, whose news arrives through ordnance_SerializeState and
 * replaces their guidance.
 */
#include "weapons/missiles.h"

#include "characters/ai/state_machine.h"
#include "net/messages/object_messages.h"
#include "net/server/sending.h"
#include "weapons/ammodef.h"
#include "weapons/gunship/gunship.h"
#include "weapons/ordnance.h"
#include "weapons/rounds.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/target_angles.h"
#include "world/unit_state.h"

namespace {

// About 0.56 degrees a pump, so an error of 3 degrees takes six pumps to turn out.
constexpr Angle kDefaultTurnRate = 0x66C43E;

constexpr int kSearchInterval = 15;
// A Stinger's timer counts down while positive and starts a search at 0. This value is below both,
// so it stays put until something sets the timer anew.
constexpr int kNeverSearch = -1;
constexpr int kLaunchPumps = 2;
constexpr int kSeekerQuery = 0;
constexpr int kLockConeFactor = 8;
constexpr std::uint32_t kOnCourse = 0x16C16C0;    // 2 degrees.
constexpr std::uint32_t kPassedBy = 0x3FFFFFC0;   // Just under 90.
constexpr std::uint32_t kLeftBehind = 0x471C7180; // 100.
constexpr Fixed kAlarmRange = fixed_FromUnits(400);
constexpr int kWarningPumps = 31;

constexpr int kStraightPumps = 6;
constexpr int kLaserQuery = 5;
constexpr Fixed kShortestLoft = fixed_FromUnits(300);
constexpr Fixed kLongestLoft = fixed_FromUnits(1000);

// A guided missile keeps its own speed within these shares of its ammunition's.
constexpr Fixed kSlowestShare = kFixedOne * 3 / 8;
constexpr Fixed kFastestShare = kFixedOne * 3 / 2;

// The order matters: enterPhase steps to the next by adding one, loft indexes kLoftTable with the
// value, and the number itself travels in the Phase record.
enum HellfirePhase { kLaunching, kClimbing, kCruising, kDescending, kTerminal };

// Both are shares of the loft distance: how near a phase ends, and how far above the target it aims.
constexpr struct {
    // The phase ends once the level distance, divided by the loft distance, falls below this.
    Fixed endsAt;
    Fixed climb;
} kLoftTable[] = {
    {fixed_FromFloat(1.0), fixed_FromFloat(0.6)},
    {fixed_FromFloat(0.55), fixed_FromFloat(0.5)},
    {fixed_FromFloat(0.5), fixed_FromFloat(0.4)},
    {fixed_FromFloat(0.3), fixed_FromFloat(0.15)},
    {fixed_FromFloat(0.15), 0},
};

// A launcher that cannot be asked leaves the target as it is.
void askLauncher(WorldObject& round, int mode)
{
    const TargetQueryFn query = round.owner && round.owner->item ? round.owner->item->targetQuery : nullptr;
    if (query)
        query(*round.owner, mode, &round.round.guidance.targetPoint, &round.round.guidance.target);
}

TargetAngles anglesToTargetPoint(const WorldObject& round)
{
    // The angles are relative to the missile's own pose, so zero heading and zero pitch mean that
    // it points straight at the target.
    return ordnance_AnglesToTarget(math_BuildObjectMatrix(round.pose), round.round.guidance.targetPoint.position);
}

std::uint32_t largerError(const TargetAngles& angles)
{
    // Taking the worse of the two axes means that a missile counts as off course when either is
    // out, even if the other is perfect.
    return std::max(geo_AngleSize(angles.heading), geo_AngleSize(angles.pitch));
}

void detonate(WorldObject& round)
{
    // Finished makes the control function return early from the next pump on, so the missile is no
    // longer steered. The rest of the present pump still runs unless the caller returns.
    round.round.guidance.state.set(GuidanceFlag::Finished);
    round.round.flags.set(AmmoFlag::DetonateNow);
    ordnance_SendState(round, MissileNews::Detonate);
}

void setTarget(GuidanceState& guidance, WorldObject* target, int timer)
{
    // Locked follows the pointer here. The two can part later, when the target object leaves the
    // world or judgeCourse gives up the lock, and dropDeadTarget depends on telling those cases
    // apart.
    guidance.target = target;
    guidance.state.set(GuidanceFlag::Locked, target != nullptr);
    guidance.timer = timer;
}

void takeLaunchersTarget(WorldObject& stinger)
{
    GuidanceState& guidance = stinger.round.guidance;
    guidance.state.set(GuidanceFlag::LaunchDone);
    askLauncher(stinger, kSeekerQuery);
    // With a target from the launcher, every machine but a client will look again after
    // kSearchInterval. Without one, the timer is started in single player alone, so a multiplayer
    // Stinger fired without a lock does not begin by hunting for itself.
    const bool searches = guidance.target ? !net_Session.isNetworkClient() : !net_Session.multiplayer;
    setTarget(guidance, guidance.target, searches ? kSearchInterval : kNeverSearch);
}

void dropDeadTarget(WorldObject& stinger)
{
    GuidanceState& guidance = stinger.round.guidance;
    // A target that has left the world leaves the lock without an object.
    if (!guidance.state.has(GuidanceFlag::Locked) || (guidance.target && guidance.target->health > 0))
        return;
    // Zero lets ordnance_StingerControl search in this same pump, because it tests the timer right
    // after this call. A client waits for the host to name a new target.
    setTarget(guidance, nullptr, net_Session.isNetworkClient() ? kNeverSearch : 0);
    ordnance_SendState(stinger, MissileNews::LockLost);
}

void search(WorldObject& stinger)
{
    GuidanceState& guidance = stinger.round.guidance;
    WorldObject* found = ordnance_SeekTarget(stinger);
    const bool decoyed = rounds_IsAirFlare(found);
    // A flare is not kept as a target: the missile loses its lock and flies at the spot where the
    // flare was seen. Finding nothing also clears the lock, but the old target point stays and is
    // still flown at.
    setTarget(guidance, decoyed ? nullptr : found, kSearchInterval);
    if (decoyed)
        guidance.targetPoint = found->pose;
    if (found)
        ordnance_SendState(stinger, decoyed ? MissileNews::Decoyed : MissileNews::Locked);
}

// A wide seeker's cone wraps round as an angle does.
std::uint32_t lockCone(const AmmoDef& ammunition)
{
    // The product is cut to 32 bits. A boresight angle of 10 degrees gives a cone of 80, while 30
    // gives 240, which as a signed angle is minus 120 and so has a size of 120.
    return geo_AngleSize(Angle(std::uint32_t(ammunition.boresightAngle) * kLockConeFactor));
}

// False when the missile has arrived.
bool judgeCourse(WorldObject& stinger, const AmmoDef& ammunition, const TargetAngles& angles)
{
    GuidanceState& guidance = stinger.round.guidance;
    const std::uint32_t error = largerError(angles);
    // Being more than 2 degrees off restarts the timer, so a missile that is still turning does
    // not search. It takes a run of pumps on course to bring the timer to zero.
    if (error > kOnCourse)
        guidance.timer = kSearchInterval;
    if (guidance.state.has(GuidanceFlag::Locked) && error > lockCone(ammunition)) {
        guidance.state.clear(GuidanceFlag::Locked);
        // This must come after the restart above, or the missile would wait a whole interval
        // instead of searching on the next pump.
        guidance.timer = 0;
        ordnance_SendState(stinger, MissileNews::LockLost);
    }
    // The target is now beside or behind the missile. The function goes on, so the missile is
    // still steered this once while the detonation is pending.
    if (error > kPassedBy)
        detonate(stinger);
    guidance.lastDistance = angles.distance;
    if (angles.distance < kFixedHalf) {
        detonate(stinger);
        return false;
    }
    if (angles.levelDistance < kAlarmRange && guidance.target && guidance.target->aiBlock)
        ai_PostMessage({AIMSG_MISSILE_ALARM, guidance.target->aiBlock});
    return true;
}

bool isFromGunship(const WorldObject& round)
{
    // The gunship is recognised by its frame function, which may stand in either of the two hooks.
    return round.owner && (round.owner->think == heli_Frame || round.owner->subStepThink == heli_Frame);
}

void enterPhase(GuidanceState& guidance, int phase)
{
    guidance.phase = std::uint16_t(phase);
    // The flag is kept until ordnance_HellfireControl sends the news, which it does after loft, so
    // that the record holds the phase and the point as loft left them.
    guidance.state.set(GuidanceFlag::PhaseChanged);
}

// False when the target is right below or above, and the missile has gone off.
bool acquire(WorldObject& hellfire)
{
    GuidanceState& guidance = hellfire.round.guidance;
    guidance.state.set(GuidanceFlag::LaunchDone);
    // A target held by the firing unit comes before the launcher's laser. The owner is known to
    // exist, since the control function returns early without one.
    if (WorldObject* target = hellfire.owner->unit ? hellfire.owner->unit->target : nullptr) {
        setTarget(guidance, target, guidance.timer);
        guidance.targetPoint.position = obj_GetTargetPoint(*target);
    } else {
        askLauncher(hellfire, kLaserQuery);
    }
    const Fixed distance = anglesToTargetPoint(hellfire).levelDistance;
    if (distance == 0) {
        detonate(hellfire);
        return false;
    }
    // A target 2000 units away is lofted as if at 1000, and one at 100 as if at 300, which keeps
    // the climb within bounds.
    guidance.loftDistance = std::clamp(distance, kShortestLoft, kLongestLoft);
    // loft starts from this copy while climbing and cruising, because it overwrites the target
    // point itself.
    guidance.aimPoint = guidance.targetPoint.position;
    ordnance_SendState(hellfire, MissileNews::KeepAlive);
    enterPhase(guidance, kClimbing);
    return true;
}

// It climbs toward points above where the target was at launch, and comes down above where it is now.
TargetAngles loft(WorldObject& hellfire)
{
    GuidanceState& guidance = hellfire.round.guidance;
    // With a loft distance of 1000, climbing aims 500 units above the target until the level
    // distance is under 550, cruising 400 above until it is under 500, and descending 150 above
    // until it is under 300.
    const auto [endsAt, climb] = kLoftTable[guidance.phase];
    if (guidance.phase == kDescending)
        askLauncher(hellfire, kLaserQuery);
    else
        guidance.targetPoint.position = guidance.aimPoint;
    guidance.targetPoint.position.z += fixed_Mul(climb, guidance.loftDistance);

    const TargetAngles angles = anglesToTargetPoint(hellfire);
    // The test for zero guards the division: when a Phase record moves a client past launching
    // before acquire has run, no loft distance has been worked out there.
    if (guidance.loftDistance > 0 && fixed_Div(angles.levelDistance, guidance.loftDistance) < endsAt)
        enterPhase(guidance, guidance.phase + 1);
    if (guidance.phase == kTerminal) {
        // home runs in this same pump and compares against the last distance. The largest value
        // keeps its first comparison from setting the missile off.
        guidance.lastDistance = INT32_MAX;
        guidance.timer = 0;
    }
    return angles;
}

TargetAngles home(WorldObject& hellfire)
{
    askLauncher(hellfire, kLaserQuery);
    const TargetAngles angles = anglesToTargetPoint(hellfire);
    // Both signs are needed: the target more than 100 degrees off the nose, and the distance
    // growing. A missile that is badly aimed but still closing in flies on.
    if (largerError(angles) > kLeftBehind && angles.distance > hellfire.round.guidance.lastDistance)
        detonate(hellfire);
    return angles;
}

Fixed hellfireSpeed(const WorldObject& hellfire, const AmmoDef& ammunition)
{
    // The speed carries over from the last pump's velocity, from which gravity was taken, so a
    // climb slows the missile and a dive quickens it. With an ammunition speed of 80 it stays
    // between 30 and 120.
    const Fixed slowest = fixed_Mul(ammunition.speed(), kSlowestShare);
    const Fixed fastest = fixed_Mul(ammunition.speed(), kFastestShare);
    return std::min(std::max(rounds_CoarseLength(hellfire.velocity) << 8, slowest), fastest);
}

void pack(ByteWriter& out, const GuidanceState& guidance, MissileNews news, bool fromClient)
{
    // apply must read just what is written here, in the same order. A phase is followed by the
    // target point, by way of the fallthrough.
    switch (news) {
    case MissileNews::Detonate:
    case MissileNews::LockLost: out.u8(0); break;
    case MissileNews::Locked: objdata_WriteTarget(out, guidance.target); break;
    case MissileNews::Phase: out.u32(guidance.phase); [[fallthrough]];
    case MissileNews::Decoyed: out.vec3(guidance.targetPoint.position); break;
    case MissileNews::KeepAlive:
        if (fromClient)
            out.vec3(guidance.aimPoint);
        break;
    }
}

// A record that is cut short, or names no object, changes nothing.
void apply(ByteReader& in, RoundState& round, MissileNews news, bool fromClient)
{
    // Everything is read into a copy, which replaces the real guidance only after the reader
    // proves to be in order.
    GuidanceState guidance = round.guidance;
    switch (news) {
    case MissileNews::Detonate:
        in.skip(1);
        guidance.state.set(GuidanceFlag::Finished);
        break;
    case MissileNews::LockLost:
        in.skip(1);
        // The timer is switched off whenever the host changes the lock, since the client is not to
        // search for itself.
        setTarget(guidance, nullptr, kNeverSearch);
        break;
    case MissileNews::Locked:
        setTarget(guidance, objdata_ReadTarget(in), kNeverSearch);
        if (!guidance.target)
            in.fail();
        break;
    case MissileNews::Phase:
        guidance.phase = std::uint16_t(in.u32());
        guidance.targetPoint.position = in.vec3();
        break;
    case MissileNews::Decoyed:
        guidance.targetPoint.position = in.vec3();
        setTarget(guidance, nullptr, kNeverSearch);
        break;
    case MissileNews::KeepAlive:
        if (fromClient)
            guidance.aimPoint = in.vec3();
        break;
    }
    if (!in.ok())
        return;
    round.guidance = guidance;
    // The flag belongs to the round and not to the guidance, so it has to wait until the record is
    // accepted.
    if (news == MissileNews::Detonate)
        round.flags.set(AmmoFlag::DetonateNow);
}

Delivery deliveryOf(MissileNews news)
{
    switch (news) {
    // News of the end is repeated for two seconds and a decoy for one, while the rest goes with
    // the default repetition.
    case MissileNews::Detonate: return net_RepeatedFor(2 * kPumpsPerSecond);
    case MissileNews::Decoyed: return net_RepeatedFor(kPumpsPerSecond);
    default: return net_RepeatedFor();
    }
}

} // namespace

void ordnance_StingerInit(WorldObject& round)
{
    round.round.guidance.timer = net_Session.isNetworkClient() ? kNeverSearch : kSearchInterval;
}

void ordnance_StingerControl(WorldObject& round)
{
    GuidanceState& guidance = round.round.guidance;
    const AmmoDef* ammunition = ammodef_Get(round.round.ammoIndex);
    if (guidance.state.has(GuidanceFlag::Finished) || !ammunition)
        return;
    if (guidance.timer > 0)
        --guidance.timer;
    // A countdown of -1 means that the round's life is over, which the clients must hear even if
    // nothing was hit.
    if (round.periodicCountdown == -1)
        ordnance_SendState(round, MissileNews::Detonate);
    // For its first two pumps the missile flies as it was launched. LaunchDone makes sure that the
    // launcher is asked just once.
    if (round.round.initialAge - round.periodicCountdown < kLaunchPumps) {
        if (!guidance.state.has(GuidanceFlag::LaunchDone))
            takeLaunchersTarget(round);
        return;
    }

    const bool decides = !net_Session.isNetworkClient();
    dropDeadTarget(round);
    // dropDeadTarget has to come first, as it may have just set the timer to zero.
    if (decides && guidance.timer == 0)
        search(round);
    if (!guidance.target)
        guidance.state.clear(GuidanceFlag::Locked);
    if (guidance.target && guidance.state.has(GuidanceFlag::Locked))
        guidance.targetPoint.position = obj_GetTargetPoint(*guidance.target);
    else if (guidance.targetPoint.position == FixedVec3{})
        return;

    const TargetAngles angles = anglesToTargetPoint(round);
    if (decides && !judgeCourse(round, *ammunition, angles))
        return;
    if (guidance.target && guidance.target == player_State.object) {
        // The warning is renewed on each pump that the missile is guided at the local player, and
        // so outlasts the guidance a little.
        player_State.missileWarning = kWarningPumps;
        gamelink_Game().trackObject(round);
    }
    ordnance_Steer(round, angles.pitch, angles.heading, ammunition->speed());
}

void ordnance_HellfireControl(WorldObject& round)
{
    GuidanceState& guidance = round.round.guidance;
    const AmmoDef* ammunition = ammodef_Get(round.round.ammoIndex);
    if (!round.owner)
        guidance.state.set(GuidanceFlag::Finished);
    if (guidance.state.has(GuidanceFlag::Finished) || !ammunition || !isFromGunship(round))
        return;

    if (guidance.phase == kLaunching) {
        // Here the Hellfire's timer counts up: six pumps take it from 0 to 6, and the seventh
        // calls acquire.
        if (guidance.timer < kStraightPumps)
            ++guidance.timer;
        else if (!acquire(round))
            return;
    }
    TargetAngles angles;
    // The phase may have come from a record, so this check also keeps the index into kLoftTable in
    // range.
    if (guidance.phase >= kClimbing && guidance.phase <= kDescending)
        angles = loft(round);
    if (guidance.state.has(GuidanceFlag::PhaseChanged)) {
        guidance.state.clear(GuidanceFlag::PhaseChanged);
        ordnance_SendState(round, MissileNews::Phase);
    }
    // This is tested after loft rather than as an alternative to it, so the pump that ends the
    // descent already homes on the target itself.
    if (guidance.phase == kTerminal)
        angles = home(round);

    guidance.lastDistance = angles.distance;
    ordnance_Steer(round, angles.pitch, angles.heading, hellfireSpeed(round, *ammunition));
    // This has to follow ordnance_Steer, which replaces the whole velocity.
    round.velocity.z -= kGravity;
}

WorldObject* ordnance_SeekTarget(WorldObject& round)
{
    const AmmoDef* ammunition = ammodef_Get(round.round.ammoIndex);
    if (!ammunition)
        return nullptr;
    SensorRecord seeker;
    seeker.pose = round.pose;
    seeker.owner = &round;
    // The seeker's owner is the missile, so the owner's owner is the launcher, which must not draw
    // its own missile.
    seeker.flags = {SensorFlag::Heat, SensorFlag::Characters, SensorFlag::Items, SensorFlag::SenseEvents,
                    SensorFlag::SkipOwnersOwner};
    seeker.ranking = net_Session.multiplayer ? SensorRanking::HeatSeeker : SensorRanking::NearestToAxis;
    seeker.heatRange = fixed_FromUnits(ammunition->heatRange);
    seeker.heatHalfAngle = std::uint32_t(ammunition->boresightAngle);
    seeker.team = round.owner ? round.owner->team : round.team;
    return sensor_Scan(seeker);
}

void ordnance_Steer(WorldObject& round, Angle pitchError, Angle yawError, Fixed speed)
{
    const AmmoDef* ammunition = round.round.ammoIndex != 0 ? ammodef_Get(round.round.ammoIndex) : nullptr;
    const auto limited = [ammunition](Angle error, Angle AmmoDef::*rate) {
        // Ammunition without a positive rate, or no ammunition at all, turns at the default rate.
        const Angle limit = ammunition && ammunition->*rate > 0 ? ammunition->*rate : kDefaultTurnRate;
        return std::clamp(error, -limit, limit);
    };
    round.pose.pitch += limited(pitchError, &AmmoDef::maxPitchRate);
    round.pose.heading += limited(yawError, &AmmoDef::maxYawRate);

    FixedMatrix orientation = math_FixedIdentity();
    math_FixedFromAngles(orientation, round.pose.heading, round.pose.pitch, 0);
    // The new velocity points along the nose at the given speed, so any sideways drift is gone.
    // Roll is left out because turning about the nose does not move it.
    round.velocity = math_RotateVector(orientation, {speed, 0, 0});
}

FixedVec3 ordnance_LeadOffset(const FixedVec3& from, const FixedVec3& targetVelocity, const FixedVec3& to,
                              const AmmoDef& ammunition)
{
    const Fixed speed = ammunition.speed();
    if (speed == 0)
        return {};
    const Fixed distance = ordnance_AnglesToTarget(math_FixedTranslation(from), to).distance;
    // Whole pumps only: 1000 units at 30 a pump make 33, so a target moving 2 units a pump is led
    // by 66. The distance is to where the target is now, which makes this an estimate.
    const int pumps = distance / speed;
    return {targetVelocity.x * pumps, targetVelocity.y * pumps, targetVelocity.z * pumps};
}

void ordnance_SendState(WorldObject& round, MissileNews news)
{
    if (!net_Session.isMultiplayerHost())
        return;
    std::array<std::byte, kMaxPayload> buffer;
    if (const ByteSpan record = objdata_PackForOwner(round, buffer, int(news)); !record.empty())
        server_SendToPlayers(kClientsInGame, to_client::RoundState{record}, deliveryOf(news));
}

bool ordnance_SerializeState(NetStateContext& context)
{
    if (context.part < int(MissileNews::Detonate) || context.part > int(MissileNews::KeepAlive))
        return false;
    const auto news = MissileNews(context.part);
    const bool fromClient = context.mode == NetStateMode::ClientPacks || context.mode == NetStateMode::HostApplies;
    if (context.packs())
        pack(*context.out, context.object.round.guidance, news, fromClient);
    else if (!net_Session.hosting)
        apply(*context.in, context.object.round, news, fromClient);
    return true;
}
