/*
 * Takes one movement decision for a soldier: which way he should face and which animation he
 * should play. He either heads straight for the target or follows the navigation nodes, and then
 * Steering finds the node that he has reached, plans from there, picks a point to aim at and fits
 * his gait to the turn and to the room. Only the next few nodes survive between decisions, in the
 * unit's NavState, and the full path is scratch memory that each search overwrites. Claims on
 * nodes are counted from that stored state, so it is changed only between a release and a new
 * claim.
 */
#include "characters/path_following.h"

#include "characters/bearings.h"
#include "characters/nav_nodes.h"
#include "core/base/random.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/movement.h"
#include "world/unit_state.h"
#include "world/world_object.h"

#include <utility>

namespace {

// Ordered, and equal to the width class that each needs.
enum Gait : int { Stand, Walk, Jog, Run };

// The states from FirstInAir to LastInAir count decisions made after the Airborne flag is gone.
enum JumpState : int { NoJump, ToTakeOff, AtTakeOff, FirstInAir, LastInAir = 6 };

constexpr Fixed kJumpPush = kFixedOne / 8;
constexpr Fixed kJumpLift = 0x1D00;
constexpr std::uint16_t kJumpOrClimb = kJumpLink | kClimbLink;

constexpr Fixed kRoomToJog = fixed_FromFloat(1.5);
constexpr Fixed kRoomToRun = fixed_FromUnits(3);
constexpr Fixed kLongStretch = fixed_FromUnits(6);

constexpr std::uint32_t degrees(double size)
{
    // A full turn is 2^32, so 90 degrees become 0x40000000 and angles wrap round by themselves.
    return std::uint32_t(size / 360 * 0x1p32);
}

constexpr std::uint32_t kFacingTheWay = degrees(11.25);
// Past this a soldier stops to turn, does not jump, and counts as having overshot his node.
constexpr std::uint32_t kSharpTurn = degrees(90);
// A soldier walks on through a turn up to kSharpTurn, but does not start walking into one past this.
constexpr std::uint32_t kSharpTurnFromStanding = degrees(67.5);
// How far a soldier may turn and still jog, by the gait that he has.
constexpr std::uint32_t kJogTurnFromStanding = degrees(16.875);
constexpr std::uint32_t kJogTurnFromWalking = degrees(33.75);
constexpr std::uint32_t kJogTurnOtherwise = degrees(67.5);
constexpr int kDirectionalAnimations = 8; // Forward, back, the sides and the diagonals.
constexpr int kJitterMask = 0xFFF;        // Each side of the jitter is at most this, in 65536ths of a turn.

NavPath foundPath;

Gait gaitOf(AnimId id)
{
    using enum AnimId;
    const auto within = [id](AnimId first, AnimId last) { return id >= first && id <= last; };
    // The ranges rely on the directional variants of an animation having consecutive ids. Climbing
    // and swimming count as walking, and whatever is not listed counts as standing.
    if (within(WalkForward, WalkProneForward + (kDirectionalAnimations - 1)) || within(ClimbIdle, ClimbLeft) ||
        id == SwimForward || id == WashWalk)
        return Walk;
    if (within(RunForward, RunForward + (kDirectionalAnimations - 1)) || id == WashRun || id == CoverRun)
        return Run;
    return id == JogForward ? Jog : Stand;
}

AnimId animationOf(Gait gait)
{
    constexpr AnimId kAnimations[] = {AnimId::Idle, AnimId::WalkForward, AnimId::JogForward, AnimId::RunForward};
    return kAnimations[gait];
}

Angle jitter()
{
    const int first = math_RandB() & kJitterMask;
    const int second = math_RandB() & kJitterMask;
    // The difference of two draws centres on 0 and favours small angles. At most it is just under
    // 22.5 degrees to either side, and the shift turns 65536ths of a turn into the full range of
    // an angle.
    return (second - first) << 16;
}

// The farther a soldier has to turn the slower he goes, and he keeps a gait more readily than he takes it up.
Gait walkForTurn(Gait current, std::uint32_t turn)
{
    // Only standing and walking soldiers are stopped. One who jogs with 120 degrees to turn drops
    // to a walk first, and stops at a later decision if the turn is still that sharp.
    const bool tooSharp =
        (current == Walk && turn >= kSharpTurn) || (current == Stand && turn >= kSharpTurnFromStanding);
    return tooSharp ? Stand : Walk;
}

Gait jogForTurn(Gait current, std::uint32_t turn)
{
    const std::uint32_t limit = current == Stand  ? kJogTurnFromStanding
                                : current == Walk ? kJogTurnFromWalking
                                                  : kJogTurnOtherwise;
    return turn >= limit ? walkForTurn(current, turn) : Jog;
}

Gait runForTurn(Gait current, std::uint32_t turn)
{
    // Indexed by the current gait. The 0 means that nobody runs from standing: with 10 degrees to
    // turn he starts at a jog. A runner with 50 degrees to turn is past his 45 and drops to a jog,
    // which he may keep up to 67.5.
    constexpr std::uint32_t kLimits[] = {0, degrees(11.25), degrees(22.5), degrees(45)};
    return turn >= kLimits[current] ? jogForTurn(current, turn) : Run;
}

Gait gaitForTurn(Gait wanted, Gait current, std::uint32_t turn)
{
    switch (wanted) {
    case Walk: return walkForTurn(current, turn);
    case Jog: return jogForTurn(current, turn);
    case Run: return runForTurn(current, turn);
    default: return Stand;
    }
}

std::uint16_t flagsOfLink(const NavNode& from, const NavNode* to)
{
    return ainav_GetLinkFlags(from, ainav_FindLinkIndex(from, to));
}

std::uint16_t mergedLinkFlags(std::uint16_t first, std::uint16_t second)
{
    // The class is a number and not a set of bits, so it is merged apart from the rest: a plain OR
    // of narrow (1) and medium (2) would make wide (3).
    return std::uint16_t(((first | second) & ~kLinkClassMask) |
                         std::max(first & kLinkClassMask, second & kLinkClassMask));
}

bool moveStraight(WorldObject& soldier, const MoveRequest& request)
{
    // A move that is already under way is not tested again, so losing sight of the target does not
    // end it.
    if (!request.continuing && !los_CanSee(&soldier, nullptr, soldier.pose.position, request.target))
        return false;
    NavState& nav = soldier.unit->nav;
    // The claims must go while the nodes that they lie on are still known.
    ainav_ReleaseNodes(soldier);
    nav.currentNode = nav.previousNode = nav.thirdNode = nav.nextNode = nav.nodeAfter = nullptr;
    nav.direct = true;
    soldier.desiredHeading = geo_Bearing(soldier.pose.position, request.target);
    return true;
}

// One decision along the nodes. It works on a copy of the soldier's nodes, as his claims lie on the old ones until it
// is done.
class Steering {
public:
    Steering(WorldObject& who, const MoveRequest& what, NavNode& nearest, AnimId animation)
        : soldier(who), request(what), here(nearest), nav(who.unit->nav), current(gaitOf(who.soldier.animation)),
          wanted(gaitOf(animation))
    {
    }

