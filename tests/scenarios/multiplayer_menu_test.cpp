/*
 * Drives the multiplayer menus and the lobby by clicking buttons by name, and checks the screens,
 * settings and status lines that follow. Where a session is needed to join, RefusingHost plays the
 * other side over the loopback address on a thread of its own, so tests wait for it in real time
 * as well as in game time. Sample data and preset settings are put in place before the Scenario
 * that uses them is built.
 */
#include "core/base/crc32.h"
#include "core/base/format.h"
#include "core/input/command_queue.h"
#include "core/settings/config.h"
#include "core/settings/program.h"
#include "frontend/front_end.h"
#include "frontend/menu_list.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/primitives.h"
#include "frontend/mnulib/screens.h"
#include "frontend/pre_game.h"
#include "frontend/profiles.h"
#include "net/client/client.h"
#include "net/client/scores.h"
#include "net/connection.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/joining.h"
#include "platform/files.h"
#include "platform/torvis/torvis.h"
#include "tests/support/bytes.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"
#include "world/local_player.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Port 0 lets the system choose. The socket is a temporary that closes as the function returns, so
// the caller can open the port itself.
std::uint16_t freePort()
{
    return platform::UdpSocket::open(0).port();
}

// Hosts a session with a password, and answers every join request with a refusal.
class RefusingHost {
public:
    // The thread is started last, when the endpoint and its session are ready, because from then
    // on it works with the endpoint and the connection.
    RefusingHost()
    {
        endpoint.setPorts(port, port);
        endpoint.open("127.0.0.1");
        const Flags<SessionFlag> flags{SessionFlag::GamePassword, SessionFlag::LocalNetwork};
        endpoint.host({.name = "Ridge Night", .maxPlayers = 4, .userWords = {7, 0, kBuildNumber, flags.bits}}, "tern");
        endpoint.createPlayer({"Host", {}});
        thread = std::jthread([this](std::stop_token stop) {
            // Takes every waiting message, then sleeps for a millisecond and looks for a stop
            // request.
            for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::milliseconds(1)))
                while (const std::optional<pellix::Message> message = endpoint.nextMessage())
                    take(*message);
        });
    }

    // Chosen before the constructor's body runs, and read by the tests to point the game at this
    // host.
    const std::uint16_t port = freePort();
    // Atomic because the host's thread writes it while the test's thread reads it. It stays -1
    // until a player has been added.
    std::atomic<int> guestTeam = -1;

private:
    // Runs on the host's thread. A new player's join data gives the team he asked for; a join
    // request in the packet queues the refusal, which net_Flush then sends back to the player
    // whose message this was.
    void take(const pellix::Message& message)
    {
        if (message.kind == pellix::Message::Kind::PlayerAdded)
            guestTeam = server_ReadJoinData(endpoint.player(message.player)->description).requestedTeam;
        net_ProcessPacket(*connection, message.data, [this](std::uint8_t type, ByteSpan) {
            if (ToServer(type) == ToServer::JoinRequest)
                net_QueueMessage(*connection, to_client::JoinAnswer{JoinResult::Banned}, kReliable);
        });
        net_Flush(*connection, [&](ByteSpan packet) { endpoint.send(message.player, packet); });
    }

    pellix::Endpoint endpoint{kGameGuid};
    std::unique_ptr<NetConnection> connection = std::make_unique<NetConnection>();
    // Has to stay the last member. Members are destroyed in reverse order, so the jthread asks for
    // the stop and joins before the connection and the endpoint that it uses are gone.
    std::jthread thread;
};

// A peer keeps real time, which the game's clock outruns.
bool waitForPeer(Scenario& game, const std::function<bool()>& condition)
{
    // Sleeps for a real millisecond at each check, which gives the peer's thread time to answer.
    // The limit of 15,000 ms is in the game's own time.
    return game.waitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return condition();
        },
        15'000);
}

// Needs both the main menu and the exact text. The 100 ms afterwards pass in either case and do
// not alter the answer.
bool showsStatus(Scenario& game, std::string_view text)
{
    const bool shown =
        waitForPeer(game, [&] { return game.stateName() == "MainMenu" && pregame_Status.status == text; });
    game.wait(100);
    return shown;
}

// The click puts the field in focus and the carriage return closes the entry. Text is added to
// what the field holds: typing \" 2\" after \"Untitled\" gives \"Untitled 2\".
void typeInto(Scenario& game, std::string_view field, std::string_view text)
{
    clickButton(game, field);
    game.type(std::string(text) + "\r");
}

