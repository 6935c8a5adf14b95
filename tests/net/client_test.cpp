/*
 * Feeds server messages to the network client and checks the world, roster, scores and message log
 * that come of them. The fixture queues each message on a server-side connection and flushes that
 * straight into client_ProcessPacket, so the packet path runs without a socket. What the client
 * answers is read back from its own connection's pending list. World, session and client state are
 * globals: the fixture sets up session, client and roster before each test, and a reference to an
 * object slot stays usable after the arrays are cleared and refilled. Some tests drive the clock
 * check, the probe timer or the console command directly instead.
 */
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/message_lines.h"
#include "core/settings/switches.h"
#include "net/client/client.h"
#include "net/client/handlers.h"
#include "net/client/requests.h"
#include "net/client/roster.h"
#include "net/client/scores.h"
#include "net/client/state.h"
#include "net/client/text_messages.h"
#include "net/server/records.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/support/game_files.h"
#include "tests/support/scripted.h"
#include "tests/support/world_fixture.h"
#include "weapons/actions.h"
#include "weapons/weapon_def.h"
#include "world/carrying.h"
#include "world/doors.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/weapon_slot.h"

#include <algorithm>
#include <set>

namespace {

// A network client in a world of its own. Its provider is closed, so what it sends stays pending.
class Client : public WorldTest {
protected:
    Client()
    {
        net_Session = {.multiplayer = true, .hostPlays = true, .gameType = GameType::TeamDeathmatch};
        client_Reset();
        // Three seats bound the roster test below, where the client asks for rows 0, 1 and 2 and
        // then stops.
        roster_Create(3);
    }

    // Carries one message through encoding, packet framing and dispatch. The client has handled it
    // by the time this returns, so a test can check the outcome on its next line. The same server
    // connection serves the whole test, which keeps its packet numbers rising; the client drops a
    // packet that is not newer than the last.
    template <typename Message>
    void receive(const Message& message)
    {
        // A failed assertion leaves only this helper, not the test that called it. The message
        // goes out in one packet and is then forgotten, so a later flush does not repeat it.
        ASSERT_TRUE(net_QueueMessage(*server, message, kSendOnce));
        net_Flush(*server, client_ProcessPacket);
    }

    // Picks the messages of one type out of the client's queue, in queue order, and decodes them.
    // Nothing is taken out, so a second call would find the same ones again. A payload that does
    // not decode makes value() throw, which fails the test.
    template <typename Message>
    static std::vector<Message> sent()
    {
        std::vector<Message> found;
        for (const NetMessage& message : client_State.connection.pending)
            if (ToServer(message.type) == Message::kType)
                found.push_back(net_Decode<Message>({message.payload.begin(), message.payload.size()}).value());
        return found;
    }

    // Hands the object back so that placing, naming and taking its index fit into one expression.
    static WorldObject& named(WorldObject& object, const char* name)
    {
        object.name = name;
        return object;
    }

    // Must run before a test receives an event whose printed line it compares, since the wording
    // comes from this table.
    static void loadTexts()
    {
        useSampleData();
        text_Tables.game = textmgr_Load("gametext.bin", kMenuTextTag);
    }

