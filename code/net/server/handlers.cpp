/*
 * Receives the clients' packets and acts on the messages in them. server_ProcessPacket finds the
 * sender's seat and unpacks the packet, then server_HandleMessage looks up the row for each
 * message, asks admit whether the seat may send it now, and calls the handler. Handlers either
 * change the seat, answer it, or pass the message on to a chosen set of players. The table must be
 * filled by server_InstallHandlers before packets can have any effect, and
 * server_RenewRelayAllowance must run each period or busy seats fall silent.
 */
#include "net/server/handlers.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "net/handler_table.h"
#include "net/messages/session_messages.h"
#include "net/server/checks.h"
#include "net/server/door.h"
#include "net/server/fire_missions.h"
#include "net/server/joining.h"
#include "net/server/records.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "net/server/weapon_handlers.h"
#include "world/attach.h"
#include "world/doors.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <algorithm>

using to_client::EventCode;
using to_server::MuteFlag;

namespace {

constexpr int kAudioMacros = 10;
constexpr int kVoicePeriods = 2;

// Each of these is queued for every other player, so a flood of them from one would overflow them all.
constexpr ToServer kRelayedTypes[] = {
    ToServer::Ready,    ToServer::Chat,       ToServer::DropItem,     ToServer::TeamOrder,
    ToServer::Waypoint, ToServer::DropWeapon, ToServer::PickUpWeapon, ToServer::PartState,
    ToServer::Stance,   ToServer::Reload,     ToServer::Attach,       ToServer::Detach,
};
// A seat may send 32 relayed messages at once, and 12 a period after that. With all 32 used, the
// next period brings the count to 20 and leaves room for 12; a seat that then stays quiet is back
// at 0 after two more.
constexpr int kRelayBurst = 32;
constexpr int kRelaysPerPeriod = 12;

NetHandlerTable<PlayerSlot&> handlers;

// Gives a message type a row in the table although receiving it has no effect.
template <typename Message>
void ignore(PlayerSlot&, const Message&)
{
}

void onEcho(PlayerSlot& sender, const to_server::Echo& echo)
{
    // The answer carries false, so the client is not asked to echo it in turn and the exchange
    // ends there.
    if (echo.answerWanted)
        server_SendToSeat(sender, to_client::Echo{echo.stamp, false}, kSendOnce);
}

void onObjectState(PlayerSlot& sender, const to_server::ObjectState& state)
{
    objdata_UnpackState(sender, state.bytes);
}

// A client writes its player's name before the line. Whatever name it wrote, the others read the one that this seat
// joined with, so that nobody can speak for somebody else.
ChatText signedLine(const PlayerSlot& sender, std::string_view line)
{
    constexpr std::string_view kNameEnd = ": ";
    const std::string_view name = sender.name.view();
    // A line that already begins with the seat's own name and ": " passes unchanged, as does
    // whatever the host writes.
    if (sender.isHost || (line.starts_with(name) && line.substr(name.size()).starts_with(kNameEnd)))
        return ChatText(line);
    // The first ": " ends the name that the client wrote. From the seat "Fox", the line "Wolf:
    // hello" becomes "Fox: hello", and a bare "hello" becomes the same.
    if (const std::size_t end = line.find(kNameEnd); end != line.npos)
        line.remove_prefix(end + kNameEnd.size());
    ChatText signedText(name);
    signedText.append(kNameEnd);
    signedText.append(line);
    return signedText;
}

// A dedicated host has no character and no team, but may talk to everybody or to a team by its colour. Only it talks
// to a team by colour, which passes every mute.
void onChat(PlayerSlot& sender, const to_server::Chat& chat)
{
    if (!sender.inGame() && !sender.isHost)
        return;
    // Index and mute flag belong to the NotMuted filter: they say whose chat a recipient may have
    // muted.
    Recipients to{{SeatFilter::InGame, SeatFilter::NotMuted}, nullptr, sender.team, sender.index, MuteFlag::Chat};
    ChatChannel channel = chat.channel;
    if (channel == ChatChannel::Team) {
        to.filter.set(SeatFilter::OnlyTeam);
    } else if (channel == ChatChannel::ToRed || channel == ChatChannel::ToBlue) {
        if (!sender.isHost)
            return;
        // The whole recipient list is replaced, which also removes the NotMuted filter. Red is
        // team 2 and blue is team 1.
        to = {{SeatFilter::InGame, SeatFilter::OnlyTeam}, nullptr, channel == ChatChannel::ToRed ? 2 : 1};
        // The clients receive it as ordinary team chat.
        channel = ChatChannel::Team;
    }
    server_SendToPlayers(to, to_client::Chat{channel, signedLine(sender, chat.text)}, net_RepeatedFor());
}

void onStartOver(PlayerSlot& sender, const to_server::StartOver&)
{
    if (!sender.object)
        return errlog_Write(
            str_Format("server_ProcessClientStartOver(): Restart, dcb == NULL, ID: %i!", sender.networkId));
    const bool dead = sender.object->has(ObjectFlag::Dead);
    // A dead player may return once his respawn wait has run out. A living one may start over only
    // outside multiplayer.
    if (dead ? sender.life.respawnWait == 0 : !net_Session.multiplayer)
        server_RespawnPlayer(sender);
}

void onObjectRequest(PlayerSlot& sender, const to_server::ObjectRequest& request)
{
    // The index comes from the client; one that yields no object gets no answer.
    if (const WorldObject* object = obj_AtIndex(request.object))
        server_SendToSeat(sender, server_BuildCharacterInfo(*object, sender));
}

// A player in play says that the game is over once the host has ended it. While the game goes on the word is ignored:
// a seat out of play gets no game traffic and is told at every update to go on to the next mission.
void onGameOver(PlayerSlot& sender, const to_server::GameOver&)
{
    if (sender.inGame() && !gameloop_State.gameOver)
        return;
    server_SetPlayerState(sender, SeatState::GameOver);
}

void onAudioMacro(PlayerSlot& sender, const to_server::AudioMacro& macro)
{
    if (!server_IsPlaying(sender) || sender.voiceThrottle != 0 || macro.value < 1 || macro.value > kAudioMacros)
        return;
    // Two digits are written, so macro 3 names RADIO_MACRO_03.
    const std::string soundSet = str_Format("RADIO_MACRO_%02i", macro.value);
    server_SendToPlayers(kEveryoneInGame, to_client::AudioMacro{obj_IndexOf(sender.object), std::string_view(soundSet)},
                         kSendOnce);
    // Further macros from this seat are ignored until the throttle is back at 0.
    sender.voiceThrottle = kVoicePeriods;
}

void onMute(PlayerSlot& sender, const to_server::Mute& mute)
{
    const PlayerSlot* other = server_GetSeat(mute.seat);
    if (!other)
        return;
    const auto answer = [&](EventCode code) { server_SendToSeat(sender, server_BuildEvent(code, other->object)); };
    if (other->isHost)
        return answer(EventCode::HostCannotBeMuted);

    // Indexed by the seat that was found, not by the number in the message.
    Flags<MuteFlag>& muted = sender.mutes[other->index];
    // The same message mutes and unmutes, so the answers below must read the flag after the
    // toggle.
    muted.toggle(mute.toggled);
    if (mute.toggled == MuteFlag::Chat)
        answer(muted.has(MuteFlag::Chat) ? EventCode::ChatMuted : EventCode::ChatUnmuted);
    else if (mute.toggled == MuteFlag::Waypoints)
        answer(muted.has(MuteFlag::Waypoints) ? EventCode::WaypointsMuted : EventCode::WaypointsUnmuted);
}

void onTeamOrder(PlayerSlot& sender, const to_server::TeamOrder& order)
{
    // The text is kept even without a character, but passing it on needs one, because the message
    // names the sender by object index.
    sender.orderText = order.text;
    if (sender.object)
        server_SendToPlayers({{SeatFilter::InGame, SeatFilter::OnlyTeam}, nullptr, sender.team},
                             to_client::TeamOrder{obj_IndexOf(sender.object), order.text});
}

void onWaypoint(PlayerSlot& sender, const to_server::Waypoint& waypoint)
{
    if (!sender.object)
        return;
    Recipients to{{SeatFilter::InGame, SeatFilter::OnlyTeam, SeatFilter::NotMuted},
                  server_GetSeat(waypoint.seat),
                  sender.team,
                  sender.index,
                  MuteFlag::Waypoints};
    // OnlySeat is added to the team and mute filters rather than replacing them, so naming a seat
    // does not lift those limits.
    to.filter.set(SeatFilter::OnlySeat, waypoint.seat != to_server::Waypoint::kWholeTeam);
    server_SendToPlayers(to, to_client::Waypoint{waypoint.name, waypoint.position, obj_IndexOf(sender.object)});
}

void onPartState(PlayerSlot& sender, const to_server::PartState& message)
{
    // A seat that is not in the game cannot move doors.
    if (sender.inGame())
        server_HandleDoorRequest(message);
}

void onStance(PlayerSlot& sender, const to_server::Stance& stance)
{
    if (sender.object)
        server_SendToPlayers(kEveryoneInGame, to_client::Stance{obj_IndexOf(sender.object), stance.value});
}

void onRespawned(PlayerSlot& sender, const to_server::Respawned&)
{
    sender.placed = {};
}

void onRosterRequest(PlayerSlot& sender, const to_server::RosterRequest& request)
{
    // The seat number comes from the client and is used as an index, so it is checked first.
    if (request.seat >= 0 && request.seat < kMaxSeats)
        server_SendToSeat(sender, server_BuildRosterRow(server_Seats()[request.seat], request.wanted));
}

void onTeamListRequest(PlayerSlot& sender, const to_server::TeamListRequest&)
{
    server_SendToSeat(sender, server_BuildTeamList(sender.team));
}

// No word has a meaning to this server.
void onConsoleCommand(PlayerSlot&, const to_server::ConsoleCommand& command)
{
    str_SplitWords(command.text);
}

void onAttach(PlayerSlot& sender, const to_server::Attach& request)
{
    // The host may attach things even when it has no character in play.
    if (sender.isHost || server_IsPlaying(sender))
        attach_HandleAttachRequest(sender, request);
}

void onDestroyedObjectsQuery(PlayerSlot& sender, const to_server::DestroyedObjectsQuery& query)
{
    server_SendDestroyedObjects(sender, query);
}

// Each handler's message parameter tells which type its row serves. A new message type needs a row
// here, if only through ignore, or the assertion below fails. That assertion compares the number
// of rows and not their types.
constexpr NetHandlerRow<PlayerSlot&> kRows[] = {
    net_Handler<onEcho>,
    net_Handler<server_HandleFire>,
    net_Handler<ignore<to_server::CommandWord>>,
    net_Handler<server_HandleTimeStamp>,
    net_Handler<server_HandleJoin>,
    net_Handler<server_HandleMissionRequest>,
    net_Handler<server_HandleObjectStateRequest>,
    net_Handler<server_HandleReady>,
    net_Handler<onObjectState>,
    net_Handler<onChat>,
    net_Handler<onStartOver>,
    net_Handler<onObjectRequest>,
    net_Handler<server_HandleDetonate>,
    net_Handler<server_HandleDropItem>,
    net_Handler<server_HandleFireMission>,
    net_Handler<server_HandleArtilleryAim>,
    net_Handler<onGameOver>,
    net_Handler<onAudioMacro>,
    net_Handler<onMute>,
    net_Handler<onTeamOrder>,
    net_Handler<server_HandleWeaponSet>,
    net_Handler<onWaypoint>,
    net_Handler<server_HandleDropWeapon>,
    net_Handler<server_HandlePickUp>,
    net_Handler<onPartState>,
    net_Handler<ignore<to_server::Nothing>>,
    net_Handler<server_HandleCharacterChecksum>,
    net_Handler<onStance>,
    net_Handler<ignore<to_server::StatsRequest>>,
    net_Handler<onRespawned>,
    net_Handler<server_HandleWeaponChecksum>,
    net_Handler<server_HandleAmmoChecksum>,
    net_Handler<onRosterRequest>,
    net_Handler<onTeamListRequest>,
    net_Handler<onConsoleCommand>,
    net_Handler<server_HandleReload>,
    net_Handler<onAttach>,
    net_Handler<attach_HandleDetachRequest>,
    net_Handler<onDestroyedObjectsQuery>,
};
static_assert(std::size(kRows) == int(ToServer::DestroyedObjectsQuery) - int(ToServer::Echo) + 1);

// Decides whether a message may reach its handler. The order matters: the host is exempt from all
// limits, a dismissed seat is refused everything, and a seat still waiting to join may only echo
// or ask to join. Only then is the relay allowance charged, so refused messages use none of it. A
// relayed message over the limit is lost, not kept for later.
bool admit(PlayerSlot& sender, ToServer type)
{
    if (sender.isHost)
        return true;
    if (sender.dismissed)
        return false;
    if (sender.state == SeatState::AwaitingJoin)
        return type == ToServer::Echo || type == ToServer::JoinRequest;
    if (std::ranges::find(kRelayedTypes, type) == std::end(kRelayedTypes))
        return true;
    if (sender.relaysUsed >= kRelayBurst)
        return false;
    ++sender.relaysUsed;
    return true;
}

} // namespace

