/*
 * Takes a client from its join request into play. An accepted request makes the seat idle; the
 * client then asks for the mission and for the objects, and each request puts the seat in a
 * sending state that returns to idle when the transfer is complete. server_HandleReady finally
 * brings the idle seat into the game. The transfers advance one step per call of
 * server_ServeJoiningPlayer, with the place reached kept in the seat's transfer fields. A refused
 * client is told why and dismissed.
 */
#include "net/server/joining.h"

#include "characters/char_attr.h"
#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/bans.h"
#include "net/server/checks.h"
#include "net/server/door.h"
#include "net/server/records.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "platform/clock.h"
#include "world/line_of_sight.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/terrain/tile_data.h"

#include <algorithm>

using to_server::JoinRequest;

namespace {

constexpr std::uint32_t kRefusalColour = 0xFF0000;

// A transfer waits while this much is still queued, so that a slow client is never swamped.
constexpr std::size_t kTransferBacklog = 2;
// Limits on the objects sent in one step, each of which travels as a message of its own.
constexpr int kItemsPerStep = 8;
constexpr int kCharactersPerStep = 6;
constexpr std::size_t kTileChunkSize = 200;

// Accepted has no row, so showRefusal would print nothing for it.
constexpr struct {
    JoinResult result;
    const char* key;
    const char* text;
} kRefusals[] = {
    {JoinResult::OlderVersion, "STRSRV26", "was denied entry because client has an older version."},
    {JoinResult::NewerVersion, "STRSRV29", "was denied entry because client has a newer version."},
    {JoinResult::Incompatible, "STRSRV30", "was denied entry because client is incompatible with server."},
    {JoinResult::WrongSquadPassword, "STRSRV31", "was denied entry because client provided incorrect squad password."},
    {JoinResult::Banned, "STRSRV32", "was denied entry because client has been banned from this server."},
    {JoinResult::GameClosed, "STRSRV33", "was denied entry because game is closed."},
};

// The words that a client may type as commands. This server defines none, so the rows travel empty.
struct CommandWordRow {
    int accessLevel = 0;
    to_client::CommandWord word;
};
constexpr std::array<CommandWordRow, 6> kCommandWords{};

// With six command words the steps are 0 for the name, 1 for the settings, 2 to 7 for the words
// and 8 for the header. Changing the number of words moves the last step by itself.
enum MissionStep { kNameStep, kSettingsStep, kFirstWordStep, kHeaderStep = kFirstWordStep + kCommandWords.size() };

// The first test that fails decides the answer, so a client with an old version and a wrong
// password hears about the version. Since server_HandleJoin counts wrong passwords by this result,
// the order also decides which requests count as guesses. Past the two version tests, the version
// is known to be the current one.
JoinResult judge(const PlayerSlot& seat, const JoinRequest& request)
{
    if (request.protocol != JoinRequest::kCurrent)
        return JoinResult::Incompatible;
    if (request.compatibilityB != JoinRequest::kCurrent || request.version < JoinRequest::kCurrent)
        return JoinResult::OlderVersion;
    if (request.version > JoinRequest::kCurrent)
        return JoinResult::NewerVersion;
    if (!seat.teamAccepted)
        return JoinResult::WrongSquadPassword;
    if (server_State.locked)
        return JoinResult::GameClosed;
    if (request.compatibilityA != JoinRequest::kCurrent)
        return JoinResult::OlderVersion;
    return server_IsBanned(seat) ? JoinResult::Banned : JoinResult::Accepted;
}

void showRefusal(const PlayerSlot& seat, JoinResult result, int version)
{
    // Only the two version refusals show the client's number; the shorter format has no place for
    // it.
    const bool showsVersion = result == JoinResult::OlderVersion || result == JoinResult::NewerVersion;
    for (const auto& refusal : kRefusals)
        if (refusal.result == result)
            msg_AddLine(str_Format(showsVersion ? "%s %s (%i)" : "%s %s", seat.name,
                                   text_GetDefault("Server", refusal.key, refusal.text), version),
                        kRefusalColour);
}

void sendMissionName(const PlayerSlot& seat)
{
    const NetworkMode mode = net_Session.networkMode;
    const bool overInternet = mode == NetworkMode::OnlineService || mode == NetworkMode::Internet;
    // Over the internet modes the title travels empty, while the mission file is still named.
    const std::string_view title = overInternet ? "" : game_Settings.displayTitle.view();
    server_SendToSeat(seat, to_client::MissionName{title, game_Settings.missionFile});
}

void serveMissionInfo(PlayerSlot& seat)
{
    // The stored step moves on before anything is sent, so each call does one step and the next
    // call takes the following one.
    const int step = seat.transfer.missionStep++;
    if (step == kNameStep) {
        sendMissionName(seat);
    } else if (step == kSettingsStep) {
        server_SendToSeat(seat, to_client::Settings{game_Settings, net_Session.gameType});
    } else if (step < kHeaderStep) {
        // A word above the seat's access level is skipped, though its step still takes a call.
        if (const CommandWordRow& row = kCommandWords[step - kFirstWordStep]; seat.accessLevel >= row.accessLevel)
            server_SendToSeat(seat, row.word);
    } else {
        server_SendToSeat(seat, to_client::GameAttributes{game_Settings.attributes});
        server_SendToSeat(seat, to_client::Header{mission_Header.bytes});
        server_SendToSeat(seat, to_client::MissionInfoComplete{});
        // Idle ends the serving, so the step count never runs past the header. Resetting it leaves
        // the seat ready for another request.
        server_SetPlayerState(seat, SeatState::Idle);
        seat.transfer.missionStep = kNameStep;
    }
}

// These three are true when their part of the world is complete.

template <typename Message>
bool sendRun(PlayerSlot& seat, const ObjectArray& array, Message (*build)(int first))
{
    // The builder decides how many records go into one message, and the cursor then moves past
    // just those. An array with no objects still gets one message before it counts as complete.
    const Message message = build(seat.transfer.cursor);
    server_SendToSeat(seat, message);
    seat.transfer.cursor += std::int16_t(message.records.size());
    return seat.transfer.cursor >= array.count;
}

template <typename Message>
bool sendEach(PlayerSlot& seat, const ObjectArray& array, int limit, Message (*build)(const WorldObject&))
{
    std::int16_t& cursor = seat.transfer.cursor;
    // The limit counts objects sent, not entries looked at, so unused entries are passed over
    // within the same step. With 20 items to send and a limit of 8, the steps send 8, 8 and 4. The
    // cursor moves on after each sent object too, so the next step does not send it again.
    for (int sent = 0; sent < limit && cursor < array.count; ++cursor) {
        const WorldObject& object = array[cursor];
        // Characters must also have a unit; for the other arrays that is not asked.
        if (object.inUse() && object.item && (object.unit || &array != &obj_Store.characters)) {
            server_SendToSeat(seat, build(object));
            ++sent;
        }
    }
    return cursor >= array.count;
}

bool sendTiles(PlayerSlot& seat)
{
    std::array<std::byte, kTileChunkSize> chunk;
    std::size_t size = 0;
    const bool complete = tile_PackMpChunk(seat.transfer.cursor, chunk, size);
    // Nothing is sent when the packer wrote no bytes, and otherwise just the part of the buffer
    // that it filled.
    if (size != 0)
        server_SendToSeat(seat, to_client::TileData{std::span(chunk).first(size)});
    return complete;
}

void serveObjectState(PlayerSlot& seat)
{
    using enum ObjectTransferStep;
    ObjectTransferStep& step = seat.transfer.objectStep;
    bool complete = true;
    switch (step) {
    // Sends nothing, but counts as complete, so the code below moves to the first array and sets
    // the cursor to 0.
    case Start: break;
    case Decorations: complete = sendRun(seat, obj_Store.decorations, server_BuildDecorations); break;
    case Items: complete = sendEach(seat, obj_Store.items, kItemsPerStep, server_BuildItem); break;
    case Characters: complete = sendEach(seat, obj_Store.characters, kCharactersPerStep, server_BuildCharacter); break;
    case Markers: complete = sendRun(seat, obj_Store.markers, server_BuildMarkers); break;
    case Tiles: complete = sendTiles(seat); break;
    case Finish:
        // The client takes 0 for "not yet".
        server_SendToSeat(seat, to_client::ObjectTransferComplete{std::max(platform::tickCount(), 1u)});
        // Returns before the step is raised, so Finish stays the last value. A new request puts it
        // back to Start.
        return server_SetPlayerState(seat, SeatState::Idle);
    }
    if (complete) {
        // The next step is the next enumerator, so their order is the order of the transfer. The
        // cursor is shared by all steps and must start again at 0 for each.
        step = ObjectTransferStep(int(step) + 1);
        seat.transfer.cursor = 0;
    }
}

// The client loads its own clips from the pools that it is sent, so the seat's are loaded afterwards.
void equipAndPlace(PlayerSlot& seat)
{
    // When weapons are kept, the seat goes in with what it already has, and only the placement and
    // clips follow.
    if (!gameloop_State.keepWeapons) {
        // The host's own player has filled the slots from his profile.
        if (seat.isHost)
            server_CachePlayerWeapons(seat);
        server_IssueWeapons(seat);
    }
    server_SendToSeat(seat, server_BuildPlacement(seat));
    server_LoadClips(seat);
}

// A client enters once it has loaded the world, which leaves its seat idle. A player who left the game by saying that
// it was over could otherwise come back in at a spawn point and with its weapons issued anew.
bool mayEnter(const PlayerSlot& seat)
{
    // The host does not have to be idle, but it cannot enter twice.
    return seat.isHost ? !seat.inGame() : seat.state == SeatState::Idle;
}

} // namespace

