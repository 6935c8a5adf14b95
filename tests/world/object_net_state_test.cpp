/*
 * Packs the state of an object into bytes as the host or a client would send it, applies the
 * bytes, and checks both the exact layout and the fields that come back. packOnHost turns hosting
 * on just for the packing, so the applying that follows runs as on a client. The object is
 * restored from a copy between the two, so that what is found afterwards came from the record.
 * Records start with a five-byte header, and their numbers run low byte first.
 */
#include "tests/support/world_fixture.h"

#include "net/server/seats.h"
#include "tests/support/bytes.h"
#include "world/object_net_state.h"
#include "world/session.h"

namespace {

// One world plays both ends: a record is packed, the object is put back as it was, and the record is applied.
struct NetState : WorldTest {
    static WorldObject& placeWith(NetStateFn serialiser, ItemCategory category)
    {
        ItemDef& item = newItem(category, ItemAttribute::AiData);
        item.serialiser = serialiser;
        return place(item, {});
    }

    Bytes packOnHost(WorldObject& object, int part = kWholeStatePart)
    {
        net_Session.hosting = true;
        const ByteSpan record = objdata_PackState(object, buffer, part);
        net_Session.hosting = false;
        // The record is copied out because the next pack writes over the same buffer.
        return {record.begin(), record.end()};
    }

