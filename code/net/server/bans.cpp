/*
 * Takes players off the server and keeps the records of why. A removal sends the client a notice,
 * marks the seat dismissed and starts a countdown, which server_DropDeadPeers runs down pump by
 * pump before it drops the peer. Bans and punts share one file-wide state: bans are read from
 * disk, matched by address or name, and written back only after a change, while punts stay in
 * memory until they are cleared, and can be written out as a log. Kicks and bans take effect only
 * on the hosting machine.
 */
#include "net/server/bans.h"

#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "core/settings/switches.h"
#include "graphics/ui_palette.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/lobby_report.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

constexpr std::string_view kBanFile = "banned.txt";
constexpr std::size_t kMaxBans = 512;
constexpr std::size_t kMaxPunts = 256;

constexpr int kFarewellPumps = 2 * kPumpsPerPeriod;
constexpr int kJoinRequestPumps = 5 * kPumpsPerPeriod;

// By reason.
constexpr std::string_view kReasonTexts[] = {
    "NULL",
    "bad weapon ammo type",
    "bad weapon fire delay",
    "bad weapon scope mag",
    "bad weapon attribs",
    "bad ammo clip size",
    "player killing",
    "player being dead too long",
    "bad color map CRC",
    "bad height map CRC",
    "bad character map CRC",
    "bad detail color map CRC",
    "bad detail height map CRC",
    "bad water map CRC",
    "bad sky map CRC",
    "bad skygrad CRC",
    "attrib request not received",
    "attrib received doesnt match servers",
    "bad move Z",
    "bad move XY",
    "bad ammo CRC",
    "bad weapon CRC",
    "bad Z Prolonged flight",
    "bad Z Prolonged paraglide",
    "timestamp request not received",
    "timestamp error",
};

struct Ban {
    platform::Ipv4 address = 0;
    PlayerName name;
};

// Name, address and mission are copies taken at the moment of the punt, so the log still holds
// after the seat is emptied or the next mission begins. fileText only points at its characters and
// must be given a string literal.
struct PuntRecord {
    PuntReason reason = PuntReason::None;
    std::string time;
    PlayerName name;
    platform::Ipv4 address = 0;
    std::uint32_t playerValue = 0;
    std::uint32_t serverValue = 0;
    std::string_view fileText;
    FixedText<32> mission;
};

struct BanState {
    std::deque<Ban> bans; // Oldest first.
    bool changed = false;
    std::deque<PuntRecord> punts; // Newest first.
    std::array<int, 8> mapChecksumPunts{};
} state;

// In the other modes bans are neither made nor enforced, not even by name.
bool peersHaveAddresses()
{
    const NetworkMode mode = net_Session.networkMode;
    return mode == NetworkMode::OnlineService || mode == NetworkMode::LocalNetwork || mode == NetworkMode::Internet;
}

platform::Ipv4 addressOf(const PlayerSlot& seat)
{
    return net_GetPlayerAddress(seat.networkId).value_or(platform::NetAddress()).host;
}

