/*
 * Runs soldiers through whole pumps of the game and checks where they end up and which animation
 * they play. The fixture supplies terrain and the sample animations, and its run function stands
 * in for the game loop: it gathers the held commands, makes the movement word and then calls the
 * think functions. The player thinks with org_ControlOrg2, and the computer's soldiers with
 * org_ControlOrg0 or org_ControlOrg1. Many checks depend on the pump count, since some choices are
 * made at intervals of the global frame counter.
 */
#include "characters/char_attr.h"
#include "characters/nav_nodes.h"
#include "characters/player.h"
#include "characters/soldier.h"
#include "characters/squads.h"
#include "characters/troop_controls.h"
#include "core/base/fixed_matrix.h"
#include "core/files/file.h"
#include "core/files/scramble.h"
#include "core/input/command_queue.h"
#include "models/animmap.h"
#include "models/model_cache.h"
#include "sample/formats/nav_nodes.h"
#include "tests/support/game_files.h"
#include "tests/support/test_terrain.h"
#include "tests/support/world_fixture.h"
#include "world/behaviour_tables.h"
#include "world/character_animation.h"
#include "world/character_hooks.h"
#include "world/mission_header.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/session.h"

#include <limits>
#include <utility>

namespace {

constexpr double kGround = 10;
// A soldier's position is at his hips, so standing on the ground he reads this height and not 0.
constexpr double kHips = 0.96;
// About 0.07 units a pump, so 44 pumps cover some 3.1 units. This is the pace without the Run key,
// which doubles it.
constexpr double kRunPerPump = 4.4 * 0.016;

// Soldiers with the sample animations, on terrain.
class Soldiers : public WorldTest {
protected:
    Soldiers()
    {
        useSampleData();
        animmap_Init();
        // Choices made at intervals of this counter would otherwise depend on the tests run
        // before.
        gameloop_State.frameCounter = 0;
    }
    ~Soldiers() override { animmap_Free(); }

    static WorldObject& animated(WorldObject& soldier, ThinkFn think)
    {
        animmap_Load("soldier", kDefinitionKey);
        animmap_AttachCharacter(soldier);
        soldier.think = think;
        soldier.item->hp = soldier.health = 100;
        return soldier;
    }

    // The 16 pumps let him settle on what he stands on, so tests begin with the frame counter
    // already advanced.
    WorldObject& player(FixedVec3 position = at(0, 0, kGround + kHips))
    {
        WorldObject& soldier = animated(placePlayer(position), org_ControlOrg2);
        run(16);
        return soldier;
    }

    // The commands are held through all the pumps of this call and released by the next one.
    static void run(int pumps, std::initializer_list<CommandId> held = {})
    {
        while (pumps-- > 0) {
            ++gameloop_State.frameCounter;
            // Held keys are entered afresh each pump, so nothing stays pressed from an earlier
            // call.
            cmd_Input.controls = {};
            for (CommandId command : held)
                player_HandleCommand({command});
            player_HandleMoveKeys();
            // Must precede the thinking, so that it works from lists that match where things now
            // are.
            obj_RebuildNeighbourLists();
            // Items think before characters, so a lift or deck has already moved in this pump when
            // its rider thinks.
            for (const ObjectArray& array : {obj_Store.items, obj_Store.characters}) {
                for (WorldObject& object : array) {
                    if (object.think)
                        object.think(object);
                }
            }
        }
    }

    static double heightOf(const WorldObject& object) { return fixed_ToFloat(object.pose.position.z) - kGround; }

    // Optional so that a test can put other ground in its place; emplace destroys the old terrain
    // before it builds the new.
    std::optional<TestTerrain> terrain{std::in_place, float(kGround)};
};

} // namespace

