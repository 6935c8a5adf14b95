/*
 * Builds small navigation graphs, writes them out as bytes, loads them back and checks what path
 * searches, walking soldiers and squads make of them. The loaded nodes sit in one shared table
 * behind ainav_Nodes, so a node address belongs to the latest load. Searches weigh both the
 * distances in the graph and the claims that soldiers have put on nodes. Movement and squad
 * functions are called directly, one step at a time, with no frame loop between the calls.
 */
#include "characters/nav_nodes.h"
#include "characters/orders.h"
#include "characters/path_following.h"
#include "characters/soldier_ai.h"
#include "characters/squads.h"
#include "sample/formats/nav_nodes.h"
#include "sample/kit/nav_builder.h"
#include "tests/support/bytes.h"
#include "tests/support/test_terrain.h"
#include "tests/support/world_fixture.h"

namespace {

using Numbers = std::vector<int>;

class Navigation : public WorldTest {
protected:
    // The node table outlives a test, so it is emptied here, before the base fixture's own
    // destructor runs.
    ~Navigation() override { ainav_Reset(); }

    // Nodes of radius 2, linked both ways.
    static std::span<NavNode> loadGraph(std::vector<FixedVec3> places, std::vector<std::pair<int, int>> links = {})
    {
        // Sized once and never grown, because the list and the links keep addresses of its
        // elements.
        std::vector<NavNode> nodes(places.size());
        std::vector<const NavNode*> list;
        for (NavNode& node : nodes) {
            // The list's size before the push is this node's index, so numbers equal positions in
            // the graph. The radius is in sixteenths of a unit: 32 gives 2.
            node = {.number = int(list.size()), .position = places[list.size()], .radius = 32};
            list.push_back(&node);
        }
        for (const auto& [a, b] : links) {
            nodes[a].links.add({&nodes[b]});
            nodes[b].links.add({&nodes[a]});
        }
        // The nodes above end with this function. The caller gets the loaded table instead, whose
        // links point within itself.
        EXPECT_TRUE(ainav_LoadBytes(sample::writeNavNodes(list)));
        return ainav_Nodes();
    }

    static Numbers numbersOf(const NavPath& path)
    {
        Numbers numbers;
        for (const NavNode* node : path)
            numbers.push_back(node->number);
        return numbers;
    }

    NavPath path;
};

// Numbers are little-endian and the position is 16.16 fixed point, so 00000100 is 1 unit. The 18
// after the type is 24 sixteenths, a radius of 1.5. The link count takes one byte and a link names
// its target by a four-byte index.
Bytes oneNode(std::string_view linkCount, std::string_view firstLink)
{
    return hex("01000000") + Bytes(12) + hex("00000100 00000200 00000300 00000000") + hex(linkCount) + hex("02 18 03") +
           hex(firstLink) + Bytes(36) + hex("2100") + Bytes(20) + hex("C8 28") + Bytes(8);
}

} // namespace

TEST_F(Navigation, ReadsANodeLaidOutByHand)
{
    ASSERT_TRUE(ainav_LoadBytes(oneNode("01", "00000000")));
    const NavNode& node = ainav_Nodes().front();
    EXPECT_EQ(node.position, at(1, 2, 3));
    EXPECT_EQ(node.type, 2);
    EXPECT_EQ(ainav_GetNodeRadius(node), units(1.5));
    EXPECT_EQ(node.links[0].node, &node);
    EXPECT_EQ(ainav_GetLinkClass(node, node.links[0].flags), kMediumLink);
    EXPECT_EQ(ainav_GetLinkClass(node, 0), kWideLink);

    // It screens from shots between 200 and 40, and from the opposite ones.
    EXPECT_EQ(ainav_CoverScore(node, at(-20, 2, 3)), kFixedOne);
    EXPECT_EQ(ainav_CoverScore(node, at(20, 2, 3)), kFixedOne);
    // As bytes of a 256-step turn, the arc runs from 200 through 0 to 40 and its opposite from 72
    // to 168. The points along x lie at 0 or 128, inside one or the other; this one lies along y,
    // at 64 or 192, outside both.
    EXPECT_EQ(ainav_CoverScore(node, at(1, -20, 3)), 0);
}

TEST_F(Navigation, DamagedFilesLeaveNoNodes)
{
    Bytes cut = oneNode("01", "00000000");
    cut.pop_back();
    // The count is a signed byte, so FF reads as -1. In a file of one node the sole valid link
    // index is 0, so index 1 leads nowhere.
    const struct {
        const char* why;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"cut short", cut},
        {"eleven links", oneNode("0B", "00000000")},
        {"a negative link count", oneNode("FF", "00000000")},
        {"a link to nowhere", oneNode("01", "01000000")},
    };
    for (const auto& [why, file] : cases) {
        EXPECT_FALSE(ainav_LoadBytes(file)) << why;
        EXPECT_TRUE(ainav_Nodes().empty()) << why;
    }
}