    std::unique_ptr<NetConnection> server = std::make_unique<NetConnection>();
};

TEST_F(Client, HasOneHandlerForEachTypeOfMessage)
{
    // A multiset, because a type that two tables both claim has to show up as a count of 2; a
    // plain set would hide it.
    std::multiset<int> types;
    for (ClientHandlers rows :
         {client_SessionHandlers(), client_TransferHandlers(), client_WorldHandlers(), client_PlayerHandlers(),
          client_RosterHandlers(), client_ScoreHandlers(), client_TextHandlers()})
        for (const auto& row : rows)
            types.insert(row.type);
    // Type 9 is the one number in the range that must have no handler. The type is printed on
    // failure to tell which row is missing or doubled.
    for (int type = 1; type <= 75; ++type)
        EXPECT_EQ(types.count(type), type == 9 ? 0u : 1u) << type;
}

TEST_F(Client, RebuildsWhatTheServerDescribes)
{
    ItemDef& barnType = newItem(ItemCategory::Building, ItemAttribute::Door);
    barnType.id = 901;
    barnType.kind.set(KindByte::DoorCount, 2);
    WorldObject& barn = place(barnType, at(5, 6, 0), 0x40000000);
    door_CreateSlots(barn);
    door_SetState(*door_Get(barn, 2), DoorState::Open);
    WorldObject& soldier = named(placePerson(at(1, 2, 3), 2), "Kit \"K\"\n");
    soldier.item->id = 902;
    // Both messages are built while the objects still exist, and the arrays are cleared only
    // afterwards. Whatever the references barn and soldier show from here on was therefore put
    // back by the client, in the same slots.
    const auto decorations = server_BuildDecorations(0);
    const auto character = server_BuildCharacter(soldier);
    obj_ClearArrays();
    door_ClearSlots();

    receive(decorations);
    receive(character);
    EXPECT_EQ(barn.item, &barnType);
    EXPECT_EQ(barn.pose.heading, 0x40000000);
    // Door 1 was left alone and door 2 opened before the message was built, so the pair shows that
    // each door's state travels separately.
    EXPECT_EQ(door_Get(barn, 1)->state, DoorState::Closed);
    EXPECT_EQ(door_Get(barn, 2)->state, DoorState::Open);
    EXPECT_TRUE(isNear(soldier.pose.position, at(1, 2, 3)));
    EXPECT_EQ(soldier.team, 2);
    // Both quotes and the line break are each replaced by an underscore, which leaves the length
    // of the name unchanged.
    EXPECT_EQ(soldier.name.view(), "Kit _K__");

    // The same message again now finds its slot taken, and the client logs a line about it.
    receive(character);
    EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), "ERROR! Tried to erase a DCB!!");
}

TEST_F(Client, IgnoresWhatLiesOutsideItsTables)
{
    ItemDef& type = newItem(ItemCategory::Decoration);
    type.id = 903;
    WorldObject& player = placePlayer(at(0, 0, 0));

    // Starts at the last decoration slot but carries two records, so the second would land past
    // the end. The count of 0 below shows that the whole message is dropped, including the first
    // record, which would have fitted.
    to_client::Decorations overhanging{kMaxDecorations - 1};
    overhanging.records.add({903});
    overhanging.records.add({903});
    receive(overhanging);
    // One past the last character slot here, and one below the first item slot in the next
    // message. Both name an item that exists, so only the index can be the reason to ignore them.
    receive(to_client::CreateCharacter{.object = kMaxCharacters, .itemId = 903});
    receive(to_client::CreateItem{.index = -1, .itemId = 903});
    // The index is valid this time, but the slot is the local player's, which a server may neither
    // refill nor remove through these messages.
    receive(to_client::NewObject{.object = obj_IndexOf(&player), .itemId = 903});
    receive(to_client::RemoveObject{obj_IndexOf(&player)});
    // Seats count from 0, so kMaxSeats is the first one out of range. The answer is ignored as a
    // whole: even the acceptance is not recorded.
    receive(to_client::JoinAnswer{.result = JoinResult::Accepted, .seat = kMaxSeats});

    EXPECT_EQ(std::ranges::count(obj_Store.block, &type, &WorldObject::item), 0);
    EXPECT_TRUE(player.inUse());
    EXPECT_EQ(client_State.joinAnswer, JoinResult::Pending);
}