// Reads the fixed block that a peer supplies about itself. The fields are taken in order, so the
// reads and the skip must match its layout.
JoinData server_ReadJoinData(ByteSpan description)
{
    constexpr int kFemaleBit = 0x80;
    ByteReader in = ByteReader(description).record(kJoinBlockSize);
    JoinData join;
    join.password = in.text<12>();
    const int appearance = in.u8();
    // One byte holds both values: 0x85 gives appearance 5 and female true.
    join.appearance = appearance & ~kFemaleBit;
    join.female = appearance & kFemaleBit;
    join.requestedTeam = in.u8();
    in.skip(4);
    join.characterClass = server_ValidClass(in.u16());
    // A block that is too short yields the defaults, not a half-read mixture.
    return in.ok() ? join : JoinData();
}

void server_HandleJoin(PlayerSlot& seat, const JoinRequest& request)
{
    // Repeats that arrive after the request was judged are ignored here.
    if (seat.state != SeatState::AwaitingJoin)
        return;
    const platform::Ipv4 address = server_AddressOf(seat.networkId);
    if (server_JoinWait(address) > 0) {
        // The first request is kept and later ones do not replace it. server_WatchTheDoor hands it
        // back to this method when the wait is over.
        if (!seat.heldJoin)
            seat.heldJoin = request;
        return;
    }
    server_GiveDistinctName(seat);
    const JoinResult result = judge(seat, request);
    // Other results leave the address's record as it was.
    if (result == JoinResult::Accepted || result == JoinResult::WrongSquadPassword)
        server_NoteJoinAnswer(address, result == JoinResult::WrongSquadPassword);
    seat.identity = request.identity;
    // The answer goes out for refusals too, and must be queued before the seat is dismissed below.
    server_SendToSeat(seat, to_client::JoinAnswer{.result = result,
                                                  .identity = seat.identity,
                                                  .difficulty = game_Settings.difficulty,
                                                  .seat = seat.index,
                                                  .rosterSize = std::min(game_Settings.maxPlayers, kMaxSeats)});
    if (result == JoinResult::Accepted) {
        server_SetPlayerState(seat, SeatState::Idle);
        return server_SeatAcceptedPlayer(seat);
    }
    showRefusal(seat, result, request.version);
    server_DismissPlayer(seat);
}