void server_InstallHandlers()
{
    net_BuildHandlerTable(handlers, kRows);
}

void server_RemoveHandlers()
{
    // An empty table leaves no handlers to call until they are installed again.
    handlers = {};
}

void server_ProcessPacket(ByteSpan packet, std::uint32_t senderId)
{
    if (packet.size() < kPacketHeaderSize)
        return;
    // Seats are searched first. A sender without one may still be a turned-away peer, which the
    // door answers itself; the rest are logged.
    PlayerSlot* sender = server_FindPlayerById(senderId);
    if (!sender && server_AnswerTurnedAway(senderId, packet))
        return;
    if (!sender)
        return errlog_Write(str_Format("server_ProcessPacket(): Unable to find player ID: %i!", senderId));
    // Traffic and silence are settled for the packet as a whole, so a client whose messages are
    // all refused still counts as heard from.
    net_CountReceived(sender->traffic, packet.size());
    sender->silentPeriods = 0;
    net_ProcessPacket(sender->connection, packet, [sender](std::uint8_t type, ByteSpan payload) {
        server_HandleMessage(*sender, ToServer(type), payload);
    });
}

void server_HandleMessage(PlayerSlot& sender, ToServer type, ByteSpan payload)
{
    const auto* row = net_FindHandler(handlers, std::uint8_t(type));
    // The row is looked up before admit is asked, so a type without a handler is dropped without
    // touching the allowance.
    if (row && admit(sender, type))
        row->handle(sender, payload);
}

void server_RenewRelayAllowance(PlayerSlot& seat)
{
    // Stopping at 0 means that quiet periods cannot save up more than one burst.
    seat.relaysUsed = std::max(seat.relaysUsed - kRelaysPerPeriod, 0);
}
