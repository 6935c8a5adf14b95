/*
 * Turns a unit's route order into a heading and distance, and drives trains and ambient sound
 * emitters from their periodic hooks. obj_FollowRoute works out the goal without changing
 * anything; route_Advance calls it and then moves the order on when the node is reached. A train
 * takes its heading from that goal and its speed from its group's record. The hooks set
 * periodicCountdown to choose when they run next.
 */
#include "world/route_followers.h"

#include "core/base/random.h"
#include "world/destruction.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/routes.h"
#include "world/session.h"
#include "world/sides.h"
#include "world/sound_emitters.h"

namespace {

constexpr Fixed kFollowRadius = fixed_FromUnits(16);
constexpr int kTrainInterval = 64;
constexpr int kQuickTrainInterval = 16;
constexpr int kTrainExplosion = 60;

RouteGoal goalAt(const WorldObject& object, const WorldObject& goal, Fixed arrivalRadius)
{
    const FixedVec3& from = object.pose.position;
    return {geo_Bearing(from, goal.pose.position), math_ApproxDistPoints(from, goal.pose.position), arrivalRadius};
}

std::optional<RouteGoal> nodeGoal(const WorldObject& object, const RouteOrder& order)
{
    // Route 0 stands for none, so it gives no goal although the table has an entry for it.
    const WorldObject* marker = order.route != 0 ? route_GetMarker(order.route, order.node) : nullptr;
    if (!marker)
        return std::nullopt;
    const FixedVec3& from = object.pose.position;
    const FixedVec3& to = marker->pose.position;
    return RouteGoal{geo_Bearing(from, to), route_FlatDistance(from, to), marker->radius, marker->marker.value};
}

void driveTrain(WorldObject& train)
{
    const std::optional<RouteGoal> goal = route_Advance(train);
    if (goal)
        train.pose.heading = goal->heading;
    // route_Advance returns the goal it measured before clearing the order, so a goal together
    // with mode None means that the route ended in this very call. A goal also proves that
    // train.unit is not null.
    const bool routeEnded = goal && train.unit->route.mode == RouteMode::None;

    const SideRecord* group = side_Get(train.group);
    const Fixed orderedSpeed = group ? group->timer : 0;
    // The whistle sounds as the train is ordered off from a standstill, so this must come before
    // wantedSpeed is overwritten.
    if (train.wantedSpeed == 0 && orderedSpeed != 0 && net_Session.hostPlays)
        if (const SoundSet* whistle = sound_FindSet("TRAIN_WHISTLE"))
            netlink_Server().soundAtPoint(whistle, train.pose.position);
    train.wantedSpeed = orderedSpeed;
    train.flags.set(ObjectFlag::StateChanged);
    train.periodicCountdown = routeEnded ? kQuickTrainInterval : kTrainInterval;
    if (net_Session.hostPlays)
        sound_StartClassLoop(train, 0, kFixedOne);
}

} // namespace

std::optional<RouteGoal> obj_FollowRoute(const WorldObject& object)
{
    if (!object.unit)
        return std::nullopt;
    const RouteOrder& order = object.unit->route;
    switch (order.mode) {
    case RouteMode::Route: return nodeGoal(object, order);
    case RouteMode::FollowObject:
        // The pointer counts only while the id still matches the one in the order; otherwise there
        // is no goal.
        if (order.object && order.object->id == order.objectId)
            return goalAt(object, *order.object, kFollowRadius);
        break;
    case RouteMode::GoToPoint:
    case RouteMode::ReturnToPoint:
        if (order.object)
            return goalAt(object, *order.object, kFixedOne);
        break;
    // Distance 0 with the present heading: there is a goal, but it is already met.
    case RouteMode::Stand: return RouteGoal{object.pose.heading, 0, kFixedOne};
    default: break;
    }
    return std::nullopt;
}

