/*
 * Checks how a mission file becomes world state: header, object records, routes, sides, triggers
 * and areas. One test lays the bytes out by hand and so pins the format itself. The others fill a
 * MissionBuilder, write it out and load the result, which sets writer and reader against each
 * other and probes the reader's limits. The checks then look at the global tables the load fills,
 * such as obj_Store, route_Table and side_Table. Item definitions have to be loaded first, because
 * records name their items by number.
 */
#include "tests/support/world_fixture.h"

#include "sample/kit/mission_builder.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "world/doors.h"
#include "world/game_settings.h"
#include "world/objdata.h"

#include <algorithm>

namespace {

// The numbers as mission records hold them; the matching item definitions have 100000 added.
constexpr int kSoldier = 1;
constexpr int kTank = 2;
constexpr int kTurret = 3;
constexpr int kBarn = 4;
constexpr int kFourTeamBase = 5;

// Overwrites bytes in place and does not grow the file, so the offset plus the length must stay
// within it.
void put(Bytes& file, std::size_t offset, const Bytes& bytes)
{
    std::ranges::copy(bytes, file.begin() + std::ptrdiff_t(offset));
}

struct MissionFile : WorldTest {
    MissionFile()
    {
        // Turret names itself as its own weapon. Loading must therefore stop after one level of
        // sub-items, or it would go on without end.
        loadItems("begin Soldier\nid 100001\ntype person\nattrib: aidata\nend\n"
                  "begin Tank\nid 100002\ntype vehicle\naddeweap left 100003\naddeweap right 100003\nend\n"
                  "begin Turret\nid 100003\ntype vehicle\naddeweap more 100003\nend\n"
                  "begin Barn\nid 100004\ntype building\nnum_doors 2\nopen_rate 1\nend\n"
                  "begin Base\nid 100005\ntype object\nattrib: 4Team\nend\n"
                  "begin Hero\nid 105004\ntype person\nend\n"
                  "begin Node\nid 106005\ntype marker\nend\n");
    }

    bool load() { return mission_LoadBytes(mission.write()); }

