/*
 * Keeps the table of seats, with the host in seat 0, and takes players from connection to
 * departure. server_PlayerAddedCB fills a seat that then awaits its join,
 * server_SeatAcceptedPlayer announces the player and, during a mission, makes the character, and
 * PlayerRemovedCB frees the seat again. server_SetPlayerState changes a seat's state and sends the
 * messages tied to it. Between missions server_ResetSlotsForNextMission drops what belonged to the
 * old one but keeps the players, and server_SpawnPlayers gives them new characters. server_Init
 * has to run first, because it gives the seats their indices.
 */
#include "net/server/seats.h"

#include "characters/char_attr.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/random.h"
#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "core/settings/config.h"
#include "graphics/ui_palette.h"
#include "net/client/text_messages.h"
#include "net/messages/session_messages.h"
#include "net/names.h"
#include "net/server/bans.h"
#include "net/server/client_updates.h"
#include "net/server/door.h"
#include "net/server/handlers.h"
#include "net/server/joining.h"
#include "net/server/records.h"
#include "net/server/scores.h"
#include "net/server/sending.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "world/character_hooks.h"
#include "world/unit_state.h"
#include "world/world_object.h"

#include <algorithm>

ServerState server_State;

namespace {

constexpr int kHostAccessLevel = 3;
constexpr int kLastClassWithSwitches = 5;

// The array never moves, so pointers to seats stay good; a pointer kept across a departure may,
// however, come to mean another player.
std::array<PlayerSlot, kMaxSeats> seats;

// Both server_ApplyCharAbilityOptions and server_SendCharAbilityOptions walk this table, so a row
// added here takes effect on the server and is sent to clients.
constexpr struct {
    bool GameSettings::*isOn;
    CharAttribute attribute;
} kAbilitySwitches[] = {
    {&GameSettings::noCharAbilities, CharAttribute::All},
    {&GameSettings::noWeaponRecoil, CharAttribute::RecoilMute},
    {&GameSettings::noCrossHairSpread, CharAttribute::CrosshairMute},
    {&GameSettings::noScopeDrift, CharAttribute::ScopeMute},
};

// In place: a seat is too large for a temporary. Its connection is made new with it.
void wipe(PlayerSlot& seat)
{
    seat = {};
    // The line above has cleared the index too, so it is worked out again from the seat's place in
    // the array.
    seat.index = int(&seat - seats.data());
    seat.state = SeatState::Idle;
}

// Looks only at seats in use and gives the first match, or null.
template <typename Test>
PlayerSlot* findSeat(Test test)
{
    const auto seat = std::ranges::find_if(seats, [&](const PlayerSlot& each) { return each.inUse && test(each); });
    return seat != seats.end() ? &*seat : nullptr;
}

void seatTheHost()
{
    PlayerSlot& host = server_HostSeat();
    host.name = text_Get("Server", "STRSRV19");
    host.inUse = true;
    host.isHost = true;
    host.networkId = net_Provider.localId;
    host.accessLevel = kHostAccessLevel;
    host.teamAccepted = server_AssignTeam(host, std::nullopt, game_Settings.requestedTeam);
    // The team actually assigned is written back, so the setting agrees with the seat.
    game_Settings.requestedTeam = host.team;
    host.characterClass = net_Session.characterClass = server_ValidClass(net_Session.characterClass);
}

void listenToProvider()
{
    net_SetPlayerAddedCallback(server_PlayerAddedCB);
    net_SetPlayerRemovedCallback(PlayerRemovedCB);
    net_SetCallback2([] { msg_AddLine(text_Get("Server", "STRSRV16"), ui_HudColor); });
    // Only raises a flag; nothing is torn down inside the provider's callback.
    net_SetCallback3([] { server_State.sessionEnded = true; });
}

void chooseScrambleKey()
{
    constexpr std::uint32_t kLowestKey = 100000;
    constexpr std::uint32_t kKeys = 900000;
    server_State.startTick = platform::tickCount();
    // The remainder lies between 0 and 899,999, so the key has six digits: a sum of 1,234,567
    // leaves 334,567 and gives 434,567.
    server_State.scrambleKey = (rand_Next() + server_State.startTick) % kKeys + kLowestKey;
    net_SetGameServerScrambleKey(server_State.scrambleKey);
    net_EnableServerScramble(net_Session.isMultiplayerHost() && net_Session.networkMode == NetworkMode::OnlineService);
}

void vacate(PlayerSlot& seat)
{
    // The character is removed before the wipe, which forgets the pointer to it.
    if (seat.object)
        server_RemoveObject(*seat.object);
    for (PlayerSlot& other : seats)
        other.mutes[seat.index] = {};
    wipe(seat);
}

// The one that has stood free longest, so that late messages about its last player have died down.
PlayerSlot* chooseSeat(std::uint32_t networkId)
{
    PlayerSlot* chosen = nullptr;
    // The clamp keeps the span inside the array whatever the setting says. The host's seat counts
    // towards the limit: with maxPlayers at 4, three seats are left for others.
    for (PlayerSlot& seat : std::span(seats).first(std::clamp(game_Settings.maxPlayers, 0, kMaxSeats))) {
        if (seat.isHost)
            continue;
        // A network id may be held by one client seat only, or lookups by id would find the old
        // record. The seat freed here takes part in the choice below.
        if (seat.inUse && seat.networkId == networkId) {
            errlog_Write("Addplayer(): error, old net ID found");
            vacate(seat);
            seat.state = SeatState::Wiped;
        }
        // Among seats that have been free equally long, the lowest index is kept.
        if (!seat.inUse && (!chosen || seat.freeAge > chosen->freeAge))
            chosen = &seat;
    }
    return chosen;
}

// The two sides of a team deathmatch are told apart by their classes.
void takeTeamClass(PlayerSlot& seat)
{
    // Any team other than 1 gets class 1. In other game types the chosen class stands.
    if (net_Session.gameType == GameType::TeamDeathmatch)
        seat.characterClass = seat.team == 1 ? 5 : 1;
}

void createCharacter(PlayerSlot& seat)
{
    // The spawn may give no character, so callers test seat.object before they use it.
    seat.object = obj_SpawnFromRecord(seat, seat.appearance, seat.characterClass);
    if (WorldObject* character = seat.object) {
        character->networkPlayerId = seat.networkId;
        character->name = seat.name.view();
        character->side = seat.side;
    }
}

// An address waits for its join answer in one seat at most. A later peer from it takes the place of the earlier, which
// has either heard its answer already or never asked.
void makeWayAt(platform::Ipv4 address, std::uint32_t networkId)
{
    // Peers with address 0 do not displace one another.
    if (address == 0)
        return;
    for (PlayerSlot& seat : seats) {
        if (!seat.inUse || seat.isHost || seat.state != SeatState::AwaitingJoin || seat.networkId == networkId ||
            server_AddressOf(seat.networkId) != address)
            continue;
        // The flush comes before the drop so that queued messages still go out, and the seat is
        // vacated last because the calls before it need its network id.
        server_FlushPlayer(seat);
        net_DropPlayer(seat.networkId);
        vacate(seat);
    }
}

bool nameIsTaken(const PlayerSlot& seat, std::string_view name)
{
    // Seats that still await their join are ignored, so two waiting peers may hold the same name.
    // Upper and lower case count as equal.
    return std::ranges::any_of(seats, [&](const PlayerSlot& other) {
        return &other != &seat && server_IsPlayer(other) && str_EqualNoCase(other.name.view(), name);
    });
}

void takeJoinData(PlayerSlot& seat, const JoinData& join)
{
    // True in a team deathmatch with at least one team password set. The requested team is then
    // passed as 0, leaving the choice to the password.
    const bool passwordsDecide = GameType(config_Values.mpGameType) == GameType::TeamDeathmatch &&
                                 !std::ranges::all_of(game_Settings.teamPasswords, &FixedText<11>::empty);
    seat.appearance = join.appearance;
    seat.female = join.female;
    seat.characterClass = join.characterClass;
    // The team has to be assigned before takeTeamClass, which derives the class from it.
    seat.teamAccepted = server_AssignTeam(seat, join.password, passwordsDecide ? 0 : join.requestedTeam);
    if (seat.teamAccepted)
        takeTeamClass(seat);
}

// The host's seat is not sent the notice, so the host shows it itself.
void announce(const PlayerSlot& seat, to_client::PlayerNotice::Kind kind)
{
    const to_client::PlayerNotice notice{kind, seat.name, seat.team};
    server_SendToPlayers(kClientsInGame, notice);
    client_ShowPlayerNotice(notice);
}

void forgetMission(PlayerSlot& seat)
{
    // Only the pointer is dropped here; the object is not removed. Name, team, class and weapon
    // list stay with the player.
    seat.object = nullptr;
    seat.life = {};
    seat.score = {};
    seat.transfer = {};
    seat.rotation = {};
    seat.checks = {};
    seat.pumpsInGame = 0;
}

} // namespace