// A player in play may ask for the world again: the client does so whenever its game loop starts a mission anew.
void server_HandleMissionRequest(PlayerSlot& seat, const to_server::MissionInfoRequest&)
{
    // This also takes a player out of play, and a request in the middle of a transfer starts it
    // from the beginning.
    server_SetPlayerState(seat, SeatState::SendingMission);
    seat.transfer.missionStep = kNameStep;
}

void server_HandleObjectStateRequest(PlayerSlot& seat, const to_server::ObjectStateRequest&)
{
    server_SetPlayerState(seat, SeatState::SendingObjects);
    // A cursor left over from a transfer cut short needs no care here, since the Start step resets
    // it.
    seat.transfer.objectStep = ObjectTransferStep::Start;
}

void server_HandleReady(PlayerSlot& seat, const to_server::Ready& message)
{
    if (!mayEnter(seat))
        return;

    // Without a character, it has loaded a mission that is over or found the world full. It may try the next one.
    if (!seat.object)
        return server_SetPlayerState(seat, SeatState::GameOver);

    server_SetPlayerState(seat, SeatState::InGame);
    seat.checks.characterChecksPending = 0;
    seat.settingsText = message.settings;
    seat.orderText = "None";
    if (net_Session.multiplayer)
        server_ChooseSpawn(seat);
    // Until now the character stood inactive in the world. It is released only after a multiplayer
    // spawn point has been chosen, and with its spawn protection set.
    seat.object->flags.clear(ObjectFlag::Inactive);
    seat.object->holdWord = kSpawnProtectionPumps;

    server_SendCharAbilityOptions(seat);
    server_SendToSeat(seat, to_client::AttributeOptions{charattr_PackFlags()}, kSendOnce);
    if (net_Session.multiplayer)
        server_SendToSeat(seat, server_BuildStatus(seat), kSendOnce);
    equipAndPlace(seat);
    server_SendToPlayers(kClientsInGame, server_BuildRosterRow(seat, {RosterField::Name, RosterField::Team}),
                         kSendOnce);
    server_CheckMapChecksums(seat, message);
}

void server_ServeJoiningPlayer(PlayerSlot& seat)
{
    // Waiting for the queue to drain sets the pace: each call adds at most one step, and none
    // while two or more entries are pending.
    if (!server_State.missionRunning || seat.connection.pending.size() >= kTransferBacklog)
        return;
    if (seat.state == SeatState::GameOver)
        server_SendToSeat(seat, to_client::NextMission{});
    else if (seat.state == SeatState::SendingMission)
        serveMissionInfo(seat);
    else if (seat.state == SeatState::SendingObjects)
        serveObjectState(seat);
}
