/*
 * Checks how the local player's commands become weapon choices, movement bits, scope settings and
 * objectives, and how character classes are read and used. Commands go in through
 * player_HandleCommand; held keys gather in cmd_Input until player_HandleMoveKeys turns them into
 * one word, while other results land in player_State or the message list. Much of this state is
 * global, so tests set the parts they depend on, and the helper lambdas reset them between cases.
 * The last tests write a class file of their own, load it and then query it, the lobbing aim among
 * the rest.
 */
#include "characters/auto_lob.h"
#include "characters/char_attr.h"
#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/base/crc32.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/command_id.h"
#include "core/input/command_queue.h"
#include "core/input/message_lines.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "tests/support/world_fixture.h"
#include "tests/weapons/armoury.h"
#include "weapons/weapon_def.h"
#include "world/session.h"

namespace {

class LocalPlayerTest : public WorldTest {
protected:
    // Health of 1 makes the marker count as standing; a test destroys it by setting 0. It joins
    // the objective list in order of creation, which is the order of passing and cycling.
    WorldObject& objective(FixedVec3 position, ItemAttributes attributes = {})
    {
        WorldObject& marker = place(newItem(ItemCategory::Decoration, attributes), position);
        marker.radius = units(4);
        marker.health = 1;
        player_AddObjective(marker);
        return marker;
    }
};

} // namespace

// Slots lie seven to a category, so the knife is at 0, the rifle at 3 * 7 + 1 = 22 and the carbine
// at 26. A weapon key goes round the ranks of its own category, while the cycle command goes round
// the whole table and wraps at both ends.
TEST_F(LocalPlayerTest, WeaponKeysGoRoundTheRanksAndTheTable)
{
    WorldObject& player = placePlayer({});
    WeaponSlotTable slots;
    player_State.slots = &slots;
    WeaponDef knife, rifle, carbine;
    const auto give = [&](WeaponDef& weapon, int category, int rank) {
        weapon.category = category;
        weapon.rank = rank;
        slots[category * 7 + rank].weapon = &weapon;
    };
    give(knife, 0, 0);
    give(rifle, 3, 1);
    give(carbine, 3, 5);
    // The old selection is cleared first, so a null result means that this command chose nothing.
    // The command still counts as handled then, as with the empty category 2.
    const auto chosenBy = [&](const Command& command, int currentSlot) {
        player.weaponSlot = &slots[currentSlot];
        player_State.selectedSlot = nullptr;
        EXPECT_TRUE(player_HandleCommand(command));
        EXPECT_EQ(player.weaponSlot, &slots[currentSlot]) << "the change waits for the outgoing weapon";
        return player_State.selectedSlot ? player_State.selectedSlot->weapon : nullptr;
    };

    EXPECT_EQ(chosenBy({CommandId::Weapon3}, 0), &rifle);
    EXPECT_EQ(chosenBy({CommandId::Weapon3}, 22), &carbine);
    EXPECT_EQ(chosenBy({CommandId::Weapon3}, 26), &rifle);
    EXPECT_EQ(chosenBy({CommandId::Weapon2}, 26), nullptr);
    EXPECT_EQ(chosenBy({CommandId::CycleWeapon}, 26), &knife);
    EXPECT_EQ(chosenBy({.id = CommandId::CycleWeapon, .reverse = true}, 0), &carbine);
    // Being mounted on something, here simply himself, blocks the change of weapon, yet the key is
    // still taken.
    player.mountedObject = &player;
    EXPECT_EQ(chosenBy({CommandId::Weapon3}, 0), nullptr);
    // A command that the player has no use for is reported as not handled, unlike a weapon key
    // with nothing to choose.
    EXPECT_FALSE(player_HandleCommand({CommandId::Help}));
}

