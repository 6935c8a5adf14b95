/*
 * Keeps the roster of squads and members and marches a squad in file. Each member's decision goes
 * through squad_UpdateMember, which first runs the behaviour of his squad; that reorders the
 * members, drops their goals and gives new ones. The member's own goal then sends him along a path
 * and may slow his gait. The roster owns members and squads, while units, squads and goals hold
 * plain pointers or references to them, so a member must be detached before he is erased.
 */
#include "characters/squads.h"

#include "characters/nav_nodes.h"
#include "characters/path_following.h"
#include "world/game_link.h"
#include "world/unit_state.h"
#include "world/world_object.h"

#include <algorithm>
#include <list>

namespace {

constexpr int kInitialSquads = 2;
constexpr Fixed kOpenSpacing = fixed_FromUnits(2);
constexpr Fixed kCloseSpacing = fixed_FromFloat(1.5);
constexpr Fixed kJoiningDistance = fixed_FromUnits(5);

// The kinds of node at which a file closes up.
constexpr std::uint8_t kCloseUpNodeTypes[] = {1, 2};

// How far behind his place a follower walks, and then jogs.
constexpr Fixed kWalkingLag = fixed_FromUnits(1);
constexpr Fixed kJoggingLag = fixed_FromUnits(3);

constexpr Fixed kHoldMarkRadius = fixed_FromUnits(3);
constexpr std::uint32_t kHoldColour = 0xFF0000;
constexpr std::uint32_t kLeaderColour = 0xFF00;
constexpr std::uint32_t kNeighbourColour = 0xFFFF;

// Lists, because their elements keep their addresses when others are added or removed. Units,
// squads and goals point straight at them.
struct {
    std::list<SquadMember> members;
    std::list<Squad> squads;
    int nextId = 1;
} roster;

Fixed distanceBetween(const WorldObject& a, const WorldObject& b)
{
    return math_ApproxDistPoints(a.pose.position, b.pose.position);
}

NavNode* currentNodeOf(const WorldObject& character)
{
    return character.unit ? character.unit->nav.currentNode : nullptr;
}

SquadMember* memberOf(const WorldObject& character)
{
    return character.unit ? character.unit->squadMember : nullptr;
}

bool closesUp(const NavNode* node)
{
    return node && std::ranges::find(kCloseUpNodeTypes, node->type) != std::end(kCloseUpNodeTypes);
}

struct Followed {
    const WorldObject* object = nullptr;
    Fixed distance = 0;
};

// Slows a soldier down as he comes up to his distance. True when he is within it.
bool squad_FollowGoalReached(const WorldObject& soldier, const Followed& followed, AnimId& animation)
{
    // Lag is how far he is outside his distance. With a distance of 2 units, a runner 4 units away
    // has a lag of 2 and drops to a jog, at 2.5 he walks, and under 2 he stands idle. At a lag of
    // 3 or more the gait is left alone, and nothing here speeds him up.
    const Fixed lag = distanceBetween(soldier, *followed.object) - followed.distance;
    if (lag < 0)
        animation = AnimId::Idle;
    else if (lag < kWalkingLag && animation != AnimId::Idle)
        animation = AnimId::WalkForward;
    else if (lag < kJoggingLag && animation == AnimId::RunForward)
        animation = AnimId::JogForward;
    return lag < 0;
}

bool squad_FollowGoalUpdate(SquadMember& member, const Followed& leader, const Followed& neighbour)
{
    WorldObject& soldier = *member.object;
    const MoveRequest move{.target = leader.object->pose.position, .targetNode = currentNodeOf(*leader.object)};
    // When org_MoveAlongPath gives false the goal reports itself finished, and squad_UpdateMember
    // then drops it without touching the caller's animation.
    if (!org_MoveAlongPath(soldier, move, member.animation))
        return true;
    // Once he is near enough to the leader, the neighbour alone sets the pace. The gait from
    // before the leader's check is put back first, since that check has just made it Idle and
    // nothing could raise it again.
    const AnimId gait = member.animation;
    if (squad_FollowGoalReached(soldier, leader, member.animation) && neighbour.object) {
        member.animation = gait;
        squad_FollowGoalReached(soldier, neighbour, member.animation);
    }
    return false;
}

void squad_FollowGoalDraw(const SquadMember& member, const Followed& leader, const Followed& neighbour)
{
    const FixedVec3& from = member.object->pose.position;
    gamelink_Game().drawWorldArrow(from, leader.object->pose.position, kLeaderColour, 0);
    if (neighbour.object)
        gamelink_Game().drawWorldArrow(from, neighbour.object->pose.position, kNeighbourColour, 0);
}

bool squad_HoldGoalUpdate(SquadMember& member)
{
    member.animation = AnimId::Idle;
    return false;
}

void squad_HoldGoalDraw(const SquadMember& member)
{
    gamelink_Game().drawWorldCircle(member.object->pose.position, kHoldMarkRadius, kHoldColour, 0);
}

class SquadGoalFollow : public SquadGoal {
public:
    SquadGoalFollow(SquadMember& owner, Followed first, Followed second)
        : SquadGoal(owner), leader(first), neighbour(second)
    {
    }

