/*
 * Saves running games, loads them and compares the world before and after: the player, doors,
 * ruins, wrecks, pick-ups and a placed charge. A Scenario starts the mission and supplies keys,
 * clicks and time, while pump() runs the game loop directly. Game state is global and a load
 * replaces it, so the tests look objects up again by id or item afterwards and compare them with
 * copies made earlier. Other tests change a saved file, or the state at the time of the command,
 * to see which saves and loads are refused and what is said about them.
 */
#include "app/game_state.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/timeline.h"
#include "mission/game_loop.h"
#include "mission/save/save_file.h"
#include "sample/content/missions/campaign.h"
#include "sample/content/scenery.h"
#include "tests/support/game_files.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"
#include "tests/support/world_fixture.h"
#include "weapons/ammo_pools.h"
#include "weapons/powerup.h"
#include "weapons/weapon_def.h"
#include "world/behaviour_tables.h"
#include "world/doors.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/object_search.h"
#include "world/session.h"
#include "world/trigger_tables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <set>

namespace {

using namespace sample::campaign;

// Counts pumps of the loop instead of waiting, so the time played does not depend on the speed of
// the machine.
void pump(int seconds)
{
    for (int count = 0; count < seconds * kPumpsPerSecond; ++count)
        gameloop_Pump();
}

// Puts the state into one line of text, so that two runs of the program can be compared through a
// file. Positions are in whole units. The player must exist and hold a weapon.
std::string describeGame()
{
    const WorldObject& player = *player_State.object;
    const WeaponSlot& slot = *player.weaponSlot;
    std::string text = str_Format(
        "at %i %i, health %i, %s with %i + %i, door %i, won %x, alive:", fixed_ToUnits(player.pose.position.x),
        fixed_ToUnits(player.pose.position.y), player.health, slot.weapon->name, weapon_ClipCount(slot, player),
        weapon_GetAmmoPool(slot.weapon->ammoClass, player), door_Slots()[0].state, trig_State.winMask);
    // Whoever was killed is known by an id that is absent from this list, so a load that brought
    // the dead back would change the text.
    for (const ObjectArray& array : {obj_Store.characters, obj_Store.items})
        for (const WorldObject& object : array)
            if (save_IsRecorded(object) && !object.has(ObjectFlag::Dead))
                text += str_Format(" %i", object.id);
    return text;
}

// Runs in a process of its own and leaves two things behind for the test below: the saved game and
// the description that it must match.
void playAndSave()
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.setFrameTime(200);
    game.hold('W', 1500);
    game.click();
    obj_KillGroup(kGarrison);
    obj_KillById(kJammer);
    // A number that play would hardly produce, so finding it after the load shows that it came
    // from the save.
    player_State.object->health = 321;
    pump(6);
    ASSERT_TRUE(save_SaveCommand(3, "Evening"));
    writeFile("expected.txt", describeGame());
}

TEST(SavedGames, AnotherRunOfTheProgramLoadsOneFromItsMenu)
{
    // The statement runs in a child process, so none of its global state reaches the load below,
    // which starts as a new run of the program would. _Exit ends the child at once, without the
    // usual clean-up at exit.
    ASSERT_EXIT((playAndSave(), std::_Exit(0)), testing::ExitedWithCode(0), "");
    Scenario game;
    game.setFrameTime(100);
    for (const std::string_view button : {"bSavedGames", "bSaved0", "bSavedLoad"})
        clickButton(game, button);
    ASSERT_TRUE(game.waitUntil([] { return player_State.object && gameloop_State.frameCounter > 60; }));
    EXPECT_EQ(describeGame(), readTextFile("expected.txt"));
    captureFrame("loaded_from_menu");
}

TEST(SavedGames, APlacedChargeStaysWithItsOwner)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("proving.bms"));
    pump(1);
    // The index is looked up first, because the next line changes the id by which the satchel is
    // found.
    const int index = item_FindById(sample::kSatchel);
    item_Get(index)->id = kItemPlacedCharges[0];
    WorldObject charge;
    charge.itemIndex = index;
    charge.owner = player_State.object;
    charge.pose.position = charge.owner->pose.position + at(3, 0, 0);
    // Binding needs the item index that was set above, and comes before the charge joins the
    // store.
    ASSERT_TRUE(item_BindObject(charge) && obj_AddToList(charge));

    ASSERT_TRUE(save_WriteGame("charge.bmx", ""));
    ASSERT_TRUE(save_ReadGame("charge.bmx"));
    pump(1);
    const WorldObject* loaded = obj_FindFirst(
        {&obj_Store.items}, [&](const WorldObject& item) { return item.itemIndex == index && item.owner; });
    ASSERT_NE(loaded, nullptr);
    // A pointer cannot be kept in a file, so the load has to join the charge to the player object
    // that exists now.
    EXPECT_EQ(loaded->owner, player_State.object);
    EXPECT_TRUE(isNear(loaded->pose.position, charge.pose.position, 1));
}