std::string dotted(platform::Ipv4 address)
{
    return str_Format("%i.%i.%i.%i", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

// A part that is missing is 0. A part above 255 carries into the next one, as the file has always been read.
platform::Ipv4 readDotted(std::string_view text)
{
    std::uint32_t firstInLowByte = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t end = std::min(text.find('.'), text.size());
        firstInLowByte += std::uint32_t(str_ToInt(text.substr(0, end))) << (8 * part);
        // The min keeps the cut inside the text. Once no dot is left the last part is removed
        // whole, and the parts after it are read from an empty view.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    platform::Ipv4 address = 0;
    for (int part = 0; part < 4; ++part)
        address = address << 8 | (firstInLowByte >> (8 * part) & 0xFF);
    return address;
}

void addBan(const Ban& ban)
{
    // At the limit the oldest ban gives way to the new one.
    if (state.bans.size() == kMaxBans)
        state.bans.pop_front();
    state.bans.push_back(ban);
}

// Gives null when this machine is not hosting, when there is no such seat and for the host's own,
// so that callers need a single test.
PlayerSlot* removableSeat(int index)
{
    PlayerSlot* seat = net_Session.hosting ? server_GetSeat(index) : nullptr;
    return seat && !seat->isHost ? seat : nullptr;
}

void sendAway(PlayerSlot& seat, std::string_view textKey)
{
    // The notice has to be queued before the dismissal, which starts the countdown to the drop.
    server_SendToSeat(seat, to_client::Kicked{1});
    msg_AddLine(str_Format("%s %s", text_Get("Server", textKey), seat.name), ui_HudColor);
    server_DismissPlayer(seat);
}

} // namespace

void server_KickPlayer(int seatIndex)
{
    if (PlayerSlot* seat = removableSeat(seatIndex)) {
        sendAway(*seat, "STRSRV20");
        seat->kicked = true;
    }
}

void server_BanPlayer(int seatIndex)
{
    PlayerSlot* seat = removableSeat(seatIndex);
    if (!seat || !peersHaveAddresses())
        return;
    addBan({addressOf(*seat), seat->name});
    sendAway(*seat, "STRSRV18");
    // server_SaveBanList does nothing unless this is set first.
    state.changed = true;
    server_SaveBanList();
}

void server_DismissPlayer(PlayerSlot& seat)
{
    // The exchange lets only the first dismissal set the countdown. server_DropDeadPeers may
    // dismiss the same seat again on each pump, and restarting the count there would keep the peer
    // from ever being dropped.
    if (!seat.isHost && !std::exchange(seat.dismissed, true))
        seat.dropCountdown = kFarewellPumps;
}

void server_DropDeadPeers()
{
    for (PlayerSlot& seat : server_Seats()) {
        if (!seat.inUse)
            continue;
        // The short circuit makes the join count rise only on pumps when the seat awaits a join
        // and none is held. Five periods' worth of pumps are allowed, and the next one dismisses.
        if (seat.connection.overflowed ||
            (seat.state == SeatState::AwaitingJoin && !seat.heldJoin && ++seat.pumpsAwaitingJoin > kJoinRequestPumps))
            server_DismissPlayer(seat);
        // A seat dismissed just above is already counted down in this pump. 0 also means that no
        // drop is pending, so the peer is dropped only on the step from 1 to 0.
        if (seat.dropCountdown > 0 && --seat.dropCountdown == 0)
            net_DropPlayer(seat.networkId);
    }
}

void server_LoadBanList()
{
    // Emptied first, so that loading again does not add the file's bans to those already held.
    state.bans.clear();
    state.changed = false;
    platform::removeLeftoverSaves("", kBanFile);
    file_ReadLines(kBanFile, server_ParseBanLine);
}

// A null line adds nothing. A name that is empty or too long for PlayerName becomes "?", which
// keeps the ban on the address.
int server_ParseBanLine(const DefTokens* line, int)
{
    if (line) {
        const std::string_view name = (*line)[1];
        addBan({readDotted((*line)[0]), name.empty() || name.size() > PlayerName::capacity() ? "?" : name});
    }
    return 0;
}

void server_SaveBanList()
{
    if (!state.changed)
        return;
    std::string text;
    for (const Ban& ban : state.bans)
        text += str_Format("%20s   \"%s\"\n", dotted(ban.address), ban.name);
    // A failed save leaves the flag set, so the next call tries again.
    state.changed = !file_Save(kBanFile, bytes_OfText(text));
}

bool server_IsBanned(const PlayerSlot& seat)
{
    const platform::Ipv4 address = addressOf(seat);
    // Either match is enough, so a banned player is caught under a new name or at a new address.
    // Address 0 counts as unknown and is not compared; otherwise bans with an unreadable address
    // would match such seats.
    return peersHaveAddresses() && std::ranges::any_of(state.bans, [&](const Ban& ban) {
               return (address != 0 && ban.address == address) || ban.name == seat.name.view();
           });
}

// For when there is only an address to go by: a ban's name plays no part, and address 0 is never
// banned.
bool server_IsAddressBanned(platform::Ipv4 address)
{
    return address != 0 && peersHaveAddresses() &&
           std::ranges::any_of(state.bans, [address](const Ban& ban) { return ban.address == address; });
}

void server_RecordPunt(int seatIndex, PuntReason reason, std::uint32_t playerValue, std::uint32_t serverValue)
{
    const PlayerSlot* seat = server_GetSeat(seatIndex);
    // Being dead too long leads to a kick but leaves no record here.
    if (!seat || reason == PuntReason::DeadTooLong)
        return;
    const std::string_view fileText = reason == PuntReason::HeightMapChecksum      ? "Elev"
                                      : reason == PuntReason::CharacterMapChecksum ? "Detail"
                                                                                   : "";
    // The slot is the reason less FirstMapChecksum: a height map punt (9 - 8) raises slot 1, a
    // character map punt (10 - 8) slot 2.
    if (!fileText.empty())
        ++state.mapChecksumPunts[int(reason) - int(PuntReason::FirstMapChecksum)];
    if (state.punts.size() == kMaxPunts)
        state.punts.pop_back();
    state.punts.push_front({reason, timestamp_Now(), seat->name, addressOf(*seat), playerValue, serverValue, fileText,
                            game_Settings.missionFile.view()});
}

void server_ClearPunts()
{
    state.punts.clear();
}

void server_WritePuntLog()
{
    std::string text;
    for (const PuntRecord& punt : state.punts) {
        // The reason's number is the index into kReasonTexts, so the enum and the order of the
        // texts must stay in step: TooFast, 19, gives "bad move XY".
        text += str_Format("Player %s(%s) was punted from mission %s for %s on %s\n", punt.name, dotted(punt.address),
                           punt.mission, kReasonTexts[int(punt.reason)], punt.time);
        text += str_Format("Player CRC = %X, Server CRC = %X, Filename = %s\n\n", punt.playerValue, punt.serverValue,
                           punt.fileText);
    }
    file_Save("punt.log", bytes_OfText(text));
}

void server_ShowCounters()
{
    const auto& n = state.mapChecksumPunts;
    msg_AddLine(str_Format("1:%i 2:%i 3:%i 4:%i 5:%i 6:%i 7:%i 8:%i", n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]));
}