TEST_F(Soldiers, ThePlayerGoesWhereTheKeysPoint)
{
    using enum CommandId;
    WorldObject& soldier = player();
    soldier.pose.heading = kQuarterTurn;
    // The first 80 pumps bring him up to a steady pace and direction, and just the last 44 are
    // measured.
    const auto travel = [&](std::initializer_list<CommandId> keys) {
        run(80, keys);
        const FixedVec3 start = soldier.pose.position;
        run(44, keys);
        return soldier.pose.position - start;
    };
    constexpr double kFar = 44 * kRunPerPump;
    // Facing a quarter turn, ahead is +y, left is -x and right is +x. Back-right therefore splits
    // the distance into 0.707 of +x and 0.707 of -y.
    EXPECT_TRUE(isNear(travel({MoveForward}), at(0, kFar, 0), 0.05));
    EXPECT_TRUE(isNear(travel({SlideLeft, MoveForward, MoveBack}), at(-kFar, 0, 0), 0.05));
    EXPECT_TRUE(isNear(travel({MoveBack, SlideRight}), at(kFar * 0.707, -kFar * 0.707, 0), 0.05));
    EXPECT_TRUE(isNear(travel({MoveForward, MoveBack, Run}), {}, 0.05));

    // Enough for the 80 + 44 = 124 running pumps of the first trip. The rest gives out while the
    // second gets up to pace, so its measured part is at the ordinary pace.
    soldier.secondCondition = 130;
    EXPECT_TRUE(isNear(travel({Run}), at(0, 2 * kFar, 0), 0.1));
    EXPECT_TRUE(isNear(travel({Run}), at(0, kFar, 0), 0.05)) << "out of breath";
}

TEST_F(Soldiers, ThePlayerFidgetsAfterStandingStillAndRunsInTheDirectionOfHisKeys)
{
    using enum CommandId;
    WorldObject& soldier = player();
    soldier.soldier.idleCount = 0;
    // The settling pumps moved the counter, so it is set back to line the choices up: one falls in
    // every 8 pumps.
    gameloop_State.frameCounter = 0;
    run(31 * 8);
    EXPECT_EQ(soldier.soldier.animation, AnimId::Idle) << "after 31 choices";
    run(8);
    EXPECT_EQ(soldier.soldier.animation, AnimId::Idle2) << "after 32";

    run(8, {MoveForward, SlideRight});
    EXPECT_EQ(int(soldier.soldier.animation), 38);
    run(8, {SlideLeft, Run});
    EXPECT_EQ(int(soldier.soldier.animation), 43);
    // One choice after moving gives plain Idle. Had the count gone on from 32, it would not be
    // starting over here.
    run(8);
    EXPECT_EQ(soldier.soldier.animation, AnimId::Idle) << "moving starts the count again";
}

TEST_F(Soldiers, StancesLowerTheEyeAndAJumpComesDownAgain)
{
    WorldObject& soldier = player();
    const auto eye = [&] { return heightOf(soldier) + fixed_ToFloat(player_State.eyeHeight); };
    EXPECT_NEAR(eye(), 1.67, 0.05);

    // The key is down for a single pump, so he does not jump again on landing. After 32 more he is
    // near the top, and the 60 after that bring him down.
    run(1, {CommandId::Jump});
    run(32);
    EXPECT_TRUE(soldier.has(ObjectFlag::Airborne));
    EXPECT_NEAR(heightOf(soldier), 0.98 + 1.4, 0.1); // The speed squared over twice gravity.
    run(60);
    EXPECT_FALSE(soldier.has(ObjectFlag::Airborne));
    EXPECT_NEAR(heightOf(soldier), kHips, 0.01);

    player_State.crouched = true;
    run(20);
    EXPECT_NEAR(eye(), 1.2, 0.05);
    // Crouched is still set, and prone takes precedence. The jump key held meanwhile does not lift
    // him.
    player_State.prone = true;
    run(20, {CommandId::Jump});
    EXPECT_NEAR(eye(), 0.45, 0.1);
    // Looking takes effect within the command, with no pump needed. Lying down, he ends at 40
    // degrees.
    player_HandleCommand({CommandId::LookPitch, 0x7000});
    EXPECT_NEAR(angle_ToRadians(soldier.pose.pitch), 40 * kPi / 180, 1e-4);
}

TEST_F(Soldiers, SteepGroundSlidesASoldierDownhill)
{
    // The slope rises about 2.26 units per unit, some 66 degrees, toward +x and +y. His forward
    // key points uphill, yet he must lose ground on both axes.
    terrain.emplace([](float x, float y) { return 60 + 1.6f * x + 1.6f * y; });
    WorldObject& soldier = player(at(0, 0, 60 + kHips));
    run(8, {CommandId::MoveForward, CommandId::Jump});
    EXPECT_TRUE(soldier.has(ObjectFlag::Sliding) || soldier.has(ObjectFlag::Airborne));
    EXPECT_LT(soldier.pose.position.x, units(-0.3));
    EXPECT_LT(soldier.pose.position.y, units(-0.3));
}