    bool decide(AnimId& animation)
    {
        NavNode* reached = findReachedNode();
        // A jump goes on until he reaches some node other than the one he leaves from.
        if (nav.jumpState != NoJump && (!reached || reached == nav.jumpFrom)) {
            continueJump();
        } else if (!planWay(reached)) {
            commit();
            animation = AnimId::Idle;
            return false;
        }

        const FixedVec3 aim = chooseAimPoint();
        // Must come before commit(), as it compares the new next node with the stored one, and
        // before the gait, which depends on the heading set here.
        faceToward(aim);
        commit();
        Gait gait = fitToWay(gaitForTurn(wanted, current, headingError()), aim);
        if (request.seeksCover)
            gait = hurryToCover(gait);
        animation = jumped ? AnimId::JumpLoop : animationOf(gait);
        return true;
    }

private:
    const FixedVec3& position() const { return soldier.pose.position; }
    Fixed distanceTo(const FixedVec3& point) const { return math_ApproxDistPoints(position(), point); }
    std::uint32_t headingError() const { return geo_AngleSize(soldier.desiredHeading - soldier.pose.heading); }
    int linkClass() const { return ainav_GetLinkClass(*(nav.currentNode ? nav.currentNode : &here), nav.linkFlags); }

    // Used only while seeking cover, for which org_MoveAlongPath has made sure that the player's
    // object exists.
    static const FixedVec3& threat() { return player_State.object->pose.position; }

