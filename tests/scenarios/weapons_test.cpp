// The weapons in the player's hands, on a range laid out at the island's landing.

#include "characters/player.h"
#include "frontend/profiles.h"
#include "mission/game_loop.h"
#include "models/control_registers.h"
#include "net/mission_tally.h"
#include "net/server/seats.h"
#include "net/server/weapon_handlers.h"
#include "render/scope.h"
#include "render/terrain/terrain_marks.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_sound.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/geometry.h"
#include "world/object_ops.h"
#include "world/object_store.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The two soldiers go to range.soldier and the others to range.item when a test lays out its
// range.
constexpr int kRaider = 5320;
constexpr int kFriendlyRifleman = 5310;
constexpr int kFirstAid = 4620;
constexpr int kShotgun = 4622;
constexpr int kRocketLauncher = 4623;
constexpr int kSeekerLauncher = 4624;
constexpr int kSmokeGrenade = 4625;
constexpr int kMachete = 4626;
constexpr int kMedicsKit = 4627;
constexpr int kMountedGun = 4630;

// A test first adds its objects to range, then calls start() or one of the helpers built on it,
// and only then may use game, player() and the rest. The range is written to a file at the start,
// so what is added to it later has no effect on the running mission.
class Weapons : public testing::Test {
protected:
    Weapons()
    {
        range.file.header.environmentName = sample::kDayEnvironment;
        range.playerStart(ahead(0));
    }

    // The player faces +y.
    static sample::Spot ahead(double distance, double right = 0)
    {
        return {sample::island::kLanding.x + right, sample::island::kLanding.y + distance};
    }

    // One that sees nothing, and so stays where it is.
    int placeDummy(const sample::Spot& spot)
    {
        MissionRecord& dummy = range.soldier(kRaider, spot, 2);
        dummy.sightDistance = dummy.attackRange = dummy.closeDistance = 0;
        // The id outlives the start: obj_FindById turns it into the object of the running mission.
        return dummy.id;
    }

    // The class is the one chosen in the player's profile; 0 keeps the profile's own.
    void start(int characterClass = 0)
    {
        // The order matters: the sample files and the range must be in place before the game is
        // built, and the class must be set in the profile before the mission starts.
        installSampleData();
        writeFile("range.bms", range.write());
        game.emplace(std::vector<std::string>{"/D"});
        if (characterClass != 0)
            profile_Current().characterClass = characterClass;
        ASSERT_TRUE(game->startMission("range.bms"));
        game->wait(600);
    }

    void choose(int category)
    {
        // The category is the key itself. With frames of 200 the 1400 that a change of weapons is
        // given pass in about 7 frames instead of almost 90; 16 is the usual frame for the tests.
        game->press(category);
        game->setFrameTime(200);
        game->wait(1400);
        game->setFrameTime(16);
    }

    static WorldObject& player() { return *player_State.object; }
    static std::string_view weapon() { return player_CurrentWeapon()->name; }
    static int clip() { return weapon_ClipCount(*player().weaponSlot, player()); }

    // Counts the player's entries in the table of rounds, whether they still fly or not: after a
    // whole clip all 30 are found.
    static int roundsFired() { return int(std::ranges::count(rounds_GetTable(), &player(), &WorldObject::owner)); }

    // Starts on top of a weapon, of the class given (as start does), and takes it in hand.
    void startHolding(int pickUp, char category, std::string_view name, int characterClass = 0)
    {
        sample::Spot spot = ahead(0);
        // Half a unit above the ground at the player's own start, so the item is taken without a
        // step.
        spot.aboveGround = 0.5;
        range.item(pickUp, spot);
        start(characterClass);
        choose(category);
        // The first press gives the weapon that the player carries in this category, such as the
        // knife for '1'; the second steps on to the one picked up.
        choose(category);
        ASSERT_EQ(weapon(), name);
    }

    // Starts on top of a weapon, and makes it ready.
    void startWith(int pickUp, char category, std::string_view name)
    {
        startHolding(pickUp, category, name);
        waitUntilLoaded();
    }

    void waitUntilLoaded()
    {
        // Longer frames get through the loading sooner. The clip alone would not do: the weapon
        // must also be idle before it can be fired.
        game->setFrameTime(100);
        ASSERT_TRUE(
            game->waitUntil([] { return clip() > 0 && player().weaponSlot->currentAction == WeaponAction::Idle; }));
        game->setFrameTime(16);
    }