TEST_F(Soldiers, AClimberRisesOrSinksAsHeLooksAndGoesAlongWhereTheKeysPoint)
{
    using enum CommandId;
    // One pump of climbing moves him 1/32 of a unit. A diagonal splits this into 0.707 ahead and
    // 0.707 aside, and rises or sinks by half a stride.
    constexpr double kStride = 1.0 / 32;
    constexpr double kHalfStride = kStride / 2;
    constexpr double kDiagonal = kStride * 0.70710678;
    WorldObject& soldier = player();
    // Without its animation he has no motion of his own, and his feet are where he is.
    AnimPlayer* const animator = std::exchange(soldier.animPlayer, nullptr);
    const FixedVec3 start = at(0, 0, kGround + 0.5);
    const Angle up = angle_FromDegrees(30);
    // At 30 degrees up or down he moves as far vertically as ahead. Level, one step below it and
    // both ends of the angle's range give no vertical movement at all, so rounding there must not
    // tip him up or down. Going back or straight to the side ignores the pitch.
    const struct {
        const char* why;
        std::initializer_list<CommandId> keys;
        Angle pitch;
        FixedVec3 move;
        AnimId animation;
    } cases[] = {
        {"ahead, looking up", {MoveForward}, up, at(kStride, 0, kStride), AnimId::ClimbUp},
        {"ahead, looking down", {MoveForward}, -up, at(kStride, 0, -kStride), AnimId::ClimbUp},
        {"ahead, level", {MoveForward}, 0, at(kStride, 0, 0), AnimId::ClimbUp},
        {"ahead, pitch -1", {MoveForward}, -1, at(kStride, 0, 0), AnimId::ClimbUp},
        {"ahead, the top of the upper half",
         {MoveForward},
         std::numeric_limits<Angle>::max(),
         at(kStride, 0, 0),
         AnimId::ClimbUp},
        {"ahead, the half turn", {MoveForward}, std::numeric_limits<Angle>::min(), at(kStride, 0, 0), AnimId::ClimbUp},
        {"ahead-left, looking up",
         {MoveForward, SlideLeft},
         up,
         at(kDiagonal, kDiagonal, kHalfStride),
         AnimId::ClimbLeft},
        {"ahead-right, looking down",
         {MoveForward, SlideRight},
         -up,
         at(kDiagonal, -kDiagonal, -kHalfStride),
         AnimId::ClimbRight},
        {"left", {SlideLeft}, up, at(0, kStride, 0), AnimId::ClimbLeft},
        {"right", {SlideRight}, up, at(0, -kStride, 0), AnimId::ClimbRight},
        {"back keeps the animation", {MoveBack}, up, at(-kStride, 0, 0), AnimId::Reset},
        {"holding on", {}, up, {}, AnimId::ClimbIdle},
    };
    for (const auto& [why, keys, pitch, move, animation] : cases) {
        // All that a pump can change is put back, so no case inherits speed, place or heading from
        // the one before.
        soldier.pose = {start, 0, pitch, 0};
        soldier.soldier.bodyHeading = 0;
        soldier.velocity = {};
        // A marker value: the case of moving back expects to find it untouched.
        soldier.soldier.animation = AnimId::Reset;
        soldier.flags.set(ObjectFlag::Climbing);
        // Set so that the check below can show the climb clearing it.
        soldier.flags.set(ObjectFlag::Airborne);
        gameloop_State.frameCounter = 1; // The next pump neither turns by keys nor chooses an animation.
        run(1, keys);
        EXPECT_TRUE(isNear(soldier.pose.position - start, move, 1e-4)) << why;
        EXPECT_EQ(soldier.soldier.animation, animation) << why;
        EXPECT_FALSE(soldier.has(ObjectFlag::Airborne)) << why;
    }
    // The soldier's own pointer was taken away above, so it is returned before the world is taken
    // down.
    soldier.animPlayer = animator;
}

TEST_F(Soldiers, ALiftCarriesThePlayerUpAndSinksWithoutHim)
{
    WorldObject& lift = placeBox(ItemCategory::Vehicle, at(0, 0, kGround), at(2, 2, 0.5));
    lift.think = lift_Think;
    WorldObject& soldier = player(at(0, 0, kGround + 0.5 + kHips));
    // With the settling pumps this is time enough for the full rise of 8. He stands on a top 0.5
    // higher still, hence 8.5 plus his hips.
    run(560);
    EXPECT_EQ(lift.lift.heightOffset, units(8));
    EXPECT_NEAR(heightOf(soldier), 8.5 + kHips, 0.02);

    // About 4 units of walking, well past the edge 2 units from the centre, so he drops to the
    // ground. The lift then has 600 pumps to come back down.
    run(60, {CommandId::MoveForward});
    run(600);
    EXPECT_EQ(lift.lift.heightOffset, 0);
    EXPECT_NEAR(heightOf(soldier), kHips, 0.02);
}