    bool update() override { return squad_FollowGoalUpdate(member, leader, neighbour); }
    void draw() const override { squad_FollowGoalDraw(member, leader, neighbour); }

private:
    Followed leader;
    Followed neighbour;
};

class SquadGoalHold : public SquadGoal {
public:
    using SquadGoal::SquadGoal;

    bool update() override { return squad_HoldGoalUpdate(member); }
    void draw() const override { squad_HoldGoalDraw(member); }
};

// Among the first members, of which there is at least one.
const WorldObject& nearestOf(const Squad& squad, int count, const WorldObject& soldier)
{
    const auto distance = [&soldier](const SquadMember* other) { return distanceBetween(*other->object, soldier); };
    return *std::ranges::min(std::span(squad.members).first(count), {}, distance)->object;
}

void squad_FormationThink(Squad& squad)
{
    // Order matters here: the file is sorted first, because the goals below take their distances
    // from the places. The second call of squad_SortByRank supplies the number placed and leaves
    // the sorted file as it is, since its ranks are all 0.
    squad_OrderByDistance(squad);
    squad_ClearGoals(squad);
    if (squad.members.empty())
        return;
    const WorldObject& leader = *squad.members.front()->object;
    // The leader's node decides for the whole file: 1.5 units between men at a node that closes
    // up, 2 elsewhere.
    const Fixed spacing = closesUp(currentNodeOf(leader)) ? kCloseSpacing : kOpenSpacing;
    const int placed = squad_SortByRank(squad);

    // Starts at 1 because the leader gets no goal, so squad_UpdateMember returns false for him and
    // his own decision stands.
    for (int place = 1; place < std::ssize(squad.members); ++place) {
        SquadMember& member = *squad.members[place];
        if (place >= placed) {
            squad_SetMemberGoal(member, std::make_unique<SquadGoalHold>(member));
            continue;
        }
        // The man at place 2 in open order keeps 4 units from the leader and 2 from the nearest
        // man ahead of him in the list. At place 1 the leader is the only one ahead, so there is
        // no separate neighbour.
        const Followed neighbour{place > 1 ? &nearestOf(squad, place, *member.object) : nullptr, spacing};
        squad_SetMemberGoal(member,
                            std::make_unique<SquadGoalFollow>(member, Followed{&leader, place * spacing}, neighbour));
    }
}

class SquadFormation : public SquadBehaviour {
public:
    using SquadBehaviour::SquadBehaviour;

    void think() override { squad_FormationThink(squad); }
};

void squad_EnsureFormation(Squad& squad)
{
    if (!squad.behaviour)
        squad.behaviour = std::make_unique<SquadFormation>(squad);
}

void swapPlaces(SquadMember*& a, SquadMember*& b)
{
    // Keeps each member's index in step with his place in the vector. Swapping a place with itself
    // changes nothing.
    std::swap(a->index, b->index);
    std::swap(a, b);
}

// Selection sort, so that each exchange goes through swapPlaces and the indices follow. Ranks 1,
// 1, 0 exchange the first and third members, so equal keys can change order, but a run whose keys
// are all equal stays as it is.
template <typename Key>
void sortPlaces(std::span<SquadMember*> members, Key key)
{
    for (auto place = members.begin(); place != members.end(); ++place)
        swapPlaces(*place, *std::ranges::min_element(place, members.end(), {}, key));
}

void dismiss(SquadMember& member)
{
    if (member.squad)
        squad_RemoveMember(*member.squad, member);
    // The unit's pointer is cleared only if it still leads to this member. The roster entry itself
    // is left for the caller to erase.
    if (memberOf(*member.object) == &member)
        member.object->unit->squadMember = nullptr;
}

} // namespace

SquadMember* squad_CreateMember(WorldObject& character)
{
    // A second call for the same character gives back the member he already has.
    if (character.unit && !character.unit->squadMember) {
        character.unit->squadMember = &roster.members.emplace_back();
        character.unit->squadMember->object = &character;
    }
    return memberOf(character);
}