    // Returns as soon as the round is on its way.
    WorldObject& fire()
    {
        const int before = roundsFired();
        game->buttonDown();
        EXPECT_TRUE(game->waitUntil([before] { return roundsFired() > before; }));
        game->buttonUp();
        const auto rounds = rounds_GetTable();
        // Searches from the back of the table for the player's latest entry. The search stops
        // short of the first entry, so when nothing matches it yields that one and never an
        // iterator that may not be dereferenced.
        return *std::find_if(rounds.rbegin(), rounds.rend() - 1, [](auto& round) { return round.owner == &player(); });
    }

    // Without drawing.
    static void simulate(int pumps)
    {
        // Runs the game's steps directly, so that a test can count them exactly; no frame is
        // drawn.
        while (pumps-- > 0)
            gameloop_Pump();
    }

    // Turns the player at once, without the mouse. The bearing gives the heading, and the pitch
    // comes from the height over the level distance: 3 units up over 3 units away make 45 degrees.
    static void aimAt(const FixedVec3& point)
    {
        const FixedVec3 muzzle = geo_Raised(player().pose.position, kFixedHalf);
        const FixedVec3 offset = point - muzzle;
        player().pose.heading = geo_Bearing(muzzle, point);
        player().pose.pitch = math_Atan2(offset.z, geo_Length({offset.x, offset.y, 0}));
    }

    sample::MissionBuilder range{"Range", sample::island::kName, [](double x, double y) {
                                     // The map gives heights in fixed point, the builder wants
                                     // plain units, hence the division.
                                     return sample::island::map().groundAt(float(x), float(y)).z / double(kFixedOne);
                                 }};
    // Empty until start(), because the game starts up as soon as a Scenario is built.
    std::optional<Scenario> game;
};

TEST_F(Weapons, EachShotIsOneRoundAndAnEmptyClipIsChanged)
{
    start();
    ASSERT_EQ(weapon(), "WPN_CAR15");
    captureFrame("weapon_carbine");
    player().pose.pitch = angle_FromDegrees(-10);

    game->buttonDown();
    // From a clip of 30, four shots leave 26; the button stays down so that the rest of the clip
    // follows.
    ASSERT_TRUE(game->waitUntil([] { return clip() == 26; }));
    game->wait(16);
    captureFrame("weapon_firing");
    EXPECT_EQ(roundsFired(), 4);

    game->setFrameTime(64);
    // Nobody presses a key for this: the empty clip is changed by itself. The button must come up
    // now, or the new clip would be fired as well.
    ASSERT_TRUE(game->waitUntil([] { return player().weaponSlot->currentAction == WeaponAction::Reload; }));
    game->buttonUp();
    game->wait(400);
    captureFrame("weapon_reloading");
    EXPECT_EQ(roundsFired(), 30);
    EXPECT_EQ(clip(), 30);
    EXPECT_EQ(weapon_GetAmmoPool(player_CurrentWeapon()->ammoClass, player()), 240);
}

// The pistol's shot throws its hammer register up, and it runs back down by itself; with nothing left to load, the
// trigger only clicks.
TEST_F(Weapons, APistolsHammerFallsBackAfterEachShotAndItClicksWhenDry)
{
    start();
    choose('2');
    ASSERT_EQ(weapon(), "WPN_colt45");
    waitUntilLoaded();
    const int ammoClass = player_CurrentWeapon()->ammoClass;
    // Takes exactly what the pool holds. The rounds in the clip remain, so the pistol can still be
    // shot empty but not loaded again.
    weapon_TakeAmmo(weapon_GetAmmoPool(ammoClass, player()), ammoClass, player());
    const auto hammer = [] { return ctrlreg_Values[ControlRegister::WpnHammer]; };
    ASSERT_EQ(hammer(), 0);

    fire();
    simulate(1);
    EXPECT_GT(hammer(), 8191) << "thrown up, and falling";
    simulate(20);
    // Each step takes 8192 off: seven steps from 65535 leave 8191, and an eighth would go below 0.
    // Twenty pumps are more than enough to get there.
    EXPECT_EQ(hammer(), 65535 - 7 * 8192) << "it stops one step short of 0";

    player().pose.pitch = angle_FromDegrees(-10);
    while (clip() > 0) {
        fire();
        // After the last round the pistol rests in EmptyIdle and not in Idle, so both must end the
        // wait.
        ASSERT_TRUE(game->waitUntil([] {
            const WeaponAction now = player().weaponSlot->currentAction;
            return now == WeaponAction::Idle || now == WeaponAction::EmptyIdle;
        }));
    }
    const auto isClicking = [] { return player().weaponSlot->currentAction == WeaponAction::Empty; };
    bool clicked = false;
    // Up to five clicks are tried, each watched for a short time, because the action passes and
    // could not be asked for afterwards.
    for (int press = 0; press < 5 && !clicked; ++press) {
        game->click();
        clicked = game->waitUntil(isClicking, 200);
    }
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(game->waitUntil([] { return player().weaponSlot->currentAction == WeaponAction::EmptyIdle; }));
    EXPECT_EQ(clip(), 0);
}