TEST_F(LocalPlayerTest, TheMovementKeysMakeTheMovementWord)
{
    using enum CommandId;
    WorldObject& player = placePlayer({});
    const auto wordFor = [&player](std::initializer_list<CommandId> keys) {
        // Without this, keys from the previous case would still be held.
        cmd_Input.controls = {};
        for (CommandId key : keys)
            EXPECT_TRUE(player_HandleCommand({key}));
        player_HandleMoveKeys();
        return player.input.bits;
    };
    // The direction in eighths of a turn to the left of ahead, then the pace times 8.
    const struct {
        const char* why;
        std::initializer_list<CommandId> keys;
        std::uint32_t word;
    } cases[] = {
        {"nothing", {}, 0},
        {"run alone", {Run}, 0 + 2 * 8},
        {"ahead", {MoveForward}, 0 + 8},
        {"ahead-left", {MoveForward, SlideLeft}, 1 + 8},
        {"left", {SlideLeft}, 2 + 8},
        {"back-left", {MoveBack, SlideLeft}, 3 + 8},
        {"back", {MoveBack}, 4 + 8},
        {"back-right, running", {MoveBack, SlideRight, Run}, 5 + 2 * 8},
        {"right", {SlideRight}, 6 + 8},
        {"ahead-right", {MoveForward, SlideRight}, 7 + 8},
        {"ahead with both sides", {MoveForward, SlideLeft, SlideRight}, 0 + 8},
        {"left with ahead and back", {MoveForward, MoveBack, SlideLeft}, 2 + 8},
        {"back with both sides", {MoveBack, SlideLeft, SlideRight}, 4 + 8},
        {"right with ahead and back", {MoveForward, MoveBack, SlideRight}, 6 + 8},
        {"ahead and back", {MoveForward, MoveBack, Run}, 0},
        {"both sides", {SlideLeft, SlideRight}, 0},
        {"all four", {MoveForward, MoveBack, SlideLeft, SlideRight}, 0},
        {"turning and looking", {TurnLeft, TurnRight, LookUp, LookDown}, 0x1000 | 0x2000 | 0x4000 | 0x8000},
        {"jump", {Jump}, 0x10000},
    };
    for (const auto& [why, keys, word] : cases)
        EXPECT_EQ(wordFor(keys), word) << why;

    // Crouching adds 0x40 and leaves the jump bit alone.
    player_State.crouched = true;
    EXPECT_EQ(wordFor({Jump}), 0x40u | 0x10000);
    // The crouch is still set, so both stance bits appear, 0x40 and 0x20. The 8 is ahead at
    // walking pace.
    player_State.prone = true;
    EXPECT_EQ(wordFor({Jump, MoveForward}), 0x40u | 0x20 | 8) << "no jump while prone";
}

TEST_F(LocalPlayerTest, TheScopeScaleStepsOrIsSetWithinItsRangeAndIsAnnounced)
{
    useSampleData();
    // The announcement takes its wording from this table, so it is loaded before the first
    // command.
    text_Tables.game = textmgr_Load("gametext.bin", kMenuTextTag);
    placePlayer({});
    // A value of 0 asks for a step of 16, up or down by the reverse flag; another value is set
    // directly. Both ways end within 128 to 511, so 500 + 16 gives 511 and 130 - 16 gives 128.
    const auto scaleAfter = [](int from, int value, bool reverse) {
        player_TroopSettings.scopeScale = from;
        EXPECT_TRUE(player_HandleCommand({.id = CommandId::ScopeScale, .value = value, .reverse = reverse}));
        return player_TroopSettings.scopeScale;
    };
    EXPECT_EQ(scaleAfter(200, 0, false), 216);
    EXPECT_EQ(scaleAfter(200, 0, true), 184);
    EXPECT_EQ(scaleAfter(500, 0, false), 511);
    EXPECT_EQ(scaleAfter(130, 0, true), 128);
    EXPECT_EQ(scaleAfter(200, 600, false), 511);
    EXPECT_EQ(scaleAfter(200, 300, true), 300) << "a value is taken as it is";
    // The newest message is at the front, ahead of those from the earlier calls.
    EXPECT_EQ(msg_Lists.messageHistory[0].text, "Scope scale: 300");
    // The settings are global and would carry over into later tests.
    player_TroopSettings = {};
}

