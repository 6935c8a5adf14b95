/*
 * Flies the player's gunship through a scripted mission, by key, mouse and joystick, and checks
 * what the game makes of it: flight, weapons, rearming, damage, the AI groups around it, the
 * cockpit view and the state sent over the network. The Gunship fixture starts the mission, waits
 * for the machine to settle on its pad and notes the place, from which later heights are measured.
 * Tests usually go on to takeOff(), often move the machine by writing its pose, then press keys
 * and wait for a condition within a time limit. The free helpers at the top read the live global
 * state on each call, so they can be used as wait conditions. GunshipCockpit stands apart, because
 * it has to choose a screen size before the game starts.
 */
#include "app/display.h"
#include "characters/ai/ai_block.h"
#include "characters/ai/state_machine.h"
#include "core/input/command_queue.h"
#include "core/input/command_switches.h"
#include "core/input/command_table.h"
#include "core/input/force_feedback.h"
#include "core/input/joystick.h"
#include "core/settings/config.h"
#include "effects/debris.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/hud2d.h"
#include "hud/hud.h"
#include "hud/layout.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/text_events.h"
#include "mission/commands/command_input.h"
#include "mission/frame_render.h"
#include "mission/game_loop.h"
#include "mission/triggers.h"
#include "platform/joystick.h"
#include "render/terrain/terrain_marks.h"
#include "sample/content/scenery.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_haptics.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/world_fixture.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/drawing.h"
#include "weapons/gunship/farp_menu.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/net_state.h"
#include "weapons/gunship/stations.h"
#include "weapons/rounds.h"
#include "world/camera.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/object_net_state.h"
#include "world/object_ops.h"
#include "world/object_search.h"
#include "world/player_options.h"
#include "world/sides.h"
#include "world/terrain/terrain_query.h"
#include "world/trigger_tables.h"
#include "world/unit_state.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// The values are the group numbers that the mission's objects carry, so they must agree with
// gunship.bms. Counting on from 4, the depot is 5, the helicopters 6 and the launchers 7.
enum Group { kConvoy = 4, kDepot, kHelicopters, kLaunchers };

WorldObject& heli()
{
    return *player_State.object;
}

GunshipState& gunship()
{
    return heli().gunship;
}

bool is(HeliFlag flag)
{
    return gunship().heliFlags.has(flag);
}

// Counts full stations only: one that has fired a single round no longer matches its capacity and
// drops out of the count.
int stationsHolding(HeliWeapon kind)
{
    return int(std::ranges::count_if(gunship().stations, [kind](std::uint8_t station) {
        return station_Kind(station) == kind && station_Rounds(station) == station_Capacity(kind);
    }));
}

// Asks through the trigger system, the way a mission condition would be evaluated. The call needs
// somewhere to put its actions, and they are dropped here.
bool isBeingServiced()
{
    std::uint32_t actions = 0;
    return trig_EvalCondition({.category = TrigCategory::Player, .test = TrigTest::BeingServiced}, actions);
}

// The result is dereferenced unchecked, so the group must still have an object that the search can
// find.
WorldObject& firstOf(Group group)
{
    return *obj_FindFirst({&obj_Store.items}, [group](const WorldObject& other) { return other.group == group; });
}

// Lists the living members that an AI drives, in the order of the object store. Free slots, wrecks
// and objects without an AI block are passed over, so the list shrinks as members die and its
// front can become another vehicle.
std::vector<WorldObject*> driven(Group group)
{
    std::vector<WorldObject*> found;
    for (WorldObject& object : obj_Store.items)
        if (object.inUse() && object.group == group && object.aiBlock && object.health > 0)
            found.push_back(&object);
    return found;
}

std::vector<WorldObject*> raiders()
{
    return driven(kHelicopters);
}

// True for an empty group as well, since all_of finds nothing to object to. Tests therefore check
// the number of members beforehand or in the same condition.
bool allAre(Group group, AIState state)
{
    return std::ranges::all_of(driven(group),
                               [state](const WorldObject* vehicle) { return vehicle->aiBlock->state == state; });
}

bool allRaidersAre(AIState state)
{
    return allAre(kHelicopters, state);
}

// Height over the terrain below the object, not over the pad as in height(). Over a lake it counts
// from the bed.
Fixed clearance(const WorldObject& object)
{
    const FixedVec3& at = object.pose.position;
    return at.z - terrain_GetHeight(at.x, at.y);
}

// Finds the first live round of the given item, or null if none is flying. The pointer leads into
// the round table itself, so a test can keep it and watch the round move.
WorldObject* roundInFlight(int itemId)
{
    for (WorldObject& round : rounds_GetTable())
        if (round.inUse() && obj_ItemId(round) == itemId)
            return &round;
    return nullptr;
}