TEST_F(Weapons, ABurstKillsWithCredit)
{
    const int id = placeDummy(ahead(8));
    start();
    choose('3');
    ASSERT_EQ(weapon(), "WPN_CAR15BURST");
    WorldObject& dummy = *obj_FindById(id);
    aimAt(geo_Raised(dummy.pose.position, kFixedOne / 4));

    // Empties the sound gathered so far, so that quiet measures just the surroundings over the
    // same 200 as the burst.
    takeMixedSound();
    game->wait(200);
    const double quiet = loudness(takeMixedSound());
    game->click();
    game->wait(200);
    EXPECT_GT(loudness(takeMixedSound()), 1.5 * quiet);
    game->wait(400);
    captureFrame("weapon_kill");
    EXPECT_GT(server_Tally.score(), 0);
    // One click fires three rounds: 30 - 3 = 27.
    EXPECT_EQ(clip(), 27);
    EXPECT_LE(dummy.health, 0);
    EXPECT_EQ(dummy.killer, &player());
}

TEST_F(Weapons, AShotgunSpreadsItsPelletsAroundTheAim)
{
    sample::Spot spot = ahead(0);
    spot.aboveGround = 0.5;
    range.item(kShotgun, spot);
    start();
    // Pressing the key again steps through the weapons of the category. The shotgun's place among
    // them is not assumed, only that four presses reach it.
    for (int press = 0; press < 4 && weapon() != "WPN_SHOTGUN"; ++press)
        choose('3');
    ASSERT_EQ(weapon(), "WPN_SHOTGUN") << "it joins the rifles";
    waitUntilLoaded();
    game->wait(100);
    const int before = roundsFired();
    fire();
    EXPECT_EQ(roundsFired() - before, 12);
    EXPECT_EQ(clip(), 5) << "the pellets are one round";

    // With x given before y, atan2 measures from +y, where the player faces. The angles therefore
    // lie around 0 and not at the jump between 180 and -180, and their range is the true spread.
    std::vector<double> bearings;
    for (const WorldObject& round : rounds_GetTable())
        if (round.owner == &player())
            bearings.push_back(std::atan2(double(round.velocity.x), double(round.velocity.y)) * 180 / M_PI);
    ASSERT_EQ(bearings.size(), 12u);
    const auto [least, most] = std::ranges::minmax(bearings);
    EXPECT_GT(most - least, 1.0) << "the pellets fly apart";
    EXPECT_LT(most - least, 8.5) << "but not farther than the spread";
    game->wait(150);
    captureFrame("weapon_shotgun");
}

TEST_F(Weapons, TheKnifeKillsWithinArmsLengthAndNoFarther)
{
    const int nearId = placeDummy(ahead(1));
    const int farId = placeDummy(ahead(4, 1));
    start();
    choose('1');
    ASSERT_EQ(weapon(), "WPN_KNIFE");
    WorldObject& nearby = *obj_FindById(nearId);
    const WorldObject& farther = *obj_FindById(farId);
    aimAt(geo_Raised(nearby.pose.position, kFixedOne / 4));
    game->buttonDown();
    EXPECT_TRUE(game->waitUntil([&] { return nearby.health <= 0; }, 3000));
    game->buttonUp();
    EXPECT_TRUE(nearby.has(ObjectFlag::Knifed));
    EXPECT_EQ(nearby.killer, &player());
    // Leaves time for a late effect on the second dummy, which stands about 4 units off.
    game->wait(1500);
    EXPECT_GT(farther.health, 0);
    player().pose.pitch = angle_FromDegrees(-35);
    game->wait(100);
    captureFrame("weapon_knifed");
}