TEST_F(Navigation, AFarNodeIsNeverTheNearest)
{
    // 256 squared is 65536, which wraps to 0 in a 32-bit 16.16 number and would make node 0 look
    // nearest. Nodes 1 and 2 tie at 10 units, and the lower index wins.
    const auto nodes = loadGraph({at(256, 0, 0), at(10, 0, 0), at(-10, 0, 0)});
    EXPECT_EQ(ainav_FindNearestNode({}), &nodes[1]);
    // The closest node is 21 units away, already out of reach, so the answer is null.
    EXPECT_EQ(ainav_FindNearestNode(at(31, 0, 0)), nullptr);
}

TEST_F(Navigation, APathTakesTheShortWayUnlessItIsCrowded)
{
    // Going by node 1 costs about 10.2 twice, by node 2 about 11.7 twice. Node 4 has no links, so
    // no path can reach it.
    const auto nodes = loadGraph({at(0, 0, 0), at(10, 2, 0), at(10, -6, 0), at(20, 0, 0), at(50, 0, 0)},
                                 {{0, 1}, {0, 2}, {1, 3}, {2, 3}});
    ASSERT_TRUE(ainav_FindPath(path, nodes[0], nodes[3], nullptr));
    EXPECT_EQ(numbersOf(path), Numbers({0, 1, 3}));

    WorldObject& other = placePerson({});
    // Both of his claims fall on node 1, which is enough to outweigh the roughly 3 extra units by
    // node 2.
    other.unit->nav.currentNode = other.unit->nav.nextNode = &nodes[1];
    ainav_ClaimNodes(other);
    ASSERT_TRUE(ainav_FindPath(path, nodes[0], nodes[3], nullptr));
    EXPECT_EQ(numbersOf(path), Numbers({0, 2, 3}));
    ASSERT_TRUE(ainav_FindPath(path, nodes[0], nodes[3], &other));
    EXPECT_EQ(numbersOf(path), Numbers({0, 1, 3})) << "his own claims are not in his way";
    // The search that overlooked his claims must leave them standing.
    EXPECT_EQ(nodes[1].occupancy, 6);

    EXPECT_FALSE(ainav_FindPath(path, nodes[0], nodes[4], nullptr));
}

TEST_F(Navigation, CoverIsOnTheFarSideOfAWall)
{
    sample::NavBuilder nav;
    nav.obstacle({0, 0}, 8, 1);
    ASSERT_TRUE(ainav_LoadBytes(nav.write()));
    NavNode& end = *ainav_FindNearestNode(at(2, 6, 1));
    for (const double side : {1, -1}) {
        // The search sets out from the node passed in and picks its own goal: cover on the side of
        // the obstacle away from the threat.
        ASSERT_TRUE(ainav_FindPathAlt(placePerson({}), path, end, at(40 * side, 0, 1)));
        EXPECT_TRUE(isNear(path.back()->position, at(-2 * side, 2, 0.96)));
    }
}

TEST_F(Navigation, CoverTowardAThreatCostsMoreHoweverFarTheThreatIs)
{
    // Both neighbours are screened; the nearer one lies toward the threat and the farther one away from it.
    for (const double range : {100, 1000}) {
        // Loaded afresh for each range, which also drops the old arcs. 100 squared still fits a
        // 16.16 number; 1000 squared does not.
        const auto nodes = loadGraph({at(0, 0, 0), at(40, 0, 0), at(-60, 0, 0)}, {{0, 1}, {0, 2}});
        for (NavNode& cover : nodes.subspan(1)) {
            // The arc holds 128 and its opposite holds 0, so both neighbours are screened along x.
            // Node 2 must win although it is 20 units farther.
            cover.coverStart = 100;
            cover.coverEnd = 150;
        }
        ASSERT_TRUE(ainav_FindPathAlt(placePerson({}), path, nodes[0], at(range, 0, 0))) << range;
        EXPECT_EQ(numbersOf(path), Numbers({0, 2})) << range;
    }
}

TEST_F(Navigation, ASoldierSlowsDownForATurn)
{
    loadGraph({at(0, 0, 0), at(15, 0, 0)}, {{0, 1}});
    WorldObject& soldier = placePerson({});
    // The gait passed in is the one wanted and comes back as the one allowed. With the goal behind
    // him he drops one step a call, from run to walk and from walk to standing.
    const auto gaitFacing = [&](double degrees, AnimId playing) {
        soldier.pose.heading = angle_FromDegrees(degrees);
        soldier.soldier.animation = playing;
        AnimId gait = AnimId::RunForward;
        EXPECT_TRUE(org_MoveAlongPath(soldier, {at(15, 0, 0)}, gait));
        return gait;
    };
    EXPECT_EQ(gaitFacing(0, AnimId::RunForward), AnimId::RunForward);
    EXPECT_EQ(gaitFacing(180, AnimId::RunForward), AnimId::WalkForward);
    EXPECT_EQ(gaitFacing(180, AnimId::WalkForward), AnimId::Idle);
    EXPECT_EQ(ainav_Nodes()[1].occupancy, 3) << "claims do not pile up";
}

