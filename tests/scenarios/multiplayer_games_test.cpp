// Each game type, played by a guest to its result.

#include "core/base/format.h"
#include "net/client/scores.h"
#include "net/round_results.h"
#include "net/server/seats.h"
#include "tests/support/match_play.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/mission_header.h"
#include "world/play_state.h"

#include <fstream>
#include <iterator>

namespace {

// Teams count from 1, so a team's entry in kItemTeamBases is at its number less one.
constexpr int kBlue = 1, kRed = 2;
constexpr int kBlueRelay = 1750, kRedRelay = 1751;
constexpr int kRocketLauncher = 4623;
constexpr int kRaider = 5320;

// Answers from the given machine's own copy of the world, so two machines may place the same item
// differently. A missing item fails the test but still yields a position, so that the caller can
// go on without a null pointer.
FixedVec3 positionOf(Machine& machine, int itemId)
{
    return machine.run([itemId] {
        const WorldObject* object = findObject(itemId);
        EXPECT_TRUE(object) << "there is no item " << itemId;
        return object ? object->pose.position : FixedVec3();
    });
}

// Reads the state of the machine that runs it, so it has to go through Machine::run or a wait on
// that machine.
bool isOver()
{
    return gameloop_State.gameOver;
}

// With max_kills at 1 this single kill ends the game.
void killTheHost(Match& match, Machine& guest)
{
    EXPECT_TRUE(shootDead(match, guest, "Ada"));
}

// Stops short of the win on purpose: after 55 seconds on the hill the game must still be on, and
// the wait in the test itself sees it end.
void holdTheHill(Match& match, Machine& guest)
{
    walkThrough(match, guest, positionOf(guest, kItemHillMarker));
    match.wait(55'000);
    EXPECT_FALSE(guest.run(isOver));
}

// Fetches the flag, checks that the guest really carries it, then walks him into the base until
// his hands are empty. A failed check does not stop the run, so the key is released in any case.
void deliver(Match& match, Machine& guest, int flag, int baseTeam)
{
    walkThrough(match, guest, positionOf(guest, flag));
    EXPECT_EQ(guest.run([] { return ownCharacter().carriedObject ? obj_ItemId(*ownCharacter().carriedObject) : 0; }),
              flag);
    // The base is looked up while the capture is made, before the guest starts on the lambda,
    // because positionOf itself runs something on the guest.
    guest.run([base = positionOf(guest, kItemTeamBases[baseTeam - 1])](Scenario& game) {
        standBefore(base, 4);
        game.keyDown('W');
    });
    EXPECT_TRUE(match.waitUntil(guest, [] { return !ownCharacter().carriedObject; }));
    guest.run([](Scenario& game) { game.keyUp('W'); });
}

void captureTheFlags(Match& match, Machine& guest)
{
    match.wait(10'000); // Nobody takes a flag while he is protected.
    // Makes up to three deliveries, but asks before each whether the game has ended.
    for (int flag = 0; flag < 3 && !guest.run(isOver); ++flag)
        deliver(match, guest, kItemTeam1Flag, kRed);
}

// The team is a template parameter because Game::play is a plain function pointer that takes a
// match and a guest and nothing more.
template <int BaseTeam>
void deliverTheBall(Match& match, Machine& guest)
{
    match.wait(10'000);
    deliver(match, guest, kItemNeutralFlag, BaseTeam);
}

// With whatever weapon is in hand, for as long as there is such an object.
void destroyAll(Match& match, Machine& guest, int itemId, int range)
{
    // The limit of 20 shots ends the loop if the target cannot be destroyed; the failure then
    // shows in the test's wait for the end of the game.
    for (int shot = 0; shot < 20 && guest.run([itemId] { return findObject(itemId) != nullptr; }); ++shot) {
        // The guest is placed anew for every shot, aimed a little above the object's origin, so
        // drifting or a target that moved does not spoil the next one.
        guest.run([=] { standBefore(geo_Raised(findObject(itemId)->pose.position, kFixedHalf), range); });
        match.wait(500);
        guest.run([](Scenario& game) { game.buttonDown(); });
        match.wait(400);
        guest.run([](Scenario& game) { game.buttonUp(); });
        // Leaves the shot time to land and its effect to reach the guest, whose own view decides
        // whether another is fired.
        match.wait(1500);
    }
}

template <int Relay>
void blowUpTheRelays(Match& match, Machine& guest)
{
    // The launcher is picked up by walking over it, and destroyAll then fires what is in hand.
    walkThrough(match, guest, positionOf(guest, kRocketLauncher));
    match.wait(2000);
    destroyAll(match, guest, Relay, 14);
    // The object may be there without a model, so its presence alone does not show that the
    // launcher is back.
    EXPECT_TRUE(match.waitUntil(
        guest, [] { return findObject(kRocketLauncher) && findObject(kRocketLauncher)->model; }, 31'000))
        << "the launcher comes back";
}

void clearTheRaiders(Match& match, Machine& guest)
{
    match.wait(1000);
    // Pressed before destroyAll because that fires whatever is in hand. The raiders are then met
    // from 2 units, where the relays are shot from 14.
    guest.run([](Scenario& game) { game.press('4'); });
    match.wait(1500);
    destroyAll(match, guest, kRaider, 2);
}

// One row of the table below. A team of 0 stands for a game without teams, for the guest and for
// the winner alike, and in each row the winner is the guest's own side.
struct Game {
    const char* name;
    GameType type;
    const char* map;
    int guestTeam;
    void (*play)(Match&, Machine& guest);
    int winner;
};

constexpr Game kGames[] = {
    {"Deathmatch", GameType::Deathmatch, kSecondMap, 0, killTheHost, 0},
    {"TeamDeathmatch", GameType::TeamDeathmatch, kFirstMap, kRed, killTheHost, kRed},
    {"Cooperative", GameType::Cooperative, kFirstMap, kBlue, clearTheRaiders, kBlue},
    {"TeamKingOfTheHill", GameType::TeamKingOfTheHill, kFirstMap, kRed, holdTheHill, kRed},
    {"KingOfTheHill", GameType::KingOfTheHill, kSecondMap, 0, holdTheHill, 0},
    {"SearchAndDestroy", GameType::SearchAndDestroy, kFirstMap, kRed, blowUpTheRelays<kBlueRelay>, kRed},
    {"AttackAndDefend", GameType::AttackAndDefend, kSecondMap, kBlue, blowUpTheRelays<kRedRelay>, kBlue},
    {"CaptureTheFlag", GameType::CaptureTheFlag, kFirstMap, kRed, captureTheFlags, kRed},
    {"Flagball", GameType::Flagball, kSecondMap, kRed, deliverTheBall<kRed>, kRed},
    {"Flagmatch", GameType::Flagmatch, kFirstMap, 0, deliverTheBall<kBlue>, 0},
};

// GoogleTest finds this by the type of its argument and names a failing case with it; otherwise it
// would print the bytes of the struct.
void PrintTo(const Game& game, std::ostream* out)
{
    *out << game.name;
}

using MultiplayerGame = testing::TestWithParam<Game>;

// The limits of 1 let a single deed decide most games, and play carries out that deed as the
// guest. Afterwards both machines must agree on the result and load the same new mission.
TEST_P(MultiplayerGame, IsWonByTheGuestAndTheNextMissionFollows)
{
    const Game& game = GetParam();
    Match match;
    Machine& ada = match.host(
        "Ada",
        {{"mp_gametype", std::to_string(int(game.type))}, {"max_kills", "1"}, {"koth_limit", "1"}, {"replay", "2"}},
        game.map);
    Machine& ben = match.join("Ben", {{"team_req", std::to_string(game.guestTeam)}});
    // Ends the test if hosting or joining has recorded a failure, since nothing below makes sense
    // without both players.
    ASSERT_FALSE(HasFailure());
    const auto missionName = [] { return mission_Header.name; };
    // A copy, taken before play, because the header changes with the next mission.
    const auto firstMission = ada.run(missionName);

    game.play(match, ben);
    // Both machines are asked, as the guest learns of the end over the network. The 200 ms after
    // it let the results arrive.
    ASSERT_TRUE(match.waitUntil([&] { return ada.run(isOver) && ben.run(isOver); }));
    match.wait(200);
    for (Machine* machine : {&ada, &ben}) {
        machine->run([winner = game.winner] {
            EXPECT_EQ(client_Results.winningTeam, winner);
            EXPECT_EQ(client_Results.rows[0].name.view(), "Ben");
            EXPECT_GT(client_Results.rows[0].score, 0);
        });
    }
    match.photograph(ben, str_Format("multiplayer_result_%s", game.name).c_str());

    ASSERT_TRUE(match.waitUntilPlaying(ben));
    EXPECT_NE(ben.run(missionName).view(), firstMission.view());
    EXPECT_EQ(ben.run(missionName).view(), ada.run(missionName).view());
    EXPECT_TRUE(match.waitUntil(ben, [] { return characterNamed("Ada") != nullptr; }));
    // Seat 1 is the guest, who joined second. He keeps the seat into the next mission, but his
    // kills start again from 0.
    EXPECT_TRUE(ada.run([] { return server_Seats()[1].inGame() && server_Seats()[1].score.kills == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Types, MultiplayerGame, testing::ValuesIn(kGames));

TEST(MultiplayerFlag, FallsWithItsCarrierAndIsReturnedByADefender)
{
    Match match;
    Machine& ada = match.host("Ada", {{"mp_gametype", std::to_string(int(GameType::CaptureTheFlag))}});
    Machine& ben = match.join("Ben", {{"team_req", "2"}});
    ASSERT_FALSE(HasFailure());
    match.wait(10'000);
    const FixedVec3 home = positionOf(ben, kItemTeam1Flag);
    walkThrough(match, ben, home);
    ben.run([] {
        standBefore(findObject(kItemTeamBases[0])->pose.position + FixedVec3{0, fixed_FromUnits(7), 0}, -20);
    });
    match.wait(1000);
    ada.run([] { standBefore(characterNamed("Ben")->pose.position, 5); });
    match.photograph(ada, "multiplayer_flag_carrier");

    ASSERT_TRUE(shootDead(match, ada, "Ben"));
    match.wait(3000);
    const FixedVec3 dropped = positionOf(ada, kItemTeam1Flag);
    // Must be checked before Ben respawns, as it compares the flag with the place where he fell.
    // The next check makes sure that both machines put the flag in the same spot.
    EXPECT_LT(geo_Length(dropped - ben.run([] { return ownCharacter().pose.position; })), fixed_FromUnits(3));
    EXPECT_LT(geo_Length(dropped - positionOf(ben, kItemTeam1Flag)), kFixedHalf);
    ASSERT_TRUE(respawn(match, ben));

    walkThrough(match, ada, dropped);
    // Read on Ben's machine, so the message and the flag's return must have crossed the network
    // and not just happened at the host.
    EXPECT_TRUE(ben.run([] { return hasShown("Ada returned"); }));
    EXPECT_LT(geo_Length(positionOf(ben, kItemTeam1Flag) - home), kFixedHalf);
}

TEST(MultiplayerScores, AGuestStartedWithTheScoresSwitchWritesTheResultToTheScoreFile)
{
    struct Written {
        bool exists = false;
        bool namesTheGame = false;
        bool ranksBenFirst = false;
    };
    // The file name is relative, and the same lambda gives a different answer on each machine. If
    // there is no file the text is empty, so all three answers are false.
    const auto scoreFile = [] {
        std::ifstream file("scores.txt");
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        return Written{file.is_open(), text.find("  Game type: Deathmatch\n") != text.npos,
                       text.find("     1                  Ben ") != text.npos};
    };
    Match match;
    Machine& ada =
        match.host("Ada", {{"mp_gametype", std::to_string(int(GameType::Deathmatch))}, {"max_kills", "1"}}, kSecondMap);
    // Applies to the next machine started, so it has to stand between host and join to reach Ben
    // and not Ada.
    match.startNextWith({"/S"});
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    // Shows that the file found later was written by this game and not left over.
    EXPECT_FALSE(ben.run(scoreFile).exists);
    killTheHost(match, ben);
    ASSERT_TRUE(match.waitUntil(ben, isOver));
    match.wait(200);
    const Written written = ben.run(scoreFile);
    EXPECT_TRUE(written.exists);
    EXPECT_TRUE(written.namesTheGame);
    EXPECT_TRUE(written.ranksBenFirst);
    EXPECT_FALSE(ada.run(scoreFile).exists) << "the host was started without the switch";
}

TEST(MultiplayerScores, TheListKeyStepsFromTheCornerToTheKillListAndAway)
{
    Match match;
    match.host("Ada", {{"mp_gametype", std::to_string(int(GameType::Deathmatch))}}, kSecondMap);
    Machine& ben = match.join("Ben", {});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(match.waitUntil(ben, [] { return client_Scores.rows.size() == 2; }));
    EXPECT_EQ(ben.run([] { return client_Scores.overlay; }), ScoreOverlay::Corner);
    const auto pressForTheList = [](Scenario& game) {
        const Frame before = captureFrame("multiplayer_scores_corner");
        game.press('K');
        const Frame after = captureFrame("multiplayer_kill_list");
        // A third of the picture must change, which a list confined to a corner would not bring
        // about.
        EXPECT_GT(countDifferences(before, after, 16), after.width * after.height / 3) << "the list covers the view";
        return client_Scores.overlay;
    };
    EXPECT_EQ(ben.run(pressForTheList), ScoreOverlay::KillList);
    for (ScoreOverlay next : {ScoreOverlay::Hidden, ScoreOverlay::Corner})
        EXPECT_EQ(ben.run([](Scenario& game) { return game.press('K'), client_Scores.overlay; }), next);
}

} // namespace
