/*
 * Feeds packets to the game client and pages to the lobby's page view. Packet seeds are made as a
 * server would make them: messages are queued on a NetConnection and flushed. For each packet
 * input the client is reset and first given item definitions and a small world, because the seed
 * messages refer to characters and items by number. Then the input is processed and the world is
 * reset.
 */
#include "core/files/scramble.h"
#include "net/client/client.h"
#include "net/client/roster.h"
#include "net/client/state.h"
#include "net/messages/object_messages.h"
#include "net/messages/player_messages.h"
#include "platform/torvis/page_view.h"
#include "tests/fuzz/harness.h"
#include "tests/support/bytes.h"
#include "world/behaviour_tables.h"
#include "world/local_player.h"
#include "world/objdata.h"
#include "world/object_store.h"

#include <memory>

namespace {

// These are positions of the blocks in kItems, counted from 0 for Nothing, so the order there must
// match.
constexpr int kSoldier = 1;
constexpr int kTank = 2;
constexpr int kBarn = 3;

constexpr std::string_view kItems = "begin Nothing\r\nend\r\n"
                                    "begin Soldier\r\nid 100001\r\ntype person\r\nai_function plyr\r\n"
                                    "attrib: aidata flesh\r\nend\r\n"
                                    "begin Tank\r\nid 100002\r\ntype vehicle\r\nai_function flag\r\n"
                                    "attrib: aidata\r\nend\r\n"
                                    "begin Barn\r\nid 100003\r\ntype building\r\nnum_doors 2\r\nend\r\n";

template <typename... Messages>
Bytes packetOf(const Messages&... messages)
{
    const auto server = std::make_unique<NetConnection>();
    (net_QueueMessage(*server, messages, kSendOnce), ...);
    Bytes packet;
    // The callback overwrites packet, so if the flush sent several, just the last would be kept.
    net_Flush(*server, [&](ByteSpan bytes) { packet.assign(bytes.begin(), bytes.end()); });
    return packet;
}

// Serves twice: as the world that each input meets, and as a seed of its own.
Bytes worldPacket()
{
    using namespace to_client;
    Decorations decorations;
    decorations.records.add({.itemId = kBarn, .lostParts = 2});
    Markers markers;
    markers.records.add({.itemId = kBarn});
    return packetOf(CreateCharacter{.object = 0, .itemId = kSoldier, .flags = 1},
                    CreateCharacter{.object = 1, .itemId = kSoldier, .flags = 5, .seat = 1},
                    CreateItem{.itemId = kTank}, decorations, markers);
}

Bytes stateRecord(int object, int itemId)
{
    // Two 16-bit numbers and 40 zeros make a record of 44 bytes.
    ByteWriter out;
    out.u16(std::uint16_t(object));
    out.u16(std::uint16_t(itemId));
    out.zeros(40);
    return out.take();
}

std::vector<Bytes> packetSeeds()
{
    using namespace to_client;
    // Items are numbered after the characters, so the tank is object kFirstItem, and kFirstItem +
    // kMaxItems in PartState is the first number past the items.
    constexpr int kFirstItem = kMaxCharacters;
    PlacePlayer placement;
    placement.objectives.add({0, 1});
    ScoreList scores;
    scores.players.add({1, 5});
    scores.teams.add({});
    Results results;
    results.players.add({1});
    results.teams.add({.kills = 2});
    TeamList team;
    team.members.add({1, 1});
    DestroyedObjects destroyed;
    destroyed.destroyed.add({kFirstItem});
    const Bytes playerState = stateRecord(1, kSoldier);
    const Bytes tankState = stateRecord(kFirstItem, kTank);
    return {
        worldPacket(),
        packetOf(ObjectState{playerState}, ObjectState{tankState}, to_client::RoundState{tankState}),
        packetOf(JoinAnswer{JoinResult::Accepted}, MissionName{"t", "m.bms"}, Settings{}, CommandWord{1, {2, 3, 4}},
                 GameAttributes{}, Echo{1, true}, Delay{}, DisableAttribute{3}, AttributeOptions{}, WeaponCheck{1},
                 AmmoCheck{}, CharacterCheck{}, TimeStampRequest{}, RepeatJoinRequest{}, Kicked{}),
        packetOf(Status{.carried = kFirstItem}, placement, Respawn{1}, Stance{0, 170}, Reload{0, 3},
                 WeaponPickedUp{0, kFirstItem}, DropWeapon{1}, DropAnswer{}, MedicKitUsed{}, TeamOrder{1, "hold"},
                 Waypoint{"w", {}, 1}, TextCommand{"GOTO 1 2 3"}),
        packetOf(RosterRow{1, 1, kWholeRosterRow, "n", "t", 1}, team, PlayerEntered{}, TeamAndClass{1, 2, 5}, scores,
                 results, GameEvent{EventCode::FlagTaken, 1}, Chat{{}, "a\a01"}, PlayerNotice{}),
        packetOf(RebuildCharacter{1, kSoldier}, NewObject{kFirstItem + 1, kTank}, RoundFired{ShotFlag::Weapon, 1},
                 Explosion{}, Effect{}, Sound{}, AudioMacro{1}, Dialogue{}, BlipOnObject{1}, BlipAtPoint{{1}},
                 Attach{1, kFirstItem, 1, AttachKind::Seat}, Detach{1, kFirstItem, 0, AttachKind::Gun},
                 PartState{kFirstItem + kMaxItems, 1, 1}, FlagPosition{}, destroyed, ObjectDied{1}, ObjectKilled{1},
                 RemoveObject{1}),
    };
}

} // namespace

FUZZ_TARGET(client_messages, packetSeeds)
{
    // Allocates only while the store has no block, so a block that is still there is used again.
    if (obj_Store.block.empty())
        obj_AllocArrays();
    // The definitions must be in place before the world packet, whose messages name items 1 to 3.
    item_LoadDefs(fuzzFile("input.def", bytesOf(kItems)), kPlainTextKey);
    itemdef_BindHandlers();
    net_Session = {.multiplayer = true, .hostPlays = true, .gameType = GameType::Flagball};
    client_Reset();
    roster_Create(4);
    client_ProcessPacket(worldPacket());
    player_State.object = &obj_Store.characters[0];

    // The world packet came over this same connection. Seeds are flushed from a new NetConnection,
    // as that packet was, so the client's side must start anew for the input to arrive as a first
    // packet too.
    net_InitConnection(client_State.connection);
    client_ProcessPacket(input);
    // The player's object pointer leads into obj_Store, so it is dropped before the world is
    // reset.
    player_State = {};
    mission_ResetWorld();
}

FUZZ_TARGET(lobby_pages, "*.htm")
{
    constexpr int kSide = 96;
    static torvis::PageView view(kSide, kSide);
    static std::array<std::uint32_t, kSide * kSide> pixels;
    view.show(torvis::parsePage({reinterpret_cast<const char*>(input.data()), input.size()}));
    // The view outlives the input, so the scroll position is set anew for each page.
    view.scrollTo(0);
    view.draw(pixels, view.linkAt(kSide / 2, kSide / 2));
}