TEST_F(Soldiers, ATurningDeckTakesItsRiderRound)
{
    WorldObject& deck = placeBox(ItemCategory::Vehicle, at(0, 0, kGround), at(4, 4, 0.5));
    WorldObject& soldier = player(at(2, 0, kGround + 0.5 + kHips));
    // Set after he has settled, so the deck starts with him already on it.
    deck.think = [](WorldObject& self) {
        // Saved before the pose changes, so that the two together describe this pump's movement.
        self.previous = self.pose;
        self.pose.heading += kQuarterTurn / 64;
        self.pose.position.x += units(1.0 / 64);
        obj_RefreshStaticMatrix(self);
    };
    run(64);
    // After 64 pumps the deck has turned a quarter and moved 1 along x. His offset of (2, 0) has
    // become (0, 2), which puts him at (1, 2), and he has turned by the same quarter.
    EXPECT_TRUE(isNear(soldier.pose.position, at(1, 2, kGround + 0.5 + kHips), 0.03));
    EXPECT_EQ(soldier.pose.heading, kQuarterTurn);
}

TEST_F(Soldiers, AHarmfulMissionKillsOnTheHostOnly)
{
    WorldObject& soldier = player();
    mission_Header.healthRate = -30;
    // Without hosting, the same rate must leave his health alone.
    net_Session.hosting = false;
    run(64);
    EXPECT_EQ(soldier.health, 100);

    net_Session.hosting = true;
    run(200);
    // Four losses of 30 take 100 to -20. Health is not held at 0, and the losses stop once he is
    // dead.
    EXPECT_EQ(soldier.health, -20);
    EXPECT_TRUE(soldier.has(ObjectFlag::Dead));
    EXPECT_EQ(soldier.soldier.animation, AnimId::DeathPungi);
    EXPECT_LT(heightOf(soldier), 0.2);
    // The header is global, so the rate must not reach the next test.
    mission_Header.healthRate = 0;
}

TEST_F(Soldiers, TheComputersSoldiersFallLandFloatAndDrown)
{
    net_Session.hosting = false; // Nobody decides for them.
    for (ThinkFn think : {org_ControlOrg0, org_ControlOrg1}) {
        // Far below the ground, which makes it dry again for the second soldier after the first
        // has drowned. The two are also placed 9 units apart.
        terrain->setWaterHeight(0);
        WorldObject& soldier = animated(placePerson(at(think == org_ControlOrg0 ? 0 : 9, 0, kGround + 6)), think);
        run(12);
        EXPECT_EQ(soldier.soldier.animation, AnimId::JumpLoop);
        run(100);
        EXPECT_FALSE(soldier.has(ObjectFlag::Airborne));
        EXPECT_NEAR(heightOf(soldier), 0.98, 0.02);

        // The surface is now 5 above the ground, and he floats up until his position is level with
        // it.
        terrain->setWaterHeight(kGround + 5);
        run(200);
        EXPECT_NEAR(heightOf(soldier), 5, 0.05);
        // Dying afloat picks the drowning animation on the very next pump.
        soldier.health = 0;
        run(1);
        EXPECT_EQ(soldier.soldier.animation, AnimId::DeathDrown);
    }
}