TEST_F(Weapons, TheMacheteStrikesWhoeverIsInFrontOfItAndSparesThoseBeside)
{
    const int aheadId = placeDummy(ahead(1.3));
    // As far from the player as the first dummy, but at his right side, so that only the direction
    // can make the difference.
    const int besideId = placeDummy(ahead(0, 1.3));
    startHolding(kMachete, '1', "WPN_MACHETE");
    // The ASSERT in startHolding has ended just that helper; without this the test would go on
    // with the wrong weapon.
    if (HasFatalFailure())
        return;
    WorldObject& inFront = *obj_FindById(aheadId);
    const WorldObject& beside = *obj_FindById(besideId);
    // Both dummies start with the same health, so this one number serves to judge both.
    const int unhurt = beside.health;
    aimAt(geo_Raised(inFront.pose.position, kFixedOne / 4));
    game->buttonDown();
    EXPECT_TRUE(game->waitUntil([&] { return inFront.health < unhurt; }, 3000));
    game->buttonUp();
    game->wait(1000);
    EXPECT_EQ(beside.health, unhurt);
    captureFrame("weapon_machete");
}

// The kit only shows that it was used: the patient flinches and it is heard on him, and nobody is healed or hurt.
TEST_F(Weapons, OnlyAMedicsKitReachesThePatient)
{
    constexpr int kMedic = 4, kRifleman = 5;
    MissionRecord& patient = range.soldier(kFriendlyRifleman, ahead(1.3), 1);
    patient.sightDistance = patient.attackRange = patient.closeDistance = 0;
    const int patientId = patient.id;
    startHolding(kMedicsKit, '1', "WPN_MEDIC", kMedic);
    if (HasFatalFailure())
        return;
    WorldObject& hurt = *obj_FindById(patientId);
    // At half health there is room both ways, so that healing would show as well as harm.
    hurt.health = std::int16_t(hurt.health / 2);
    const int health = hurt.health;
    aimAt(geo_Raised(hurt.pose.position, kFixedOne / 4));

    std::map<int, double> heard;
    for (const int characterClass : {kMedic, kRifleman}) {
        // Only the class changes between the two rounds; the kit stays in hand. The flash is reset
        // and the old sound taken away, so that nothing from the medic's turn counts for the
        // rifleman.
        player().kindValue = characterClass;
        hurt.soldier.damageFlash = 0;
        game->wait(1000);
        takeMixedSound();
        game->buttonDown();
        game->wait(800);
        game->buttonUp();
        heard[characterClass] = loudness(takeMixedSound());
        EXPECT_EQ(hurt.soldier.damageFlash > 0, characterClass == kMedic) << characterClass;
        EXPECT_EQ(hurt.health, health) << characterClass;
        if (characterClass == kMedic)
            captureFrame("weapon_medics_kit");
    }
    EXPECT_GT(heard[kMedic], 2 * heard[kRifleman]);
}

TEST_F(Weapons, TheBracketsStepThroughTheWeaponsCarried)
{
    start();
    ASSERT_EQ(weapon(), "WPN_CAR15");
    std::vector<std::string> seen{std::string(weapon())};
    for (int press = 0; press < 3; ++press) {
        choose(VirtualKey::RightBracket);
        seen.emplace_back(weapon());
    }
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_NE(seen[2], seen[1]);
    // Runs through 2, 1 and 0: after three steps forward, the first step back must give the weapon
    // seen at place 2.
    for (int press = 3; press-- > 0;) {
        choose(VirtualKey::LeftBracket);
        EXPECT_EQ(weapon(), seen[press]) << "back the same way";
    }
}

TEST_F(Weapons, ABulletDropsAndDriftsWithTheWind)
{
    // The wind belongs to the mission's header, so it must be set before the range is written.
    range.file.header.windDirection = 90;
    range.file.header.windSpeed = 20;
    start();
    choose('4');
    player().pose.pitch = angle_FromDegrees(30);
    const WorldObject& bullet = fire();
    const FixedVec3 launched = bullet.velocity;
    simulate(60);
    ASSERT_TRUE(bullet.inList);

    // The share of its forward speed that the bullet has kept tells how much the air has slowed
    // it. Scaling the launch speed by it leaves what gravity did in z and the wind in x. Of the 60
    // pumps only 50 are asked for, which leaves a margin for the drag on the fall itself.
    const double kept = double(bullet.velocity.y) / launched.y;
    EXPECT_LT(bullet.velocity.z, launched.z * kept - 50 * kGravity);
    EXPECT_GT(std::abs(bullet.velocity.x - launched.x * kept), 200);
}