TEST(SavedGames, EveryKindOfRuinStaysAsItWas)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("proving.bms"));
    // Returns copies, which still hold the old state once the load has replaced the objects
    // themselves.
    const auto recorded = [] {
        std::vector<WorldObject> objects;
        for (const ObjectArray& array : {obj_Store.characters, obj_Store.items, obj_Store.decorations})
            std::ranges::copy_if(array, std::back_inserter(objects), save_IsRecorded);
        return objects;
    };
    pump(1);
    player_State.object->holdWord = 1;
    // Walks over copies, so whatever the deaths change in the store does not disturb the loop.
    for (const WorldObject& object : recorded())
        obj_KillById(object.id);
    pump(60);

    const std::vector<WorldObject> ruins = recorded();
    ASSERT_TRUE(save_WriteGame("ruins.bmx", "") && save_ReadGame("ruins.bmx"));
    pump(3);
    EXPECT_EQ(player_State.object->health, player_State.object->item->hp);
    for (const WorldObject& ruin : ruins) {
        if (!ruin.has(ObjectFlag::Husk))
            continue;
        const WorldObject* loaded = obj_FindById(ruin.id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->has(ObjectFlag::Husk)) << "item " << ruin.item->id;
        EXPECT_TRUE(isNear(loaded->pose.position, ruin.pose.position, 1)) << "item " << ruin.item->id;
        if (ruin.item->category == ItemCategory::Vehicle) { // A listing wreck must not right itself.
            // The loaded wreck may have lost less than one degree of its list: a roll of 40 must
            // still be more than 39.
            EXPECT_GT(geo_AngleSize(loaded->pose.roll) + std::uint32_t(angle_FromDegrees(1)),
                      geo_AngleSize(ruin.pose.roll))
                << "item " << ruin.item->id;
        }
    }
}

// Each wreck is saved while the truck's husk is still in the air and the ships list; after the load every one of them
// goes the way that it went on without the load.
TEST(SavedGames, AWreckGoesOnFromWhereItWasSaved)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("proving.bms"));
    pump(1);
    player_State.object->holdWord = 1;
    // Two lists in step: the wreck at an index has the kind at the same index.
    std::vector<int> wrecks, kinds;
    for (const ObjectArray& array : {obj_Store.characters, obj_Store.items, obj_Store.decorations}) {
        for (const WorldObject& object : array) {
            if (!save_IsRecorded(object) || !object.huskModel || object.item->unitType == 0)
                continue;
            wrecks.push_back(object.id);
            kinds.push_back(object.item->unitType);
        }
    }
    // The mission must offer exactly these kinds, each at least once, or the test would pass
    // without having tried one of them.
    EXPECT_EQ(std::set(kinds.begin(), kinds.end()), (std::set<int>{1, 5, 6, 7, 8}));
    for (const int id : wrecks)
        obj_KillById(id);
    const int truck = wrecks[std::ranges::find(kinds, 1) - kinds.begin()];
    // Waits for the pump at which the truck turns into its husk, for ten seconds at most, and six
    // pumps more put the save in the middle of its flight.
    for (int count = 0; count < 10 * kPumpsPerSecond && !obj_FindById(truck)->has(ObjectFlag::Husk); ++count)
        gameloop_Pump();
    for (int count = 0; count < 6; ++count)
        gameloop_Pump();

    const auto poses = [&wrecks] {
        std::vector<PosAngles> all;
        for (const int id : wrecks)
            all.push_back(obj_FindById(id) ? obj_FindById(id)->pose : PosAngles{});
        return all;
    };
    const std::vector<PosAngles> saved = poses();
    ASSERT_TRUE(save_WriteGame("wrecks.bmx", ""));
    // The game plays on for 20 seconds to show where each wreck ends up, then goes back to the
    // save and plays the same 20 seconds again.
    pump(20);
    const std::vector<PosAngles> expected = poses();
    ASSERT_TRUE(save_ReadGame("wrecks.bmx"));
    pump(20);
    const std::vector<PosAngles> loaded = poses();

    for (std::size_t n = 0; n < wrecks.size(); ++n) {
        const int kind = kinds[n];
        // A wreck that was already at rest when saved would prove nothing, so each must have moved
        // or rolled since.
        EXPECT_FALSE(isNear(expected[n].position, saved[n].position, 0.1) && expected[n].roll == saved[n].roll)
            << "kind " << kind << " was still on its way";
        EXPECT_TRUE(isNear(loaded[n].position, expected[n].position, 0.1)) << "kind " << kind;
        for (const auto angle : {&PosAngles::roll, &PosAngles::pitch})
            EXPECT_LT(geo_AngleSize(loaded[n].*angle - expected[n].*angle), std::uint32_t(angle_FromDegrees(2)))
                << "kind " << kind;
    }
}