std::optional<RouteGoal> route_Advance(WorldObject& object)
{
    const std::optional<RouteGoal> goal = obj_FollowRoute(object);
    // Less than two pumps' travel also counts as arrival, so a fast object does not run past a
    // small radius: at speed 5, with a radius of 4, a distance of 9 is enough. route_PassNode
    // changes the node in the order itself; when it returns false the order is cleared. The goal
    // returned is still the one for the node just reached.
    if (goal && object.unit->route.mode == RouteMode::Route &&
        (goal->distance <= goal->arrivalRadius || goal->distance < 2 * object.speed) &&
        !route_PassNode(object, object.unit->route.route, object.unit->route.node))
        object.unit->route = {};
    return goal;
}

int route_FindNearestNode(const WorldObject& object, int route)
{
    const Route* nodes = object.unit ? route_Get(route) : nullptr;
    int nearest = 0;
    std::int64_t least = INT64_MAX;
    for (int node = 0; nodes && node < nodes->nodeCount; ++node) {
        const WorldObject* marker = route_GetMarker(route, node);
        if (!marker)
            continue;
        const FixedVec3 offset = marker->pose.position - object.pose.position;
        // Whole units keep the sum of squares well inside 64 bits, but nodes less than a unit
        // apart in distance can come out equal.
        const std::int64_t x = fixed_ToUnits(offset.x), y = fixed_ToUnits(offset.y), z = fixed_ToUnits(offset.z);
        if (const std::int64_t squared = x * x + y * y + z * z; squared <= least) {
            least = squared;
            nearest = node;
        }
    }
    return nearest;
}

Fixed route_FlatDistance(const FixedVec3& a, const FixedVec3& b)
{
    // The longer side plus half the shorter: 30 by 40 gives 55, where the true distance is 50. The
    // height is left out.
    const auto [shorter, longer] = std::minmax({fixed_Abs(a.x - b.x), fixed_Abs(a.y - b.y)});
    return longer + shorter / 2;
}

void unit_AdvanceTimers(WorldObject& object, int frames)
{
    if (UnitState* unit = object.unit) {
        for (int& time : unit->elapsed)
            time += frames;
        for (int& countdown : unit->countdowns)
            countdown = std::max(countdown - frames, 0);
        const bool seen = unit->flags.has(UnitFlag::TargetSeen);
        // Time in sight grows at about three quarters of the rate of time out of sight: 16 frames
        // add (8 + 16) / 2 = 12 here but 16 below. Seeing the target resets one timer, and losing
        // it resets the other.
        unit->inSightTime = seen ? unit->inSightTime + (frames / 2 + frames) / 2 : 0;
        unit->outOfSightTime = seen ? 0 : unit->outOfSightTime + frames;
    }
    object.flags.set(ObjectFlag::StateChanged);
    object.periodicCountdown = frames;
}

void objtype_LocoPeriodic(WorldObject& object, HookReason)
{
    // A machine that is not hosting keeps the sound going and leaves the train's movement and
    // destruction to the host.
    if (!net_Session.hosting) {
        sound_StartClassLoop(object, 0, kFixedOne);
        object.periodicCountdown = kQuickTrainInterval;
        return;
    }
    // The second stage of destruction: the call that finds the health gone sets Dead, and the next
    // one, 16 pumps later, comes here to make the husk.
    if (object.has(ObjectFlag::Dead)) {
        obj_MarkDestroyed(object, {ObjectFlag::Husk, ObjectFlag::StateChanged});
        obj_StampDestruction(object);
        object.periodicCountdown = kDeadInterval;
        return;
    }
    driveTrain(object);
    // Tested after driveTrain, so that the zero speed and the short countdown replace the values
    // it has just set.
    if (object.health < 1) {
        obj_MarkDestroyed(object, {ObjectFlag::Dead, ObjectFlag::StateChanged});
        object.wantedSpeed = 0;
        obj_Explode(object, kTrainExplosion);
        object.periodicCountdown = kQuickTrainInterval;
    }
}

void objtype_EnvsPeriodic(WorldObject& object, HookReason reason)
{
    if (reason != HookReason::Countdown || !object.item)
        return;
    obj_PlayAmbientSound(object);
    const ItemKindBlock& times = object.item->kind;
    // The wait is the base time plus a random share of the added time: a base of 100, an addition
    // of 200 and a draw of one half give 200.
    object.periodicCountdown = times.get(KindWord::BaseTime) + fixed_Mul(math_Rand(), times.get(KindWord::AddedTime));
}