TEST_F(LocalPlayerTest, WaypointsArePassedInOrderButNeverTheLast)
{
    net_Session.gameType = GameType::Cooperative;
    WorldObject& player = placePlayer({});
    WorldObject& first = objective(at(10, 0, 0));
    // The player is no objective, so the frame has to notice this and put the real one in its
    // place.
    player_State.currentObjective = &player;
    player_Frame();
    EXPECT_EQ(player_State.currentObjective, &first) << "a single objective is always the current one";
    WorldObject& last = objective(at(20, 0, 0));
    const auto currentAt = [&](FixedVec3 position) {
        player.pose.position = position;
        player_Frame();
        return player_State.currentObjective;
    };
    EXPECT_EQ(currentAt({}), &first);
    // On the ground this is about 3.9 units from the waypoint and not near enough. The next point
    // is about 3.35 away and passes in spite of standing 50 units up, so height does not count.
    EXPECT_EQ(currentAt(at(7, 2.5, 0)), &first);
    EXPECT_EQ(currentAt(at(7, 1.5, 50)), &last);
    // Standing right on the last waypoint neither clears it nor wraps round to the first.
    EXPECT_EQ(currentAt(at(20, 0, 0)), &last);

    // The list takes the same marker repeatedly until it is full, which ends the loop.
    while (player_AddObjective(first)) {
    }
    EXPECT_EQ(player_State.objectiveCount, 129);
}

TEST_F(LocalPlayerTest, CyclingSkipsDestroyedTargetsAndEndsWhenAllAre)
{
    net_Session.multiplayer = true;
    net_Session.gameType = GameType::SearchAndDestroy;
    placePlayer({});
    WorldObject* targets[3];
    for (WorldObject*& target : targets)
        target = &objective({}, ItemAttribute::Objective);
    player_State.currentObjective = targets[0];
    targets[2]->health = 0;
    // Going back from 0 wraps to 2, which is destroyed, so the search goes on to 1.
    player_CycleObjective(-1);
    EXPECT_EQ(player_State.currentObjective, targets[1]);

    targets[0]->health = targets[1]->health = 0;
    // With none left standing the search must still come to an end. It stops one step on from 1,
    // at a destroyed target.
    player_CycleObjective(1);
    EXPECT_EQ(player_State.currentObjective, targets[2]);
}

TEST_F(LocalPlayerTest, AWaypointSentTwiceLeavesOneMarker)
{
    loadItems("begin Waypoint\nid 106089\ntype marker\nend\n");
    placePlayer({});
    WorldObject& sender = placePerson({});
    sender.name = "Ada";
    const WorldObject* marker = player_ReceiveWaypoint(units(3), units(4), "", &sender);
    EXPECT_EQ(msg_Lists.messageHistory[0].text, "Waypoint \"Unknown\" received from Ada.");
    // Same place and same name apart from case, so the first marker is found again instead of a
    // second being made.
    EXPECT_EQ(player_ReceiveWaypoint(units(3), units(4), "UNKNOWN", &sender), marker);
    // A name is cut to 31 characters.
    EXPECT_EQ(player_ReceiveWaypoint(0, 0, std::string(500, 'x'), &sender)->name.size(), 31u);
    // Three waypoints arrived, but the repeated one added nothing.
    EXPECT_EQ(obj_Store.special.count, 2);
}

TEST_F(LocalPlayerTest, TheWeaponInViewHangsFromTheEye)
{
    WorldObject& player = placePlayer(at(5, 5, 1));
    WeaponDef weapon;
    // The view position is in 256ths of a unit: half a unit ahead and a quarter to the right.
    // Facing along +y, that becomes +0.5 in y and +0.25 in x, and the eye height of 0.7 goes on
    // top of z 1.
    weapon.viewPose.position = {128, -64, 0};
    WeaponSlot slot{&weapon};
    player.weaponSlot = &slot;
    player.pose.heading = kQuarterTurn;
    player.flags.clear(ObjectFlag::StaticMatrix);
    player_State.eyeHeight = units(0.7);
    player_UpdateViewWeaponMatrix();
    EXPECT_TRUE(isNear(player_State.viewWeaponPose.position, at(5.25, 5.5, 1.7)));
}