// A door on its way is saved where it is going.
TEST(SavedGames, ADoorThatMovesLoadsWhereItWasGoing)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("proving.bms"));
    pump(1);
    ASSERT_GE(door_Slots().size(), 2u);
    const Fixed halfOpen = kFixedOne / 2;
    door_Slots()[0].state = DoorState::Opening;
    door_Slots()[1].state = DoorState::Closing;
    door_Slots()[0].opening = door_Slots()[1].opening = halfOpen;

    const FixedVec3 savedAt = player_State.object->pose.position;
    ASSERT_TRUE(save_WriteGame("doors.bmx", "") && save_ReadGame("doors.bmx"));
    // The half-open state is not kept: the opening door loads fully open, at one, and the closing
    // door shut, at zero.
    EXPECT_EQ(door_Slots()[0].state, DoorState::Open);
    EXPECT_EQ(door_Slots()[0].opening, kFixedOne);
    EXPECT_EQ(door_Slots()[1].state, DoorState::Closed);
    EXPECT_EQ(door_Slots()[1].opening, 0);

    // A file with another number of doors than the game has keeps them as the mission starts them, and the rest loads.
    std::string otherCount = readTextFile("doors.bmx");
    constexpr std::size_t kDoorCount = 240;
    // Lowers the count of doors stored at this byte by one, so that it no longer agrees with the
    // game's.
    otherCount[kDoorCount] = char(otherCount[kDoorCount] - 1);
    writeFile("other_doors.bmx", otherCount);
    // Moves the player away, so that finding him back at the old place shows that the rest of the
    // file was loaded.
    player_State.object->pose.position = savedAt + at(5, 0, 0);
    ASSERT_TRUE(save_ReadGame("other_doors.bmx"));
    // Door 0 was open until this load, so a closed one comes from the start of the mission.
    EXPECT_EQ(door_Slots()[0].state, DoorState::Closed);
    EXPECT_TRUE(isNear(player_State.object->pose.position, savedAt, 0.01));
}