    NavNode* findReachedNode()
    {
        NavNode* reached = nullptr;
        Fixed least = INT32_MAX;
        const auto consider = [&](NavNode& node, Fixed radius) {
            const Fixed distance = distanceTo(node.position);
            // The nearest node in reach wins. On a tie the later one does, so the next node goes
            // before the current one.
            if (distance <= radius && distance <= least) {
                reached = &node;
                least = distance;
            }
            return distance <= radius;
        };
        consider(here, ainav_GetNodeRadius(here));
        if (nav.currentNode)
            consider(*nav.currentNode, ainav_GetNodeRadius(*nav.currentNode));
        // Passing the next node limits his gait to the width of the link, even when another node
        // is nearer.
        if (nav.nextNode && consider(*nav.nextNode, ainav_GetPassRadius(*nav.nextNode, nav.linkFlags)))
            wanted = std::min(wanted, Gait(linkClass()));
        return reached;
    }

    void continueJump()
    {
        // If he is back on the ground without having reached another node, the fourth such
        // decision takes the state from 3 past 6, and he may try the jump again.
        if (nav.jumpState >= FirstInAir && !soldier.has(ObjectFlag::Airborne) && ++nav.jumpState > LastInAir)
            nav.jumpState = AtTakeOff;
        wanted = std::min(wanted, std::max(current, Walk));

        const Fixed radius = ainav_GetNodeRadius(*nav.jumpFrom);
        const Fixed distance = distanceTo(nav.jumpFrom->position);
        // He first goes to the middle of the take-off node, then heads across and jumps near its
        // far edge. With a radius of 3 units he turns to the jump within 1.5 units of the centre
        // and leaves the ground beyond 2.
        if (nav.jumpState == ToTakeOff && distance <= radius / 2)
            nav.jumpState = AtTakeOff;
        if (nav.jumpState != AtTakeOff)
            return;

        const Angle across = geo_Bearing(position(), nav.jumpTo->position);
        if (geo_AngleSize(across - soldier.pose.heading) > kSharpTurn)
            wanted = Stand;
        else if (distance > radius * 2 / 3)
            takeOff(across);
    }

    void takeOff(Angle across)
    {
        soldier.flags.set(ObjectFlag::Airborne);
        soldier.velocity += geo_Along(across, kJumpPush);
        // The lift replaces his vertical speed, while the push adds to the speed that he has.
        soldier.velocity.z = kJumpLift;
        nav.jumpState = FirstInAir;
        jumped = true;
    }

    bool planWay(NavNode* reached)
    {
        // The jump is over. Its flag goes too, since the link's flags are kept from one decision
        // to the next.
        if (nav.jumpState != NoJump) {
            nav.jumpState = NoJump;
            nav.linkFlags &= ~kJumpLink;
        }
        if (reached) {
            nav.currentNode = reached;
            // With the old plan dropped, the code below plans anew from this node, at each
            // decision for as long as he is within its radius.
            nav.nextNode = nav.nodeAfter = nav.thirdNode = nullptr;
        }

        NavNode* target = request.targetNode;
        if (nav.nextNode) {
            if (target && target != nav.targetNode && target != nav.nextNode)
                followMovedTarget(*target);
        } else if (!nav.currentNode) {
            // With no node behind him or ahead, he makes for the nearest one to join the graph.
            nav.nextNode = &here;
        } else if (nav.currentNode == target) {
            nav.nextNode = target;
        } else {
            return search();
        }
        return true;
    }

