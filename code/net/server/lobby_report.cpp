/*
 * Describes the hosted game in two forms. For the online service it joins a head from the gate
 * state with a run of " Name = value" fields and sends them as a raw packet; for the provider it
 * packs a few of the same facts into a short code. Both forms take the password and the seat count
 * from the same helpers, so they agree on them. Free text passes through server_FormatLobbyText,
 * because a space or an equals sign within a value would read as the start of something else.
 */
#include "net/server/lobby_report.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/settings/program.h"
#include "net/gate_query.h"
#include "net/provider.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "world/game_settings.h"
#include "world/mission_header.h"
#include "world/play_state.h"

#include <algorithm>

namespace {

constexpr int kClosingRepeats = 4;
constexpr int kMostListedPlayers = 16;
constexpr int kMostCodedPlayers = 999;

// By game type and by region; null where there is no text.
constexpr const char* kGameTypeKeys[] = {"STRQELM02", "STRQELM03", "STRQELM01", "STRQELM05", "STRQELM04", "STRQELM13",
                                         "STRQELM14", "STRQELM06", "STRQELM15", nullptr,     "STRQELM16"};
constexpr const char* kRegionKeys[] = {"STRQELM07", "STRQELM08", "STRQELM09"};

const char* serviceText(std::string_view key)
{
    return text_Get("Zarethil", key);
}

// A number outside the table and a null entry both give "?", so an unknown game type or region
// still fills its field. Game type 9 is such a null entry.
const char* textByNumber(std::span<const char* const> keys, int number)
{
    return number >= 0 && number < std::ssize(keys) && keys[number] ? serviceText(keys[number]) : "?";
}

const char* yesOrNo(bool yes)
{
    return serviceText(yes ? "STRQELM11" : "STRQELM12");
}

bool hasPassword()
{
    return !game_Settings.gamePassword.empty();
}

// A host who doesn't play still takes up a seat, which players should not see: 9 seats are
// reported as 8.
int withoutDedicatedSeat(int seats)
{
    return net_Session.hostPlays ? seats : seats - 1;
}

// A negative time means that there is no limit. Otherwise part of a minute is dropped, so the last
// minute shows as 0.
std::string minutesLeft()
{
    const int pumps = gameloop_State.timeLeft;
    return pumps < 0 ? serviceText("STRQELM10") : str_Format("%i", pumps / kPumpsPerMinute);
}

// Days, then hours, minutes and seconds: 93784 seconds give "1 02:03:04". The caller turns the
// space into a plus sign.
std::string serverAge()
{
    const std::uint32_t seconds = (platform::tickCount() - server_State.startTick) / 1000;
    return str_Format("%ld %2.2ld:%2.2ld:%2.2ld", seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                      seconds % 60);
}

std::string listingFields()
{
    const GameSettings& game = game_Settings;
    const std::string_view mission =
        net_Session.gameType == GameType::Cooperative ? game.displayTitle.view() : mission_Header.name.view();
    const int seatsInUse = int(std::ranges::count_if(server_Seats(), server_IsPlayer));

    std::string text = str_Format(" ServerName = %s", server_FormatLobbyText(game.gameName));
    text += str_Format(" GameType = %s", textByNumber(kGameTypeKeys, int(net_Session.gameType)));
    text += str_Format(" MissionName = %s", server_FormatLobbyText(mission));
    text += str_Format(" Region = %s", textByNumber(kRegionKeys, mission_Header.modelVariant));
    text += str_Format(" Players = %ld", withoutDedicatedSeat(seatsInUse));
    // The listing stops at 16 players, whatever the game allows; the code for the provider has its
    // own limit of 999.
    text += str_Format(" MaxPlayers = %ld", std::min(withoutDedicatedSeat(game.maxPlayers), kMostListedPlayers));
    text += str_Format(" Dedicated = %s", yesOrNo(!net_Session.hostPlays));
    text += str_Format(" TimeLeft = %s", minutesLeft());
    text += str_Format(" Password = %s", yesOrNo(hasPassword()));
    text += str_Format(" Country = %s", server_FormatLobbyText(game.country));
    text += " Port = -1";
    text += str_Format(" Ping = %s", game.pingAllowed ? "Y" : "n");
    text += str_Format(" Age = %s", server_FormatLobbyText(serverAge()));
    text += str_Format(" GameServerQuenterKey = %ld", server_State.scrambleKey);
    return text;
}

// Gives exactly three characters, padded on the left: 8 becomes "__8" and 16 becomes "_16". A
// count outside 1 to 999 gives "___". The upper limit also keeps the subtraction below from
// wrapping round.
std::string codedPlayerCount()
{
    const int players = withoutDedicatedSeat(game_Settings.maxPlayers);
    const std::string digits = players >= 1 && players <= kMostCodedPlayers ? str_Format("%i", players) : "";
    return std::string(3 - digits.size(), '_') + digits;
}

// Reads the code as up to four characters, lowest byte first, and stops at the first zero byte:
// 0x4241 gives "AB".
std::string localCodeText()
{
    std::string text;
    for (std::uint32_t code = main_State.localCode; (code & 0xFF) != 0; code >>= 8)
        text += char(code);
    return text;
}

} // namespace

void server_ReportToLobby(bool closing)
{
    if (!net_Session.isMultiplayerHost() || net_Session.networkMode != NetworkMode::OnlineService ||
        server_State.locked)
        return;
    // The head depends on the password both when renewing and when withdrawing. A withdrawal
    // carries no listing fields and is sent four times, a renewal once.
    std::string record(hasPassword() ? gate_State.privateHead.view() : gate_State.openHead.view());
    record += closing ? " Port = -1 DELETE" : listingFields();
    for (int copy = 0; copy < (closing ? kClosingRepeats : 1); ++copy)
        net_SendRawPacket(gate_State.postServer, std::as_bytes(std::span(record)));
}

void server_BuildGameInfo()
{
    // For an open game with 8 places whose host plays, the code begins "P7Q__8P"; the tag of the
    // game type and the local code follow.
    net_SetGameInfoText(str_Format("P7%s%s%s%s%s", hasPassword() ? "P" : "Q", codedPlayerCount(),
                                   net_Session.hostPlays ? "P" : "S", game_TypeTag(net_Session.gameType),
                                   localCodeText()));
}

// "My game?" becomes "My+game+". An empty text becomes "---", so the field keeps a value.
std::string server_FormatLobbyText(std::string_view text)
{
    std::string field(text.empty() ? "---" : text);
    std::ranges::replace_if(
        field, [](char c) { return c == ' ' || c == '?' || c == '@' || c == '='; }, '+');
    return field;
}