TEST_F(Navigation, OnlyBeingPushedBackCountsAsBlocked)
{
    WorldObject& soldier = placePerson({});
    org_TestBlocked(soldier, {});
    EXPECT_FALSE(soldier.soldier.blocked);
    org_TestBlocked(soldier, at(0, 0.1, 0));
    EXPECT_FALSE(soldier.soldier.blocked);
    // The same 0.1 along y left the flag alone, so direction counts and not just length.
    org_TestBlocked(soldier, at(0.1, 0, 0));
    EXPECT_TRUE(soldier.soldier.blocked);
}

TEST_F(Navigation, AFormationPlacesMembersByRankAndDistance)
{
    const TestTerrain ground;
    Squad squad;
    const auto join = [&squad](double x, int rank) -> SquadMember& {
        SquadMember& member = *squad_CreateMember(placePerson(at(x, 0, 5)));
        member.squad = &squad;
        member.rank = rank;
        // Taken before the push, so indices follow the order of joining until the first update
        // sorts the squad.
        member.index = int(squad.members.size());
        return *squad.members.emplace_back(&member);
    };
    SquadMember& waiting = join(-3, 2);
    SquadMember& leader = join(0, 0);
    SquadMember& straggler = join(-30, 1);
    SquadMember& second = join(-2.5, 0);
    const auto gaitOf = [](const SquadMember& member) {
        AnimId gait = AnimId::RunForward;
        return squad_UpdateMember(*member.object, gait) ? gait : AnimId::None;
    };

    // The leader's update comes first because it sorts the members: by rank, then with the one at
    // 0 ahead of the one at -2.5. The leader himself is given no gait.
    EXPECT_EQ(gaitOf(leader), AnimId::None);
    EXPECT_EQ(squad.members, std::vector({&leader, &second, &straggler, &waiting}));
    EXPECT_EQ(gaitOf(second), AnimId::WalkForward);
    EXPECT_EQ(gaitOf(straggler), AnimId::RunForward);
    // His place comes after the straggler's, and he is already farther forward than that.
    EXPECT_EQ(gaitOf(waiting), AnimId::Idle);

    // Deleting the object also takes its member out of the squad and closes the gap, so those
    // behind move down one.
    obj_Delete(second.object);
    EXPECT_EQ(straggler.index, 1);
    EXPECT_EQ(waiting.index, 2);
    squad_DeleteAllMembers();
    EXPECT_TRUE(squad.members.empty());
}

TEST_F(Navigation, AFollowerSlowsAsHeComesUpToHisPlace)
{
    const TestTerrain ground;
    // His place is 2 behind the leader.
    const struct {
        double behind;
        AnimId asked;
        AnimId gait;
    } cases[] = {
        {1.5, AnimId::RunForward, AnimId::Idle},        {2.5, AnimId::Idle, AnimId::Idle},
        {2.5, AnimId::RunForward, AnimId::WalkForward}, {4, AnimId::RunForward, AnimId::JogForward},
        {4, AnimId::WalkForward, AnimId::WalkForward},  {6, AnimId::RunForward, AnimId::RunForward},
    };
    // The asked gait is a ceiling that distance can lower but not raise: at 4 behind, a run
    // becomes a jog while a walk stays a walk.
    for (const auto& [behind, asked, gait] : cases) {
        Squad squad;
        for (const double x : {0.0, -behind}) {
            SquadMember& member = *squad_CreateMember(placePerson(at(x, 0, 5)));
            member.squad = &squad;
            member.index = int(squad.members.size());
            squad.members.push_back(&member);
        }
        AnimId animation = asked;
        EXPECT_TRUE(squad_UpdateMember(*squad.members[1]->object, animation)) << behind;
        EXPECT_EQ(animation, gait) << behind << " behind, asked for " << int(asked);
        // The members point at this round's local squad, so they must leave it before it goes out
        // of scope.
        while (!squad.members.empty())
            squad_RemoveMember(squad, *squad.members.back());
    }
}

TEST_F(Navigation, OnlyTeammatesTakeStandingOrders)
{
    const struct {
        WorldObject& character;
        int order;
    } cases[] = {{placePerson({}, 1), 3}, {placePerson({}, 2), 0}, {placePlayer({}), 0}};
    // The table has placed all three characters, the player included, before the first order is
    // given.
    for (const auto& [character, order] : cases) {
        orders_SetTeammateOrder(&character, StandingOrder::HoldPosition);
        EXPECT_EQ(character.unit->standingOrder, order);
    }
}
