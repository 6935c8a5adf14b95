// Players on separate machines, in one game.

#include "characters/char_attr.h"
#include "characters/player.h"
#include "core/base/bytes.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "core/input/command_switches.h"
#include "core/input/message_lines.h"
#include "hud/player_blips.h"
#include "models/anim_id.h"
#include "net/client/requests.h"
#include "net/client/roster.h"
#include "net/client/scores.h"
#include "net/server/seats.h"
#include "tests/support/match_play.h"
#include "tests/support/scripted_sound.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/doors.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

#include <array>

namespace {

// Plays full games between a host and one or two guests, each on a Machine of its own, and checks
// that what one player does arrives on the others. Every test opens the game on the host before
// the guests join, and stops there if that failed. A lambda given to run, or to waitUntil with a
// machine, reads the globals of that machine, so one lambda can be asked on several and the
// answers compared here. The tests count on seat 1 for the first guest and seat 2 for the second,
// and steps build on the state left by those before.
constexpr int kGuardhouse = 1550;
constexpr int kBarrel = 1640;
constexpr int kTruck = 1703;
constexpr int kRocketLauncher = 4623;
constexpr int kMountedGun = 4630;

// At the height of the eyes, over open and level ground.
FixedVec3 onTheRoad(int east)
{
    // The height is left at 0 at first because the ground can only be looked up once x and y are
    // known. An east of 20 gives x = 372 and y = -520, then ground height plus 1.6.
    const FixedVec3 spot{fixed_FromUnits(352 + east), fixed_FromUnits(-520), 0};
    return geo_Raised(spot, terrain_GetHeight(spot.x, spot.y) + fixed_FromFloat(1.6));
}

// What stands still, and where.
std::uint32_t worldDigest()
{
    // Order counts as well as content: the values 2 then 5 give 2 * 31 + 5 = 67, but 5 then 2 give
    // 157. Two machines therefore agree only if the same objects lie in the same slots. Overflow
    // wraps, as the digest is unsigned. Objects with an aiBlock are left out, and a difference in
    // height or heading alone does not show.
    std::uint32_t digest = 0;
    for (const ObjectArray* array : {&obj_Store.items, &obj_Store.decorations, &obj_Store.markers})
        for (const WorldObject& object : *array)
            if (const FixedVec3& at = object.pose.position; object.inUse() && !object.aiBlock)
                for (int value : {obj_IndexOf(&object), obj_ItemId(object), int(object.team), at.x, at.y})
                    digest = digest * 31 + value;
    return digest;
}

// The mover walks for a second and a half, then gets as long again to stop and for his last
// position to reach the watchers. His own machine must show more than 3 units covered, and each
// watcher must have him within half a unit of that end. The character has to exist on every
// machine asked, since it is looked up by name and used unchecked.
void expectToBeSeenMoving(Match& match, Machine& mover, const char* name, std::initializer_list<Machine*> watchers)
{
    const auto position = [name] { return characterNamed(name)->pose.position; };
    const FixedVec3 start = mover.run(position);
    mover.run([](Scenario& game) { game.keyDown('W'); });
    match.wait(1500);
    mover.run([](Scenario& game) { game.keyUp('W'); });
    match.wait(1500);
    const FixedVec3 end = mover.run(position);
    EXPECT_GT(geo_Length(end - start), fixed_FromUnits(3)) << name;
    for (Machine* watcher : watchers)
        EXPECT_LT(geo_Length(watcher->run(position) - end), kFixedHalf) << name;
}

// Holds the trigger until the watcher's own table of rounds has one owned by the shooter, or the
// wait runs out. The name is looked up on the watcher, where the character must already be known.
// The trigger is released either way, so a failed check does not leave the shooter firing into the
// next step.
bool isSeenFiring(Match& match, Machine& shooter, const char* name, Machine& watcher)
{
    shooter.run([](Scenario& game) { game.buttonDown(); });
    const bool seen = match.waitUntil(watcher, [name] {
        return std::ranges::any_of(rounds_GetTable(), [name](const WorldObject& round) {
            return round.inList && round.owner == characterNamed(name);
        });
    });
    shooter.run([](Scenario& game) { game.buttonUp(); });
    match.wait(500);
    return seen;
}

TEST(Multiplayer, AGuestGivesThePasswordLoadsTheWorldFightsRespawnsAndCannotOutrunTheHost)
{
    Match match;
    // The value of the setting carries its own quotation marks; the guest gives the bare word.
    Machine& ada = match.host("Ada", {{"game_password", "\"tern\""}});
    Machine& ben = match.join("Ben", {}, "tern");
    ASSERT_FALSE(HasFailure());
    // The later steps look both players up by name without checking for null, so they must be
    // known to the guest first.
    ASSERT_TRUE(match.waitUntil(ben, [] { return characterNamed("Ada") && roster_Get(0) && roster_Get(1); }));
    // Compared before anyone has shot or moved, while the guest's world is still just what he was
    // given on entry.
    EXPECT_EQ(ben.run(worldDigest), ada.run(worldDigest));

    ada.run([] { standBefore(onTheRoad(20), 1); });
    ben.run([] { standBefore(onTheRoad(10), 1); });
    expectToBeSeenMoving(match, ada, "Ada", {&ben});
    expectToBeSeenMoving(match, ben, "Ben", {&ada});
    EXPECT_TRUE(isSeenFiring(match, ada, "Ada", ben));
    EXPECT_TRUE(isSeenFiring(match, ben, "Ben", ada));
    match.photograph(ben, "multiplayer_opponent");

    ASSERT_TRUE(shootDead(match, ben, "Ada"));
    EXPECT_TRUE(match.waitUntil(ben, [] {
        // The rows may not have arrived yet, so emptiness is tested before the first is read.
        return !client_Scores.rows.empty() && client_Scores.rows[0].name == "Ben" && client_Scores.rows[0].value > 0;
    }));
    for (Machine* machine : {&ada, &ben})
        machine->run([] {
            // The newest line must be the kill on both machines, with the killer first and the
            // victim after him. Any message that arrived later would take its place at index 0.
            const std::string_view line = msg_Lists.messageHistory[0].text;
            EXPECT_TRUE(line.starts_with("Ben ") && line.find("Ada") != line.npos) << line;
        });
    match.photograph(ben, "multiplayer_kill");
    ASSERT_TRUE(respawn(match, ada));
    EXPECT_TRUE(match.waitUntil(ben, [] { return !isDead("Ada"); }));

    ASSERT_TRUE(shootDead(match, ada, "Ben"));
    match.wait(15'000); // The body must outlast a long hesitation.
    // The test accepts this animation and whatever is numbered after it, so it does not matter
    // which death was played.
    for (Machine* machine : {&ada, &ben})
        EXPECT_TRUE(
            machine->run([] { return characterNamed("Ben")->soldier.animation >= AnimId::DeathBulletHipForward; }));
    match.photograph(ben, "multiplayer_dead");
    ASSERT_TRUE(respawn(match, ben));
    expectToBeSeenMoving(match, ben, "Ben", {&ada});
    EXPECT_TRUE(isSeenFiring(match, ben, "Ben", ada));
    ada.run([] {
        // Ben shot Ada once and Ada shot Ben once, so both seats stand at one and one. This has to
        // be read before the leaps below, which cost Ben another life.
        for (int seat : {0, 1}) {
            EXPECT_EQ(server_Seats()[seat].score.kills, 1);
            EXPECT_EQ(server_Seats()[seat].score.deaths, 1);
        }
    });

    // Faster than anyone runs, for long enough: the host takes it for a cheat, and its operator can read so.
    ASSERT_TRUE(match.waitUntil(
        ada, [] { return server_State.movementGrace == 0; }, 30'000));
    ben.run([](Scenario& game) { game.keyDown('W'); });
    // Each leap adds 3 units and then waits 32 ms, which is about 94 units a second on top of his
    // running. The loop ends as soon as the host has him dead, or after 60 leaps, which is 180
    // units in about two seconds.
    for (int leap = 0; leap < 60 && !ada.run([] { return isDead("Ben"); }); ++leap) {
        ben.run([] {
            FixedVec3& at = ownCharacter().pose.position;
            at.x += fixed_FromUnits(3);
            // The height follows the ground under the new place, so that he is not left inside a
            // slope or far above it.
            at.z = terrain_GetHeight(at.x, at.y) + kFixedOne;
        });
        match.wait(32);
    }
    ben.run([](Scenario& game) { game.keyUp('W'); });
    EXPECT_TRUE(ada.run([] { return isDead("Ben"); }));
    typeLine(match, ada, VirtualKey::Grave, "PuntLog");
    EXPECT_TRUE(ada.run([] {
        const std::string log(bytes_AsText(file_LoadLoose("punt.log").bytes()));
        // The entry must be the first in the log, so nobody may have been put out earlier in this
        // game.
        return log.starts_with("Player Ben(") && log.find("bad move XY") != log.npos;
    }));

    ben.quit();
    EXPECT_TRUE(match.waitUntil(ada, [] { return !server_GetSeat(1) && !characterNamed("Ben"); }));
}

TEST(Multiplayer, GuestsSeeEachOtherTalkAndMute)
{
    Match match;
    Machine& ada = match.host("Ada", {{"mp_gametype", "1"}});
    // Both guests ask for the same team and the host asks for none; the checks below take Cleo as
    // Ben's teammate and Ada as his opponent.
    Machine& ben = match.join("Ben", {{"team_req", "2"}});
    Machine& cleo = match.join("Cleo", {{"team_req", "2"}});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(match.waitUntil(ben, [] { return characterNamed("Cleo") && hasShown("Cleo"); }));

    ada.run([] { standBefore(onTheRoad(-20), 1); });
    ben.run([] { standBefore(onTheRoad(0), 1); });
    cleo.run([] { standBefore(onTheRoad(2), 1); });
    expectToBeSeenMoving(match, cleo, "Cleo", {&ada, &ben});
    EXPECT_TRUE(isSeenFiring(match, cleo, "Cleo", ben));
    cleo.run([](Scenario& game) { game.press('X'); });
    EXPECT_TRUE(match.waitUntil(ben, [] { return characterNamed("Cleo")->input.has(InputBit::Crouched); }));

    typeLine(match, ada, 'T', "good luck");
    typeLine(match, cleo, 'Y', "take the hill");
    // Ben's having both lines shows that the team's line was delivered, which gives meaning to its
    // absence on Ada's machine just after.
    EXPECT_TRUE(ben.run([] { return hasShown("good luck") && hasShown("take the hill"); }));
    EXPECT_FALSE(ada.run([] { return hasShown("take the hill"); }));
    match.photograph(ben, "multiplayer_teammate");
    ben.run([] {
        const auto isTagged = [](const char* name) {
            // A key of 0 marks an entry not in use, so it is passed over before its character is
            // asked for.
            return std::ranges::any_of(blip_Table(), [name](const PlayerBlip& blip) {
                return blip.key != 0 && blip.character() == characterNamed(name);
            });
        };
        EXPECT_TRUE(isTagged("Cleo"));
        EXPECT_FALSE(isTagged("Ada")) << "an opponent";
    });

    // The number is Cleo's seat. Ada still has to see the next line, which proves that it was sent
    // and that only Ben's machine holds it back.
    typeLine(match, ben, VirtualKey::Grave, "bozo 2");
    typeLine(match, cleo, 'T', "can you hear me");
    EXPECT_TRUE(ada.run([] { return hasShown("can you hear me"); }));
    EXPECT_FALSE(ben.run([] { return hasShown("can you hear me"); }));
}

TEST(Multiplayer, WhatOnePlayerDoesToTheWorldReachesTheOthersAndLatecomers)
{
    Match match;
    Machine& ada = match.host("Ada");
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());

    // The door is in the north wall.
    ben.run([](Scenario& game) {
        const FixedVec3 house = findObject(kGuardhouse)->pose.position;
        // He is put 3 units east and 6 north of the house and turned to face south, so that
        // walking on takes him into the door. Both headings are set, so that none is left pointing
        // the old way. The key stays down until the host sees the door open.
        standBefore(house + FixedVec3{fixed_FromUnits(3), fixed_FromUnits(6), kFixedOne}, 0);
        ownCharacter().pose.heading = ownCharacter().desiredHeading = -kQuarterTurn;
        game.keyDown('W');
    });
    const auto doorIsOpen = [] { return door_IsOpen(*findObject(kGuardhouse)); };
    EXPECT_TRUE(match.waitUntil(ada, doorIsOpen));
    ben.run([](Scenario& game) {
        game.keyUp('W');
        standBefore(findObject(kMountedGun)->pose.position, 1);
    });
    match.wait(1000);
    // Whether the door has closed again by now is left open; the two machines only have to agree.
    EXPECT_EQ(ben.run(doorIsOpen), ada.run(doorIsOpen));

    ben.run([](Scenario& game) { game.press('U'); });
    const auto benMansTheGun = [] { return findObject(kMountedGun)->user == characterNamed("Ben"); };
    ASSERT_TRUE(match.waitUntil([&] { return ada.run(benMansTheGun) && ben.run(benMansTheGun); }));
    match.wait(1500);
    // Seats are kept by the host, so this may be asked of Ada's machine only.
    const auto bensShots = [] { return server_Seats()[1].score.shots; };
    ben.run([](Scenario& game) { game.buttonDown(); });
    EXPECT_TRUE(match.waitUntil(ada, [=] { return bensShots() >= 5; }));
    // The same key that took the gun gives it up, and the trigger is let go first.
    ben.run([](Scenario& game) { game.buttonUp(), game.press('U'); });
    EXPECT_TRUE(match.waitUntil([&] { return !ada.run(benMansTheGun) && !ben.run(benMansTheGun); }));

    ben.run([] { standBefore(geo_Raised(findObject(kBarrel)->pose.position, kFixedHalf), 14); });
    match.wait(1500);
    ben.run([](Scenario& game) { game.buttonDown(); });
    const auto barrelsAreGone = [] { return !findObject(kBarrel); };
    EXPECT_TRUE(match.waitUntil([&] { return ada.run(barrelsAreGone) && ben.run(barrelsAreGone); }));
    ben.run([](Scenario& game) { game.buttonUp(); });

    // She comes in after the door was used and the barrel destroyed, so what she knows of them can
    // only have come with her entry or since.
    Machine& cleo = match.join("Cleo");
    ASSERT_FALSE(HasFailure());
    const auto truckPosition = [] { return findObject(kTruck)->pose.position; };
    const FixedVec3 truckStart = ada.run(truckPosition);
    match.wait(5000);
    // More than 15 units in five seconds shows that the truck really drives. The guests are
    // allowed 5 units of difference because it keeps moving between one machine's answer and the
    // next.
    EXPECT_GT(geo_Length(ada.run(truckPosition) - truckStart), fixed_FromUnits(15));
    for (Machine* guest : {&ben, &cleo})
        EXPECT_LT(geo_Length(guest->run(truckPosition) - ada.run(truckPosition)), fixed_FromUnits(5));
    cleo.run([=] { standBefore(truckPosition(), 15); });
    match.wait(100);
    match.photograph(cleo, "multiplayer_truck");
    EXPECT_TRUE(cleo.run(barrelsAreGone));
    EXPECT_EQ(cleo.run(doorIsOpen), ada.run(doorIsOpen));
}

TEST(Multiplayer, AFallenPlayersWeaponIsTakenUpByAnother)
{
    Match match;
    Machine& ada = match.host("Ada");
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    const auto holdsTheLauncher = [](const char* name) {
        // The inner lambda outlives this call but keeps only the pointer, so the name must be a
        // literal or something else that lasts.
        return [name] { return characterNamed(name)->currentWeapon == weapon_FindByName("WPN_ROCKET"); };
    };
    walkThrough(match, ada, ada.run([] { return findObject(kRocketLauncher)->pose.position; }));
    // One press does not have to bring the launcher up; after the second, with two seconds for
    // each change, Ben must see it in Ada's hands.
    for (int rank = 0; rank < 2; ++rank) {
        ada.run([](Scenario& game) { game.press('4'); });
        match.wait(2000);
    }
    ASSERT_TRUE(match.waitUntil(ben, holdsTheLauncher("Ada")));

    ada.run([] { standBefore(onTheRoad(0), 1); });
    match.wait(500);
    ASSERT_TRUE(shootDead(match, ben, "Ada"));
    // Ada is dead at this point, and the command must still leave her weapon lying for Ben.
    ada.run([] { cmd_Queue({CommandId::DropWeapon}); });
    const auto dropped = [] { return findObject(weapon_GetByIndex(weapon_FindByName("WPN_ROCKET"))->pickUpItemId); };
    ASSERT_TRUE(match.waitUntil(ben, [=] { return dropped() != nullptr; }));
    ASSERT_TRUE(respawn(match, ada));
    walkThrough(match, ben, ben.run([=] { return dropped()->pose.position; }));
    EXPECT_TRUE(match.waitUntil(ada, holdsTheLauncher("Ben")));
    for (Machine* machine : {&ada, &ben})
        EXPECT_TRUE(machine->run([=] { return dropped() == nullptr; }));
}

TEST(Multiplayer, AGuestCallsOutDropsHisRifleAndCannotGiveTheHostOrders)
{
    Match match;
    // Music is off for the two who listen, so that it does not hide the call in the loudness
    // measured below.
    Machine& ada = match.host("Ada", {{"music_volume", "0"}});
    Machine& ben = match.join("Ben");
    Machine& cleo = match.join("Cleo", {{"music_volume", "0"}});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(match.waitUntil(cleo, [] { return characterNamed("Ben") != nullptr; }));
    ben.run([] { standBefore(onTheRoad(0), 1); });
    cleo.run([] { standBefore(onTheRoad(-1), 5); });
    ada.run([] { standBefore(onTheRoad(0) + FixedVec3{0, fixed_FromUnits(6), 0}, 1); });
    match.wait(3000);

    // The host who plays hears the calls as a guest does.
    const auto hearInTheNextSecond = [&] {
        // The first take throws away the sound gathered so far, so the second covers only the
        // second waited. The host's loudness comes first in the result and the guest's after it.
        for (Machine* listener : {&ada, &cleo})
            listener->run([] { takeMixedSound(); });
        match.wait(1000);
        return std::array{ada.run([] { return loudness(takeMixedSound()); }),
                          cleo.run([] { return loudness(takeMixedSound()); })};
    };
    const auto quiet = hearInTheNextSecond();
    ben.run([] { cmd_Queue({CommandId::AudioMacros}); });
    match.wait(200);
    EXPECT_TRUE(ben.run([] { return cmd_Switches.audioMacros; }));
    match.photograph(ben, "multiplayer_audio_macros");
    ben.run([](Scenario& game) { game.press('3'); });
    const auto called = hearInTheNextSecond();
    // A quiet level of 4 asks for more than 9. The added 1 matters near silence, where twice 0
    // would let the faintest sound pass.
    EXPECT_GT(called[0], 2 * quiet[0] + 1) << "the host";
    EXPECT_GT(called[1], 2 * quiet[1] + 1) << "a guest";
    EXPECT_FALSE(ben.run([] { return cmd_Switches.audioMacros; })) << "a choice closes the list";

    // A living player gives his weapon up; a fallen one leaves it lying for the others.
    const int rifle = ben.run([] { return ownCharacter().currentWeapon; });
    ASSERT_NE(rifle, 0);
    const auto rifleLies = [rifle] { return findObject(weapon_GetByIndex(rifle)->pickUpItemId) != nullptr; };
    // No such rifle may lie about beforehand, or finding one after the drop would prove nothing.
    ASSERT_FALSE(cleo.run(rifleLies));
    ASSERT_TRUE(shootDead(match, cleo, "Ben"));
    ben.run([] { cmd_Queue({CommandId::DropWeapon}); });
    EXPECT_TRUE(match.waitUntil(cleo, rifleLies));
    EXPECT_TRUE(ada.run(rifleLies));
    ASSERT_TRUE(respawn(match, ben));

    const auto bensSeatHoldsTheRifle = [rifle] {
        const WeaponDef* weapon = weapon_GetByIndex(rifle);
        return server_Seats()[1].weaponSlots[weapon->slotIndex()].weapon == weapon;
    };
    EXPECT_TRUE(match.waitUntil(ada, bensSeatHoldsTheRifle)) << "given again with the new life";
    ben.run([] { cmd_Queue({CommandId::DropWeapon}); });
    EXPECT_TRUE(match.waitUntil(ada, [=] { return !bensSeatHoldsTheRifle(); }));

    // Only the host's own operator puts players out; a guest's line for the host reaches it and does nothing.
    typeLine(match, ben, VirtualKey::Grave, "Punt 2");
    typeLine(match, ben, VirtualKey::Grave, "server Punt 2");
    typeLine(match, ben, VirtualKey::Grave, "SERVER Ban 2");
    // Nothing is supposed to happen, so there is no event to wait for; the lines simply get two
    // seconds to take effect.
    match.wait(2000);
    EXPECT_TRUE(ada.run([] { return server_GetSeat(2) != nullptr && !server_GetSeat(2)->dismissed; }));
    EXPECT_TRUE(cleo.run([](Scenario& game) { return game.stateName() == "Game Loop"; }));
}

// A grenadier's throw is aimed for him, on his machine and on the host's alike: though he looks down the road, the
// grenade goes up in a high arc and far down the road. The aiming takes no account of the ground, only of what
// stands on it and of the sea.
TEST(Multiplayer, AGrenadiersGrenadeIsLobbedHighAndFar)
{
    constexpr int kGrenadier = 2;
    Match match;
    Machine& ada = match.host("Ada");
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    // The class is set in the seat and in the character on the host, and on the guest's own
    // character below, because both machines aim the throw.
    ada.run([] { server_Seats()[1].characterClass = characterNamed("Ben")->kindValue = kGrenadier; });
    ben.run([] { ownCharacter().kindValue = kGrenadier; });
    ben.run([](Scenario& game) { game.press('5'); });
    match.wait(2000);
    ASSERT_TRUE(ben.run([] { return player_CurrentWeapon()->name.view() == "WPN_GRENADEFB"; }));

    const FixedVec3 road = ben.run([] {
        const FixedVec3 spot{fixed_FromUnits(352 + 35), fixed_FromUnits(-520), 0};
        // The spot lies on the ground itself, without the height of the eyes, so that from 35
        // units away he looks slightly down. The ASSERT_LT below depends on that.
        return geo_Raised(spot, terrain_GetHeight(spot.x, spot.y));
    });
    ben.run([road] { standBefore(road, 35); });
    match.wait(500);
    const FixedVec3 start = ben.run([] { return ownCharacter().pose.position; });
    const Angle looking = ben.run([] { return ownCharacter().pose.pitch; });
    ASSERT_LT(looking, 0);
    const auto thrown = [] {
        const auto rounds = rounds_GetTable();
        const auto round = std::ranges::find_if(
            rounds, [](const WorldObject& round) { return round.inList && round.owner == characterNamed("Ben"); });
        return round != rounds.end() ? &*round : nullptr;
    };
    ben.run([](Scenario& game) { game.click(); });
    ASSERT_TRUE(match.waitUntil(ada, [=] { return thrown() != nullptr; }));
    const auto thrownPitch = [=] {
        const WorldObject* round = thrown();
        // With no round in the table the answer is his own line of sight, which cannot exceed
        // itself by 30 degrees, so a missing grenade fails the check instead of being read through
        // null.
        return round ? round->pose.pitch : looking;
    };
    for (Machine* machine : {&ada, &ben})
        EXPECT_GT(machine->run(thrownPitch), looking + angle_FromDegrees(30));

    const auto landed = [=] {
        const WorldObject* round = thrown();
        const FixedVec3& at = round ? round->pose.position : FixedVec3{};
        // A round already gone from the table counts as landed, as does one less than half a unit
        // above the ground.
        return !round || at.z < terrain_GetHeight(at.x, at.y) + kFixedHalf;
    };
    ASSERT_TRUE(match.waitUntil(ada, landed, 5000));
    // If the grenade has just gone, the zero position lies far west of the start, so the check
    // below fails instead of passing by chance. The spot looked at is 35 units off, so 45 means at
    // least 10 beyond it.
    const FixedVec3 down = ada.run([=] { return thrown() ? thrown()->pose.position : FixedVec3{}; });
    EXPECT_GT(down.x - start.x, fixed_FromUnits(45)) << "beyond the spot looked at";
}

TEST(Multiplayer, TeammatesShareWaypointsOrdersAndArtillery)
{
    Match match;
    Machine& ada = match.host("Ada", {{"mp_gametype", "2"}}, kSecondMap);
    Machine& ben = match.join("Ben", {{"music_volume", "0"}});
    ASSERT_FALSE(HasFailure());

    ben.run([] {
        client_SendMessage(to_server::Waypoint{.name = "Ford", .position = ownCharacter().pose.position});
        client_SendMessage(to_server::TeamOrder{"Hold fire"});
        // Two requests are granted and the third is refused, so Ben must be shown both answers.
        for (int request = 0; request < 3; ++request)
            client_SendMessage(to_server::FireMissionRequest{});
    });
    match.wait(1000);
    ada.run([] {
        EXPECT_EQ(obj_Store.special[0].name.view(), "Ford");
        EXPECT_EQ(characterNamed("Ben")->unit->orderText.view(), "Hold fire");
    });
    EXPECT_TRUE(ben.run([] { return hasShown(text_Get("Fire Missions", "REQUESTOK")); }));
    EXPECT_TRUE(ben.run([] { return hasShown(text_Get("Fire Missions", "REQUESTDENIED")); })) << "there were two";

    const auto loudnessOfNextSecond = [&] {
        ben.run([] { takeMixedSound(); });
        match.wait(1000);
        return ben.run([] { return loudness(takeMixedSound()); });
    };
    ben.run([] { standBefore(ownCharacter().pose.position, 25); });
    match.wait(15'000);
    const double quiet = loudnessOfNextSecond();
    // The waits are tied to the time the fire takes to fall. The quiet second begins about 16
    // seconds after the requests and the loud one about 20.5, so changing any wait in between
    // moves both away from the shells.
    match.wait(3500);
    EXPECT_GT(loudnessOfNextSecond(), 2 * quiet);
    match.photograph(ben, "multiplayer_artillery");
}

TEST(Multiplayer, PlayGoesOnOverALineThatLosesDelaysAndRepeats)
{
    Match match;
    Machine& ada = match.host("Ada", {{"mp_NoCharAbilities", "1"}});
    // The line is made bad before Ben joins, so that his entry and the loading of the world pass
    // over it too.
    const BadLine& line = match.addBadLine();
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(ben.run(worldDigest), ada.run(worldDigest));

    ada.run([] { standBefore(onTheRoad(20), 1); });
    ben.run([] { standBefore(onTheRoad(0), 1); });
    expectToBeSeenMoving(match, ben, "Ben", {&ada});
    ASSERT_TRUE(shootDead(match, ada, "Ben"));
    ASSERT_TRUE(respawn(match, ben));
    typeLine(match, ben, 'T', "still here");
    EXPECT_TRUE(ada.run([] { return hasShown("still here"); }));

    // Long enough for each of the host's checks to be asked and answered more than once.
    match.wait(90'000);
    ada.run([] {
        const PlayerSlot& seat = server_Seats()[1];
        EXPECT_TRUE(seat.inGame() && !seat.dismissed);
        EXPECT_GE(seat.checks.clock.stamp, 2u);
        // Still a single death, so a message repeated or delayed on the way was not counted twice.
        EXPECT_EQ(seat.score.deaths, 1);
    });
    // The host's switch takes the classes' abilities away on every machine alike, so their checks still agree.
    for (Machine* machine : {&ada, &ben})
        EXPECT_FALSE(machine->run([] { return charattr_HasAbility(2, CharAbility::AutoLob); }));
    // Without enough losses the test would only have shown play over a good line.
    EXPECT_GT(line.lost, 200);
}

} // namespace