TEST_F(Soldiers, ASquadSoldierFollowsHisLeaderUpAClimbLink)
{
    std::array<NavNode, 2> nodes{NavNode{.number = 0, .position = at(3.5, 0, kGround + kHips), .radius = 16},
                                 NavNode{.number = 1, .position = at(6, 0, kGround + 5 + kHips), .radius = 16}};
    // Linked one way, from the foot to the roof, and marked as a climb.
    nodes[0].links.add({&nodes[1], kClimbLink});
    ASSERT_TRUE(ainav_LoadBytes(sample::writeNavNodes(std::vector<const NavNode*>{&nodes[0], &nodes[1]})));
    WorldObject& tower = placeBox(ItemCategory::Building, at(8, 0, kGround), at(3, 3, 5));
    // In the world this box spans x 4 to 5, just in front of the wall facing the follower, and
    // reaches half a unit above the roof.
    addBox(*tower.model, at(-4, -1, 0), at(-3, 1, 5.5), VolumeKind::StandingSurface);

    WorldObject& follower = animated(placePerson(at(0, 0, kGround + kHips)), org_ControlOrg0);
    follower.item->attributes.set(ItemAttribute::PFoil);
    Squad squad;
    // The leader goes in first and stands on the roof, so following him means going up the link.
    for (WorldObject* soldier : {&placePerson(at(10, 0, kGround + 5 + kHips)), &follower}) {
        squad.members.push_back(squad_CreateMember(*soldier));
        squad.members.back()->squad = &squad;
    }

    // Gathered over all the pumps, because the climb is over long before the last one.
    bool climbed = false;
    for (int pump = 0; pump < 600; ++pump) {
        run(1);
        climbed |= follower.soldier.animation == AnimId::ClimbUp && follower.unit->flags.has(UnitFlag::OnClimbLink);
    }
    EXPECT_TRUE(climbed);
    // About 2 units behind the leader, who stands at x 10.
    EXPECT_TRUE(isNear(follower.pose.position, at(8, 0, kGround + 5 + kHips), 1.5));
    // The members point at a local squad and the nodes are global, and this fixture's destructor
    // clears neither.
    squad_DeleteAllMembers();
    ainav_Reset();
}

TEST_F(Soldiers, ARequestReplacesOrWaits)
{
    using enum AnimId;
    // Walking and running give way to each other, and a death or burning breaks into an attack. An
    // idle request has to wait for an attack to end, but not for the jump loop.
    const struct {
        AnimId playing, requested;
        bool replaces;
    } cases[] = {
        {RunForward, WalkForward, true}, {WalkForward, RunForward, true}, {Idle, Idle2, false},   {Attack, Idle, false},
        {Attack, DeathFire, true},       {RunForward, WashRun, false},    {JumpLoop, Idle, true}, {Attack, Burn, true},
        {Idle2, Attack, true},
    };
    WorldObject& soldier = animated(placePerson({}), nullptr);
    for (const auto& [playing, requested, replaces] : cases) {
        soldier.soldier.animation = playing;
        org_RequestAnimation(soldier, SoldierKind::Independent, requested);
        EXPECT_EQ(soldier.soldier.animation, replaces ? requested : playing) << int(playing) << " " << int(requested);
        // A waiting request is kept in the queue, and one that replaces empties it. The queue is
        // not reset between rows, so a replacing row after a waiting one also shows that the old
        // request is dropped.
        EXPECT_EQ(soldier.soldier.queuedAnimation, replaces ? Reset : requested);
    }
}

TEST_F(Soldiers, TheSampleClassesSpawnAPlayerWhoHoldsHisWeaponForward)
{
    const LooseFirstScope archiveFirst(false); // The fixture has left an item file of its own.
    item_LoadDefs("items.def", kDefinitionKey);
    // Follows the loading, since it gives the loaded items the think and command functions checked
    // below.
    itemdef_BindHandlers();
    ASSERT_TRUE(charattr_Load());
    for (int characterClass = 1; characterClass <= 5; ++characterClass) {
        const ItemDef& item = *item_Get(item_FindById(charattr_GetItemId(characterClass)));
        EXPECT_EQ(item.think, org_ControlOrg2) << characterClass;
        EXPECT_EQ(item.handleCommand, player_HandleCommand) << characterClass;
    }

    const int index = item_FindById(charattr_GetItemId(5));
    // The item type is enabled before an object of it is placed.
    dcb_EnableItemType(index);
    WorldObject& soldier = animated(place(*item_Get(index), at(0, 0, kGround + kHips), kQuarterTurn), org_ControlOrg2);
    run(100);
    std::array<Mat4, kMaxModelNodes> nodes;
    // The array provides the storage for the bone matrices and must outlive this expression.
    const FixedMatrix hand = math_D3DToFixedMatrix(objcls_EvalBoneMatrices(nodes, soldier)[kHandBone]);
    // Carries the hand's pivot from the model into the world. Facing +y, the expected point is
    // 0.25 ahead of him and 0.1 to his right.
    const FixedVec3 wrist = math_TransformPoint(hand, soldier.model->collision.nodes[kHandBone].pivot);
    EXPECT_TRUE(isNear(wrist, at(0.1, 0.25, kGround + 1.28), 0.05));
    // The hand's forward axis must match his heading, a quarter turn, which is +y.
    EXPECT_TRUE(isNear(math_MatrixColumnToVector(hand), at(0, 1, 0)));
    model_FreeAll();
}