void openLobby(Scenario& game)
{
    for (const char* button : {"bMultiplayer", "bMPOnline", "bMPJoin"})
        clickButton(game, button);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(shownScreen(), "Zarethil");
}

TEST(MultiplayerMenu, FindsAGameAsksForItsPasswordAndShowsTheRefusal)
{
    RefusingHost host;
    installSampleData();
    presetSetting("mp_gameport", std::to_string(host.port));
    Scenario game;
    for (const char* button : {"bMultiplayer", "bMPTeam", "bMPSearch"})
        clickButton(game, button);
    ASSERT_TRUE(waitForPeer(game, [] { return menu_FindButton("bSession0")->label == "Ridge Night"; }));
    EXPECT_EQ(frontend_List.rows[0].text.view(), "Capture the flag");
    // Joining is possible only once a session in the list has been chosen.
    EXPECT_EQ(menu_FindButton("bMPJoin")->state, MenuState::Disabled);
    // Dots that count up follow the line while the search runs, so a full stop of its own would double.
    EXPECT_FALSE(menu_GetString("MP_STATUS_SEARCHING").ends_with('.'));
    clickButton(game, "bSession0");
    captureFrame("multiplayer_search");

    clickButton(game, "bMPJoin");
    // The first attempt is made without a password, so the refusal comes from the password and not
    // yet from the host's answer.
    ASSERT_TRUE(showsStatus(game, "This game needs a password."));
    typeInto(game, "bPreGamePassword", "tern");
    EXPECT_EQ(menu_FindButton("bPreGamePassword")->label.view(), "****");
    captureFrame("multiplayer_password");

    clickButton(game, "bPreAccept");
    // The text for JoinResult::Banned, which shows that the password was accepted and the join
    // request reached RefusingHost.
    ASSERT_TRUE(showsStatus(game, "You are banned from this host's games."));
    EXPECT_EQ(host.guestTeam, 1);
    clickButton(game, "bBack");
    EXPECT_EQ(shownScreen(), "Multiplayer");
}

TEST(MultiplayerMenu, TheHostScreenChangesTheSettings)
{
    Scenario game;
    clickButton(game, "bMultiplayer");
    clickButton(game, "bMPHost");
    EXPECT_EQ(config_Values.mpService, int(NetworkMode::LocalNetwork));
    EXPECT_EQ(menu_FindButton("bHostStart")->state, MenuState::Disabled);

    // One click on less takes a limit of 1 to none, which the text below must show.
    config_Values.timeLimit = 1;
    for (const char* button : {"bHost_Mis1", "bHostPlayersMore", "bHostTimeLess", "bHostReplay"})
        clickButton(game, button);
    typeInto(game, "bHostName", " 2");
    EXPECT_EQ(frontend_Texts.playerLimit.view(), "1");
    EXPECT_EQ(frontend_Texts.timeLimit.view(), "None");
    EXPECT_EQ(config_Values.replay, 1);
    EXPECT_EQ(config_Values.gameName.view(), "Untitled 2");
    EXPECT_NE(menu_FindButton("bHostStart")->state, MenuState::Disabled);
    captureFrame("multiplayer_host_game");

    clickButton(game, "bHostWeaponsTab");
    clickButton(game, "bHostArtillery");
    EXPECT_EQ(config_Values.allowArtillery, 1);
    captureFrame("multiplayer_host_gunship");

    const int attributes = config_Values.mpAttrib;
    clickButton(game, "bHostTeamTab");
    clickButton(game, "bHostFire");
    // Exactly one bit may change, whatever the others were: 0x010 would become 0x210.
    EXPECT_EQ(config_Values.mpAttrib, attributes ^ 0x200);
    EXPECT_EQ(menu_FindButton("bHostFire")->value, 1);
    captureFrame("multiplayer_host_teams");

    clickButton(game, "bBack");
    EXPECT_FALSE(menu_FindWindow("MP_HTEAM")->visible);
}