// A host that names a slot still taken here gets the object it describes, and nothing of the one that was there.
TEST_F(Client, ANewObjectInATakenSlotKeepsNothingOfTheOldOne)
{
    ItemDef& tankType = newItem(ItemCategory::Vehicle, ItemAttribute::AiData);
    tankType.id = 904;
    ItemDef& rifleType = newItem(ItemCategory::Object);
    rifleType.id = 905;
    WorldObject& tank = place(tankType, at(3, 0, 0));
    tank.id = 77;
    // These three fields get values other than zero so that anything left over from the tank would
    // show in the checks after the slot is refilled.
    tank.hiddenNodes = 0x6;
    tank.removalCountdown = 40;
    WorldObject& gunner = placePerson(at(0, 0, 0));
    ASSERT_NE(tank.unit, nullptr);
    // A pointer held by another object. Without clearing it, the gunner would go on aiming at
    // whatever fills the slot next.
    gunner.unit->target = &tank;

    const int slot = obj_IndexOf(&tank);
    receive(to_client::NewObject{.object = slot, .itemId = 905, .pose = {at(4, 0, 0), 0x4000000}, .weapon = 2});
    EXPECT_EQ(tank.item, &rifleType);
    EXPECT_TRUE(isNear(tank.pose.position, at(4, 0, 0)));
    EXPECT_EQ(tank.currentWeapon, 2);
    // The tank had a unit because its type carries AiData. The rifle type does not, so the slot
    // must end up without one.
    EXPECT_EQ(tank.unit, nullptr);
    EXPECT_EQ(tank.id, 0);
    EXPECT_EQ(tank.hiddenNodes, 0u);
    EXPECT_EQ(tank.removalCountdown, 0);
    EXPECT_EQ(gunner.unit->target, nullptr);

    // The item is looked up before the old object is cleared away; otherwise an unknown number
    // would leave the slot empty.
    receive(to_client::NewObject{.object = slot, .itemId = 999});
    EXPECT_EQ(tank.item, &rifleType) << "an unknown item leaves the slot as it was";
    EXPECT_TRUE(isNear(tank.pose.position, at(4, 0, 0)));
}

// What the host deletes is let go of by whoever held it here, and its slot, filled again, belongs to nobody.
TEST_F(Client, AnItemThatTheHostDeletesIsHeldByNobody)
{
    ItemDef& flagType = newItem(ItemCategory::Object);
    flagType.id = 906;
    ItemDef& jeepType = newItem(ItemCategory::Vehicle, ItemAttribute::PlayerControl);
    jeepType.id = 907;
    jeepType.model = &newModel();
    // CONTROL is the second point of the model, and the attach message below names it as 2. Points
    // are thus counted from 1, which leaves 0 to mean no seat, as checked after the jeep is gone.
    jeepType.model->points = {{.name = "exhaust"}, {.position = at(0, 2, 0), .name = "CONTROL"}};
    placePlayer(at(20, 0, 0));
    WorldObject& carrier = placePerson(at(0, 0, 0));
    WorldObject& rider = placePerson(at(5, 0, 0));
    WorldObject& flag = place(flagType, at(0, 0, 1));
    WorldObject& jeep = place(jeepType, at(5, 0, 0));
    obj_PickUpCarried(carrier, flag);
    // Set by hand next to the carried object, because deleting the flag has to undo both.
    carrier.flags.set(ObjectFlag::CarriesFlag);
    receive(AttachMessage<ToClient::Attach>{obj_IndexOf(&rider), obj_IndexOf(&jeep), 2, AttachKind::Seat});
    WorldObject& climber = placePerson(at(6, 0, 0));
    // Two separate links to the jeep, neither of which is recorded in the jeep itself: its user is
    // the rider. They can only be found by going through the other objects.
    climber.soldier.attachObject = climber.supportObject = &jeep;
    ASSERT_EQ(rider.mountedObject, &jeep);
    ASSERT_EQ(jeep.user, &rider);

    const int flagSlot = obj_IndexOf(&flag);
    receive(to_client::RemoveObject{flagSlot});
    receive(to_client::RemoveObject{obj_IndexOf(&jeep)});
    EXPECT_EQ(carrier.carriedObject, nullptr);
    EXPECT_FALSE(carrier.has(ObjectFlag::CarriesFlag));
    EXPECT_EQ(rider.mountedObject, nullptr);
    EXPECT_EQ(rider.seatPoint, 0);
    EXPECT_EQ(climber.soldier.attachObject, nullptr);
    EXPECT_EQ(climber.supportObject, nullptr);

    // Refills the slot the carrier once pointed to. A stale pointer would make the new object look
    // carried at once.
    receive(to_client::NewObject{.object = flagSlot, .itemId = 906, .pose = {at(9, 9, 0), 0}});
    ASSERT_TRUE(flag.inUse());
    EXPECT_EQ(carrier.carriedObject, nullptr) << "the new object is not taken as carried";
}

