/*
 * Plays a duel between two gunship pilots, host and guest, on a small mission that it builds and
 * writes into the host's folder first. Each pilot in turn shoots the other down and waits for the
 * respawn, then each takes off while the other watches. Nearly every check compares what one
 * machine does with what the other sees of it, so waits for the network stand between the steps.
 */
#include "net/client/scores.h"
#include "net/server/seats.h"
#include "platform/files.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"
#include "tests/support/match_play.h"
#include "weapons/rounds.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/local_player.h"

#include <filesystem>

namespace {

// Blue and red face each other on the runway. Only the host has the file.
void writeDuel(const std::string& hostFolder)
{
    using namespace sample;
    MissionBuilder mission("Duel", highland::kName, [](double, double) { return highland::kAirfield.height; });
    mission.file.header.environmentName = kDayEnvironment;
    mission.file.header.loadoutName = "strike";
    // The starts are 50 units apart along x, with headings of 270 and 90.
    mission.marker(kItemTeamStarts[0], {480, -200, 270, 2.5});
    mission.marker(kItemTeamStarts[1], {430, -200, 90, 2.5});
    std::filesystem::create_directory(hostFolder);
    platform::replaceFile(hostFolder + "/duel.bms", mission.write());
}

// Climbs until the pilot's own machine puts him more than 6 units above his start, then presses J
// and allows 3 seconds. The watcher must by then have him within 3 units of his own position, and
// see a gearAux of 0.
void expectToBeSeenFlying(Match& match, Machine& pilot, const char* name, Machine& watcher)
{
    const auto position = [name] { return characterNamed(name)->pose.position; };
    const FixedVec3 start = pilot.run(position);
    pilot.run([](Scenario& game) { game.keyDown(VirtualKey::Shift); });
    EXPECT_TRUE(match.waitUntil([&] { return pilot.run(position).z > start.z + fixed_FromUnits(6); }, 30'000)) << name;
    pilot.run([](Scenario& game) { game.keyUp(VirtualKey::Shift), game.press('J'); });
    match.wait(3000);
    EXPECT_LT(geo_Length(watcher.run(position) - pilot.run(position)), fixed_FromUnits(3)) << name;
    EXPECT_EQ(watcher.run([name] { return characterNamed(name)->gunship.gearAux; }), 0) << name;
}

TEST(MultiplayerGunship, PilotsSeeEachOtherFlyFireAndFall)
{
    // Written before the host starts, because the host is asked for this map by name.
    writeDuel("Ada");
    Match match;
    Machine& ada = match.host("Ada", {{"mp_gametype", "1"}}, "duel.bms");
    Machine& ben = match.join("Ben", {{"team_req", "2"}});
    ASSERT_FALSE(HasFailure());
    match.wait(11'000);
    const auto bensStores = [] { return characterNamed("Ben")->gunship.stations; };
    EXPECT_EQ(ada.run(bensStores), ben.run(bensStores));
    match.photograph(ben, "multiplayer_gunship_parked");

    ben.run([](Scenario& game) {
        ownCharacter().unit->target = characterNamed("Ada");
        game.buttonDown();
    });
    // The button stays down through both waits: first Ada's own machine must notice the damage,
    // then Ben's must see her dead.
    EXPECT_TRUE(match.waitUntil(ada, [] { return ownCharacter().health < ownCharacter().item->hp; }));
    ASSERT_TRUE(match.waitUntil(
        ben, [] { return isDead("Ada"); }, 30'000));
    ben.run([](Scenario& game) { game.buttonUp(); });
    match.wait(500);
    match.photograph(ben, "multiplayer_gunship_kill");
    EXPECT_EQ(ada.run([] { return server_Seats()[1].score.kills; }), 1);
    ASSERT_TRUE(respawn(match, ada));
    // Ben's machine must see Ada alive again before the roles are exchanged, since later waits ask
    // it about the dead.
    ASSERT_TRUE(match.waitUntil(ben, [] { return !isDead("Ada"); }));

    ada.run([](Scenario& game) {
        ownCharacter().unit->target = characterNamed("Ben");
        game.buttonDown();
    });
    ASSERT_TRUE(match.waitUntil(
        ben, [] { return isDead("Ben"); }, 30'000));
    ada.run([](Scenario& game) { game.buttonUp(); });
    ASSERT_TRUE(respawn(match, ben));

    expectToBeSeenFlying(match, ada, "Ada", ben);
    expectToBeSeenFlying(match, ben, "Ben", ada);
    match.photograph(ben, "multiplayer_gunship_flying");
}

} // namespace