    bool search()
    {
        NavNode& start = *nav.currentNode;
        if (request.seeksCover ? !ainav_FindPathAlt(soldier, foundPath, start, threat())
                               : !ainav_FindPath(foundPath, start, *request.targetNode, &soldier))
            return false;
        if (request.seeksCover)
            nav.coverNode = ainav_PathLastNode(foundPath);
        // A path of one node means that he is already where he should be.
        if (NavNode* next = ainav_PathSecondNode(foundPath))
            startLink(*next, ainav_PathThirdNode(foundPath));
        else
            wanted = Stand;
        return true;
    }

    void startLink(NavNode& next, NavNode* after)
    {
        nav.nextNode = &next;
        nav.linkFlags = flagsOfLink(*nav.currentNode, &next);
        if (nav.linkFlags & kJumpLink) {
            nav.jumpState = ToTakeOff;
            nav.jumpFrom = nav.currentNode;
            nav.jumpTo = &next;
        }
        const bool climbs = nav.linkFlags & kClimbLink;
        soldier.unit->flags.set(UnitFlag::OnClimbLink, climbs);
        if (!climbs)
            soldier.flags.clear(ObjectFlag::Climbing);

        // The node after next is kept only as a corner that may be cut, so neither of the two
        // links may need a jump or a climb.
        if (after && !next.flags.has(NavNodeFlag::NoShortcut) &&
            !((nav.linkFlags | flagsOfLink(next, after)) & kJumpOrClimb))
            nav.nodeAfter = after;
    }

    void followMovedTarget(NavNode& target)
    {
        if (&target != nav.currentNode) {
            // His target changed while he was between two nodes. If the way from the node ahead
            // leads back through the one behind, he turns at once: going from A to B with a new
            // target beyond A, the path starts B, A.
            if (nav.currentNode && ainav_FindPath(foundPath, *nav.nextNode, target, &soldier) &&
                ainav_PathSecondNode(foundPath) == nav.currentNode)
                turnRound();
        } else if (ainav_FindLinkIndex(*nav.nextNode, &target) >= 0) {
            turnRound();
        } else {
            nav.currentNode = nullptr;
        }
    }

    void turnRound()
    {
        std::swap(nav.currentNode, nav.nextNode);
        // These lay ahead in the old direction.
        nav.nodeAfter = nav.thirdNode = nullptr;
    }

    bool isOnLastLeg() const
    {
        // On the last leg he aims at the exact target of the request and no longer at its node.
        const NavNode* target = request.targetNode;
        return target && (nav.currentNode == target ||
                          (nav.nextNode == target && los_CanSee(&soldier, nullptr, position(), target->position)));
    }

    FixedVec3 chooseAimPoint()
    {
        if (nav.jumpState != NoJump)
            return (nav.jumpState == ToTakeOff ? nav.jumpFrom : nav.jumpTo)->position;
        if (!nav.nextNode || isOnLastLeg())
            return request.seeksCover ? here.position : request.target;
        if (nav.nodeAfter && los_SegmentClearForObject(soldier, position(), nav.nodeAfter->position)) {
            // The flags are merged first, while nextNode is still the corner. Then, with B next
            // and C after it, C becomes the next node and B the third, and nothing is left to cut.
            nav.linkFlags = mergedLinkFlags(nav.linkFlags, flagsOfLink(*nav.nextNode, nav.nodeAfter));
            nav.thirdNode = std::exchange(nav.nextNode, std::exchange(nav.nodeAfter, nullptr));
        }
        return nav.nextNode->position;
    }