// Only what the items array holds comes through the item messages, as a slot that is left free.
TEST_F(Client, TheItemMessagesMakeOnlyVehiclesAndObjects)
{
    // Each category is tried through both messages. They number slots differently: CreateItem
    // takes a place within the items array, NewObject an index over all objects, hence obj_IndexOf
    // for the second.
    const struct {
        ItemCategory category;
        bool made;
    } cases[] = {
        {ItemCategory::Vehicle, true},     {ItemCategory::Object, true},    {ItemCategory::Person, false},
        {ItemCategory::Decoration, false}, {ItemCategory::Building, false}, {ItemCategory::Marker, false},
        {ItemCategory::Waypoint, false},   {ItemCategory::Effect, false},
    };
    int itemId = 920;
    for (const auto& [category, made] : cases) {
        // Every type gets AiData, so an object that is made must also have its unit, and a refused
        // one must not leave a unit behind. The number rises before use, so the first type is 921.
        newItem(category, ItemAttribute::AiData).id = ++itemId;
        // Slots 4 and 6 have to be free again for each category, or an object made in an earlier
        // round would pass for one made now.
        obj_ClearArrays();
        receive(to_client::CreateItem{.index = 4, .itemId = itemId});
        receive(to_client::NewObject{.object = obj_IndexOf(&obj_Store.items[6]), .itemId = itemId});
        EXPECT_EQ(obj_Store.items[4].inUse(), made) << int(category);
        EXPECT_EQ(obj_Store.items[6].inUse(), made) << int(category);
        EXPECT_EQ(obj_Store.items[4].unit != nullptr, made) << int(category);
    }
}

TEST_F(Client, LeavesAServerThatNamesAFileOutsideTheFolder)
{
    // A step up, a subfolder with a slash and a subfolder with a backslash: either separator is
    // enough for refusal, whatever the platform uses.
    for (const char* name : {"../up.bms", "sub/x.bms", "sub\\x.bms"}) {
        // Both ends start afresh for every name, so a refusal set by one name cannot stand in for
        // the next.
        client_Reset();
        net_InitConnection(*server);
        receive(to_client::MissionName{"", name});
        EXPECT_TRUE(game_Settings.missionFile.empty()) << name;
        EXPECT_TRUE(client_State.missionRefused) << name;
    }
}

TEST_F(Client, FetchesTheRosterRowByRowAndForgetsAFreedSeat)
{
    WorldObject& other = placePerson(at(0, 0, 0));
    other.flags.set(ObjectFlag::PlayerControlled);
    // Flag and seat tie this character to roster row 1, so that freeing the row later also frees
    // the character's slot.
    other.seat = 1;
    // Entering asks for the first row, and each row that arrives asks for the next. The row for
    // seat 2 is the last, which makes three requests and not four.
    receive(to_client::PlayerEntered{500, 0});
    receive(to_client::RosterRow{0, 0, RosterField::SeatFree});
    receive(to_client::RosterRow{1, obj_IndexOf(&other), kWholeRosterRow, "Wren", "[7]", kFirstSoloTeam + 1});
    receive(to_client::RosterRow{2, 0, RosterField::SeatFree});

    const auto requests = sent<to_server::RosterRequest>();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].seat, 2);
    // The tag stands before the name with one blank between them, though the row sends the name
    // first.
    EXPECT_EQ(roster_DisplayName(&other), "[7] Wren");

    receive(to_client::RosterRow{1, 200, RosterField::SeatFree});
    EXPECT_FALSE(roster_Get(1));
    EXPECT_FALSE(other.inUse());
}