class Gunship : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.startMission("gunship.bms"));
        ASSERT_TRUE(heli_IsGunship(heli()));
        game.setFrameTime(160);
        // The pad's position may be taken only after the gunship has come to rest, or height()
        // would be measured from a point in the air.
        ASSERT_TRUE(game.waitUntil([] { return is(HeliFlag::OnGround); }));
        pad = heli().pose.position;
    }

    // No key is needed: the rotor runs up by itself once the mission has started. Lift-off has to
    // wait for full speed.
    void spinUp()
    {
        ASSERT_TRUE(game.waitUntil([] { return gunship().rotorSpeed == kGunshipRotorSpeed; }));
    }

    void takeOff()
    {
        spinUp();
        game.keyDown(VirtualKey::Shift);
        // Shift is held until the gunship is 12 units above the pad. The wait after its release
        // lets the climb die away, so that callers start from a steady hover.
        ASSERT_TRUE(game.waitUntil([this] { return height() > units(12); }, 20'000));
        game.keyUp(VirtualKey::Shift);
        game.wait(2500);
    }

    // West of the object and facing it.
    void hoverBefore(const WorldObject& object, int distance)
    {
        // The pose is replaced as a whole, which also levels the gunship and sets its heading to
        // zero, along positive x. Resetting the motion afterwards keeps the speed of the earlier
        // flight from carrying over to the new place.
        heli().pose = {object.pose.position + FixedVec3{units(-distance), 0, units(20)}};
        heli_ResetMotion(heli());
        game.wait(1500);
    }

    // Takes off, hovers before the group's first member with the weapon on the key chosen, and locks on.
    const WorldObject* lockOnto(Group group, char weaponKey)
    {
        takeOff();
        // A failed ASSERT in takeOff() returns from that helper alone, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return nullptr;
        hoverBefore(firstOf(group), 200);
        game.press(weaponKey);
        game.press('V');
        return heli_LockedTarget(heli());
    }

    // In short frames, so that the round's flight is followed closely.
    void fire()
    {
        // The short frame time stays in force after the shot. A test that then waits for something
        // slow sets a longer one itself.
        game.setFrameTime(48);
        game.press(VirtualKey::Enter);
    }

    Fixed height() const { return heli().pose.position.z - pad.z; }

    Scenario game;
    FixedVec3 pad;
};

TEST_F(Gunship, SpinsUpLiftsFliesTurnsAndLands)
{
    // Taking the sound empties what has been mixed so far, so the next take holds only the 320
    // that follow, with the rotor still slow. The same is done again before the full-speed sample.
    takeMixedSound();
    game.wait(320);
    const double idling = loudness(takeMixedSound());
    spinUp();
    takeMixedSound();
    game.wait(1000);
    EXPECT_GT(loudness(takeMixedSound()), idling);
    EXPECT_GT(ffb_State.rotorLevel, 0);
    captureFrame("gunship_cockpit");

    takeOff();
    const Fixed hovering = height();
    game.wait(2000);
    // With no key held the gunship has to keep its height, to within one unit over 2000.
    EXPECT_NEAR(height(), hovering, units(1));

    game.hold('W', 1500);
    EXPECT_GT(heli().pose.position.x, pad.x + units(5));
    game.press(VirtualKey::F3);
    game.hold('Q', 500);
    // Headings grow to the left: Q raises the heading here, while pushing the stick right lowers
    // it in the joystick test.
    EXPECT_GT(heli().pose.heading, angle_FromDegrees(10));
    captureFrame("gunship_in_flight");

    // Flight has carried the gunship away, so it is put back over the pad at its hovering height
    // before Control brings it down. A landing at that rate must raise no warning, unlike the drop
    // in the hard-landing test.
    heli().pose.position = geo_Raised(pad, hovering);
    heli_ResetMotion(heli());
    game.keyDown(VirtualKey::Control);
    EXPECT_TRUE(game.waitUntil([] { return is(HeliFlag::OnGround); }, 20'000));
    EXPECT_EQ(gunship().warnings.bits, 0);
}

TEST_F(Gunship, TheViewKeysMoveToTheSecondSeatAndOutOfTheCockpit)
{
    const auto eye = [] {
        PosAngles place;
        // A lambda that returns a value can't use ASSERT, which returns nothing, so a failure here
        // is recorded and the test runs on.
        EXPECT_TRUE(heli_GetEyePoint(heli(), place));
        return place.position;
    };
    ASSERT_TRUE(heli_ShowsCockpit());
    const FixedVec3 pilot = eye();
    const Frame front = captureFrame("gunship_pilot_seat");

    game.press(VirtualKey::F2);
    game.wait(200);
    EXPECT_GT(math_ApproxDistPoints(eye(), pilot), units(0.5)) << "the other seat";
    const Frame second = captureFrame("gunship_second_seat");
    // More than a tenth of the picture must change. For a frame of 1024 by 768 that is over 78,643
    // pixels, far more than moving ground or a flickering instrument would account for.
    EXPECT_GT(countDifferences(front, second, 16), front.width * front.height / 10);

    game.press(VirtualKey::F2);
    EXPECT_LT(math_ApproxDistPoints(eye(), pilot), units(0.1)) << "back in the pilot's seat";
    game.press(VirtualKey::F1);
    game.wait(200);
    EXPECT_FALSE(heli_ShowsCockpit());
    const Frame bare = captureFrame("gunship_without_cockpit");
    EXPECT_GT(countDifferences(front, bare, 16), front.width * front.height / 10);
}

TEST_F(Gunship, FollowsAJoystickAndShakesIt)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // SDL drops joystick events while the program has no focused window, as in a test run, unless
    // this hint is set.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The virtual stick has three axes, four buttons and one hat. The test moves it through its
    // own SDL handle, while the game reads it through the platform device opened on the same
    // index.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 1);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    const auto device = platform::Joystick::open(index);
    joy_SelectDevice(device.get());
    profile_Options.joystickOn = profile_Options.throttleOn = profile_Options.forceFeedback = true;
    ASSERT_TRUE(joy_InitForceFeedback());
    // The process id keeps test processes that run side by side from sharing one memory block.
    const std::string blockName = "korvane-test-" + std::to_string(getpid());
    ffb_InitNamed(blockName);
    // The fixture started the mission before the stick existed, so the commands are set up again
    // with the device and the options in place.
    cmd_InitForMission();
    // Holds an axis at a position for a time and then centres it. On axis 2 the lowest value
    // climbs, on axis 1 it flies forward, and on axis 0 the highest value turns right.
    const auto push = [&](int axis, Sint16 position, int milliseconds) {
        SDL_JoystickSetVirtualAxis(stick, axis, position);
        game.wait(milliseconds);
        SDL_JoystickSetVirtualAxis(stick, axis, 0);
    };

    spinUp();
    push(2, INT16_MIN, 3000);
    game.wait(1500);
    EXPECT_GT(height(), units(5));
    push(1, INT16_MIN, 1500);
    EXPECT_GT(heli().pose.position.x, pad.x + units(5));
    push(0, INT16_MAX, 500);
    EXPECT_LT(heli().pose.heading, -angle_FromDegrees(10));

    constexpr int kGunByte = 37;
    // Gives the greatest strength among the forces of one type played since the last call. Taking
    // them clears the list, forces of the other type included, so each call covers only the
    // stretch of play just before it.
    const auto strongest = [](Uint16 type) {
        int most = 0;
        for (const SDL_HapticEffect& force : takePlayedForces())
            if (force.type == type)
                most = std::max<int>(most, type == SDL_HAPTIC_SINE ? force.periodic.magnitude : force.constant.level);
        return most;
    };
    // Has to be read before the trigger is pulled, as the measure of the rotor's shaking alone. If
    // that gave 1000, the gun would have to reach more than 2000.
    const int rotorAlone = strongest(SDL_HAPTIC_SINE);
    const int rounds = gunship().gunRounds;
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    game.wait(640);
    EXPECT_LT(gunship().gunRounds, rounds);
    EXPECT_GT(rotorAlone, 0);
    EXPECT_GT(strongest(SDL_HAPTIC_SINE), 2 * rotorAlone);
    // Linux shows shared memory blocks as files under /dev/shm, so the block can be read as
    // another program would see it. It must be read while the button is still held.
    EXPECT_EQ(readTextFile("/dev/shm/" + blockName).at(kGunByte), 1);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_RELEASED);
    game.press('H');
    game.wait(320);
    EXPECT_GT(strongest(SDL_HAPTIC_CONSTANT), 0) << "the flare's kick";

    // Keeps the present height but moves the gunship back over the pad, level and without drift,
    // so that lowering the throttle lands it there.
    heli().pose = {geo_Raised(pad, height())};
    heli_ResetMotion(heli());
    SDL_JoystickSetVirtualAxis(stick, 2, INT16_MAX);
    EXPECT_TRUE(game.waitUntil([] { return is(HeliFlag::OnGround); }, 30'000));
    // The game must let go of the device before the test ends, because the device object is
    // destroyed with this scope.
    joy_ReleaseForceFeedback();
    joy_SelectDevice(nullptr);
    SDL_JoystickClose(stick);
}

TEST_F(Gunship, IsDamagedByAHardLandingAndMadeWholeOnThePad)
{
    takeOff();
    // Spends some cannon rounds and a missile first, so that the pad has stores to replace as well
    // as damage to mend.
    game.hold(VirtualKey::Enter, 500);
    game.press('4');
    game.press(VirtualKey::Enter);
    const int fullHealth = heli().health;
    const auto spent = gunship().stations;

    // The drop is made 25 units to the side of the pad, so that the damage can be seen before the
    // pad repairs it.
    heli().matrix.translation = pad + FixedVec3{0, units(-25), units(4)};
    heli().velocity.z = units(-2);
    game.wait(500);
    EXPECT_LT(heli().health, fullHealth);
    EXPECT_TRUE(gunship().warnings.has(HeliWarning::Gear));
    game.wait(2000);
    game.press('J');
    EXPECT_TRUE(is(HeliFlag::GearDown)) << "damaged gear stays out";

    // Without collective the gunship stays down once it is set on the pad, and the repair can run
    // its course.
    gunship().collective = 0;
    heli().pose = {geo_Raised(pad, units(0.5))};
    heli_ResetMotion(heli());
    ASSERT_TRUE(game.waitUntil([&] { return heli().health == fullHealth; }));
    EXPECT_EQ(gunship().warnings.bits, 0);
    EXPECT_EQ(gunship().gunRounds, 500);
    EXPECT_NE(gunship().stations, spent);
    // Repair and rearming go on without the menu, which opens only when it is asked for with I.
    EXPECT_FALSE(farp_Menu.open);

    game.press('I');
    ASSERT_TRUE(game.waitUntil([] { return farp_Menu.open; }));
    EXPECT_TRUE(isBeingServiced());
    game.press('6');
    game.press('6');
    captureFrame("gunship_arming_menu");
    EXPECT_EQ(stationsHolding(HeliWeapon::Stinger), 2);

    // A pair of heat seekers makes room for a third rocket pod.
    game.press('3');
    // Left and Right take a load off and put it on for the selected row. Stingers go from 2 full
    // stations to 1, back to 2, stay at 2 because no station is free, and return to 1. The freed
    // station then takes the rockets, which makes 3 + 1 + 2 = 6 full stations.
    game.press(VirtualKey::Left);
    EXPECT_EQ(stationsHolding(HeliWeapon::Stinger), 1);
    game.press(VirtualKey::Right);
    game.press(VirtualKey::Right);
    EXPECT_EQ(stationsHolding(HeliWeapon::Stinger), 2) << "one pair came back, and no station was left";
    game.press(VirtualKey::Left);
    game.press(VirtualKey::Up);
    EXPECT_EQ(farp_Menu.selected, FarpItem::Hydra);
    game.press(VirtualKey::Right);
    captureFrame("gunship_arming_changed");
    EXPECT_EQ(stationsHolding(HeliWeapon::Hydra), 3);
    EXPECT_EQ(stationsHolding(HeliWeapon::Stinger), 1);
    EXPECT_EQ(stationsHolding(HeliWeapon::Hellfire), 2);

    // Space closes the menu and keeps the changed load, with the engine running again.
    game.press(VirtualKey::Space);
    EXPECT_FALSE(isBeingServiced());
    EXPECT_TRUE(is(HeliFlag::EngineRunning));
    EXPECT_FALSE(is(HeliFlag::EfamWings));
    EXPECT_EQ(stationsHolding(HeliWeapon::Hydra), 3) << "the changed load is the one flown";
    EXPECT_EQ(stationsHolding(HeliWeapon::Stinger), 1);
}

// The menu's own keys leave Escape and the screenshot to the bindings, which the menu takes while it is open.
TEST_F(Gunship, TheArmingMenuTakesAScreenshotOnItsBoundKeyAndClosesOnEscape)
{
    cmd_HomeRow(CommandId::Screenshot)->key = VirtualKey::F11;
    game.press('I');
    ASSERT_TRUE(game.waitUntil([] { return farp_Menu.open; }));
    game.press(VirtualKey::F11);
    // The picture is written to the working directory under the first number, so no earlier
    // screenshot may lie there.
    EXPECT_TRUE(std::filesystem::exists("SS00000.pcx"));
    EXPECT_TRUE(farp_Menu.open);

    game.press(VirtualKey::Escape);
    EXPECT_FALSE(farp_Menu.open);
    EXPECT_TRUE(is(HeliFlag::EngineRunning));
    EXPECT_FALSE(cmd_Switches.quitPrompt) << "the menu took the key";
}

// The arming point takes every store off, takes the wings off and fits them again, and hangs missiles on them; in
// flight the wings are thrown off whole, and fall away in two pieces.
TEST_F(Gunship, TheArmingPointFitsWingsThatCanBeThrownOffInFlight)
{
    // Looks only at the stations after the bays and counts any that still hold a missile, full or
    // not, unlike stationsHolding().
    const auto hellfiresOnWings = [] {
        return std::ranges::count_if(std::span(gunship().stations).subspan(kBayStations), [](std::uint8_t station) {
            return station_Kind(station) == HeliWeapon::Hellfire && station_Rounds(station) > 0;
        });
    };
    game.press('I');
    ASSERT_TRUE(game.waitUntil([] { return farp_Menu.open; }));
    game.press(VirtualKey::Backspace);
    // A station byte of zero stands for an empty station.
    EXPECT_EQ(std::ranges::count(gunship().stations, 0), int(gunship().stations.size()));
    ASSERT_TRUE(is(HeliFlag::EfamWings)) << "they come with the gunship";
    // The wings are on at first and off after two presses, so one of the two does not switch them.
    // The third press fits them again.
    game.press('5');
    game.press('5');
    EXPECT_FALSE(is(HeliFlag::EfamWings));
    game.press('5');
    ASSERT_TRUE(is(HeliFlag::EfamWings));
    game.press('4');
    // Pressing on adds more missiles than the first press did, so that stations on the wings get
    // some too.
    for (int press = 0; press < 8; ++press)
        game.press('4');
    const auto loaded = hellfiresOnWings();
    EXPECT_GT(loaded, 0);
    game.press(VirtualKey::Left);
    EXPECT_LT(hellfiresOnWings(), loaded);
    captureFrame("gunship_arming_wings");
    game.press(VirtualKey::Space);
    ASSERT_FALSE(farp_Menu.open);
    EXPECT_TRUE(is(HeliFlag::EfamWings)) << "the wings are flown";

    takeOff();
    // Counts only the debris pieces that have a model of their own. There must be none before the
    // wings go, so that the two found afterwards can only be the wings.
    const auto pieces = [] {
        return std::ranges::count_if(debris_Pieces(), [](const DebrisPiece& piece) { return piece.model; });
    };
    ASSERT_EQ(pieces(), 0);
    const FixedVec3 centre = heli().pose.position;
    // The eye is 16 units to the gunship's left and one unit below it. The still camera stays
    // there, so the wings are seen falling away.
    const FixedVec3 eye = geo_Raised(centre + geo_Along(heli().pose.heading + kQuarterTurn, units(16)), units(-1));
    cam_State.mode = CameraMode::Still;
    cam_State.pose = {eye, geo_Bearing(eye, centre), geo_Elevation(eye, centre)};
    game.press(VirtualKey::Backslash);
    EXPECT_FALSE(is(HeliFlag::EfamWings));
    EXPECT_EQ(hellfiresOnWings(), 0);
    EXPECT_EQ(pieces(), 2);
    // The pieces are counted at once, and this short wait only lets them come clear of the gunship
    // for the picture.
    game.wait(100);
    captureFrame("gunship_wings_thrown_off");
}

TEST_F(Gunship, AimsItsCannonAndFiresRocketsInBalance)
{
    takeOff();
    // Sideways the mouse turns a soldier, not the gunship: the keys turn it, and the mouse only raises the guns.
    const Angle heading = heli().pose.heading;
    game.moveMouseBy(120, 0);
    game.wait(320);
    EXPECT_LT(std::abs(heli().pose.heading - heading), angle_FromDegrees(1));
    EXPECT_EQ(gunship().lookYaw, 0);
    game.moveMouseBy(0, 120);
    game.wait(320);
    ASSERT_NE(gunship().lookPitch, 0);
    // The gun follows the pilot's look in pitch but need not match it exactly: 500 angle units of
    // difference are let through.
    EXPECT_NEAR(gunship().gunPitch, gunship().lookPitch, 500);
    game.keyDown(VirtualKey::Enter);
    game.wait(500);
    EXPECT_TRUE(ffb_State.gunFiring);
    const Frame cockpit = captureFrame("gunship_cannon");
    game.keyUp(VirtualKey::Enter);

    // The HUD seats the pilot, and leaves out the weapons that he would carry on foot.
    EXPECT_EQ(hud_Info.stance, Stance::Sitting);
    int tinted = 0;
    // Searches the upper left corner, 400 by 60 on a screen of 1024 by 768, scaled to the frame's
    // size. At 800 by 600 that is 312 by 46 pixels.
    for (int y = 0; y < cockpit.height * 60 / 768; ++y) {
        for (int x = 0; x < cockpit.width * 400 / 1024; ++x) {
            const std::uint32_t pixel = cockpit.at(x, y);
            const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
            // A pixel counts as tinted when green leads both other colours by more than 30. Red
            // 40, green 90, blue 50 counts, but with blue at 60 it would not.
            tinted += green > red + 30 && green > blue + 30;
        }
    }
    EXPECT_EQ(tinted, 0);

    game.setFrameTime(48);
    game.press('2');
    std::vector<int> order;
    for (int shot = 0; shot < 4; ++shot) {
        const auto before = gunship().stations;
        game.press(VirtualKey::Enter);
        ASSERT_TRUE(game.waitUntil([&] { return gunship().stations != before; }));
        EXPECT_EQ(gunship().bayDoors, 0);
        // The first station that differs from the copy taken before the shot is the one that
        // fired. Waiting for a change comes first, since the rocket need not leave in the frame of
        // the key press.
        order.push_back(int(std::ranges::mismatch(before, gunship().stations).in1 - before.begin()));
        game.wait(320);
    }
    EXPECT_EQ(order, (std::vector{5, 4, 5, 4}));
    EXPECT_EQ(heli_RoundsLeft(heli(), HeliWeapon::Hydra), 20);
    EXPECT_GT(ffb_State.firePulse1, 0);
    EXPECT_GT(ffb_State.firePulse2, 0);
}

TEST_F(Gunship, CyclesItsWeaponsInTheOrderOfTheirKeys)
{
    using enum HeliWeapon;
    // Each call goes on from the weapon that the last one left selected, so the order of the
    // checks below matters.
    const auto cycle = [](int direction, int times) {
        std::vector<HeliWeapon> kinds;
        for (int step = 0; step < times; ++step) {
            heli_CycleWeapon(heli(), direction);
            kinds.push_back(heli_SelectedWeapon(heli()));
        }
        return kinds;
    };
    ASSERT_TRUE(ai_GetWingman());
    // Seven steps over six weapons show the wrap from the cannon back to the rockets. Going back
    // three from there gives the cannon, the wingman and the artillery.
    EXPECT_EQ(cycle(1, 7), (std::vector{Hydra, Stinger, Hellfire, Artillery, Wingman, Cannon, Hydra}));
    EXPECT_EQ(cycle(-1, 3), (std::vector{Cannon, Wingman, Artillery}));
    EXPECT_EQ(heli().currentWeapon, heli_WeaponIndex(Artillery));

    trig_State.wingmanDisabled = true;
    EXPECT_EQ(cycle(1, 1), (std::vector{Cannon})) << "without a wingman to order, his place is passed over";
    EXPECT_EQ(cycle(-1, 1), (std::vector{Artillery}));
}

TEST_F(Gunship, CallsArtilleryDownOnItsTarget)
{
    // With the launchers gone, no heat seeker comes up to disturb the gunship during the long
    // wait.
    obj_KillGroup(kLaunchers);
    obj_KillGroup(kHelicopters);
    lockOnto(kConvoy, '5');
    const int missions = heli_RoundsLeft(heli(), HeliWeapon::Artillery);
    ASSERT_GT(missions, 0);
    fire();

    // Shells take long to arrive, so longer frames replace the short ones that fire() set. The
    // marks are counted before any shell lands: with 10 on the ground, the wait ends at 14.
    game.setFrameTime(320);
    const std::size_t scorches = terrain_GetMarks().size();
    EXPECT_TRUE(game.waitUntil([&] { return terrain_GetMarks().size() >= scorches + 4; }, 40'000));
    captureFrame("gunship_artillery");
    EXPECT_EQ(heli_RoundsLeft(heli(), HeliWeapon::Artillery), missions - 1);
}

TEST_F(Gunship, CallsArtilleryDownWhereThePilotLooksWithoutALock)
{
    constexpr int kFireMission = 4606;
    obj_KillGroup(kLaunchers);
    obj_KillGroup(kHelicopters);
    takeOff();
    game.press('5');
    game.moveMouseBy(0, 2000); // The pilot looks down as far as he can, at the ground ahead.
    game.wait(320);
    ASSERT_FALSE(heli_LockedTarget(heli()));
    fire();

    const WorldObject* mission = roundInFlight(kFireMission);
    ASSERT_TRUE(mission);
    EXPECT_TRUE(isNear(mission->pose.position, gunship().aimPoint, 2));
    const FixedVec3 offset = mission->pose.position - heli().pose.position;
    EXPECT_LT(clearance(*mission), units(1)) << "on the ground, not in the air before the gunship";
    // Height is left out, so this limits the distance along the ground alone. The next check asks
    // separately that the point lies more than 5 units below the gunship.
    EXPECT_LT(geo_Length({offset.x, offset.y, 0}), units(150));
    EXPECT_LT(offset.z, units(-5));
}

TEST_F(Gunship, SendsALockedMissileOverAnArc)
{
    constexpr int kGuidedMissile = 4605;
    obj_KillGroup(kLaunchers);
    obj_KillGroup(kHelicopters);
    const WorldObject* target = lockOnto(kConvoy, '4');
    ASSERT_TRUE(target);

    fire();
    const WorldObject* missile = roundInFlight(kGuidedMissile);
    ASSERT_TRUE(missile);
    // The three waits follow one flight in order: above the gunship by 3 units, then sinking, then
    // the target dead. A missile flying straight down to the truck would fail the first.
    EXPECT_TRUE(game.waitUntil([&] { return missile->pose.position.z > heli().pose.position.z + units(3); }, 2000));
    captureFrame("gunship_missile");
    EXPECT_TRUE(game.waitUntil([&] { return missile->velocity.z < 0; }, 3000));
    EXPECT_TRUE(game.waitUntil([&] { return target->health <= 0; }, 5000));
}

TEST_F(Gunship, RepeatedLocksStepThroughTheNearestTargets)
{
    obj_KillGroup(kLaunchers);
    obj_KillGroup(kHelicopters);
    takeOff();

    // Beside the convoy, so that no truck hides another.
    WorldObject& convoy = firstOf(kConvoy);
    // From here, 90 units to the side of the convoy, a heading of a quarter turn faces along
    // positive y, towards the trucks.
    heli().pose = {convoy.pose.position + FixedVec3{units(-12), units(-90), units(20)}, kQuarterTurn};
    heli_ResetMotion(heli());
    game.wait(1500);
    player_State.targetingMode = int(SensorRanking::NearestLock);

    std::vector<const WorldObject*> locked;
    // The convoy has three trucks, so the fourth press has to come round to the first lock.
    for (int press = 0; press < 4; ++press) {
        game.press('V');
        locked.push_back(heli_LockedTarget(heli()));
    }
    ASSERT_TRUE(locked[0] && locked[1] && locked[2]);
    EXPECT_NE(locked[0], locked[1]);
    EXPECT_NE(locked[1], locked[2]);
    EXPECT_NE(locked[0], locked[2]);
    EXPECT_EQ(locked[3], locked[0]) << "past the third the lock starts again";
}

TEST_F(Gunship, DecoysAHeatSeekerWithFlares)
{
    constexpr int kHeatSeeker = 4604;
    obj_KillGroup(kHelicopters);
    obj_KillGroup(kConvoy);
    takeOff();
    game.press('H');
    // One flare is gone by hand. The later check for fewer than this number therefore shows that
    // another left without a key press.
    EXPECT_EQ(gunship().flareCount, kFullFlares - 1);
    EXPECT_GT(ffb_State.flare, 0);

    // A seeker lags behind a gunship that crosses its path, and so do the flares.
    hoverBefore(firstOf(kLaunchers), 180);
    ASSERT_TRUE(game.waitUntil([] { return player_State.missileWarning != 0; }, 20'000));
    // The missile warning tells that a seeker is on its way, which is why the lookup isn't checked
    // for null.
    const WorldObject& seeker = *roundInFlight(kHeatSeeker);
    heli().pose.heading = kQuarterTurn;
    heli_ResetMotion(heli());
    // The launcher lies along x, so speed along y carries the gunship across the seeker's path.
    heli().velocity.y = units(0.7);
    game.setFrameTime(32);
    game.keyDown('W');
    EXPECT_TRUE(game.waitUntil([] { return gunship().flareCount < kFullFlares - 1; }, 500)) << "they leave unasked";
    // The seeker must still be flying when it loses its target. Without the inList test, one that
    // had already burst could pass for decoyed.
    EXPECT_TRUE(game.waitUntil([&] { return seeker.inList && !seeker.round.guidance.target; }, 2000));
}

TEST_F(Gunship, ALauncherThatAHeatSeekerClosesOnDropsFlaresOnTheGround)
{
    constexpr int kGroundFlare = 4608;
    obj_KillGroup(kHelicopters);
    obj_KillGroup(kConvoy);
    const WorldObject* target = lockOnto(kLaunchers, '3');
    ASSERT_TRUE(target && target->group == kLaunchers);

    fire();
    ASSERT_TRUE(game.waitUntil([] { return roundInFlight(kGroundFlare) != nullptr; }, 8000));
    const WorldObject& flare = *roundInFlight(kGroundFlare);
    EXPECT_LT(geo_Length(flare.pose.position - target->pose.position), units(10));
    EXPECT_GT(flare.heatSignature, 0);
    game.wait(300);
    captureFrame("gunship_ground_flares");
}

TEST_F(Gunship, FeelsAHitAndWarnsOfItsEngines)
{
    obj_KillGroup(kHelicopters);
    obj_KillGroup(kConvoy);
    takeOff();
    // Leaves just over a quarter of full health, so that a hit takes it below: from 200 points, 51
    // remain. The gunship still has to survive that hit.
    heli().health = std::int16_t(heli().item->hp / 4 + 1);
    hoverBefore(firstOf(kLaunchers), 180);
    EXPECT_TRUE(game.waitUntil([] { return gunship().warnings.has(HeliWarning::Engines); }, 20'000));
    EXPECT_GT(heli().health, 0);
    EXPECT_GT(ffb_State.hit, 0);
}

TEST_F(Gunship, TheRaidersSetDownOnceTheirFuelBurns)
{
    ASSERT_EQ(raiders().size(), 2u);
    EXPECT_TRUE(allRaidersAre(AIState::HeloFollowWp));
    // They stand on their pads until their rotors are up to speed; only a landing from their patrol shows the order.
    const auto aloft = [] {
        return std::ranges::all_of(raiders(), [](const WorldObject* raider) { return clearance(*raider) > units(15); });
    };
    ASSERT_TRUE(game.waitUntil(aloft, 60'000));
    // A second look after a pause makes sure that the raiders stay up on patrol and did not merely
    // pass the height once.
    game.wait(2000);
    ASSERT_TRUE(aloft());
    for (const WorldObject* raider : raiders())
        EXPECT_TRUE(raider->aiBlock->state != AIState::HeloLand && raider->aiBlock->state != AIState::HeloPretty)
            << "nothing sends them down before the depot burns";

    obj_KillGroup(kDepot);
    ASSERT_TRUE(game.waitUntil([] { return allRaidersAre(AIState::HeloLand); }, 20'000));
    // Checked as soon as the order is seen, before the raiders have had time to sink below 15
    // units.
    EXPECT_TRUE(aloft()) << "they come down from where the order finds them";
    ASSERT_TRUE(game.waitUntil([] { return allRaidersAre(AIState::HeloPretty); }, 120'000));
    for (const WorldObject* raider : raiders())
        EXPECT_LT(clearance(*raider), units(3));
    game.wait(2000);
    EXPECT_TRUE(allRaidersAre(AIState::HeloPretty)) << "they stay down";
    hoverBefore(*raiders().front(), 40);
    heli().pose.position.z = raiders().front()->pose.position.z + units(6);
    game.wait(160);
    captureFrame("gunship_raider_landed");
}

TEST_F(Gunship, TheRaidersBreakOffTheirPatrolWhenTheirBaseLosesALauncher)
{
    ASSERT_EQ(raiders().size(), 2u);
    for (const WorldObject* raider : raiders()) {
        EXPECT_EQ(raider->aiBlock->state, AIState::HeloFollowWp);
        EXPECT_EQ(raider->aiBlock->alert, AlertLevel::Green);
    }

    // Only one launcher is destroyed, not the group, and that has to be enough to put both raiders
    // on red alert.
    obj_KillById(firstOf(kLaunchers).id);
    ASSERT_TRUE(game.waitUntil([] { return allRaidersAre(AIState::HeloEvade); }, 2000));
    for (const WorldObject* raider : raiders())
        EXPECT_EQ(raider->aiBlock->alert, AlertLevel::Red);
    // The raiders' group number also serves as the number of their side here.
    EXPECT_EQ(side_Get(kHelicopters)->state, AlertLevel::Red);
    game.wait(3000);
    hoverBefore(*raiders().front(), 40);
    captureFrame("gunship_raider_evades");
}

TEST_F(Gunship, TheConvoyClosesUpWhenItLosesATruckAndPullsOverOnceTheDepotBurns)
{
    ASSERT_EQ(driven(kConvoy).size(), 3u);
    game.wait(3000);
    EXPECT_TRUE(allAre(kConvoy, AIState::GroundFollowWp));
    obj_KillById(firstOf(kConvoy).id);
    // The count belongs in the condition, because an empty convoy would satisfy allAre() too.
    ASSERT_TRUE(game.waitUntil([] { return driven(kConvoy).size() == 2u && allAre(kConvoy, AIState::GroundFormation); },
                               10'000));
    for (const WorldObject* truck : driven(kConvoy)) {
        // The default state must change along with the current one, or the trucks could fall back
        // to following waypoints.
        EXPECT_EQ(truck->aiBlock->defaultState, AIState::GroundFormation);
        EXPECT_GT(truck->aiBlock->combatSpeed, truck->aiBlock->patrolSpeed);
    }
    EXPECT_TRUE(game.waitUntil(
        [] {
            return std::ranges::all_of(driven(kConvoy), [](const WorldObject* truck) {
                return truck->aiBlock->goal.speed == truck->aiBlock->combatSpeed;
            });
        },
        3000))
        << "they hurry on";
    // The destroyed truck is no longer listed, so the front is now a survivor.
    const FixedVec3 before = driven(kConvoy).front()->pose.position;
    game.wait(2000);
    EXPECT_FALSE(geo_WithinCube(driven(kConvoy).front()->pose.position, before, units(1))) << "still on the road";

    obj_KillGroup(kDepot);
    ASSERT_TRUE(game.waitUntil([] { return allAre(kConvoy, AIState::GroundPretty); }, 20'000));
    std::vector<FixedVec3> parked;
    for (const WorldObject* truck : driven(kConvoy))
        parked.push_back(truck->pose.position);
    game.wait(4000);
    for (std::size_t i = 0; i < parked.size(); ++i) {
        // Parked trucks must not move at all, so the positions are compared exactly. The indexes
        // match because driven() keeps the store's order and no truck dies in between.
        EXPECT_EQ(driven(kConvoy)[i]->pose.position, parked[i]) << i;
        EXPECT_EQ(driven(kConvoy)[i]->aiBlock->defaultState, AIState::GroundPretty) << i;
    }
    hoverBefore(*driven(kConvoy).front(), 30);
    heli().pose.position.z = driven(kConvoy).front()->pose.position.z + units(8);
    game.wait(160);
    captureFrame("gunship_convoy_parked");
}

TEST_F(Gunship, AFreighterSunkOverTheLakesTrenchRearsUpAndGoesDownWhole)
{
    obj_KillGroup(kLaunchers);
    obj_KillGroup(kHelicopters);
    const auto freighter = std::ranges::find_if(obj_Store.items, [](const WorldObject& item) {
        return item.inUse() && obj_ItemId(item) == sample::kFreighter;
    });
    ASSERT_NE(freighter, obj_Store.items.end()) << "a freighter on the lake";
    // The reference is to the slot in the object store, so inUse() can still be asked after the
    // ship has gone.
    const WorldObject& ship = *freighter;
    ASSERT_GT(env_Settings.waterHeight - terrain_GetHeight(ship.pose.position.x, ship.pose.position.y), units(10));

    // She lists first; only then does the bow come up, and in deep water it goes on up past an eighth of a turn.
    obj_KillById(ship.id);
    Angle steepest = 0;
    bool photographed = false;
    // Pumps the game directly instead of using waitUntil(), to catch the steepest pitch of the
    // whole sinking. The loop gives up after 200 seconds' worth of pumps.
    for (int pump = 0; pump < 200 * kPumpsPerSecond && ship.inUse(); ++pump) {
        gameloop_Pump();
        steepest = std::max(steepest, ship.pose.pitch);
        if (!photographed && ship.pose.pitch > angle_FromDegrees(40)) {
            const FixedVec3 eye = ship.pose.position + FixedVec3{units(-70), units(-50), units(15)};
            const FixedVec3 middle = geo_Raised(ship.pose.position, units(5));
            cam_State.mode = CameraMode::Still;
            cam_State.pose = {eye, geo_Bearing(eye, middle), geo_Elevation(eye, middle)};
            // The camera has just been moved, so the world is drawn from the new place before the
            // picture is taken.
            for (int frame = 0; frame < 2; ++frame)
                gameloop_RenderWorld();
            captureFrame("freighter_capsizing");
            photographed = true;
        }
    }
    EXPECT_GT(steepest, angle_FromDegrees(60));
    EXPECT_FALSE(ship.inUse()) << "the lake keeps her";
}

TEST_F(Gunship, FliesOffToTheTallyWhenTheMissionIsWon)
{
    takeOff();
    for (Group group : {kLaunchers, kConvoy, kDepot, kHelicopters})
        obj_KillGroup(group);
    ASSERT_TRUE(game.waitUntil(cine_IsPlaying, 20'000));
    const auto distance = [] { return math_ApproxDistPoints(cine_GetCameraPos().position, heli().pose.position); };
    // The camera must first be left more than 100 units behind. Only then does a distance under 50
    // prove that the gunship comes past it, and not just that the scene began close by.
    EXPECT_TRUE(game.waitUntil([&] { return distance() > units(100); }, 30'000));
    EXPECT_TRUE(game.waitUntil([&] { return distance() < units(50); }, 30'000));
    captureFrame("gunship_fly_by");
    EXPECT_TRUE(game.waitUntil(
        [] {
            return std::ranges::any_of(cine_State.events,
                                       [](const auto& event) { return event->type() == CineType::Counter; });
        },
        30'000));
}

TEST_F(Gunship, SurvivesTheTripOverTheNetwork)
{
    takeOff();
    WorldObject copy{};
    // The copy starts out zeroed and needs a unit of its own to receive the target, and the item
    // that sets its full health.
    UnitState unit;
    copy.item = heli().item;
    copy.unit = &unit;
    std::array<std::byte, 64> buffer;
    // Packs one part of the gunship's state as a client, then applies it to the copy as the host.
    // The last bytes can be withheld to imitate a cut-off record. Returns the size packed, which
    // the checks below hold fixed.
    const auto send = [&](HeliPart part, std::size_t lost = 0) {
        ByteWriter out(buffer);
        NetStateContext packing{heli(), NetStateMode::ClientPacks, int(part), &out};
        EXPECT_TRUE(heli_SerializeState(packing));
        ByteReader in(out.written().first(out.size() - lost));
        NetStateContext applying{copy, NetStateMode::HostApplies, int(part), nullptr, &in};
        heli_SerializeState(applying);
        return out.size();
    };

    heli().health = kCheatHealth;
    EXPECT_EQ(send(HeliPart::Condition), 4u);
    EXPECT_EQ(copy.health, heli().item->hp) << "no more than a sound gunship has";

    heli_Pilot.collisionDamage = 25;
    // One byte short, the record has to be refused whole: the position stays at zero and the
    // damage isn't taken off.
    send(HeliPart::Motion, 1);
    EXPECT_EQ(copy.gunship.netPosition, FixedVec3{}) << "a short record";
    // Set afresh for the second record. The copy ends 25 below full health and not 50, so the
    // damage in the short record was never counted. From 200 points that leaves 175.
    heli_Pilot.collisionDamage = 25;
    gunship().aimPoint.x = units(-3.5);
    EXPECT_EQ(send(HeliPart::Motion), 43u);
    EXPECT_EQ(copy.gunship.netPosition, heli().matrix.translation);
    // The aim point travels in whole units, and -3.5 arrives as -4, where cutting towards zero
    // would give -3.
    EXPECT_EQ(copy.gunship.aimPoint.x, units(-4));
    EXPECT_EQ(copy.health, heli().item->hp - 25);

    heli().unit->target = &firstOf(kConvoy);
    EXPECT_EQ(send(HeliPart::Target), 4u);
    // The very same object must come out, though the record is only 4 bytes long.
    EXPECT_EQ(unit.target, &firstOf(kConvoy));

    const auto loaded = gunship().stations;
    // The host must not take over these 15 rockets: the copy has to end with the load noted before
    // the change.
    gunship().stations[0] = station_Make(HeliWeapon::Hydra, 15);
    gunship().gunRounds = 60000;
    EXPECT_EQ(send(HeliPart::Stores), 16u);
    EXPECT_EQ(copy.gunship.stations, loaded);
    EXPECT_EQ(copy.gunship.gunRounds, heli_FullCannonRounds()) << "no more rounds than a full cannon";
}

// The HUD's health bar and weapon plate lie over the lower corners of the view, so the cockpit's instrument board,
// seen without the HUD, has to leave those corners to the canopy frame and the ground; the mini-map, above the plate,
// shows only the ground through the canopy.
class GunshipCockpit : public testing::TestWithParam<VideoMode> {};

TEST_P(GunshipCockpit, TheInstrumentBoardAndTheCanopyFrameLeaveTheHudClear)
{
    installSampleData();
    // The screen size is read when the game starts, so it has to be set before the Scenario is
    // made. The check of the width below makes sure that it took effect.
    presetSetting("game_res", std::to_string(GetParam()));
    Scenario game({"/NOHUD"});
    ASSERT_TRUE(game.startMission("gunship.bms"));
    ASSERT_EQ(hud2d_Screen.width, main_ModeSize(GetParam()).width);
    game.setFrameTime(160);
    game.wait(1000);
    const Frame bare = captureFrame("gunship_cockpit_bare_" + std::to_string(hud2d_Screen.width));

    // Turns virtual screen coordinates, in which the layout is given, into pixels of the current
    // mode. The conversion changes its arguments in place. At 640 by 480 the point 512, 660 comes
    // out near 320, 412.
    const auto pixelAt = [](int x, int y) {
        hud2d_ToScreen(hud2d_Screen, x, y);
        return GhwPoint{x, y};
    };
    const GhwPoint onBoard = pixelAt(512, 660); // Above the middle screen.
    const std::uint32_t board = bare.at(onBoard.x, onBoard.y);
    // Counts the pixels in a virtual rectangle whose colour is within 8 of the board sample,
    // leaving out the right and bottom edges.
    const auto boardPixels = [&](GhwRect area) {
        const GhwPoint first = pixelAt(area.x1, area.y1);
        const GhwPoint last = pixelAt(area.x2, area.y2);
        int found = 0;
        for (int y = first.y; y < last.y; ++y)
            for (int x = first.x; x < last.x; ++x)
                found += colorDistance(bare.at(x, y), board) <= 8;
        return found;
    };
    const HudLayout& layout = hud_Layout;
    const GhwRect health{layout.healthBar.x, layout.healthBar.y - 14, layout.healthBar.x + layout.healthBarSize.width,
                         layout.healthBar.y + layout.healthBarSize.height};
    const GhwRect plate{layout.plate.x, layout.plate.y, layout.miniMap.x2, kVirtualScreenHeight - 12};

    // Guards the two checks after it: were the sample not typical of the board, they would pass
    // for nothing. At 640 by 480 this strip is only about 62 by 6 pixels, hence the low limit.
    EXPECT_GT(boardPixels({462, 655, 562, 665}), 100) << "the board itself";
    EXPECT_LT(boardPixels(health), 20);
    EXPECT_LT(boardPixels(plate), 20);

    // The same view without the cockpit differs from it in the map's disc only where the cockpit lies across it.
    profile_Options.viewFlags.clear(PlayerViewFlag::FirstPersonModels);
    game.wait(200);
    const Frame outside = captureFrame("gunship_cockpit_hidden_" + std::to_string(hud2d_Screen.width));
    const GhwRect& map = layout.miniMap;
    const GhwPoint centre = pixelAt((map.x1 + map.x2) / 2, (map.y1 + map.y2) / 2);
    const int radius = pixelAt(map.x2, map.y2).x - centre.x;
    int covered = 0;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            const int dx = x - centre.x, dy = y - centre.y;
            // The map is round, so only pixels within its radius count, and the corners of its
            // square are left out.
            covered += dx * dx + dy * dy <= radius * radius && colorDistance(bare.at(x, y), outside.at(x, y)) > 16;
        }
    }
    // The disc covers about 3.14 times the radius squared, so some 0.3 percent of it may be
    // hidden. A radius of 50 pixels allows fewer than 25 out of about 7,850.
    EXPECT_LT(covered, radius * radius / 100) << "pixels of the map that the cockpit hides";
}

INSTANTIATE_TEST_SUITE_P(, GunshipCockpit, testing::Values(kMode640x480, kMode800x600, kMode1024x768),
                         [](const testing::TestParamInfo<VideoMode>& mode) {
                             // GoogleTest wants a unique name of letters and digits for each
                             // parameter. The three widths differ, which gives at640, at800 and
                             // at1024.
                             return "at" + std::to_string(main_ModeSize(mode.param).width);
                         });

} // namespace