TEST_F(Weapons, AHeavyBulletGoesThroughABodyAndFliesOnSlower)
{
    const int firstId = placeDummy(ahead(6));
    start();
    choose('4');
    WorldObject& first = *obj_FindById(firstId);
    aimAt(geo_Raised(first.pose.position, kFixedOne / 4));
    const WorldObject& bullet = fire();
    // Four pumps carry the bullet through the body and more than one unit beyond, while it is
    // still in flight to be measured.
    simulate(4);
    EXPECT_LE(first.health, 0);
    EXPECT_GT(bullet.pose.position.y, first.pose.position.y + kFixedOne);
    EXPECT_LT(geo_Length(bullet.velocity), ammodef_Get(bullet.round.ammoIndex)->speed() * 3 / 4);
}

TEST_F(Weapons, ASmokeGrenadeBouncesAndComesToRest)
{
    ASSERT_NO_FATAL_FAILURE(startWith(kSmokeGrenade, '5', "WPN_SMOKE"));
    player().pose.pitch = angle_FromDegrees(-5);
    const WorldObject& grenade = fire();
    int bounces = 0;
    // Ends when the grenade lies still or has left the list, so it cannot run on after a grenade
    // that is gone.
    while (grenade.inList && grenade.velocity != FixedVec3{}) {
        const bool falling = grenade.velocity.z < 0;
        simulate(1);
        // A bounce is a step that begins with the grenade falling and ends with it rising.
        bounces += falling && grenade.velocity.z > 0;
    }
    EXPECT_GE(bounces, 1);
    EXPECT_TRUE(grenade.round.flags.has(AmmoFlag::Ignore));
    simulate(300);
    game->wait(32);
    captureFrame("weapon_smoke");
}

TEST_F(Weapons, AHeatSeekerFollowsAHotTargetUnlessAFlareDrawsItOff)
{
    sample::Spot aloft = ahead(160, 30);
    aloft.aboveGround = 60;
    MissionRecord& record = range.item(kMountedGun, aloft);
    record.team = 2;
    ASSERT_NO_FATAL_FAILURE(startWith(kSeekerLauncher, '4', "WPN_SEEKER"));
    WorldObject& target = *obj_FindById(record.id);
    target.heatSignature = 500;
    // Aims 25 units to the target's left. A round that flew straight would miss by far, so a hit
    // must come from the guidance.
    const auto aimBeside = [&] { aimAt(target.pose.position - FixedVec3{fixed_FromUnits(25), 0, 0}); };

    aimBeside();
    const WorldObject& decoyed = fire();
    // The flare burns on the line of the shot, also 25 units to the left but 20 units nearer than
    // the target, and belongs to the target and not to the player.
    weapon_AILaunchRound({target.pose.position - FixedVec3{fixed_FromUnits(25), fixed_FromUnits(20), 0}}, target,
                         ammodef_FindByName("AMMO_FLARE"));
    simulate(20);
    // The seeker has let go of the object and now holds a point to fly to.
    EXPECT_EQ(decoyed.round.guidance.target, nullptr);
    EXPECT_NE(decoyed.round.guidance.targetPoint.position, FixedVec3{});
    simulate(400);
    EXPECT_EQ(target.killer, nullptr);

    // The same launcher fires again, so it has to be loaded and idle first.
    waitUntilLoaded();
    aimBeside();
    const WorldObject& missile = fire();
    simulate(30);
    game->wait(16);
    captureFrame("weapon_seeker");
    EXPECT_EQ(missile.round.guidance.target, &target);
    // The loop ends when the missile has burst; its object still holds the last position, which is
    // measured below.
    while (missile.inList)
        simulate(1);
    EXPECT_LT(geo_Length(missile.pose.position - target.pose.position), fixed_FromUnits(4));
}