    std::array<std::byte, 64> buffer;
};

TEST_F(NetState, ASoldierTravelsRelativeToWhatHeStandsOn)
{
    WorldObject& soldier = placeWith(objdata_SerializeGeneric, ItemCategory::Person);
    WorldObject& boat = place(newItem(ItemCategory::Vehicle), at(10, 0, 0));
    const WorldObject before = soldier;
    soldier.supportObject = &boat;
    soldier.pose = {at(11, 2, 3), kQuarterTurn};
    soldier.flags.set(ObjectFlag::Parachute);
    soldier.desiredHeading = 0x11223344;
    soldier.desiredPitch = 5;
    soldier.soldier.animation = AnimId(37);
    const Bytes record = packOnHost(soldier);
    // The position is what is left after taking the boat's away: 11 - 10 gives 1, sent as
    // 0x00010000. The heading keeps its top byte, 0x40, and 0x25 is animation 37. The closing
    // 0x0101 is the boat's index of 256 plus one, which leaves 0 free for no support.
    EXPECT_EQ(record, hex("0000 6500 00  00000100 00000200 00000300 40 20  44332211 05000000 25  0101"));

    soldier = before;
    // The boat has moved on by the time the record arrives, so the soldier has to land at 20 + 1 =
    // 21. His pose is expected with heading 0: the quarter turn in the record is not put into it
    // at once.
    boat.pose.position.x = units(20);
    objdata_ApplyState(record);
    EXPECT_EQ(soldier.pose, (PosAngles{at(21, 2, 3)}));
    EXPECT_EQ(soldier.supportObject, &boat);
    EXPECT_EQ(soldier.desiredHeading, 0x11223344);
    EXPECT_EQ(soldier.soldier.animation, AnimId(37));
    EXPECT_TRUE(soldier.has(ObjectFlag::Parachute));

    soldier.unit->target = &boat;
    const Bytes target = packOnHost(soldier, kTargetPart);
    soldier.unit->target = nullptr;
    objdata_ApplyState(target);
    EXPECT_EQ(soldier.unit->target, &boat);
}

TEST_F(NetState, EveryCreatureSurvivesTheTripAndNoCutRecordIsApplied)
{
    const struct {
        NetStateFn serialiser;
        const char* ownFields;
    } classes[] = {
        {objdata_SerializeSgul, "0003 0006 00004000 F0FF 80 01"},
        {objdata_SerializePrnh, "00FF C0FF 61"},
        {objdata_SerializeSlgt, "80 F8 0200"},
        {objdata_SerializePeng, "80 03"},
    };
    for (const auto& [serialiser, ownFields] : classes) {
        WorldObject& object = placeWith(serialiser, ItemCategory::Vehicle);
        const WorldObject before = object;
        // The values are such that shortening them loses nothing, or packing the applied object
        // again would not give the same bytes. A speed of 3 is 0x30000 and travels as 0x0300; a
        // turn rate of 512 travels as 2.
        object.pose = {at(1, 2, 3), kQuarterTurn};
        object.speed = units(3);
        object.wantedSpeed = units(6);
        object.desiredHeading = kHalfTurn;
        object.desiredPitch = -0x8000000;
        object.searchlight.turnRate = 512;
        object.creature = {.verticalSpeed = -256,
                           .bandBottom = units(64),
                           .turning = true,
                           .depthPush = -64,
                           .burst = 97,
                           .waterState = PenguinState::Leaving};
        const Bytes record = packOnHost(object);
        EXPECT_EQ(Bytes(record.begin() + 5, record.end()), hex("00000100 00000200 00000300 40 00") + hex(ownFields));

        object = before;
        // Each shorter length, the empty record included, has to leave the pose alone.
        for (std::size_t size = 0; size < record.size(); ++size)
            objdata_ApplyState(ByteSpan(record).first(size));
        EXPECT_EQ(object.pose, before.pose) << ownFields;
        objdata_ApplyState(record);
        EXPECT_EQ(packOnHost(object), record) << ownFields;
    }
}

TEST_F(NetState, ARecordThatDoesNotFitIsNotSent)
{
    WorldObject& penguin = placeWith(objdata_SerializePeng, ItemCategory::Vehicle);
    // The header takes 5 bytes, the common pose and flags 14 and the penguin's own fields 2, which
    // makes 21; with 20 nothing is packed, not a shortened record.
    EXPECT_EQ(objdata_PackState(penguin, std::span(buffer).first(21)).size(), 21u);
    EXPECT_TRUE(objdata_PackState(penguin, std::span(buffer).first(20)).empty());
    EXPECT_TRUE(objdata_PackState(penguin, buffer, 1).empty());
}

TEST_F(NetState, TheHostTakesOnlyASoundRecordOfTheSendersOwnPlayer)
{
    WorldObject& player = placeWith(objdata_SerializePlyr, ItemCategory::Person);
    PlayerSlot seat;
    const std::string pose = "00000100 00000200 00000300 0040 0010 0000 ";
    const struct {
        const char* why;
        std::string record;
        bool own;
        SeatState state;
        bool taken;
    } cases[] = {
        {"another's player", "0000 6500 00" + pose + "25 04 0000", false, SeatState::InGame, false},
        {"not yet in the game", "0000 6500 00" + pose + "25 04 0000", true, SeatState::Idle, false},
        {"another item", "0000 6600 00" + pose + "25 04 0000", true, SeatState::InGame, false},
        {"no such weapon", "0000 6500 00" + pose + "25 19 0000", true, SeatState::InGame, false},
        {"no such support", "0000 6500 00" + pose + "25 04 E10C", true, SeatState::InGame, false},
        {"sound", "0000 6500 00" + pose + "25 04 0000", true, SeatState::InGame, true},
    };
    // The player is not put back between cases, so the sound record has to come last: once taken,
    // its position would make the later cases look taken too.
    for (const auto& [why, record, own, state, taken] : cases) {
        seat.object = own ? &player : nullptr;
        seat.state = state;
        objdata_UnpackState(seat, hex(record));
        EXPECT_EQ(player.pose.position == at(1, 2, 3), taken) << why;
    }
    EXPECT_EQ(player.pose.pitch, 0x10000000);
    EXPECT_EQ(seat.height, units(3));
    const ByteSpan echoed = objdata_PackClientState(player, buffer);
    EXPECT_EQ(Bytes(echoed.begin(), echoed.end()), hex(cases[5].record));
}

TEST_F(NetState, ClientsLearnThatAPlayerCarriesAFlag)
{
    WorldObject& player = placeWith(objdata_SerializePlyr, ItemCategory::Person);
    const WorldObject before = player;
    ItemDef& flag = newItem(ItemCategory::Object);
    flag.id = 4091;
    player.carriedObject = &place(flag, {});
    player.pose.heading = kQuarterTurn;
    player.currentWeapon = 4;
    const Bytes record = packOnHost(player);
    // The host's record has 23 bytes after the header, one more than the 22 of the record a player
    // sends in the test above.
    EXPECT_EQ(record.size(), 5u + 23);

    player = before;
    objdata_ApplyState(record);
    EXPECT_TRUE(player.has(ObjectFlag::CarriesFlag));
    EXPECT_EQ(player.desiredHeading, kQuarterTurn);
    EXPECT_EQ(player.currentWeapon, 4);
}

} // namespace
