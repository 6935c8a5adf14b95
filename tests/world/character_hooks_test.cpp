/*
 * Checks how characters are set up, posed and shown on the HUD. One test runs a soldier's start-up
 * with and without a route, another turns model points into world points through the bone
 * matrices, and the last builds the HUD's data from a player, his weapon slot and his target. They
 * fill in the objects' fields by hand and call the hooks directly, without running the world.
 */
#include "tests/support/world_fixture.h"

#include "models/anim_id.h"
#include "weapons/weapon_def.h"
#include "world/character_hooks.h"
#include "world/item_display.h"

namespace {

using Characters = WorldTest;

TEST_F(Characters, ASoldierStartsWalkingOnlyWithARoute)
{
    WorldObject& soldier = placePerson(at(1, 2, 3));
    soldier.item->kind.set(KindWord::ClipSize, 30);
    soldier.unit->timers[0] = 3 * 62;
    objtype_OrgInit(soldier);
    EXPECT_EQ(soldier.soldier.animation, AnimId::Idle);
    EXPECT_EQ(soldier.soldier.lives, 2);
    EXPECT_EQ(soldier.soldier.reloadCounter, 30);
    EXPECT_EQ(soldier.soldier.spawnPosition, at(1, 2, 3));
    soldier.unit->route.mode = RouteMode::Route;
    // Running the start-up again is enough to choose the animation afresh from the route.
    objtype_OrgInit(soldier);
    EXPECT_EQ(soldier.soldier.animation, AnimId::WalkForward);
}

// The head is a child of the hips, a unit above them; node 7 is a leg, a unit to their left.
TEST_F(Characters, TheHeadFollowsTheViewAndTheLegsTheBody)
{
    WorldObject& soldier = placePerson(at(10, 20, 3));
    soldier.model = &newModel();
    std::vector<ModelNode>& nodes = soldier.model->renderModels.emplace_back().nodes;
    nodes.resize(17);
    nodes[14].pivot = math_FixedToD3DVector(at(0, 0, 1));
    nodes[7].pivot = math_FixedToD3DVector(at(0, 1, 0));
    soldier.soldier.bodyHeading = kQuarterTurn;

    // Works out the matrices again on every call, so a change to the soldier shows in the next
    // point asked for.
    const auto where = [&soldier](int node, FixedVec3 modelPoint) {
        std::array<Mat4, kMaxModelNodes> matrices;
        const Mat4 matrix = objcls_EvalBoneMatrices(matrices, soldier)[node];
        return math_D3DToFixedVector(math_TransformCoord(matrix, math_FixedToD3DVector(modelPoint)));
    };
    EXPECT_TRUE(isNear(where(14, at(1, 0, 1)), at(11, 20, 4)));
    // The quarter turn of the body takes (1, 1) to (-1, 1), which lands at x 9 and y 21. The head
    // above kept the view's heading of 0.
    EXPECT_TRUE(isNear(where(7, at(1, 1, 0)), at(9, 21, 3)));
    // A quarter of 90 degrees is 22.5, whose cosine is 0.924 and sine 0.383.
    EXPECT_TRUE(isNear(where(2, at(1, 0, 0)), at(10.924, 20.383, 3))) << "a quarter of the twist";
    // The bit number is the node number.
    soldier.lostParts = 1 << 14;
    EXPECT_TRUE(isNear(where(14, at(1, 0, 1)), at(10, 20, 4))) << "a lost part shrinks into its joint";
}

TEST_F(Characters, TheHudLearnsStanceHealthTargetAndClip)
{
    WorldObject& player = placePlayer({});
    WorldObject& rival = placePerson({});
    rival.flags.set(ObjectFlag::PlayerControlled);
    rival.name = "Rook";
    WeaponDef rifle;
    WeaponSlot slot{.weapon = &rifle, .clip = 12};
    player.weaponSlot = &slot;
    player.soldier.crosshairObject = &rival;
    player.input = InputBit::Crouched;
    player.health = 25;

    HudInfo info;
    objcls_BuildItemDisplay(info, player);
    EXPECT_EQ(info.stance, Stance::Crouching);
    EXPECT_EQ(info.health, units(0.25));
    EXPECT_EQ(info.targetText, "Rook");
    EXPECT_FALSE(info.targetFromUnit);
    EXPECT_EQ(info.clipRounds, 12);

    rifle.clipSize = -1;
    // Health is shown as a share of the item's hit points. With none to divide by, the bar shows
    // full.
    player.item->hp = 0;
    objcls_BuildItemDisplay(info, player);
    // A weapon without a clip size reports -1, even though its slot still holds 12.
    EXPECT_EQ(info.clipRounds, -1);
    EXPECT_EQ(info.health, kFixedOne);
}

} // namespace