    sample::MissionBuilder mission{"Test", "plain"};
};

TEST_F(MissionFile, ReadsAFileLaidOutByHand)
{
    // Each section starts where the one before it ends, so a second record of 176 bytes would move
    // every later offset. The triggers are 12 bytes of counts followed by entries of 24 and 32
    // bytes.
    constexpr std::size_t kRecord = 616;
    constexpr std::size_t kRoutes = kRecord + 176;
    constexpr std::size_t kSides = kRoutes + 128 * 136;
    constexpr std::size_t kTriggers = kSides + 64 * 32 + 32 * 20;
    constexpr std::size_t kAreas = kTriggers + 12 + 24 + 32;
    Bytes file(kAreas + 4 + 36);
    // The literal is split after \x10 because the F of the name is a hex digit and would be read
    // as part of the escape. The byte is the version, 16.
    put(file, 0,
        bytesOf("BMS\x10"
                "Ford"));
    put(file, 68, bytesOf("valley"));
    put(file, 136, hex("01 00 10 00"));
    // 0x14 is 20 and the file counts in half units, which gives the water height of 10.
    put(file, 152, hex("14 00 00 00"));
    put(file, 176, hex("01 00 00 00"));
    // The name fills its 31 bytes with no zero after it, and the next byte is already
    // percentageRule. Reading on to a terminator would take that byte into the name.
    put(file, 220, bytesOf(std::string(31, 'e')) + hex("01 07000000"));
    put(file, 276, hex("03"));
    // Integers are little-endian and positions are 16.16 fixed point, so 00000100 is 0x00010000,
    // which is 1.
    put(file, kRecord, hex("01000000 00000000 2A000000 04400000 00000100 00000200 00000300"));
    // Heading and pitch are in degrees, B400 = 180 and 2D00 = 45. The heading is counted the other
    // way round from 90, so 90 - 180 = -90, minus a quarter turn.
    put(file, kRecord + 32, hex("19000000 32000000 00000000 00000000 50000000 B400 2D00 5A00 0300"));
    put(file, kRecord + 66, hex("01 02 00 00 00 00 05 07 02"));
    // Eight letters fill the field; the x behind them must not show up in profileName.
    put(file, kRecord + 109, bytesOf("eightlet") + bytesOf("x"));
    put(file, kRecord + 156, hex("1E"));
    // Route 7 names marker slot 9 although the file holds no marker. The check below compares the
    // address of the slot, not what is in it.
    put(file, kRoutes + 7 * 136, hex("00000000 01000000 09000000"));
    put(file, kSides + 5 * 32, hex("0B000000 FFFFFFFF 0C000000 0D000000"));
    put(file, kTriggers, hex("01000000 00000000 01000000"));
    // The corners come mixed, (5, 1, 1) and (2, 6, 7). The reader sorts each axis on its own into
    // min (2, 1, 1) and max (5, 6, 7).
    put(file, kAreas,
        hex("01000000  05000000 01000000 01000000  02000000 06000000 07000000  03000000") + bytesOf("nextmiss"));
    ASSERT_TRUE(mission_LoadBytes(file));

    EXPECT_EQ(mission_Header.name, "Ford");
    EXPECT_EQ(mission_Header.terrainName, "valley");
    EXPECT_EQ(mission_Header.waterHeight(), units(10));
    EXPECT_EQ(mission_Header.environmentName.size(), 31u);
    EXPECT_TRUE(mission_Header.percentageRule);
    EXPECT_EQ(mission_Header.windSpeed, 7);
    EXPECT_EQ(mission_Header.reverb, 3);

    const WorldObject& soldier = obj_Store.characters[0];
    EXPECT_EQ(soldier.pose, (PosAngles{at(1, 2, 3), -kQuarterTurn, kQuarterTurn / 2, 0}));
    EXPECT_EQ(soldier.id, 42);
    EXPECT_EQ(soldier.team, 2);
    EXPECT_EQ(soldier.group, 5);
    const UnitState& unit = *soldier.unit;
    EXPECT_EQ(unit.flags.bits, 0x40008u);
    EXPECT_EQ(unit.speedFactor, units(4));
    EXPECT_EQ(unit.aimSpread, 75);
    EXPECT_EQ(unit.alertness, 32768 - 9830) << "it is a dark level";
    EXPECT_EQ(unit.closeDistance, units(80));
    EXPECT_EQ(unit.attackRange, units(30));
    EXPECT_EQ(unit.viewHalfAngle, 16384);
    EXPECT_EQ(unit.timers[0], 186);
    EXPECT_EQ(unit.alert, AlertLevel::Yellow);
    EXPECT_EQ(unit.profileName, "eightlet");
    EXPECT_EQ(unit.route.route, 7);
    EXPECT_EQ(unit.route.node, 2);

    EXPECT_TRUE(route_Table[7].flags.has(RouteFlag::StopAtEnd));
    EXPECT_EQ(route_GetMarker(7, 0), &obj_Store.markers[9]);
    EXPECT_EQ(side_Table[5].fileValue, 11);
    EXPECT_EQ(side_Table[5].fileValues, (std::array{12, 13}));
    ASSERT_EQ(mission_Areas().size(), 1u);
    EXPECT_EQ(mission_Areas()[0].min, (FixedVec3{2, 1, 1}));
    EXPECT_EQ(mission_Areas()[0].max, (FixedVec3{5, 6, 7}));
    EXPECT_EQ(mission_Areas()[0].missionName, "nextmiss");
}

TEST_F(MissionFile, TheWriterAndTheReaderAgree)
{
    mission.file.header.winScores[7] = 9;
    mission.file.header.tileStripName = "strip";
    MissionRecord& record = mission.soldier(kSoldier, {1, 2, 90}, 2, 3);
    // The 4 comes back as the radius of the route's marker.
    record.route = mission.route({{0, 0}, {10, 5}}, sample::RouteEnd::Stop, 4);
    record.linkId = 6;
    record.missionValue = -2;
    record.profileName = "eightlet";
    // Events lie before the areas in the file, so if their conditions or actions were read with a
    // wrong size, the area checked at the end would come out wrong.
    mission.event({.conditions = {{}, {}}, .actions = {{}}});
    mission.area(AreaKind::Reverb, 4, {0, 0}, {5, 5, 0, 3});
    ASSERT_TRUE(load());

    EXPECT_EQ(mission_Header.winScores[7], 9);
    EXPECT_EQ(mission_Header.tileStripName, "strip");
    const WorldObject& soldier = obj_Store.characters[0];
    EXPECT_EQ(soldier.linkId, 6);
    EXPECT_EQ(soldier.missionValue, -2);
    // Range and delay were not set above; they are what the builder fills in.
    EXPECT_EQ(soldier.unit->attackRange, units(60));
    EXPECT_EQ(soldier.unit->attackDelay, 62);
    EXPECT_EQ(soldier.unit->profileName, "eightlet");
    const WorldObject* node = route_GetMarker(soldier.unit->route.route, 1);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->pose.position, at(10, 5, 0));
    EXPECT_EQ(node->radius, units(4));
    EXPECT_EQ(mission_Areas()[0].value, 4);
}