// Somebody who is hurt takes everything; a pick-up that comes back does so after its time, however often it is loaded.
TEST(SavedGames, WhatWasPickedUpStaysGoneOrWaitsAsBefore)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("proving.bms"));
    pump(1);
    const struct {
        const char* what;
        int itemId;
        bool comesBack;
    } cases[] = {
        {"first aid kit", 4620, true},   {"ammunition box", 4621, true},   {"shotgun", 4622, true},
        {"rocket launcher", 4623, true}, {"missile launcher", 4624, true}, {"smoke grenade", 4625, false},
        {"machete", 4626, true},         {"medic's kit", 4627, true},      {"revolver", 4628, true},
        {"rocket tube", 4629, true},
    };
    constexpr int kTakenFor = 5, kRespawnTime = 30;
    // True if the pick-up was taken: it is gone, or its countdown has just been set to the full
    // time. Health of 1 makes sure that the kits are wanted, and the id is kept first because the
    // object may not outlast the touch.
    const auto takeOrTouch = [](WorldObject& pickUp) {
        WorldObject& player = *player_State.object;
        player.health = 1;
        const int id = pickUp.id;
        powerup_OnTouch(player, pickUp);
        const WorldObject* left = obj_FindById(id);
        return !left || left->powerUp.respawnCountdown == kRespawnTime * kPumpsPerSecond;
    };
    const auto glows = [](const WorldObject& pickUp) { return pickUp.attachedEffect || pickUp.lightHandle != 0; };
    std::vector<int> ids;
    std::vector<bool> glowed;
    for (const auto& [what, itemId, comesBack] : cases) {
        WorldObject* pickUp =
            obj_FindFirst({&obj_Store.items}, [&](const WorldObject& item) { return obj_ItemId(item) == itemId; });
        ASSERT_NE(pickUp, nullptr) << what;
        ids.push_back(pickUp->id);
        // Noted before the touch, since a pick-up that is waiting does not glow.
        glowed.push_back(glows(*pickUp));
        EXPECT_TRUE(takeOrTouch(*pickUp)) << what;
    }
    pump(kTakenFor);

    ASSERT_TRUE(save_WriteGame("taken.bmx", ""));
    // Long enough for the pick-ups to return in the running game, so the load has to take them
    // back to waiting.
    pump(kRespawnTime);
    // After a load: the pick-ups that come back are there, the others are gone.
    const auto laidOut = [&](std::size_t n) -> WorldObject* {
        WorldObject* pickUp = obj_FindById(ids[n]);
        if (cases[n].comesBack)
            EXPECT_NE(pickUp, nullptr) << cases[n].what;
        else
            EXPECT_EQ(pickUp, nullptr) << cases[n].what;
        return cases[n].comesBack ? pickUp : nullptr;
    };
    ASSERT_TRUE(save_ReadGame("taken.bmx"));
    for (std::size_t n = 0; n < std::size(cases); ++n)
        if (WorldObject* pickUp = laidOut(n)) {
            EXPECT_EQ(pickUp->model, nullptr) << cases[n].what;
            // Five of the thirty seconds had passed at the save, so 25 seconds of pumps must
            // remain.
            EXPECT_EQ(pickUp->powerUp.respawnCountdown, (kRespawnTime - kTakenFor) * kPumpsPerSecond) << cases[n].what;
            // Touching a pick-up that is still waiting must neither take it nor start its time
            // again.
            EXPECT_FALSE(takeOrTouch(*pickUp)) << cases[n].what;
        }
    // If none had glowed to begin with, the check for darkness below would mean nothing.
    ASSERT_NE(std::ranges::count(glowed, true), 0);
    gameloop_Pump();
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const WorldObject* pickUp = obj_FindById(ids[n]);
        EXPECT_FALSE(pickUp && glows(*pickUp)) << cases[n].what;
    }

    // The 25 seconds left and one more, after which each has its model and its old glow again and
    // can be taken.
    pump(kRespawnTime - kTakenFor + 1);
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        WorldObject* pickUp = obj_FindById(ids[n]);
        if (cases[n].comesBack && pickUp) {
            EXPECT_NE(pickUp->model, nullptr) << cases[n].what;
            EXPECT_EQ(glows(*pickUp), glowed[n]) << cases[n].what;
            EXPECT_TRUE(takeOrTouch(*pickUp)) << cases[n].what;
        }
    }

    // Games saved before the time was kept hold 0 there, and lay out every pick-up that the mission has.
    const std::unique_ptr<SavedGame> older = save_Decode(file_LoadLoose("taken.bmx").bytes());
    ASSERT_NE(older, nullptr);
    for (SaveObjectRecord& record : older->objects)
        record.object.powerUp.respawnCountdown = 0;
    ASSERT_TRUE(file_Save("older.bmx", save_Encode(*older)));
    ASSERT_TRUE(save_ReadGame("older.bmx"));
    for (std::size_t n = 0; n < std::size(cases); ++n)
        if (WorldObject* pickUp = laidOut(n)) {
            EXPECT_NE(pickUp->model, nullptr) << cases[n].what;
            EXPECT_TRUE(takeOrTouch(*pickUp)) << cases[n].what;
        }
}

struct Said {
    std::string text;
    std::uint32_t colour = 0;
    bool operator==(const Said&) const = default;
};

// Lets a failed comparison print the text and the colour.
std::ostream& operator<<(std::ostream& out, const Said& said)
{
    return out << '"' << said.text << "\" in " << std::hex << said.colour;
}

// What one command said, if anything.
Said saidBy(const std::function<bool()>& command, bool expected)
{
    msg_ClearAll();
    EXPECT_EQ(command(), expected);
    const MessageLine& line = msg_Lists.messageHistory.front();
    return {std::string(line.text.view()), line.text.empty() ? 0 : line.colour};
}