void server_Init()
{
    net_ClearServerLoopback();
    server_InstallHandlers();
    // Has to come before seatTheHost, whose work it would erase.
    for (PlayerSlot& seat : seats)
        wipe(seat);
    server_ClearPunts();
    server_ClearTeamScores();
    seatTheHost();
    // Starts the state afresh except for the two display choices. chooseScrambleKey stores its
    // tick and key in this struct, so it has to run later.
    server_State = {.showPlayerList = server_State.showPlayerList, .showTraffic = server_State.showTraffic};
    listenToProvider();
    server_ClearDoor();
    server_LoadBanList();
    chooseScrambleKey();
}

void server_Close()
{
    server_FreeLists();
    server_FreeSortList();
    server_RemoveHandlers();
}

std::span<PlayerSlot> server_Seats()
{
    return seats;
}

PlayerSlot& server_HostSeat()
{
    return seats[0];
}

PlayerSlot* server_GetSeat(int index)
{
    // A free seat gives null, just as an index outside the table does.
    return index >= 0 && index < kMaxSeats && seats[index].inUse ? &seats[index] : nullptr;
}

// The provider gives the host its id only after the server has started.
PlayerSlot* server_FindPlayerById(std::uint32_t networkId)
{
    if (networkId == net_Provider.localId)
        return server_GetSeat(0);
    return findSeat([networkId](const PlayerSlot& seat) { return !seat.isHost && seat.networkId == networkId; });
}