TEST(MultiplayerMenu, AHostedGameIsPlayedAndLeadsBackToTheHostScreen)
{
    installSampleData();
    presetSetting("mp_ServerGamePort", std::to_string(freePort()));
    presetSetting("mp_gametype", "2");
    Scenario game;
    for (const char* button : {"bMultiplayer", "bMPHost", "bHost_Mis0"})
        clickButton(game, button);
    // Longer frames bring the game through loading and play in fewer steps.
    game.setFrameTime(250);
    clickButton(game, "bHostStart");
    ASSERT_TRUE(game.waitUntil([] { return !client_Scores.rows.empty(); }, 15'000));
    EXPECT_EQ(net_Session.updateRate, 6);
    EXPECT_EQ(client_Scores.rows[0].name.view(), profile_Current().name.view());
    EXPECT_FALSE(player_State.object->has(ObjectFlag::Inactive));

    // Leaves by the command queue. The session must end too, and the menu must return to the
    // screen from which the game was hosted and not to its first page.
    cmd_Queue({CommandId::ExitMission});
    EXPECT_TRUE(game.waitUntil([&] { return game.stateName() == "MainMenu" && shownScreen() == "HostGame"; }));
    EXPECT_FALSE(net_Session.multiplayer);
}

TEST(MultiplayerMenu, HostingOnlineWithoutAGateSaysSo)
{
    installSampleData();
    presetSetting("mp_ServerGamePort", std::to_string(freePort()));
    Scenario game;
    for (const char* button : {"bMultiplayer", "bMPOnline", "bMPHost", "bHost_Mis0", "bHostStart"})
        clickButton(game, button);
    ASSERT_TRUE(game.waitUntil([] { return pregame_Status.status.view().starts_with("No usable answer"); }));
    game.wait(200);
    captureFrame("multiplayer_no_gate");
    // The failure keeps the player on this screen, where the status can be read, until he goes
    // back by himself.
    EXPECT_EQ(shownScreen(), "PreGame");
    clickButton(game, "bBack");
    EXPECT_EQ(shownScreen(), "HostGame");
}

TEST(Lobby, ALinkJoinsTheGameThatItsPageNames)
{
    RefusingHost host;
    installSampleData();
    platform::replaceTextFile("join_here.htm", str_Format("<title>NK=127.0.0.1, %i</title>", host.port));
    Scenario game;
    openLobby(game);
    EXPECT_NE(platform::readTextFile("lstartup.htm")->find("Region: us"), std::string::npos);

    // The link's place is given in menu coordinates and has to be converted for the mouse. The
    // hand cursor then proves that the pointer is on the link before the click.
    const MenuPoint link = menu_ToScreen({140, 178});
    game.moveMouseTo(link.x, link.y);
    EXPECT_EQ(menu_GetCursor()->name.view(), "HAND_CURSOR");
    captureFrame("multiplayer_lobby");
    game.click();
    ASSERT_TRUE(showsStatus(game, "This game needs a password."));
    EXPECT_EQ(client_JoinFields.serverAddress.view(), "127.0.0.1");
}

TEST(Lobby, APageMayCheckTheCommandFileButRunsNothing)
{
    installSampleData();
    const auto write = [](const char* name, std::string_view text) { platform::replaceTextFile(name, text); };
    write("check.htm", str_Format("<title>UK=%x</title><meta name=GoodCrc content=good.htm>"
                                  "<meta name=BADCRC content='bad.htm'>",
                                  crc32_Compute(bytesOf("orders"))));
    // The two pages differ in their titles, so the title tells which way the check went. The page
    // above names them in mixed case, one with quotes and one without.
    write("good.htm", "<title>good</title>");
    write("bad.htm", "<title>bad</title>");
    write("update.htm", "<title>UC=1</title>");
    Scenario game;
    openLobby(game);
    const auto titleAfter = [&](const char* page) {
        torvis_OpenURL(page);
        game.wait(100);
        return torvis_GetTitle();
    };

    // The command file does not exist yet, so the check fails. Once it holds \"orders\", whose
    // CRC-32 the page carries, the same page leads to the good one.
    EXPECT_EQ(titleAfter("check.htm"), "bad");
    write("qx3.cmd", "orders");
    EXPECT_EQ(titleAfter("check.htm"), "good");
    titleAfter("update.htm");
    EXPECT_EQ(menu_ShownText(*menu_FindText("tQJTitle")), "QJ");
    // The update page may change the screen, but must leave no such file behind.
    EXPECT_FALSE(platform::fileExists("$$TMPEXE.$$"));

    game.press(VirtualKey::Escape);
    EXPECT_EQ(shownScreen(), "Multiplayer");
}

} // namespace
