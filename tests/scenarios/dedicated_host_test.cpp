// A host without a player of its own, and what its operator can do about those who come.

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "frontend/pre_game.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/hud2d.h"
#include "net/client/requests.h"
#include "net/client/scores.h"
#include "net/server/seats.h"
#include "net/server/update.h"
#include "tests/support/match_play.h"
#include "weapons/weapon_def.h"
#include "world/play_state.h"

namespace {

// The ban test starts its host twice from these same settings; the kick test copies them and adds
// a start delay of its own.
const Settings kDedicated{{"dedicated", "1"}, {"mp_gametype", "1"}, {"maxplayers", "16"}};

bool isInTheMenus(const Scenario& game)
{
    return game.stateName() == "MainMenu";
}

// Both conditions must hold in the same poll: the guest is back in the menus and the status line
// there contains the reason. The reason is matched as a substring, so "banned" is found whatever
// words surround it.
bool isRefused(Match& match, Machine& guest, const char* reason)
{
    return match.waitUntil(guest, [reason](Scenario& game) {
        return isInTheMenus(game) && pregame_Status.status.view().find(reason) != std::string_view::npos;
    });
}

TEST(DedicatedHost, ShowsItsSeatsAndKeepsABannedPlayerOutAfterARestart)
{
    Match match;
    Machine& host = match.host("Host", kDedicated);
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    typeLine(match, ben, 'T', "anybody home");
    match.photograph(host, "dedicated_status");
    // Counts the pixels within a colour distance of 40 from 0x00AFFF, so smoothed edges of the
    // lettering count too; more than 20 of them must be on the host's screen.
    EXPECT_GT(host.run([] { return countColor(readFrame(), 0x00AFFF, 40); }), 20);
    host.run([](Scenario& game) { game.press('K'); });
    match.photograph(host, "dedicated_score_list");
    // The list's box stands over the team tallies, which must not read through it.
    EXPECT_EQ(host.run([] {
        const Frame frame = readFrame();
        // Both the area and the reference point are given in HUD coordinates and converted in
        // place below, so the check does not depend on the screen's resolution.
        GhwRect tallies{800, 110, 900, 300};
        // The reference point lies below the tallies, at 400 against their lower edge of 300, so
        // its colour is that of the box where nothing could show through.
        GhwPoint clear{880, 400};
        hud2d_ToScreen(hud2d_Screen, tallies.x1, tallies.y1);
        hud2d_ToScreen(hud2d_Screen, tallies.x2, tallies.y2);
        hud2d_ToScreen(hud2d_Screen, clear.x, clear.y);
        int showing = 0;
        // Every pixel of the area is compared with the reference point, and one that differs by
        // more than 12 counts as a tally showing through. The expected count is zero.
        for (int y = tallies.y1; y < tallies.y2; ++y)
            for (int x = tallies.x1; x < tallies.x2; ++x)
                showing += colorDistance(frame.at(x, y), frame.at(clear.x, clear.y)) > 12;
        return showing;
    }),
              0);

    // The number is the seat's index: the first guest to join has seat 1, the same one that
    // server_GetSeat(1) looks up afterwards.
    typeLine(match, host, VirtualKey::Grave, "ban 1");
    EXPECT_TRUE(match.waitUntil([&] { return ben.run(isInTheMenus) && host.run([] { return !server_GetSeat(1); }); }));
    ben.quit();
    // The host is killed rather than quit, so the ban has to be kept from the moment it is given
    // and cannot wait for an orderly shutdown.
    host.kill();

    // A second host with the same settings stands for the restart. Ben only knocks here, as he is
    // expected to be turned away; join is for guests who should get in.
    match.host("Host", kDedicated);
    EXPECT_TRUE(isRefused(match, match.knock("Ben"), "banned"));
}

TEST(DedicatedHost, KicksAPlayerWhoMayComeBackAndTellsEveryoneTheNewDelay)
{
    Match match;
    Settings settings = kDedicated;
    settings["startdelay"] = "1";
    Machine& host = match.host("Host", settings);
    // The two guests ask for different teams so that a message to one team can be seen to reach
    // Ben and to miss Cleo.
    Machine& ben = match.join("Ben", {{"team_req", "2"}});
    Machine& cleo = match.join("Cleo", {{"team_req", "1"}});
    ASSERT_FALSE(HasFailure());

    typeLine(match, host, VirtualKey::Grave, "netdelay 31");
    for (Machine* guest : {&ben, &cleo})
        EXPECT_TRUE(guest->run([] { return server_State.delay == 31 && hasShown("Delay set to "); }));
    // A value out of range is dropped, not clamped: after 101 the delay still reads 31, the last
    // one accepted.
    typeLine(match, host, VirtualKey::Grave, "netdelay 101");
    EXPECT_EQ(ben.run([] { return server_State.delay; }), 31) << "beyond the range";

    // The command only opens the line for the message; the text and the return that sends it are
    // typed in the next step.
    typeLine(match, host, VirtualKey::Grave, "talkred");
    host.run([](Scenario& game) { game.type("reds to the bridge\r"); });
    // That Cleo gets nothing cannot be waited for, so a fixed time passes first; without it her
    // check would succeed merely because the message was still on its way.
    match.wait(1500);
    EXPECT_TRUE(ben.run([] { return hasShown("reds to the bridge"); }));
    EXPECT_FALSE(cleo.run([] { return hasShown("reds to the bridge"); }));

    // Before the start a player may ask for his whole set of weapons again.
    ASSERT_GT(cleo.run(client_GetStartCountdown), 0);
    // The weapon is remembered by its index before it is dropped. Host and guest are separate
    // processes, so a number can be carried from one to the other where a pointer could not.
    const int rifle = cleo.run([] { return ownCharacter().currentWeapon; });
    // Runs on the host and looks the weapon up in that process's own table. Cleo joined second and
    // so has seat 2. An index without a weapon counts as not held.
    const auto cleosSeatHoldsTheRifle = [rifle] {
        const WeaponDef* weapon = weapon_GetByIndex(rifle);
        return weapon && server_Seats()[2].weaponSlots[weapon->slotIndex()].weapon == weapon;
    };
    ASSERT_TRUE(host.run(cleosSeatHoldsTheRifle));
    cleo.run([] { cmd_Queue({CommandId::DropWeapon}); });
    // The host must have seen the weapon go before it is asked for again, or the last check would
    // pass on the state from before the drop.
    ASSERT_TRUE(match.waitUntil(host, [=] { return !cleosSeatHoldsTheRifle(); }));
    typeLine(match, cleo, VirtualKey::Grave, "Gimme 0 0 0");
    EXPECT_TRUE(match.waitUntil(host, cleosSeatHoldsTheRifle));

    typeLine(match, host, VirtualKey::Grave, "Punt 1");
    EXPECT_TRUE(match.waitUntil([&] { return ben.run(isInTheMenus) && host.run([] { return !server_GetSeat(1); }); }));
    EXPECT_TRUE(match.waitUntil(cleo, [] { return !characterNamed("Ben"); }));
    // The message is built from the game's own text table, so the check follows whatever wording
    // that table holds.
    EXPECT_TRUE(host.run([] { return hasShown(str_Format("%s Ben", text_Get("Server", "STRSRV20"))); }));
    typeLine(match, host, VirtualKey::Grave, "PuntCRC");
    EXPECT_TRUE(host.run([] { return hasShown("1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0"); }));

    // Ben's first process ends before another joins under the same name; from here on the old
    // reference is not used.
    ben.quit();
    match.join("Ben");
    ASSERT_FALSE(HasFailure()) << "a kick is no ban";
    EXPECT_TRUE(match.waitUntil(cleo, [] { return characterNamed("Ben") != nullptr; }));

    host.run([](Scenario& game) { game.press(VirtualKey::Enter); });
    match.photograph(host, "dedicated_traffic");
    EXPECT_TRUE(host.run([] { return server_State.showTraffic; }));
}

TEST(DedicatedHost, FreesTheSeatOfAKilledClientAndTellsItsGuestsWhenItEnds)
{
    Match match;
    Machine& host = match.host("Host", kDedicated);
    Machine& ben = match.join("Ben", {{"team_req", "1"}});
    Machine& cleo = match.join("Cleo", {{"team_req", "2"}});
    ASSERT_FALSE(HasFailure());
    // Ben dies and returns first, so that Cleo is also shown to learn of a respawn before his
    // process is killed.
    ASSERT_TRUE(shootDead(match, cleo, "Ben"));
    ASSERT_TRUE(respawn(match, ben));
    EXPECT_TRUE(match.waitUntil(cleo, [] { return !isDead("Ben"); }));

    ben.kill();
    // The seat must outlast 30 seconds of silence and be free at most 40 seconds later, so the
    // host has to give it up between about 30 and 70 seconds after the kill.
    match.wait(30'000);
    EXPECT_TRUE(host.run([] { return server_GetSeat(1) != nullptr; })) << "a short silence is forgiven";
    EXPECT_TRUE(match.waitUntil(
        host, [] { return !server_GetSeat(1); }, 40'000));
    EXPECT_TRUE(match.waitUntil(cleo, [] { return !characterNamed("Ben"); }));

    host.quit();
    EXPECT_TRUE(match.waitUntil(cleo, [] { return server_State.sessionEnded; }));
    // Here the round was still running when the host left, so Cleo has to leave it herself:
    // Escape, then Y to confirm.
    cleo.run([](Scenario& game) {
        game.press(VirtualKey::Escape);
        game.press('Y');
    });
    EXPECT_TRUE(match.waitUntil(cleo, isInTheMenus));
}

TEST(DedicatedHost, CountsDownRunsOutOfTimeTakesALatecomerAndClosesAfterItsLastGame)
{
    Match match;
    Machine& host = match.host("Host", {{"dedicated", "1"},
                                        {"mp_gametype", "1"},
                                        {"mp_numteams", "4"},
                                        {"startdelay", "1"},
                                        {"time_limit", "1"},
                                        {"replay", "1"}});
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(ben.run(client_GetStartCountdown), 45);
    const auto isOver = [] { return gameloop_State.gameOver; };
    // With the start delay and the time limit both at 1, the end is expected about two minutes on:
    // not yet after 110 seconds, but within 20 more.
    match.wait(110'000);
    EXPECT_FALSE(ben.run(isOver));
    EXPECT_EQ(ben.run([] { return client_Scores.teamCount; }), 4);
    ASSERT_TRUE(match.waitUntil(ben, isOver, 20'000));
    match.photograph(host, "dedicated_results");

    // Cleo arrives while the results are up, and must then find Ben in the round that follows.
    Machine& cleo = match.join("Cleo");
    ASSERT_TRUE(match.waitUntilPlaying(ben));
    EXPECT_TRUE(match.waitUntil(cleo, [] { return characterNamed("Ben") != nullptr; }));

    typeLine(match, host, VirtualKey::Grave, "lockgame");
    EXPECT_TRUE(isRefused(match, match.knock("Dora"), "closed"));
    // After these two commands the host ends its round and goes to the menus by itself, without a
    // key being pressed.
    typeLine(match, host, VirtualKey::Grave, "lastgame");
    typeLine(match, host, VirtualKey::Grave, "resetgames");
    EXPECT_TRUE(match.waitUntil(host, isInTheMenus, 40'000));
    // Once the round is over, a guest's screen takes him to the menus as soon as it shows that the host has gone.
    const auto hostIsGone = [] { return server_State.sessionEnded; };
    // Both guests must be caught with the session ended before the pictures are taken, since their
    // screens leave for the menus soon after.
    EXPECT_TRUE(match.waitUntil([&] { return ben.run(hostIsGone) && cleo.run(hostIsGone); }));
    match.photograph(ben, "dedicated_guest_after_the_last_game");
    match.photograph(cleo, "dedicated_guest_after_the_last_game");
    EXPECT_TRUE(match.waitUntil([&] { return ben.run(isInTheMenus) && cleo.run(isInTheMenus); }));
}

// Seventeen processes are too much for every run: ask for it with --gtest_also_run_disabled_tests.
TEST(DedicatedHost, DISABLED_HoldsSixteenFightingClientsForFiveMinutes)
{
    constexpr int kClients = 16;
    Match match;
    Machine& host = match.host("Host", {{"dedicated", "1"}, {"maxplayers", "16"}, {"max_kills", "500"}});
    std::vector<Machine*> guests;
    // Stops at the first failed join instead of starting the remaining processes.
    while (guests.size() < kClients && !HasFailure())
        guests.push_back(&match.join(str_Format("Guest%i", guests.size())));

    // Each pass ends with a wait of one second, so 300 passes make at least five minutes; any
    // failure ends the loop early.
    for (int second = 0; second < 300 && !HasFailure(); ++second) {
        for (std::size_t i = 0; i < guests.size(); ++i) {
            guests[i]->run([second, i](Scenario& game) {
                // The guests hunt each other in a ring: guest 0 goes after guest 1, and guest 15
                // after guest 0. The prey may be missing for a moment, hence the null check below.
                const WorldObject* prey = characterNamed(str_Format("Guest%i", (i + 1) % kClients));
                // Each guest is moved to his prey every tenth second, and the turns are staggered:
                // guest 0 at 0, 10 and 20, guest 3 at 7, 17 and 27.
                if (prey && (second + i) % 10 == 0)
                    standBefore(prey->pose.position, 10);
                // In even seconds a guest walks without shooting, in odd ones he stands and
                // shoots.
                second % 2 ? game.keyUp('W') : game.keyDown('W');
                second % 2 ? game.buttonDown() : game.buttonUp();
                if (ownCharacter().has(ObjectFlag::Dead))
                    game.keyDown(VirtualKey::Space), game.keyUp(VirtualKey::Space);
            });
        }
        match.wait(1000);
        EXPECT_EQ(host.run(server_CountPlayers), kClients) << "after " << second << " s";
    }
    // The kills are added up from the host's own seats, and there must be more than 16, or the
    // clients were connected without really fighting.
    host.run([=] {
        int kills = 0;
        for (const PlayerSlot& seat : server_Seats())
            kills += seat.score.kills;
        EXPECT_GT(kills, kClients);
    });
    match.photograph(host, "dedicated_full");
}

} // namespace