PlayerSlot* server_FindPlayerByObject(const WorldObject& object)
{
    return findSeat([&object](const PlayerSlot& seat) { return seat.object == &object; });
}

WeaponSlotTable* server_GetPlayerWeaponSlots(const WorldObject& object)
{
    PlayerSlot* seat = server_FindPlayerByObject(object);
    return seat ? &seat->weaponSlots : nullptr;
}

WorldObject* server_FindSlotByObject(const WorldObject& object)
{
    // Gives the object back if it is a player's character and this side is hosting, and null
    // otherwise.
    const PlayerSlot* seat = net_Session.hosting ? server_FindPlayerByObject(object) : nullptr;
    return seat ? seat->object : nullptr;
}

std::array<PlayerSlot*, 2> server_FindPlayerPair(const WorldObject* first, const WorldObject* second)
{
    return {first ? server_FindPlayerByObject(*first) : nullptr, second ? server_FindPlayerByObject(*second) : nullptr};
}

bool server_SeatHasPlayer(const PlayerSlot& seat)
{
    // A host who only runs the game counts for server_IsPlayer, but not here.
    return server_IsPlayer(seat) && (!seat.isHost || net_Session.hostPlays);
}

bool server_IsPlayer(const PlayerSlot& seat)
{
    return seat.inUse && seat.state != SeatState::AwaitingJoin;
}

