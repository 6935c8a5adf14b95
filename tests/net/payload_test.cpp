/*
 * Pins down the byte layout of the messages and shows that malformed payloads are refused before a
 * handler sees them. Messages are encoded and measured, one is compared byte by byte with a layout
 * written by hand, and a handler table is built from a single row to try dispatch.
 */
#include "net/handler_table.h"
#include "net/messages/object_messages.h"
#include "net/messages/player_messages.h"
#include "net/messages/session_messages.h"
#include "net/messages/to_server.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

namespace {

// Copies the bytes out, because the span points into a writer that ends with this function.
template <typename Message>
Bytes encode(const Message& message)
{
    const PayloadWriter writer(message);
    const ByteSpan payload = writer.payload().value();
    return {payload.begin(), payload.end()};
}

} // namespace

TEST(Payload, RecordsHaveTheirSizes)
{
    EXPECT_EQ(encode(to_server::JoinRequest{}).size(), 40u);
    EXPECT_EQ(encode(to_server::Fire{}).size(), 30u);
    EXPECT_EQ(encode(to_server::DropItem{}).size(), 17u);
    EXPECT_EQ(encode(to_server::DropWeapon{}).size(), 47u);
    EXPECT_EQ(encode(to_client::JoinAnswer{JoinResult::Accepted}).size(), 23u);
    // A refusal is the result code alone: F8FFFFFF is -8, low byte first. The other fields follow
    // only when the join is accepted.
    EXPECT_EQ(encode(to_client::JoinAnswer{JoinResult::Banned}), hex("F8FFFFFF"));
    EXPECT_EQ(encode(to_client::Settings{}).size(), 2u + 48 + 8);
    EXPECT_EQ(encode(to_client::CreateCharacter{}).size(), 10u + 33);
    EXPECT_EQ(encode(to_client::CreateItem{}).size(), 5u + 41);
    EXPECT_EQ(encode(to_client::NewObject{}).size(), 5u + 36);
    EXPECT_EQ(encode(to_client::DecorationRecord{1}).size(), 27u);
    EXPECT_EQ(encode(to_client::MarkerRecord{}).size(), 28u);
    EXPECT_EQ(encode(to_client::Markers{}).size(), 284u);
}

TEST(Payload, AMessageLaidOutByHandReadsAndWritesTheSame)
{
    // Angles take two bytes, so 0x4000 is a quarter of the 65536 in a full turn and 0xC000 is the
    // same backwards. The 80 zero bytes fill pools 0 to 19 at four bytes each, which puts the 9
    // into pool 20.
    const Bytes payload = hex("01000000 02000000 FDFFFFFF 0040 00C0 0000") + Bytes(80) + hex("09000000 0100 0500 0700");
    const auto message = net_Decode<to_client::PlacePlayer>(payload);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->pose, (PosAngles{{1, 2, -3}, kQuarterTurn, -kQuarterTurn}));
    EXPECT_EQ(message->ammoPools[20], 9);
    EXPECT_EQ(message->objectives[0].nameNumber, 7);
    EXPECT_EQ(encode(*message), payload);
}

TEST(Payload, MalformedPayloadsDoNotDecode)
{
    // One entry of three bytes after its count. The next lines take a byte away, add one, and give
    // a count with no entries behind it.
    EXPECT_TRUE(net_Decode<to_client::TeamList>(hex("01 02 0300")));
    EXPECT_FALSE(net_Decode<to_client::TeamList>(hex("01 02 03")));
    EXPECT_FALSE(net_Decode<to_client::TeamList>(hex("01 02 0300 00")));
    EXPECT_FALSE(net_Decode<to_client::TeamList>(hex("FF")));
    // Here the length does match the count of 18, so it is the number of teams itself that is too
    // high.
    EXPECT_FALSE(net_Decode<to_client::TeamList>(hex("12") + Bytes(18 * 3)));
    // The text runs to the end of the payload without a closing zero.
    EXPECT_FALSE(net_Decode<to_server::Chat>(hex("01 68 69")));
    EXPECT_FALSE(net_Decode<to_client::DestroyedObjects>(Bytes(2 + 34 * 2)));
}

namespace {

void onMute(int& seat, const to_server::Mute& message)
{
    seat = message.seat;
}

} // namespace

TEST(HandlerTable, AHandlerSeesOnlyWellFormedMessagesOfItsType)
{
    static constexpr NetHandlerRow<int&> kRows[] = {net_Handler<onMute>};
    NetHandlerTable<int&> table{};
    net_BuildHandlerTable(table, kRows);
    EXPECT_FALSE(net_FindHandler(table, 21));

    int seat = 0;
    net_FindHandler(table, 20)->handle(seat, hex("05 01"));
    // One byte is too short for this message, so the handler is not called and the seat stays 5.
    net_FindHandler(table, 20)->handle(seat, hex("06"));
    EXPECT_EQ(seat, 5);
}