Said misc(std::string_view key, std::uint32_t colour)
{
    return {text_Get("Misc", key), colour};
}

// Each save or load says how it went in the other colour of the two, and a refused save says nothing. A load in
// multiplayer, or of a game that is not there, says that there is none, without a change of colour.
TEST(SavedGames, SayHowTheyWentAndRefuseWhatCannotBe)
{
    // In order, the calls below give white and grey for the two saves, white for the load refused
    // in multiplayer, white again for the load that works, grey for the absent game, grey again
    // for the broken one, and white for the last save. The colour repeats after each load that
    // finds no game.
    constexpr std::uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xFFC0C0C0;
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    pump(1);
    const auto save = [](int slot, std::string_view label) { return [=] { return save_SaveCommand(slot, label); }; };
    const auto load = [](int slot) { return [=] { return save_LoadCommand(save_SlotFileName(slot)); }; };

    EXPECT_EQ(saidBy(save(1, ""), true), misc("STRMIS_SAVE", kWhite));
    EXPECT_EQ(saidBy(save(2, "Dusk"), true), misc("STRMIS_SAVE", kGrey));
    SaveHeader header;
    ASSERT_TRUE(save_ReadHeader(save_SlotFileName(1), header));
    // A save without a label gets the standard text, cut to the 23 letters that the header holds.
    EXPECT_EQ(header.label.view(), std::string_view(text_Get("Overlays", "STROVER_SLOT")).substr(0, 23));
    for (const int slot : {0, 10, -1}) {
        EXPECT_EQ(saidBy(save(slot, "Out of range"), false), Said()) << slot;
        EXPECT_FALSE(file_LooseExists(save_SlotFileName(slot))) << slot;
    }

    net_Session.multiplayer = true;
    EXPECT_EQ(saidBy(save(3, ""), false), Said());
    EXPECT_EQ(saidBy(load(1), false), misc("STRMIS_LOADFNF", kWhite));
    net_Session.multiplayer = false;
    player_State.object->flags.set(ObjectFlag::Dead);
    EXPECT_EQ(saidBy(save(3, ""), false), Said());
    player_State.object->flags.clear(ObjectFlag::Dead);
    // Neither the attempt in multiplayer nor the one by a dead player may leave a file behind.
    EXPECT_FALSE(file_LooseExists(save_SlotFileName(3)));

    EXPECT_EQ(saidBy(load(2), true), misc("STRMIS_LOAD", kWhite));
    EXPECT_EQ(saidBy(load(4), false), misc("STRMIS_LOADFNF", kGrey));
    // Four bytes are too few for a saved game, but the file exists, so the answer is a failed load
    // and not an absent game.
    writeFile(save_SlotFileName(4), "skvm");
    EXPECT_EQ(saidBy(load(4), false), misc("STRMIS_LOADFAIL", kGrey));
    EXPECT_EQ(saidBy(save(1, ""), true), misc("STRMIS_SAVE", kWhite));
}

// The header has room for 23 letters of the mission's name, and a game saved with fewer could never be loaded.
TEST(SavedGames, AMissionWhoseNameTheHeaderCannotHoldIsNotSaved)
{
    Scenario game({"/D"});
    const HeapBytes mission = file_LoadFileEx("C04M01.bms");
    ASSERT_TRUE(mission);
    const std::string name = "C04M01WithALongerName.bms";
    ASSERT_EQ(name.size(), 25u);
    // The same mission under a name two letters too long: it starts and plays, and only the save
    // is turned down.
    writeFile(name, mission.bytes());
    ASSERT_TRUE(game.startMission(name));
    pump(1);
    EXPECT_EQ(saidBy([] { return save_SaveCommand(1, ""); }, false), misc("STRMIS_SAVEFAIL", 0xFFFFFFFF));
    EXPECT_FALSE(file_LooseExists(save_SlotFileName(1)));
}