void server_GiveDistinctName(PlayerSlot& seat)
{
    const std::string wanted(seat.name.view());
    // If "Max" is taken, "Max2" is tried, then "Max3". The loop has more numbers to try than there
    // are other seats, so it ends even on a full server.
    for (int number = 2; nameIsTaken(seat, seat.name.view()) && number < 2 * kMaxSeats; ++number) {
        const std::string suffix = str_Format("%i", number);
        // The suffix goes on the name first wanted, not on the last attempt, which would give
        // "Max23". A long name is cut to make room for it.
        seat.name = PlayerName(wanted.substr(0, PlayerName::capacity() - suffix.size()) + suffix);
    }
}

void server_SeatAcceptedPlayer(PlayerSlot& seat)
{
    // Between missions no character is made; server_SpawnPlayers does that when the next one
    // starts.
    if (server_State.missionRunning)
        createCharacter(seat);
    if (seat.object)
        server_CachePlayerWeapons(seat);
    announce(seat, to_client::PlayerNotice::Kind::Joined);
    server_SendToPlayers(kEveryoneInGame, server_BuildRosterRow(seat, kWholeRosterRow));
    seat.placed.set(PlacedFlag::Added);
}

void server_SetPlayerState(PlayerSlot& seat, SeatState state)
{
    // Setting the same state again does nothing, so its messages are not sent twice.
    if (seat.state == state)
        return;
    // Set before anything is sent, because the messages below pick their receivers among the seats
    // in the game, and the newcomer has to be one of them.
    seat.state = state;
    if (state == SeatState::SendingObjects)
        server_SendToSeat(seat, to_client::ObjectTransferBegun{platform::tickCount()});
    else if (state == SeatState::InGame) {
        server_SendToPlayers(kEveryoneInGame, to_client::PlayerEntered{platform::tickCount(), seat.index});
        // The newcomer counts the players from it, and would wait for the next round of scores.
        server_SendScoreList();
    }
}

void server_PlayerAddedCB(std::uint32_t networkId, ByteSpan description)
{
    errlog_Write(str_Format("Player Added: ID %i", networkId));
    if (!net_Session.hosting)
        return;
    const std::string name = net_GetPlayerName(networkId).value_or("NULL ptr");
    const platform::Ipv4 address = server_AddressOf(networkId);
    // Tested before a seat is touched, so a banned peer displaces nobody.
    if (server_IsAddressBanned(address)) {
        punt_Log(nullptr, "ADD");
        return server_TurnAway(networkId, net_CleanName(PlayerName(name)));
    }
    // Runs before the choice, so that a seat it frees can be given to the newcomer.
    makeWayAt(address, networkId);
    PlayerSlot* chosen = chooseSeat(networkId);
    if (!chosen) {
        errlog_Write("PlayerAddedCB(): Unable to find empty slot!?");
        punt_Log(nullptr, "ADD");
        net_DropPlayer(networkId);
        return;
    }

    PlayerSlot& seat = *chosen;
    wipe(seat);
    seat.inUse = true;
    seat.state = SeatState::AwaitingJoin;
    seat.timeAdded = platform::tickCount();
    seat.networkId = networkId;
    seat.name = net_CleanName(PlayerName(name));
    takeJoinData(seat, server_ReadJoinData(description));
    errlog_Write("server_PlayerAddedCB: loadall");
    // There is no character yet, so the slots are filled with a null object.
    server_SetDefaultWeapons(seat);
    server_SetPlayerWeapons(seat);
    punt_Log(&seat, "ADD");
}