void punt_Log(const PlayerSlot* seat, std::string_view tag, std::string_view detail)
{
    if (!main_Switches.puntLog)
        return;
    // Without a seat the line simply leaves the player out.
    const std::string who = seat ? str_Format("%2.2ld : \"%s\" : ", seat->index, seat->name) : "";
    log_AppendFile("_PUNT.TXT", str_Format("%s : %s%s : %s", timestamp_Now(), who, tag, detail));
}

std::string timestamp_Now()
{
    constexpr std::string_view kWeekdays = "SunMonTueWedThuFriSat";
    constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const platform::CalendarTime now = platform::localTime();
    // Three letters are cut out for each name. Weekdays count from Sunday as 0, so 6 starts at
    // letter 18, "Sat"; months count from 1, so 12 starts at letter 33, "Dec".
    return str_Format("%s %s %2i %02i:%02i:%02i %i", kWeekdays.substr(3 * now.weekday, 3),
                      kMonths.substr(3 * (now.month - 1), 3), now.day, now.hour, now.minute, now.second, now.year);
}

void log_AppendFile(std::string_view path, std::string_view line)
{
    platform::appendToFile(path, std::string(line) + "\r\n");
}

void server_TogglePlayerList()
{
    server_State.showPlayerList = !server_State.showPlayerList;
}

void server_ToggleStatusView()
{
    server_State.showTraffic = !server_State.showTraffic;
}

bool server_ToggleLastGame()
{
    return server_State.lastGame = !server_State.lastGame;
}

// A locked game reports nothing, so its listing is withdrawn first.
bool server_ToggleLockGame()
{
    server_ReportToLobby(true);
    server_State.locked = !server_State.locked;
    server_ReportToLobby(false);
    return server_State.locked;
}