TEST_F(Client, RecordsWhoKilledAnObjectOnlyWhileItLives)
{
    WorldObject& victim = placePerson(at(0, 0, 0));
    WorldObject& killer = placePerson(at(5, 0, 0));
    WorldObject& other = placePerson(at(9, 0, 0));
    receive(to_client::ObjectKilled{obj_IndexOf(&victim), obj_IndexOf(&killer)});
    EXPECT_EQ(victim.health, 0);
    EXPECT_EQ(victim.killer, &killer);

    // Health is already 0 after the first message, yet it is this flag that closes the record: a
    // second killer reported from now on is ignored.
    victim.flags.set(ObjectFlag::Dead);
    receive(to_client::ObjectKilled{obj_IndexOf(&victim), obj_IndexOf(&other)});
    EXPECT_EQ(victim.killer, &killer);

    // Neither a free slot nor a free killer's slot is written.
    WorldObject& freed = placePerson(at(12, 0, 0));
    const int freedIndex = obj_IndexOf(&freed);
    obj_Delete(&freed);
    // Written after the deletion as a marker. Any message that treated the free slot as a living
    // object would set it to 0.
    freed.health = 7;
    to_client::DestroyedObjects destroyed{.nextObject = 3};
    destroyed.destroyed.add({freedIndex});
    receive(to_client::ObjectKilled{freedIndex, obj_IndexOf(&killer)});
    receive(destroyed);
    // The victim is real and dies, but its killer's slot is free, so no killer is recorded.
    receive(to_client::ObjectKilled{obj_IndexOf(&other), freedIndex});
    EXPECT_EQ(freed.killer, nullptr);
    EXPECT_EQ(freed.health, 7);
    EXPECT_EQ(other.health, 0);
    EXPECT_EQ(other.killer, nullptr);
}

// The local player's own shot throws its register to the top to fall back; a shot that the server reports for
// somebody else has no weapon slot here, and its register climbs from rest.
TEST_F(Client, AnotherPlayersShotRaisesItsRampFromRestBesideTheLocalPlayersFallingOne)
{
    // The two weapons drive different registers, so the falling and the rising ramp can be read
    // side by side.
    writePackedText("weapon.def", "weapon PISTOL\naction fire\nctrlreg WPN_HAMMER\nend\nend\n"
                                  "weapon RIFLE\naction fire\nctrlreg WPN_TRIGGER\nend\nend\n");
    weapon_InitTable();
    ASSERT_EQ(weapon_LoadDefs("weapon.def"), 0);
    const int rifle = weapon_FindByName("RIFLE");
    ASSERT_GT(rifle, 0);
    WeaponDef& pistol = *weapon_GetByIndex(weapon_FindByName("PISTOL"));
    WorldObject& local = placePlayer(at(0, 0, 0));
    WorldObject& other = placePerson(at(6, 0, 0));
    other.currentWeapon = rifle;

    // Only the local player's shot runs with a weapon slot. The remote one below arrives as a
    // message with nothing but the weapon's number and the shooter's index.
    WeaponSlot slot{.weapon = &pistol, .owner = &local};
    action_Run(pistol.action(WeaponAction::Fire), &slot, &local);
    receive(to_client::RoundFired{
        .flags = ShotFlag::Weapon, .weaponOrAmmo = rifle, .muzzle = at(6, 0, 1), .shooter = obj_IndexOf(&other)});

    const auto hammer = [] { return ctrlreg_Values[ControlRegister::WpnHammer]; };
    const auto trigger = [] { return ctrlreg_Values[ControlRegister::WpnTrigger]; };
    // One update moves a register by 8192. The falling one still reads 65535 after the first
    // update and drops from the second on: 65535 - 8192 = 57343. The rising one has taken its
    // first step by then.
    const std::pair<int, int> firstPumps[] = {{65535, 8192}, {57343, 16384}, {49151, 24576}};
    for (const auto& [falling, rising] : firstPumps) {
        action_UpdateCtrlRegs();
        EXPECT_EQ(hammer(), falling);
        EXPECT_EQ(trigger(), rising);
    }
    // Eight updates in all. The falling register has made seven steps, 65535 - 7 * 8192 = 8191.
    // The rising one has made eight, and 8 * 8192 = 65536 is held at 65535.
    for (int pump = 0; pump < 5; ++pump)
        action_UpdateCtrlRegs();
    EXPECT_EQ(hammer(), 8191) << "the local ramp has come down to one step short of rest";
    EXPECT_EQ(trigger(), 65535) << "the remote one has reached the top";
}