void PlayerRemovedCB(std::uint32_t networkId)
{
    errlog_Write(str_Format("Player Removed: ID %i", networkId));
    if (!net_Session.hosting)
        return;
    PlayerSlot* seat = server_FindPlayerById(networkId);
    // An id without a client's seat may belong to a peer that was turned away, so that record is
    // dropped. The host's seat is never vacated here.
    if (!seat || seat->isHost) {
        server_ForgetTurnedAway(networkId);
        return errlog_Write("PlayerRemovedCB(): Unable to find player!?");
    }
    punt_Log(seat, "REM");
    // Remembered now, since vacating resets the state that it is read from. A peer that never got
    // past its join leaves without a notice.
    const bool wasPlayer = server_IsPlayer(*seat);
    if (wasPlayer)
        announce(*seat, to_client::PlayerNotice::Kind::Left);
    vacate(*seat);
    // Sent after the seat is vacated, so the row shows it empty. The pointer still holds, as the
    // seat is wiped in place.
    if (wasPlayer)
        server_SendToPlayers(kEveryoneInGame, server_BuildRosterRow(*seat, kWholeRosterRow));
}

void server_ApplyCharAbilityOptions()
{
    for (const auto& [isOn, attribute] : kAbilitySwitches) {
        if (!(game_Settings.*isOn))
            continue;
        // The value is set to 0 for classes 1 to 5 before the attribute itself is disabled.
        for (int characterClass = 1; characterClass <= kLastClassWithSwitches; ++characterClass)
            charattr_SetAttr(characterClass, attribute, 0);
        charattr_SetAttrEnabled(attribute, false);
    }
}

void server_SendCharAbilityOptions(const PlayerSlot& seat)
{
    for (const auto& [isOn, attribute] : kAbilitySwitches)
        if (game_Settings.*isOn)
            server_SendToSeat(seat, to_client::DisableAttribute{int(attribute)});
}

void server_ClearCachePlayerWeapons(std::string_view name, int appearance, bool female, int characterClass)
{
    PlayerSlot& host = server_HostSeat();
    host.networkId = net_Provider.localId;
    host.name = net_CleanName(PlayerName(name));
    host.appearance = appearance;
    host.female = female;
    // In multiplayer the host keeps the class and team given by seatTheHost; in single player the
    // team is always 1.
    if (!net_Session.multiplayer) {
        host.characterClass = characterClass;
        host.team = 1;
    }
    host.placed.set(PlacedFlag::NewMission);
    server_SetDefaultWeapons(host);
    errlog_Write("server_ClearCache Player Weapons");
}

void server_SpawnPlayers()
{
    if (!net_Session.hosting)
        return;
    // Refreshed before the loop, because createCharacter copies the id into the character.
    server_HostSeat().networkId = net_Provider.localId;
    for (PlayerSlot& seat : seats) {
        if (!server_IsPlayer(seat))
            continue;
        // Comes before the character is made, as the spawn takes the class from the seat.
        takeTeamClass(seat);
        createCharacter(seat);
        if (!seat.object)
            continue;
        if (seat.object->unit)
            seat.object->unit->weaponChoices = {};
        seat.object->holdWord = kSpawnProtectionPumps;
        // The list goes back to the default first, so weapons cached in the last mission are not
        // issued again.
        server_SetDefaultWeapons(seat);
        server_IssueWeapons(seat);
        // Has to follow server_IssueWeapons, which fills the slots that the clips belong to.
        server_LoadClips(seat);
    }
}

void server_ResetSlotsForNextMission()
{
    server_State.missionRunning = false;
    server_State.endCountdown = 0;
    server_ClearFiredRounds();
    // Empties the results before the loop, so a client caught in a transfer is sent an empty table
    // and not the last game's scores.
    server_BuildResults(false);
    for (PlayerSlot& seat : seats) {
        if (!seat.inUse) {
            wipe(seat);
            continue;
        }
        // The results end a client's wait for a mission that is no more.
        if (seat.state == SeatState::SendingMission || seat.state == SeatState::SendingObjects)
            server_SendToSeat(seat, server_GetResults());
        // Follows the test above, which needs the old state. A seat that awaits its join keeps
        // waiting, but its mission data is cleared all the same.
        if (seat.state != SeatState::AwaitingJoin)
            server_SetPlayerState(seat, SeatState::Idle);
        forgetMission(seat);
    }
    server_ClearTeamScores();
}