    // A soldier who has overshot his node stops and turns, rather than circling it.
    void faceToward(const FixedVec3& aim)
    {
        soldier.desiredHeading = geo_Bearing(position(), aim) + jitter();
        if (nav.nextNode != soldier.unit->nav.nextNode) {
            nav.turning = false;
            nav.turnStartHeading = soldier.desiredHeading;
        } else if (geo_AngleSize(soldier.desiredHeading - nav.turnStartHeading) > kSharpTurn) {
            nav.turning = true;
        }
        nav.turning = nav.turning && headingError() >= kFacingTheWay;
        if (nav.turning)
            wanted = Stand;
    }

    void commit()
    {
        NavState& stored = soldier.unit->nav;
        if (nav.currentNode != stored.currentNode)
            nav.previousNode = stored.currentNode;
        nav.targetNode = request.targetNode;
        nav.direct = false;
        // Released by the old nodes and claimed by the new ones, so the counts stay right only in
        // this order.
        ainav_ReleaseNodes(soldier);
        stored = nav;
        ainav_ClaimNodes(soldier);
    }

    // A small node slows a soldier down only as he comes near it, unless the link itself is said to be narrow.
    int roomFor(Gait gait) const
    {
        int room = linkClass();
        if (room < gait && !(nav.linkFlags & kLinkClassMask)) {
            const Fixed distance = distanceTo(nav.nextNode->position);
            // Where the node makes an unmarked link narrow, a runner has full room from 6 units
            // away, medium room from 3 units, and narrow room nearer than that.
            if (gait == Run && distance >= kLongStretch)
                room = current == Run ? kWideLink : room;
            else if (distance >= kRoomToRun && current >= Jog)
                room = kMediumLink;
        }
        if (room < gait && nav.thirdNode)
            room = std::clamp<int>(ainav_GetLinkClass(*nav.thirdNode, 0), room, gait);
        return room;
    }

    Gait fitToWay(Gait gait, const FixedVec3& aim) const
    {
        if (!nav.nextNode)
            return std::min(gait, Walk);
        const int room = roomFor(gait);
        // The limits bite late for a soldier at speed: on a narrow link a runner slows to a jog
        // within 3 units of his aim and to a walk within 1.5. One who is slower may not speed up
        // there.
        if (room == kNarrowLink && (current < Jog || distanceTo(aim) < kRoomToJog))
            return std::min(gait, Walk);
        if (room != kWideLink && (current < Run || distanceTo(aim) < kRoomToRun))
            return std::min(gait, Jog);
        return gait;
    }

    Gait hurryToCover(Gait gait)
    {
        if (gait != Stand)
            return gait < Run && nav.jumpState == NoJump ? Gait(gait + 1) : gait;
        if (nav.currentNode && ainav_CoverScore(*nav.currentNode, threat()) > 0)
            soldier.desiredHeading = geo_Bearing(position(), threat()) + jitter();
        return Stand;
    }

    WorldObject& soldier;
    const MoveRequest& request;
    NavNode& here;
    // The working copy, which reaches the unit only in commit().
    NavState nav;
    const Gait current;
    // Starts at the gait of the requested animation and is only ever lowered.
    Gait wanted;
    bool jumped = false;
};

} // namespace

bool org_MoveAlongPath(WorldObject& soldier, const MoveRequest& request, AnimId& animation)
{
    if (!soldier.unit)
        return false;
    NavNode* here = ainav_FindNearestNode(soldier.pose.position);
    // Away from all nodes, he holds on to the last one that he reached.
    if (!here)
        here = soldier.unit->nav.currentNode;

    MoveRequest move = request;
    if (move.seeksCover) {
        if (!here || !player_State.object)
            return false;
        // Without a target node, planWay() searches for cover and no leg counts as the last.
        move.targetNode = nullptr;
    } else {
        if (!move.targetNode)
            move.targetNode = ainav_FindNearestNode(move.target);
        if (!here || !move.targetNode || soldier.unit->flags.has(UnitFlag::Flying))
            return moveStraight(soldier, move);
    }
    return Steering(soldier, move, *here, animation).decide(animation);
}