TEST_F(Weapons, AFireMissionBringsDownTenShells)
{
    start();
    const FixedVec3 aim = player().pose.position + FixedVec3{0, fixed_FromUnits(150), fixed_FromUnits(30)};
    weapon_AILaunchRound({aim, 0, 0x12345678}, player(), ammodef_FindByName("AMMO_ARTILLERY"));
    // Waits for the first three marks on the ground, so that the picture shows the shells coming
    // down, but for at most 1000 pumps.
    for (int pump = 0; pump < 1000 && terrain_GetMarks().size() < 3; ++pump)
        simulate(1);
    game->wait(200);
    captureFrame("weapon_artillery");
    simulate(600);
    // The launched round that calls the fire counts too, and all the shells belong to the player.
    EXPECT_EQ(roundsFired(), 1 + 10);
    EXPECT_GE(terrain_GetMarks().size(), 5u) << "some may fall in the sea";
}

TEST_F(Weapons, ASwitchLowersOneWeaponAndRaisesTheNext)
{
    start();
    game->click(MouseButton::Right);
    captureFrame("weapon_sights");
    game->press('2');
    // The old weapon must still be in hand when it is far down; the name changes only afterwards,
    // and the new one then comes up to 0.
    ASSERT_TRUE(game->waitUntil([] { return player_State.weaponLowering < -120; }));
    EXPECT_EQ(weapon(), "WPN_CAR15");
    ASSERT_TRUE(game->waitUntil([] { return weapon() == "WPN_colt45" && player_State.weaponLowering == 0; }));
    game->wait(64);
    captureFrame("weapon_pistol");

    for (const auto& [key, name] : {std::pair{'1', "WPN_KNIFE"}, {'5', "WPN_GRENADEFB"}, {'4', "WPN_M21"}}) {
        choose(key);
        EXPECT_EQ(weapon(), name);
        captureFrame(std::string("weapon_") + name);
    }
    game->click(MouseButton::Right);
    captureFrame("weapon_scope");
    EXPECT_TRUE(scope_IsViewAllowed());
}

TEST_F(Weapons, AGrenadeKillsNearbyHurtsFartherOffAndScorchesTheGround)
{
    const int nearId = placeDummy(ahead(13, 2));
    // In line with the first dummy but 8 units to the side instead of 2, to catch just the edge of
    // the blast.
    const int farId = placeDummy(ahead(13, 8));
    start();
    choose('5');
    WorldObject& near = *obj_FindById(nearId);
    WorldObject& far = *obj_FindById(farId);
    // Enough health to outlive the blast, so that the loss can be measured: it must lie between 1
    // and 599.
    far.health = 3000;

    game->click();
    // The first mark on the ground tells that the grenade has gone off.
    ASSERT_TRUE(game->waitUntil([] { return !terrain_GetMarks().empty(); }));
    game->wait(150);
    captureFrame("weapon_grenade_blast");
    EXPECT_LE(near.health, 0);
    EXPECT_LT(far.health, 3000);
    EXPECT_GT(far.health, 2400);
}

TEST_F(Weapons, TheUseKeyMansAGunThatTurnsWithinItsArc)
{
    const int id = range.item(kMountedGun, ahead(2)).id;
    start();
    WorldObject& gun = *obj_FindById(id);
    captureFrame("weapon_gun_unmanned");

    game->press('U');
    game->wait(700);
    ASSERT_EQ(player().mountedObject, &gun);
    EXPECT_EQ(weapon(), "WPN_MOUNTED");
    // Asks for 90 degrees to the side; the gun's arc must hold the player back at 70.
    player().pose.heading += kQuarterTurn;
    player().pose.pitch = angle_FromDegrees(10);
    game->wait(100);
    EXPECT_NEAR(player().pose.heading - gun.pose.heading, angle_FromDegrees(70), angle_FromDegrees(0.1));

    game->buttonDown();
    ASSERT_TRUE(game->waitUntil([] { return roundsFired() == 2; }));
    game->buttonUp();
    const Frame manned = captureFrame("weapon_gun_firing");
    // The corners are given for a screen of 1024 by 768 and scaled to the frame: in one 2048 wide,
    // 860 becomes 1720. A pixel counts when its green is more than 80 above both its red and its
    // blue.
    const auto greenIn = [&manned](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = manned.height * top / 768; y < manned.height * bottom / 768; ++y) {
            for (int x = manned.width * left / 1024; x < manned.width * right / 1024; ++x) {
                const std::uint32_t pixel = manned.at(x, y);
                const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
                count += green > red + 80 && green > blue + 80;
            }
        }
        return count;
    };
    // Its rounds never run out, so no count stands where the carbine's did; but the plate behind the weapon's name
    // is framed as for any other weapon.
    EXPECT_EQ(greenIn(860, 680, 1000, 698), 0);
    EXPECT_GT(greenIn(830, 740, 990, 760), 100) << "the lower edge of the plate";
    const WorldObject& round = *std::ranges::find(rounds_GetTable(), &player(), &WorldObject::owner);
    EXPECT_NEAR(round.pose.heading, player().pose.heading, angle_FromDegrees(1));
    EXPECT_NEAR(round.pose.pitch, angle_FromDegrees(10), angle_FromDegrees(1));

    ASSERT_TRUE(game->waitUntil([] { return player().weaponSlot->currentAction == WeaponAction::Idle; }));
    game->press('M');
    // Looks soon after the key, since a reload that had begun would show at once as another
    // action.
    simulate(3);
    EXPECT_EQ(player().weaponSlot->currentAction, WeaponAction::Idle) << "no pause to change a magazine";

    game->press('U');
    game->wait(1300);
    EXPECT_EQ(gun.user, nullptr);
    EXPECT_EQ(weapon(), "WPN_CAR15");
}

