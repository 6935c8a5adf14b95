/*
 * Runs a dedicated game's lobby report against a local UDP socket that plays the listing service,
 * and compares the exact text of each record. The test fills session, settings, seats and clock by
 * hand, sends a report, then withdraws the game and finally locks the server.
 */
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/settings/config.h"
#include "core/settings/program.h"
#include "net/gate_query.h"
#include "net/provider.h"
#include "net/server/lobby_report.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "tests/support/game_files.h"
#include "world/game_settings.h"
#include "world/mission_header.h"
#include "world/play_state.h"

#include <gtest/gtest.h>

namespace {

// Waits briefly for the first datagram and then takes all that have come. An empty result means
// that nothing was sent.
std::vector<std::string> recordsAt(const platform::UdpSocket& service)
{
    std::vector<std::string> records;
    Bytes buffer(2048);
    service.wait(50);
    while (const auto datagram = service.receive(buffer))
        records.emplace_back(reinterpret_cast<const char*>(datagram->bytes.data()), datagram->bytes.size());
    return records;
}

TEST(LobbyReport, ListsADedicatedGameAndWithdrawsIt)
{
    useSampleData();
    text_Tables.game = textmgr_Load("gametext.bin", kMenuTextTag);
    const platform::UdpSocket service = platform::UdpSocket::open(0);
    // A game with a password is listed under the private head, so every record below starts with
    // SHUT.
    gate_State = {.postServer = {platform::kLoopback, service.port()}, .openHead = "OPEN", .privateHead = "SHUT"};
    net_Session = {true, true, false, NetworkMode::OnlineService, GameType::TeamDeathmatch};
    game_Settings.maxPlayers = 8;
    game_Settings.gameName = "Who dares?";
    game_Settings.gamePassword = "tern";
    // Read low byte first, this is "abc", the end of the game info below.
    main_State.localCode = 0x00636261;
    // Port 0 lets the system choose a free port, whose number is then used for the game.
    config_Values.mpServerGamePort = platform::UdpSocket::open(0).port();
    ASSERT_TRUE(net_SetupMode(NetworkMode::OnlineService, {}, {}, "127.0.0.1"));
    EXPECT_EQ(net_GetOnlineOptions().gameInfo, "P7P__7STDMabc");

    // Three seats are taken and eight allowed, but the report says 2 and 7: the seat of a
    // dedicated host is not counted.
    for (PlayerSlot& seat : server_Seats().first(3))
        seat.inUse = true;
    // 26 hours, 3 minutes and 4 seconds ago, reported as one day and 02:03:04.
    server_State.startTick = platform::tickCount() - (26 * 3600 + 3 * 60 + 4) * 1000;
    server_State.scrambleKey = 77;
    gameloop_State.timeLeft = 5625;
    // An equals sign would split the record in the wrong place, so it is sent as a plus, like the
    // blank and the question mark in the game's name.
    mission_Header.name = "a=b";
    server_ReportToLobby(false);
    EXPECT_EQ(
        recordsAt(service),
        std::vector<std::string>{
            "SHUT ServerName = Who+dares+ GameType = Team+Deathmatch MissionName = a+b Region = Jungle Players = 2"
            " MaxPlayers = 7 Dedicated = Yes TimeLeft = 1 Password = Yes Country = --- Port = -1 Ping = n"
            " Age = 1+02:03:04 GameServerQuenterKey = 77"});

    server_ReportToLobby(true);
    // The withdrawal goes out four times, as a single datagram may get lost.
    EXPECT_EQ(recordsAt(service), std::vector<std::string>(4, "SHUT Port = -1 DELETE"));
    server_State.locked = true;
    // A locked server sends nothing, not even a withdrawal.
    server_ReportToLobby(true);
    EXPECT_TRUE(recordsAt(service).empty());
}

} // namespace