TEST_F(Client, ShowsAnEventToThoseItConcerns)
{
    loadTexts();
    const int me = obj_IndexOf(&named(placePlayer(at(0, 0, 0)), "Me"));
    const int ash = obj_IndexOf(&named(placePerson(at(9, 0, 0), 2), "Ash"));
    const int bo = obj_IndexOf(&named(placePerson(at(9, 9, 0), 4), "Bo"));
    // For the killing codes 4, 5 and 9, a is the victim and b the killer. Index 99 belongs to
    // nobody and is printed as Somebody. Code 5 appears only in verbose mode and in grey. Code 20
    // is shown for Ash but not for Bo, who are on different teams.
    const struct {
        int code, a, b;
        bool verbose;
        const char* line;
        std::uint32_t colour;
    } cases[] = {
        {4, ash, me, false, "Me killed Ash.", 0xFFFFFFFF},
        {5, ash, bo, false, "", 0},
        {5, ash, bo, true, "Bo cut down Ash.", 0xFFAFAFAF},
        {9, ash, 99, false, "Somebody killed a teammate, Ash!", 0xFFFFFFFF},
        {20, ash, 0, false, "Ash has taken a blue flag!", 0xFFFFFFFF},
        {20, bo, 0, false, "", 0},
        {28, bo, 0, false, "You hear Bo again.", 0xFFFFFFFF},
        {41, me, me, true, "", 0},
    };
    for (const auto& [code, a, b, verbose, line, colour] : cases) {
        // Clearing the log first puts the event's own line at the front. An event that is not
        // shown leaves an empty text and colour 0 there.
        msg_ClearAll();
        game_Settings.verbose = verbose;
        receive(to_client::GameEvent{to_client::EventCode(code), a, b});
        EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), line) << code;
        EXPECT_EQ(msg_Lists.messageHistory[0].colour, colour) << code;
    }
}

TEST_F(Client, TakesSoundCodesOutOfChat)
{
    // The bell character opens a code of two digits. All three characters go, and so does the lone
    // bell at the end, leaving the single blank before "you".
    std::string coded = "up\a01 you go\a";
    EXPECT_TRUE(client_PlayChatSoundCode(coded));
    EXPECT_EQ(coded, "up you go");
    // One character is too few for a code, so no sound is reported. Just the bell is removed and
    // the F stays as text.
    std::string cutShort = "\aF";
    EXPECT_FALSE(client_PlayChatSoundCode(cutShort));
    EXPECT_EQ(cutShort, "F");
}

TEST_F(Client, ResultsEndTheRoundAndAreWrittenOnce)
{
    main_Switches.saveScores = true;
    // This game type counts its score in seconds, so the 125 below is written as 2:05.
    net_Session.gameType = GameType::TeamKingOfTheHill;
    to_client::Results results{2};
    results.players.add({obj_IndexOf(&named(placePlayer(at(0, 0, 0)), "Me")), 125, 0, 3, 4});
    // The name has to arrive before the results, which use it in the first line of the file.
    receive(to_client::MissionName{"Ridge", "ridge.bms"});
    receive(results);
    receive(results);

    EXPECT_TRUE(gameloop_State.gameOver);
    const std::string file = platform::readTextFile("scores.txt").value();
    EXPECT_TRUE(file.starts_with("Game Stats for Game: Ridge\n  Date: "));
    // The date changes from run to run and is left out. Comparing everything from the game type to
    // the end of the file also proves that the second results message added no further record.
    EXPECT_EQ(file.substr(file.find("  Game type")), "  Game type: Team King of the Hill\n"
                                                     "  Winner: Team Red\n"
                                                     "  Players ( rank, name, score, kills, deaths )\n"
                                                     "     1                   Me  2:05   3   4\n\n");
}