TEST_F(MissionFile, LaterVersionsLoadButAreNotListed)
{
    // Version 15 is refused by all three calls. Version 17 passes the check and loads, but
    // mission_ReadHeader gives nothing for it.
    for (int version : {15, 16, 17}) {
        mission.file.header.version = version;
        writeFile("m.bms", mission.write());
        EXPECT_EQ(mission_ReadHeader("m.bms").has_value(), version == 16);
        EXPECT_EQ(mission_CheckFile("m.bms", MissionSource::FileLayer), version >= 16);
        EXPECT_EQ(mission_LoadFile("m.bms", MissionSource::Disk), version >= 16);
    }
    EXPECT_FALSE(mission_LoadFile("absent.bms", MissionSource::FileLayer));
}

TEST_F(MissionFile, ADamagedFileLeavesTheWorldEmpty)
{
    mission.soldier(kSoldier, {}, 1);
    const Bytes whole = mission.write();
    Bytes negativeCount = whole;
    put(negativeCount, 168, hex("FF FF FF FF"));
    Bytes endlessTriggers = whole;
    // Without events or areas the file ends in three trigger counts and the area count, 4 bytes
    // each, so this makes the second trigger count -1.
    put(endlessTriggers, whole.size() - 12, hex("FF FF FF FF"));

    // 700 bytes end inside the soldier's record, which runs from 616 to 792. The later faults come
    // after that record, so a soldier already read has to be taken back.
    for (const Bytes& file : {Bytes(whole.begin(), whole.begin() + 700), Bytes(whole.begin(), whole.end() - 1),
                              negativeCount, endlessTriggers}) {
        EXPECT_FALSE(mission_LoadBytes(file));
        EXPECT_EQ(obj_Store.characters.count, 0);
        EXPECT_FALSE(obj_Store.characters[0].inUse());
        EXPECT_EQ(mission_Header.name, "No Name Loaded");
    }
}

TEST_F(MissionFile, WhatDoesNotFitOrPointsNowhereIsLeftOut)
{
    // Three soldiers too many, each with a group past the 64 sides and a negative route. The group
    // falls back to 0 and the route to None.
    for (int i = 0; i < kMaxCharacters + 3; ++i)
        mission.soldier(kSoldier, {}, 1, 100).route = -4;
    // The records leave one item slot free. Number 999 has no definition, so its slots stay empty
    // but are still counted. The tank's turrets go behind the records, and the first of them takes
    // the last slot.
    for (int i = 0; i < kMaxItems - 1; ++i)
        mission.item(i == 0 ? kTank : 999, {});
    // The route ends at the first node number out of range: 3 and 4 stay, and 512 cuts it to two
    // whatever the count of 1000 says.
    mission.file.routes[1] = {.nodeCount = 1000, .nodes = {3, 4, 512}};
    mission.file.areas.resize(200);
    ASSERT_TRUE(load());

    EXPECT_EQ(obj_Store.characters.count, kMaxCharacters);
    EXPECT_EQ(obj_Store.characters[0].group, 0);
    EXPECT_EQ(obj_Store.characters[0].unit->route.mode, RouteMode::None);
    EXPECT_FALSE(obj_Store.items[1].inUse());
    EXPECT_EQ(obj_Store.items.count, kMaxItems);
    EXPECT_FALSE(obj_Store.decorations[0].inUse()) << "the second turret has no room";
    EXPECT_EQ(route_Table[1].nodeCount, 2);
    EXPECT_EQ(mission_Areas().size(), 128u);
}