void squad_DeleteMember(WorldObject& character)
{
    if (SquadMember* member = memberOf(character)) {
        dismiss(*member);
        // Compared by address, as the member is itself an element of the list. He must have been
        // dismissed by now, or his squad and unit would point at freed memory.
        roster.members.remove_if([member](const SquadMember& other) { return &other == member; });
    }
}

void squad_DeleteAllMembers()
{
    std::ranges::for_each(roster.members, dismiss);
    roster.members.clear();
}

void squad_ResetSquads()
{
    for (Squad& squad : roster.squads) {
        squad_ReleaseBehaviour(squad);
        // Removing the front member shortens the vector each time, so the loop ends, and each
        // member's squad pointer is null before the squads are destroyed.
        while (!squad.members.empty())
            squad_RemoveMember(squad, *squad.members.front());
    }
    roster.squads.clear();
    // The loop counts with nextId itself, so after squads 1 and 2 it stands at 3, the next unused
    // number.
    for (roster.nextId = 1; roster.nextId <= kInitialSquads; ++roster.nextId)
        roster.squads.emplace_back().id = roster.nextId;
}

bool squad_UpdateMember(WorldObject& character, AnimId& animation)
{
    SquadMember* member = memberOf(character);
    // The whole squad is arranged anew on each member's decision, so goals given earlier do not
    // outlast the next decision of anyone in it.
    if (member && member->squad)
        squad_RunBehaviour(*member->squad);
    if (!member || !member->goal)
        return false;

    // The caller's animation goes in as the gait that the goal may slow, and comes back out only
    // if the goal goes on.
    member->animation = animation;
    if (member->goal->update()) {
        // The goal is deleted here, after its update has returned, because the pointer handed back
        // is not kept.
        squad_TakeMemberGoal(*member);
        return false;
    }
    animation = member->animation;
    return true;
}

void squad_SetMemberGoal(SquadMember& member, std::unique_ptr<SquadGoal> goal)
{
    member.goal = std::move(goal);
}

std::unique_ptr<SquadGoal> squad_TakeMemberGoal(SquadMember& member)
{
    return std::move(member.goal);
}

void squad_ClearGoals(Squad& squad)
{
    for (SquadMember* member : squad.members)
        member->goal.reset();
}

bool squad_RemoveMember(Squad& squad, SquadMember& member)
{
    if (std::erase(squad.members, &member) == 0)
        return false;
    // Closes the gap in the numbering: of 0, 1, 2, 3, removing 1 leaves 0, 1, 2.
    for (SquadMember* other : squad.members)
        if (other->index > member.index)
            --other->index;
    member.goal.reset();
    member.squad = nullptr;
    return true;
}

void squad_ReleaseBehaviour(Squad& squad)
{
    squad.behaviour.reset();
    squad_ClearGoals(squad);
}

void squad_RunBehaviour(Squad& squad)
{
    squad_EnsureFormation(squad);
    squad.behaviour->think();
}

int squad_SortByRank(Squad& squad)
{
    std::vector<SquadMember*>& members = squad.members;
    if (members.empty())
        return 0;
    sortPlaces(members, &SquadMember::rank);
    // A rank of 0 counts as false, so this finds the first member without a place, and his
    // position is the number who have one.
    int placed = int(std::ranges::find_if(members, &SquadMember::rank) - members.begin());
    // With nobody placed, the member of lowest rank becomes the leader. The search below relies on
    // there being at least one.
    if (placed == 0)
        members[placed++]->rank = 0;

    // Somebody who stands close to the file waits until it has moved on.
    for (int waiting = placed; waiting < std::ssize(members); ++waiting) {
        const WorldObject& soldier = *members[waiting]->object;
        if (distanceBetween(nearestOf(squad, placed, soldier), soldier) > kJoiningDistance) {
            // Beyond 5 units from the nearest placed man, he changes places with the first one
            // waiting and joins the end of the file. The one moved back has already been looked
            // at, so nobody is skipped.
            swapPlaces(members[placed], members[waiting]);
            members[placed++]->rank = 0;
        }
    }
    return placed;
}

void squad_OrderByDistance(Squad& squad)
{
    const int placed = squad_SortByRank(squad);
    if (placed < 2)
        return;
    const WorldObject& leader = *squad.members.front()->object;
    // Sorts only the placed followers, leaving the leader in front and those waiting behind. The
    // difference in height is added to the distance, so a man well above or below the leader
    // counts as farther away.
    sortPlaces(std::span(squad.members).subspan(1, placed - 1), [&leader](const SquadMember* member) {
        const WorldObject& soldier = *member->object;
        return distanceBetween(soldier, leader) + fixed_Abs(soldier.pose.position.z - leader.pose.position.z);
    });
}