TEST_F(Weapons, PowerUpsAreTakenByWalkingOverThemAndComeBack)
{
    const int kit = range.item(kFirstAid, ahead(5)).id;
    sample::Spot spot = ahead(2.5);
    spot.aboveGround = 0.5;
    range.item(kRocketLauncher, spot);
    start();
    captureFrame("weapon_power_ups");
    player().health = 100;

    game->keyDown('W');
    // An item that has been taken keeps its object but loses its model, which is how the test sees
    // it go and come back.
    ASSERT_TRUE(game->waitUntil([kit] { return !obj_FindById(kit)->model; }));
    game->keyUp('W');
    EXPECT_EQ(player().health, 1000);

    // The rifle comes first in this category and the launcher, picked up on the way, second.
    choose('4');
    choose('4');
    ASSERT_EQ(weapon(), "WPN_ROCKET");
    ASSERT_TRUE(
        game->waitUntil([] { return clip() == 1 && player().weaponSlot->currentAction == WeaponAction::Idle; }));
    player().pose.pitch = angle_FromDegrees(8);
    game->click();
    game->wait(100);
    captureFrame("weapon_rocket");
    EXPECT_EQ(roundsFired(), 1);

    // Walks away from the kit's place first, since a player standing there could take it again the
    // moment it came back.
    game->hold('S', 1500);
    EXPECT_FALSE(obj_FindById(kit)->model);
    simulate(30 * kPumpsPerSecond);
    EXPECT_TRUE(obj_FindById(kit)->model) << "it comes back";
}

TEST_F(Weapons, AWeaponThatTheDeadDroppedIsPickedUpInASecondMissionToo)
{
    start();
    game->setFrameTime(100);
    // Ends the first mission as if it had been won through; the value is back at Running once the
    // next one is under way.
    gameloop_State.missionEnd = MissionEnd::NextMission;
    ASSERT_TRUE(game->waitUntil([] { return gameloop_State.missionEnd == MissionEnd::Running; }));
    game->wait(600);

    const int shotgun = weapon_FindByName("WPN_SHOTGUN");
    // The player counts as dead only for the length of this call, so that he can then walk to the
    // weapon, which lies 3 units ahead of him.
    player().flags.set(ObjectFlag::Dead);
    server_HandleDropWeapon(server_HostSeat(), {.itemId = weapon_GetByIndex(shotgun)->pickUpItemId,
                                                .weapon = shotgun,
                                                .ammo = {},
                                                .dropper = obj_IndexOf(&player()),
                                                .motion = {player().pose.position + FixedVec3{0, fixed_FromUnits(3), 0},
                                                           kQuarterTurn, 0, to_server::ThrowFlag::Gentle},
                                                .lifetime = 5000});
    player().flags.clear(ObjectFlag::Dead);
    // The dropped weapon is expected in the first place of the items, in the second mission as
    // well.
    const WorldObject& dropped = obj_Store.items[0];
    game->wait(600);
    ASSERT_TRUE(dropped.inUse());

    game->keyDown('W');
    // Having the weapon in hand is not enough; the item must also be gone from the ground, and
    // both before its lifetime of 5000 could remove it unaided.
    EXPECT_TRUE(game->waitUntil([&] { return weapon() == "WPN_SHOTGUN" && !dropped.inUse(); }, 5000));
}

} // namespace