TEST_F(MissionFile, TheKindOfGameDecidesWhichRecordsExist)
{
    mission.item(kTurret, {}).flags = RecordFlag::SinglePlayerOnly;
    mission.item(kTurret, {}).flags = RecordFlag::MultiplayerOnly;
    for (RecordFlag limit : {RecordFlag::NeedsMinPlayers, RecordFlag::NeedsMaxPlayers}) {
        MissionRecord& record = mission.item(kTurret, {});
        record.flags = limit;
        record.minPlayers = record.maxPlayers = 4;
    }
    mission.item(kTurret, {}).team = 3;
    mission.item(kFourTeamBase, {});
    mission.item(5305, {});

    // Each character stands for one record, in the order they were added. Four players meet both
    // limits of 4; three fail the minimum and five the maximum. Team 3 and the base need four
    // teams.
    const struct {
        int players;
        int teams;
        const char* present;
    } cases[] = {{0, 2, "x--x--x"}, {3, 2, "-x-x---"}, {4, 2, "-xxx---"}, {5, 4, "-xx-xx-"}};
    for (const auto& [players, teams, present] : cases) {
        net_Session.multiplayer = players != 0;
        net_Session.gameType = GameType::Flagball;
        game_Settings.maxPlayers = players;
        game_Settings.teamCount = teams;
        ASSERT_TRUE(load());
        std::string found;
        // The turrets bring sub-items too, but those lie behind the seven records and are not
        // looked at.
        for (int i = 0; i < 7; ++i)
            found += obj_Store.items[i].inUse() ? 'x' : '-';
        EXPECT_EQ(found, present) << players;
        if (players == 0) {
            EXPECT_EQ(obj_ItemId(obj_Store.items[6]), 4999 + obj_Store.items[6].kindValue);
        }
    }
}

TEST_F(MissionFile, ParentsBringTheirSubItemsAndBuildingsTheirDoors)
{
    mission.item(kFourTeamBase, {});
    mission.vehicle(kTank, {7, 8}, "", 2, 9);
    mission.decoration(kBarn, {}).linkId = 1;
    mission.decoration(kBarn, {});
    ASSERT_TRUE(load());

    ASSERT_EQ(obj_Store.items.count, 4) << "sub-items bring none of their own";
    const WorldObject& tank = obj_Store.items[1];
    EXPECT_EQ(tank.linkId, 2);
    for (int slot : {0, 1}) {
        const WorldObject& turret = obj_Store.items[2 + slot];
        EXPECT_EQ(turret.supportObject, &tank);
        EXPECT_EQ(turret.subItemSlot, slot);
        EXPECT_EQ(turret.linkId, 2);
        EXPECT_EQ(turret.group, 9);
        EXPECT_EQ(turret.pose.position, at(7, 8, 0));
    }
    ASSERT_EQ(door_Slots().size(), 4u);
    // Doors are numbered from 1 and slots are handed out in order, so door 2 of the second barn is
    // the last of 2 x 2 slots, index 3.
    EXPECT_EQ(door_Get(obj_Store.decorations[1], 2), &door_Slots()[3]);
    // An open_rate of 1 comes out as 65536 / 62 = 1057.03, cut to 1057.
    EXPECT_EQ(door_Slots()[3].rate, 1057);

    side_CountObjects();
    EXPECT_EQ(side_Table[9].total, 3);
    // The definitions give no hit points, so of the three objects in group 9 this turret alone
    // counts as living.
    obj_Store.items[2].health = 1;
    side_CountAlive();
    EXPECT_EQ(side_Table[9].living, 1);
    side_SetTimer(9, 60);
    EXPECT_EQ(side_Table[9].timer, 1092266);
}

} // namespace