// The restart that a load makes ends whatever the cinematic runtime was playing, and hands the player back his
// controls: in the opening, after his death, and in the epilogue of a won mission.
TEST(SavedGames, ALoadInACinematicAfterDeathOrInTheEpilogueGivesBackPlay)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms", Scenario::Opening::Played));
    game.setFrameTime(160);
    ASSERT_TRUE(game.waitUntil([] { return cine_State.tick >= 60; }));
    ASSERT_TRUE(cine_IsPlaying());
    // Saves into slot 1 through the keys while the opening still plays, and each load below goes
    // back to that moment.
    game.press(VirtualKey::F5);
    game.press('1');
    game.type("\r");
    ASSERT_TRUE(file_LooseExists(save_SlotFileName(1)));

    const auto loadAndWalk = [&](const char* when) {
        game.press(VirtualKey::F8);
        game.press('1');
        game.wait(500);
        EXPECT_FALSE(cine_IsPlaying()) << when;
        EXPECT_FALSE(cine_State.epilogue || state_Loop.fastForward || gameloop_State.paused) << when;
        EXPECT_FALSE(gameloop_State.gameOver) << when;
        // Flags alone would not show that the controls work, so the player must also walk more
        // than two units.
        const FixedVec3 before = player_State.object->pose.position;
        game.hold('W', 1500);
        EXPECT_GT(math_ApproxDistPoints(before, player_State.object->pose.position), units(2)) << when;
    };
    loadAndWalk("in the opening");
    player_State.object->health = 0;
    game.wait(3000);
    ASSERT_TRUE(player_State.object->has(ObjectFlag::Dead));
    loadAndWalk("after dying");
    EXPECT_GT(player_State.object->health, 0);

    // Together these deaths win the mission, and the win starts the epilogue.
    obj_KillGroup(kSentries);
    obj_KillGroup(kGarrison);
    obj_KillById(kJammer);
    ASSERT_TRUE(game.waitUntil([] { return cine_State.epilogue && cine_IsPlaying(); }, 30'000));
    game.wait(2000);
    ASSERT_TRUE(gameloop_State.gameOver);
    loadAndWalk("in the epilogue");
    // The save was made before the win, so the load must take the win back, and five more seconds
    // must not bring the end of the game with it.
    EXPECT_EQ(trig_State.winMask, 0u);
    game.wait(5000);
    EXPECT_FALSE(gameloop_State.gameOver);
    EXPECT_EQ(game.stateName(), "Game Loop");
}

// Whatever passes the checks must be safe to play and to draw.
void loadAbsurdGames(std::string_view mission)
{
    Scenario game;
    ASSERT_TRUE(game.startMission(mission));
    pump(1);
    ASSERT_TRUE(save_WriteGame("sound.bmx", ""));
    const std::string sound = readTextFile("sound.bmx");
    const std::size_t records = save_Decode(bytes_OfText(sound))->objects.size() + 1;
    // The object records follow directly after the player's block.
    constexpr std::size_t kPlayerBlock = 340, kRecords = kPlayerBlock + kSavePlayerBlockSize;

    // These words of a record are checked, or name its object.
    const auto isChecked = [](std::size_t offset) {
        // These offsets are left alone, since the file must still be accepted for the test to
        // reach the play that follows.
        return std::ranges::count(std::array{0u, 12u, 68u, 172u, 176u, 188u, 232u}, offset) != 0;
    };
    // A fixed seed spoils the same words in every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::string file = sound;
        const auto spoil = [&](std::size_t offset) {
            // The extremes of a signed word, minus one, a small number that could pass for an
            // index, and any number at all. About one word in six is replaced.
            const std::uint32_t values[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, std::uint32_t(random() % 300),
                                            std::uint32_t(random())};
            if (random() % 6 == 0)
                std::memcpy(&file[offset], &values[random() % std::size(values)], 4);
        };
        for (std::size_t offset = kPlayerBlock; offset < kRecords; offset += 4)
            spoil(offset);
        for (std::size_t offset = 0; offset < records * kSaveObjectRecordSize; offset += 4)
            if (!isChecked(offset % kSaveObjectRecordSize))
                spoil(kRecords + offset);
        writeFile("absurd.bmx", file);
        ASSERT_TRUE(save_ReadGame("absurd.bmx"));
        pump(3);
        // The pumps play the loaded world, and this wait lets the program run on as it would for a
        // player, drawing included.
        game.wait(16);
        ASSERT_EQ(game.stateName(), "Game Loop");
    }
}

TEST(SavedGames, AbsurdValuesAreSurvivedOnFoot)
{
    loadAbsurdGames("proving.bms");
}

// The same treatment for a mission in which the player sits in a vehicle.
TEST(SavedGames, AbsurdValuesAreSurvivedInTheGunship)
{
    loadAbsurdGames("gunship.bms");
}

} // namespace