TEST_F(Client, KeepsTheFirst64RowsOfALongerScoreListAndReadsTheTeamsAfterThem)
{
    const int me = obj_IndexOf(&named(placePlayer(at(0, 0, 0)), "Me"));
    // Laid out by hand so that the count bytes can be chosen freely, which the typed message would
    // not allow.
    ByteWriter list;
    list.u8(0);
    list.u8(65); // One more than it then holds.
    for (int row = 0; row < 64; ++row) {
        list.i16(std::int16_t(me));
        list.i16(std::int16_t(row));
    }
    list.i8(1); // Two team entries.
    // An entry is a two-byte value followed by two single bytes, here zero.
    for (int team : {7, 9}) {
        list.i16(std::int16_t(team));
        list.u8(0);
        list.u8(0);
    }
    list.i16(40);
    const Bytes payload = list.take();
    ASSERT_TRUE(net_QueueMessage(*server, std::uint8_t(ToClient::ScoreList), kSendOnce, payload));
    net_Flush(*server, client_ProcessPacket);

    ASSERT_EQ(client_Scores.rows.size(), 64u);
    // Row 63 was sent with the value 63. It names the local player, so the value at the very end
    // of the message takes its place.
    EXPECT_EQ(client_Scores.rows[63].value, 40); // The local player's own value.
    EXPECT_EQ(client_Scores.teamCount, 1);
    EXPECT_EQ(client_Scores.teams[0].value, 7);
    EXPECT_EQ(client_Scores.teams[1].value, 9);
}

TEST_F(Client, ProbesASilentServerEveryFifteenSeconds)
{
    // Times add up from call to call, and so does the packet count, which is a total for the
    // connection.
    const auto packetsAfter = [](int milliseconds) {
        scripted::advance(std::uint32_t(milliseconds));
        client_Flush();
        return client_State.connection.packetsSent;
    };
    // Exactly 30 seconds of silence is not yet enough, and at 31 the first probe leaves. At 45
    // only 14 seconds have passed since then, so nothing is sent; at 47 it is 16, and the second
    // follows.
    EXPECT_EQ(packetsAfter(30'000), 0u);
    EXPECT_EQ(packetsAfter(1000), 1u);
    EXPECT_EQ(packetsAfter(14'000), 1u);
    EXPECT_EQ(packetsAfter(2000), 2u);
}

TEST_F(Client, MetersOnlyWhatCanBeAPacket)
{
    const std::vector<std::byte> header(kPacketHeaderSize);
    // One byte short of a header cannot be a packet and is not even counted.
    client_ProcessPacket(std::span(header).first(kPacketHeaderSize - 1));
    EXPECT_EQ(client_State.bytesReceived, 0);
    client_ProcessPacket(header);
    client_ProcessPacket(header); // Not newer than the last, so dropped, but its bytes still arrived.
    EXPECT_EQ(client_State.bytesReceived, int(2 * kPacketHeaderSize));
}

TEST_F(Client, EndsAGameWhoseClockRunsFastButNotOneSetBack)
{
    // Pretends the last check was just over ten seconds ago by the tick count and calendarSeconds
    // ago by the calendar. With 5, the ticks have run twice as fast as the calendar and the game
    // ends. With -3600, the calendar was set back an hour, which is tolerated.
    const auto endAfterTenSeconds = [](int calendarSeconds) {
        client_State.clockCheck = {platform::tickCount() - 10'001, platform::epochSeconds() - calendarSeconds};
        client_Update();
        return gameloop_State.missionEnd;
    };
    EXPECT_EQ(endAfterTenSeconds(10), MissionEnd::Running);
    EXPECT_EQ(endAfterTenSeconds(-3600), MissionEnd::Running);
    // Comes last because nothing here sets missionEnd back to Running.
    EXPECT_EQ(endAfterTenSeconds(5), MissionEnd::ClockCheckFailed);
}

TEST_F(Client, PassesOnOnlyLinesThatBeginWithTheWordServer)
{
    // "server" must be a whole word, so the added s rules this line out and nothing is sent.
    EXPECT_FALSE(net_ConsoleServerCommand("servers list"));
    // Leading blanks, the case of the word and the number of blanks after it do not matter. Only
    // the rest of the line travels to the server.
    EXPECT_TRUE(net_ConsoleServerCommand(" SerVer   kick 3"));
    const auto commands = sent<to_server::ConsoleCommand>();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text.view(), "kick 3");
}

} // namespace