TEST(CharacterClasses, AreReadSwitchedAndSummed)
{
    // Class 2 is absent, so reading stops there and class 3 is not taken in. RELOAD_MUTE appears
    // twice, and the first value holds.
    writePackedText("charattr.def",
                    "[CHARACTER1]\nATTRIBUTES = medic, AutoLob, Wings\nRELOAD_MUTE = 1.0\n"
                    "RELOAD_MUTE = 9\nJUNGLE_CAMMO = 5304\nPREF_WEAP = 3, 4\n[CHARACTER3]\nSTEALTH = 1\n");
    ASSERT_TRUE(charattr_Load());
    EXPECT_EQ(charattr_GetAttr(1, CharAttribute::JungleCamouflage), 5304.0f);
    EXPECT_TRUE(charattr_HasAbility(1, CharAbility::AutoLob));
    EXPECT_FALSE(charattr_GetAttr(3, CharAttribute::Stealth)) << "the classes end at the first gap";

    // The expected 160-byte record of class 1. It holds RELOAD_MUTE as the float 1.0 (0000803F),
    // the camouflage number 5304 (B8140000) and the two preferred weapons.
    const Bytes image = hex("01000000 01000000") + Bytes(36) + hex("0000803F") + Bytes(12) +
                        hex("18000000 B8140000 00000000 00000000 03000000 04000000") + Bytes(76);
    EXPECT_EQ(charattr_Checksum(1, 0xFF), crc32_Compute(image) ^ 0xFF);
    // An unknown class gives plain 0 and not the key.
    EXPECT_EQ(charattr_Checksum(9, 0xFF), 0u);

    // A switched-off attribute reads as 0, and a value set meanwhile is dropped: once all is
    // switched on again, the file's 1.0 comes back and not the 5.
    charattr_SetAttrEnabled(CharAttribute::ReloadMute, false);
    charattr_SetAttr(1, CharAttribute::ReloadMute, 5);
    EXPECT_FALSE(charattr_GetAttr(1, CharAttribute::ReloadMute));
    EXPECT_EQ(charattr_PackFlags(), 0x20);

    // A set bit means switched off, so unpacking 0 switches everything on again.
    charattr_UnpackFlags(0x2 | 0x8);
    EXPECT_FALSE(charattr_RecoilEnabled());
    EXPECT_FALSE(charattr_HasAbility(1, CharAbility::Medic));
    EXPECT_EQ(charattr_GetItemId(1), 5304) << "a player has a body whatever is switched off";
    charattr_UnpackFlags(0);
    EXPECT_EQ(charattr_GetAttr(1, CharAttribute::ReloadMute), 1.0f);
}

namespace {

class AutoLob : public Armoury {
protected:
    AutoLob()
    {
        writePackedText("charattr.def", "[CHARACTER1]\nATTRIBUTES = AutoLob\n[CHARACTER2]\nSTRENGTH = 1\n");
        charattr_Load();
        // The ammunition is loaded before the weapon that names it.
        loadAmmo("ammo NADE|velocity 62|max_age 200|flag fgrenade|end");
        loadWeapons("weapon LOBBER|round_type NADE|end");
        weapon = weapon_FindByName("LOBBER");
    }

    // Stays negative if the lookup fails, which the test checks before using it as an index.
    int weapon = -1;
};

} // namespace

TEST_F(AutoLob, AimsHighEnoughToReachAFarWallAndNotAtANearOne)
{
    ASSERT_GE(weapon, 0);
    const struct {
        const char* why;
        double wall;
        double side;
        int characterClass;
        bool searched;
    } cases[] = {
        {"a wall 40 units off", 40, 0, 1, true},
        {"a wall 20 units off is too near", 20, 20, 1, false},
        {"a class that cannot", 40, 40, 2, false},
    };
    for (const auto& [why, wall, side, characterClass, searched] : cases) {
        // Earlier walls stay in the world, so the rows are 20 units apart in y to keep them out of
        // each other's line.
        placeBox(ItemCategory::Building, at(wall, side, 11), at(0.25, 4, 20));
        WorldObject& shooter = placePerson(at(0, side, 11));
        shooter.kindValue = characterClass;
        shooter.currentWeapon = weapon;
        // Starts off zero to show that a refusal writes 0 and does not just leave the angle alone.
        Angle pitch = 1;
        EXPECT_EQ(charattr_AutoLobAim(shooter, pitch), searched) << why;
        if (!searched) {
            EXPECT_EQ(pitch, 0) << why;
            continue;
        }
        // Falling 2.1 units over 40 pumps at one unit a pump takes about three degrees up.
        EXPECT_GT(pitch, angle_FromDegrees(1.5)) << why;
        // The arctangent of 2.1 / 40 is about 3.0 degrees, and the bounds allow 1.5 either way.
        EXPECT_LT(pitch, angle_FromDegrees(4.5)) << why;
    }
}
