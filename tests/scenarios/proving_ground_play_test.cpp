// The proving ground as a player meets it: on foot, and with real rounds.

#include "audio/audio.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "characters/ai/ai_block.h"
#include "characters/player.h"
#include "characters/soldier.h"
#include "core/input/message_lines.h"
#include "hud/command_map/widgets.h"
#include "mission/script/script_sound.h"
#include "mission/script/store.h"
#include "models/dynamic_light_table.h"
#include "models/dynamic_lights.h"
#include "models/model_object.h"
#include "render/environment/env_transitions.h"
#include "render/object_lighting.h"
#include "tests/scenarios/proving_ground.h"
#include "tests/support/scripted_sound.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/contacts.h"
#include "world/doors.h"
#include "world/draw_types.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/item_ids.h"
#include "world/mission_header.h"
#include "world/player_options.h"
#include "world/sides.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"
#include "world/weapon_slot.h"

#include <algorithm>

namespace {

using namespace sample;

// The mission's ids of the rifleman in the camp and of the gun truck in the motor pool, which its triggers name.
constexpr int kCampRiflemanId = 22, kMotorPoolTruckId = 23;
// Item ids of the pick-ups themselves, not of the weapons: takeUp() finds the object by such an id
// and stands the player on it.
constexpr int kRevolver = 4628, kRocketTube = 4629;

// Puts the player before an exhibit and lets him walk, look and shoot. Places are given in an
// exhibit's own axes through pointOf(), so a test does not depend on where on the range the
// exhibit stands. standAt() and face() place the player, and the game then runs for a while before
// anything is checked.
class InPlay : public ProvingGround {
protected:
    void SetUp() override
    {
        // The base starts the mission and sets 500 ms frames, so the finer step below has to come
        // after it or it would be overwritten.
        ProvingGround::SetUp();
        game.setFrameTime(100);
    }

    static WorldObject& player() { return *player_State.object; }

    // Whether a message line said just these words, or began with them.
    static bool said(std::string_view words)
    {
        // The whole history is searched, not just the newest line, so words once spoken go on
        // being found while the history holds them. Tests therefore check that a line is absent
        // before they cause it.
        return std::ranges::any_of(msg_Lists.messageHistory,
                                   [&](const MessageLine& line) { return line.text.view() == words; });
    }
    static bool saidFirst(std::string_view words)
    {
        return std::ranges::any_of(msg_Lists.messageHistory,
                                   [&](const MessageLine& line) { return line.text.view().starts_with(words); });
    }

    // In the object's own axes: ahead, to its left, and up.
    static FixedVec3 pointOf(const WorldObject& object, double x, double y, double z = 0)
    {
        // The matrix is built anew on each call, so the point follows an object that has moved
        // since. As y counts to the left, pointOf(lorry, 0, -14) lies 14 units to the lorry's
        // right.
        return math_TransformPoint(obj_BuildMatrix(object),
                                   {fixed_FromFloat(x), fixed_FromFloat(y), fixed_FromFloat(z)});
    }

    static double distanceTo(const FixedVec3& point)
    {
        // The height is left out: this is the distance over the ground, so a point at an object's
        // foot can be compared with a player who stands higher or lower.
        const FixedVec3 gap = point - player().pose.position;
        return fixed_ToFloat(geo_Length({gap.x, gap.y, 0}));
    }

    static void face(const FixedVec3& point)
    {
        // The angles are measured from the eye, not from the position at his feet; over a short
        // distance the difference in pitch would carry a shot past its mark.
        const FixedVec3 eye = geo_Raised(player().pose.position, player_State.eyeHeight);
        player().pose.heading = player().soldier.bodyHeading = geo_Bearing(eye, point);
        player().pose.pitch = geo_Elevation(eye, point);
    }

    void standAt(const FixedVec3& spot, const FixedVec3& facing)
    {
        // The height of the spot is ignored. With terrain at 5 and water at 3 the floor is max(5,
        // 2) = 5 and he starts at 6; over deep water the floor is 2 and he starts at the surface,
        // 3. Only the terrain counts, so a deck or an upper storey cannot be reached this way.
        const Fixed floor = std::max(terrain_GetHeight(spot.x, spot.y), env_Settings.waterHeight - kFixedOne);
        player().pose.position = {spot.x, spot.y, floor + kFixedOne};
        // He was moved without walking, so the lists of what is near him are rebuilt before the
        // game runs its next frame with them.
        obj_RebuildNeighbourLists();
        game.wait(500);
        // Only now, after he has dropped the last unit and come to rest, is his eye where the aim
        // has to be measured from.
        face(facing);
        game.wait(200);
    }

    // Fires at a fixed point until the condition holds, for 25 shots at most. The caller works the
    // point out once, so a target that walks away is not followed.
    bool shootUntil(const FixedVec3& point, const std::function<bool()>& done)
    {
        // The condition is asked before each shot, so none is fired when it already holds, and
        // once more at the end, so that the last shot counts too.
        for (int shots = 0; shots < 25 && !done(); ++shots) {
            face(point);
            game.click();
        }
        return done();
    }

    // Spawns the round directly instead of firing a weapon, so the player needs no launcher and no
    // ammunition; he is still passed as the one who fired it.
    static void launchRocketAt(const FixedVec3& point)
    {
        // He has to be turned before his pose is copied, as the rocket takes its heading and pitch
        // from that copy. Those angles were measured from the eye, hence the start at eye height.
        face(point);
        PosAngles launch = player().pose;
        launch.position.z += player_State.eyeHeight;
        rounds_Spawn(launch, &player(), ammodef_FindByName("AMMO_ROCKET"));
    }

    // Fires up to four rockets from 22 units away, half a second apart, and stops as soon as the
    // object is dead. The bearing is one of the world, not of the object: its heading is not
    // added.
    bool rocketUntilDead(WorldObject& object, double bearing, double height)
    {
        const FixedVec3 aim = pointOf(object, 0, 0, height);
        standAt(aim + geo_Along(angle_FromDegrees(bearing), fixed_FromUnits(22)), aim);
        for (int rockets = 0; rockets < 4 && !object.has(ObjectFlag::Dead); ++rockets) {
            launchRocketAt(aim);
            game.wait(500);
        }
        return object.has(ObjectFlag::Dead);
    }
    // The guardhouse's one lamp, found by its bulb in the back room.
    DynLightHandle guardhouseLamp()
    {
        // The search box reaches half a unit each way from the bulb, so it is one unit wide and
        // leaves the lamp a little room. The count is checked with EXPECT, since ASSERT cannot be
        // used in a function that returns a value; a search without a result gives an empty
        // handle.
        const FixedVec3 bulb = pointOf(exhibit(kGuardhouse), 3, -0.3, 2.65);
        const FixedVec3 reach{kFixedHalf, kFixedHalf, kFixedHalf};
        const std::span<const DynLightHandle> found = dynlight_FindInBox(bulb - reach, bulb + reach);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? DynLightHandle{} : found.front();
    }

    // A still view from the guardhouse's door over its back room to the cots.
    Frame lookIntoTheBackRoom(const std::string& name)
    {
        // The eye and the point are the same on each call, so frames taken at different moments
        // can be compared pixel by pixel, and fixed areas of the picture keep their meaning.
        const WorldObject& house = exhibit(kGuardhouse);
        const FixedVec3 eye = pointOf(house, 0.7, 3, 2);
        return viewFrom(eye, pointOf(house, 4.5, -1.2, 0.4), name);
    }
};

// First the player walks into a wall, then he turns his back to it so that the chase camera would
// have to stand inside the house, and last he walks clear so that the camera can fall back to its
// full distance.
TEST_F(InPlay, AWallStopsThePlayerAndHoldsTheChaseCameraOut)
{
    WorldObject& house = exhibit(kHouse);
    standAt(pointOf(house, 7, 2), pointOf(house, 0, 2, 1.5));
    game.hold('W', 2500);
    // The wall's face is 3.5 units ahead of the house's origin. He started at 7 and walked
    // inwards, and should be held between 0.2 and 0.7 units from it.
    EXPECT_NEAR(distanceTo(pointOf(house, 3.5, 2)), 0.45, 0.25);
    captureFrame("play_at_the_wall");

    // About 4 units from the origin and facing outwards, he has the wall close behind him; a
    // camera 3 units back would be at about 1, well inside the house.
    face(pointOf(house, 30, 2, 1.5));
    cam_SetTarget(&player(), CameraMode::Chase);
    cam_State.chaseDistance = fixed_FromUnits(3);
    game.hold('W', 300);
    game.wait(600);
    // A tiny probe at the camera's place, to ask the collision code whether that place touches the
    // house.
    const Probe camera{cam_State.pose.position, kFixedOne / 32};
    EXPECT_FALSE(obj_FindContact({&camera, 1}, house));
    // Clearly less than the 3 units asked for, so the camera was drawn in and did not merely
    // happen to be clear of the wall.
    EXPECT_LT(distanceTo(camera.centre), 2.5);
    captureFrame("play_chase_by_the_wall");

    game.hold('W', 1500);
    game.wait(600);
    EXPECT_NEAR(distanceTo(cam_State.pose.position), 3, 0.2);
}

// How far the camera is outside the nearest part of the player's own body; below 0 it is inside him.
double cameraClearanceOfThePlayer()
{
    // Takes the distance from the camera to the centre of each part of the body, less that part's
    // hit radius, and keeps the least. A camera 0.5 from the centre of a part with radius 0.3 has
    // a clearance of 0.2. Parts without a radius are passed over, and with no part to measure the
    // result is infinity.
    WorldObject& player = *player_State.object;
    const FixedMatrix* nodes = drawtype_OrgMatrix(*player.model, player);
    const std::vector<CollisionNode>& parts = player.model->collision.nodes;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t part = 0; nodes && part < parts.size(); ++part) {
        const FixedVec3 centre = math_TransformPoint(nodes[part], parts[part].box.centre());
        if (parts[part].hitRadius > 0)
            least = std::min<double>(
                least, fixed_ToFloat(geo_Length(cam_State.pose.position - centre) - parts[part].hitRadius));
    }
    return least;
}

// In the open and with moderate looks up and down. Steeply upwards the ground holds the camera up under him, and a
// wall close behind presses it in to just behind his eyes: both bring it into his body.
TEST_F(InPlay, TheChaseViewStaysOutsideThePlayerAsHeWalksTurnsAndChangesStance)
{
    struct Step {
        const char* what;
        int key;     // Held for the step; 0 for none.
        int pressed; // Pressed as the step begins; 0 for none.
        int mouseX, mouseY;
    };
    // The steps run on from one another without a reset, so their order matters: stance, place and
    // view carry over. The mouse moves apply ten times in each step, so looking up moves it by
    // -250 in all, and looking down by +500, which ends 250 below where it began.
    constexpr Step kSteps[] = {
        {"standing", 0, 0, 0, 0},
        {"walking", 'W', 0, 0, 0},
        {"backing", 'S', 0, 0, 0},
        {"turning", 0, 0, 150, 0},
        {"walking and turning", 'W', 0, -150, 0},
        {"looking up", 0, 0, 0, -25},
        {"looking down", 0, 0, 0, 50},
        {"crouching", 0, 'X', 0, 0},
        {"crawling on", 'W', 'Z', 0, 0},
        {"prone and turning", 0, 0, 150, 0},
        {"prone, looking up", 0, 0, 0, -60},
        {"standing up", 0, 'C', 0, 0},
        {"running back", 'S', 0, 100, 0},
        {"jumping", 0, VirtualKey::Space, 0, 0},
    };
    game.setFrameTime(48);
    game.press(VirtualKey::F3);
    ASSERT_EQ(cam_State.mode, CameraMode::Chase);
    game.wait(1000);
    for (const Step& step : kSteps) {
        if (step.pressed)
            game.press(step.pressed);
        if (step.key)
            game.keyDown(step.key);
        // Starts afresh for each step, so that a failure names the step in which the camera came
        // too close.
        double least = std::numeric_limits<double>::infinity();
        for (int part = 0; part < 10; ++part) {
            // The wait serves to take samples: its condition notes the clearance and then always
            // yields false through the comma, so it runs its full 150 ms. Ten of them make a step
            // of 1.5 seconds.
            game.moveMouseBy(step.mouseX, step.mouseY);
            (void)game.waitUntil([&] { return least = std::min(least, cameraClearanceOfThePlayer()), false; }, 150);
        }
        // Released before the next step, which may hold another key or none.
        if (step.key)
            game.keyUp(step.key);
        EXPECT_GT(least, 0.05) << step.what;
    }
    captureFrame("play_chase_after_the_walk");
}

// Follows the script's remarks in the order in which they are earned. Each is shown to be absent
// before its cause and present soon after it, so a remark made too early fails the test as well.
TEST_F(InPlay, RangeControlSpeaksOfTheChaseViewAndOfTheLorryAsItIsHit)
{
    const auto lorrySaid = [&] { return saidFirst("Range control: hit on the lorry."); };
    WorldObject& lorry = exhibit(kParkedTruck);
    game.wait(500);
    EXPECT_FALSE(saidFirst("Range control"));

    game.press(VirtualKey::F3);
    EXPECT_TRUE(game.waitUntil([&] { return saidFirst("Range control: that is you from behind."); }, 2000));
    game.press(VirtualKey::F1);

    standAt(pointOf(lorry, 0, -14), pointOf(lorry, 0, 0, 1.2));
    EXPECT_FALSE(lorrySaid());
    EXPECT_TRUE(shootUntil(pointOf(lorry, 0, 0, 1.2), [&] { return lorry.health < lorry.item->hp; }));
    EXPECT_TRUE(game.waitUntil(lorrySaid, 1000));
    captureFrame("play_range_control");
    EXPECT_FALSE(saidFirst("Range control: the lorry is half gone."));

    // The health is set straight to just under half instead of being shot away: with 400 hit
    // points, 400 / 2 - 10 = 190. The script has to notice the value itself.
    lorry.health = std::int16_t(lorry.item->hp / 2 - 10);
    EXPECT_TRUE(game.waitUntil([&] { return saidFirst("Range control: the lorry is half gone."); }, 2000));
}

// The squad goes from green to yellow at the first hit and back to green below half health. Both
// the state of the group and the alert of the teammate's own unit are checked, as the order has to
// reach the man and not only the group's record.
TEST_F(InPlay, TheCalledUpSquadStandsToAtTheFirstHitOnTheLorryAndDownWhenItIsHalfGone)
{
    constexpr int kCalledUpTeammate = 5311;
    WorldObject& lorry = exhibit(kParkedTruck);
    const WorldObject& teammate = exhibit(kCalledUpTeammate);
    // squadState() dereferences the group, so the test has to stop here if there is none.
    ASSERT_TRUE(side_Get(teammate.group));
    const auto squadState = [&] { return side_Get(teammate.group)->state; };
    game.wait(500);
    EXPECT_EQ(squadState(), AlertLevel::Green);

    standAt(pointOf(lorry, 0, -14), pointOf(lorry, 0, 0, 1.2));
    EXPECT_TRUE(shootUntil(pointOf(lorry, 0, 0, 1.2), [&] { return lorry.health < lorry.item->hp; }));
    EXPECT_TRUE(game.waitUntil([&] { return said("Range control: squad, stand to."); }, 1000));
    EXPECT_EQ(squadState(), AlertLevel::Yellow);
    EXPECT_EQ(teammate.unit->alert, AlertLevel::Yellow);
    EXPECT_FALSE(said("Range control: squad, stand down."));

    lorry.health = std::int16_t(lorry.item->hp / 2 - 10);
    EXPECT_TRUE(game.waitUntil([&] { return said("Range control: squad, stand down."); }, 2000));
    EXPECT_EQ(squadState(), AlertLevel::Green);
    EXPECT_EQ(teammate.unit->alert, AlertLevel::Green);
    captureFrame("play_squad_stands_down");
}

// Three effects of the script in turn: the teammate's arrival is announced, then a hit on the
// lorry both hands the camp's rifleman over to the squad and lowers the tailgate of the gun truck.
TEST_F(InPlay, RangeControlSeesTheTeammateAtTheFiringPointAndTakesTheCampRiflemanIntoTheSquad)
{
    const auto atFiringPoint = [&] { return said("Range control: Sgt. Varga is at the firing point."); };
    EXPECT_FALSE(atFiringPoint());
    game.wait(30'000);
    EXPECT_TRUE(game.waitUntil(atFiringPoint, 2000));

    WorldObject& lorry = exhibit(kParkedTruck);
    WorldObject& rifleman = *obj_FindById(kCampRiflemanId);
    // Kept as a reference, so the later checks read the ramp as it moves. Its value runs from 0,
    // shut, to kFixedOne, fully down.
    const AIBlock& truck = *obj_FindById(kMotorPoolTruckId)->aiBlock;
    EXPECT_EQ(rifleman.think, org_ControlOrg1);
    EXPECT_EQ(truck.ramps[0].value, 0);
    photograph(*obj_FindById(kMotorPoolTruckId), "tailgate_up", 200);
    standAt(pointOf(lorry, 0, -14), pointOf(lorry, 0, 0, 1.2));
    EXPECT_TRUE(shootUntil(pointOf(lorry, 0, 0, 1.2), [&] { return lorry.health < lorry.item->hp; }));
    // The squad's hold on him shows in his think function, which changes from org_ControlOrg1 to
    // org_ControlOrg0.
    EXPECT_TRUE(game.waitUntil([&] { return rifleman.think == org_ControlOrg0; }, 1000));
    EXPECT_TRUE(said("Range control: Pte. Lund, fall in with the squad. The gun truck is open for you."));
    EXPECT_TRUE(game.waitUntil([&] { return truck.ramps[0].value > 0; }, 500));
    EXPECT_LT(truck.ramps[0].value, kFixedOne) << "the tailgate takes two seconds to come down";
    // Longer than the two seconds that the tailgate needs, so it must have reached its end and
    // stopped, with a direction of 0.
    game.wait(2500);
    EXPECT_EQ(truck.ramps[0].value, kFixedOne);
    EXPECT_EQ(truck.ramps[0].direction, 0);
    photograph(*obj_FindById(kMotorPoolTruckId), "tailgate_down", 200);
}

TEST_F(InPlay, RangeControlNoticesThePlayerTakingTheFlag)
{
    const auto taken = [] { return saidFirst("Range control: you have the flag."); };
    WorldObject& flag = exhibit(kItemNeutralFlag);
    // From 2.5 units behind the flag he walks straight through its place, so that he takes it by
    // touch.
    standAt(pointOf(flag, -2.5, 0), pointOf(flag, 0, 0, 1));
    EXPECT_FALSE(taken());
    game.hold('W', 2000);
    // He carries the very object that stood there, not a copy of it.
    EXPECT_EQ(player().carriedObject, &flag);
    EXPECT_TRUE(game.waitUntil(taken, 1000));
}

// The rifleman reacts to distance: at 2 units he kneels, at 5 he stands up again.
TEST_F(InPlay, TheCampRiflemanKneelsForAPlayerBesideHimAndStandsWhenHeLeaves)
{
    const WorldObject& rifleman = *obj_FindById(kCampRiflemanId);
    EXPECT_NE(rifleman.soldier.animation, AnimId::IdleCrouch);
    standAt(pointOf(rifleman, 2, 0), pointOf(rifleman, 0, 0, 1));
    EXPECT_TRUE(game.waitUntil([&] { return rifleman.soldier.animation == AnimId::IdleCrouch; }, 2000));
    // A second look after a pause tells a lasting pose from one that he only passes through.
    game.wait(1500);
    EXPECT_EQ(rifleman.soldier.animation, AnimId::IdleCrouch) << "he stays down while the player is there";
    photograph(rifleman, "rifleman_kneels", 20);

    standAt(pointOf(rifleman, 5, 0), pointOf(rifleman, 0, 0, 1));
    EXPECT_TRUE(game.waitUntil([&] { return rifleman.soldier.animation == AnimId::Idle; }, 2000));
}

TEST_F(InPlay, AtTheStoresThePlayerDrawsEveryWeaponThroughTheCommandMap)
{
    // A slot may be empty, so its weapon is tested before its name is read.
    const auto carries = [](std::string_view weapon) {
        return std::ranges::any_of(*player_State.slots, [&](const WeaponSlot& slot) {
            return slot.weapon && slot.weapon->name.view() == weapon;
        });
    };
    const auto press = [this](std::string_view label) {
        const auto button = std::ranges::find_if(
            cmap_Buttons(), [&](const CmapButton& each) { return each.used && each.label.view() == label; });
        // Without such a button there is no rectangle to click, so this returns from the lambda
        // before the iterator is used.
        ASSERT_NE(button, cmap_Buttons().end()) << label;
        game.clickAt(button->rect.x1 + 4, button->rect.y1 + 4);
    };
    const WorldObject& stores = exhibit(kStores);
    EXPECT_FALSE(player().has(ObjectFlag::InArmory));
    // The armoury works by place: only beside the stores does the player get the flag that lets
    // him ask for weapons.
    standAt(pointOf(stores, 0, 1.5), pointOf(stores, 0, 0, 1));
    EXPECT_TRUE(player().has(ObjectFlag::InArmory));
    EXPECT_FALSE(carries("WPN_ROCKET"));

    game.press(VirtualKey::Tab);
    ASSERT_TRUE(gameloop_State.commandMapOpen);
    press("Weapons");
    press("Request weapons");
    captureFrame("play_armoury");
    game.press(VirtualKey::Escape);
    EXPECT_TRUE(carries("WPN_ROCKET"));
    EXPECT_TRUE(carries("WPN_SEEKER"));
}

// A weapon from the armoury without animations, taken up with its key and seen as it is.
class RigidWeapon : public InPlay {
protected:
    // Where two frames differ: how many pixels, how many of them brighter, and the highest and leftmost.
    struct Changes {
        // The edges begin far beyond any picture, so the first differing pixel sets them. If
        // nothing differs they stay there and would pass as "to the right", which is why the
        // callers check the count as well.
        int count = 0, brighter = 0, left = 1 << 30, top = 1 << 30;
    };

    // The order of the frames matters: a pixel counts as brighter when the first frame outshines
    // the second. Differences of up to 8 are taken as noise.
    static Changes compare(const Frame& with, const Frame& without)
    {
        Changes changes;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                const std::uint32_t a = with.at(x, y), b = without.at(x, y);
                if (colorDistance(a, b) <= 8)
                    continue;
                ++changes.count;
                // Brightness is red and green together, without blue: 100 + 80 against 90 + 85 is
                // brighter, 180 to 175.
                changes.brighter += redOf(a) + greenOf(a) > redOf(b) + greenOf(b);
                changes.left = std::min(changes.left, x);
                changes.top = std::min(changes.top, y);
            }
        }
        return changes;
    }

    // Draws without running the game in between, so that pictures taken one after another show the
    // same moment and differ only in what was changed for them.
    static Frame draw(const std::string& name)
    {
        for (int frame = 0; frame < 2; ++frame)
            gameloop_RenderWorld();
        return captureFrame(name);
    }

    // The frame while the player's flag is set, for one drawn frame.
    static Frame drawWith(ObjectFlag flash, const std::string& name)
    {
        // The flag stands for exactly one drawn frame and is cleared before the capture, so the
        // next picture is free of the flash.
        player().flags.set(flash);
        gameloop_RenderWorld();
        player().flags.clear(flash);
        return captureFrame(name);
    }

    // Picks the weapon up and presses its key until it is in hand, loaded and still.
    void takeUp(int pickUpId, std::string_view weapon, char key)
    {
        // There may be no weapon in hand while he changes, so the pointer is tested before the
        // name.
        const auto holding = [&] { return player_CurrentWeapon() && player_CurrentWeapon()->name.view() == weapon; };
        const WorldObject& pickUp = exhibit(pickUpId);
        standAt(pickUp.pose.position, pointOf(pickUp, 0, 30, 1.6));
        // Several weapons can share a key, and each press moves on to the next of them. He stops
        // as soon as the right one is in hand, since a further press would take him past it.
        for (int press = 0; press < 3 && !holding(); ++press) {
            game.press(key);
            game.wait(1500);
        }
        // All of these have to hold before a picture is taken: a weapon still being raised or
        // loaded would shift between two frames, and an empty one could not fire.
        ASSERT_TRUE(game.waitUntil([&] {
            return holding() && player_State.weaponLowering == 0 &&
                   player().weaponSlot->currentAction == WeaponAction::Idle &&
                   weapon_ClipCount(*player().weaponSlot, player()) > 0;
        }));
        ASSERT_EQ(player_CurrentWeapon()->animPlayer, nullptr) << "it has no animations to pose it";
    }

    // The frame without the weapon's model.
    static Frame drawBare(std::string_view weapon, const std::string& name)
    {
        // The model is taken from the weapon's definition for the length of one picture. It has to
        // be put back, as later pictures draw the weapon from that same definition.
        WeaponDef& def = *weapon_FindByNameOrZero(weapon);
        ModelObject* const model = std::exchange(def.firstPersonModel, nullptr);
        const Frame bare = draw(name);
        def.firstPersonModel = model;
        return bare;
    }

    // What the weapon's model adds to the held frame: at least one part in shareOfPicture of it, right of its middle.
    static Changes seenInHand(const Frame& held, std::string_view weapon, const std::string& bareName,
                              int shareOfPicture)
    {
        // The weapon is whatever differs between the held frame and a bare one of the same moment.
        // In a picture of 1024 by 768 a share of 100 asks for more than 7864 pixels.
        const Frame bare = drawBare(weapon, bareName);
        EXPECT_FALSE(held.pixels.empty()) << weapon;
        const Changes model = compare(held, bare);
        EXPECT_GT(model.count, held.width * held.height / shareOfPicture) << weapon;
        // The leftmost pixel that changed is right of the middle, and so the whole weapon is.
        EXPECT_GT(model.left, held.width / 2) << weapon << " is held to the right";
        return model;
    }

    // A muzzle flash: at least leastPixels changed, nearly all of them brighter, right of the picture's middle.
    static Changes flashOver(const Frame& flashed, const Frame& held, int leastPixels)
    {
        const Changes flash = compare(flashed, held);
        EXPECT_GT(flash.count, leastPixels);
        // More than nine tenths, reckoned in whole numbers: of 100 changed pixels at least 91 have
        // to be brighter, as 90 * 10 is not above 100 * 9.
        EXPECT_GT(flash.brighter * 10, flash.count * 9) << "a flash brightens what it covers";
        EXPECT_GT(flash.left, held.width / 2);
        return flash;
    }

    // Expects the clip to be exactly one round lighter half a second after a click, so the weapon
    // must not have begun to reload by itself in that time.
    void firesOnce()
    {
        const int loaded = weapon_ClipCount(*player().weaponSlot, player());
        game.click();
        game.wait(500);
        EXPECT_EQ(weapon_ClipCount(*player().weaponSlot, player()), loaded - 1);
    }
};

TEST_F(RigidWeapon, TheRevolverFromTheArmouryIsSeenInTheRightHandWithAFlashOnlyAsItFires)
{
    // The first press takes up the pistol, and the next the revolver.
    takeUp(kRevolver, "WPN_REVOLVER", '2');
    // All the pictures come before the shot, as firing lets time pass and they would no longer
    // show the same moment.
    const Frame held = draw("play_revolver");
    const Frame firing = drawWith(ObjectFlag::PrimaryFlash, "play_revolver_flash");
    const Changes gun = seenInHand(held, "WPN_REVOLVER", "play_revolver_hidden", 100);
    // Rows count downwards, so a top edge beyond half the height lies in the lower half.
    EXPECT_GT(gun.top, held.height / 2) << "the revolver and its fist lie below the eye";

    const Changes flash = flashOver(firing, held, 20);
    EXPECT_LT(flash.top, gun.top) << "it shows at the muzzle, beyond the gun";
    firesOnce();
}

// Its rocket lights the second muzzle's flash, which is the model's second flash node; the first stays dark.
TEST_F(RigidWeapon, TheRocketTubeFromTheArmouryFlashesItsSecondMuzzleAsItFires)
{
    takeUp(kRocketTube, "WPN_TUBE", '4');
    const Frame held = draw("play_rocket_tube");
    const Frame firstFlash = drawWith(ObjectFlag::PrimaryFlash, "play_rocket_tube_first_flash");
    const Frame secondFlash = drawWith(ObjectFlag::SecondaryFlash, "play_rocket_tube_second_flash");
    const Changes tube = seenInHand(held, "WPN_TUBE", "play_rocket_tube_hidden", 50);
    // The first flash node changes next to nothing, which shows that the flash below comes from
    // the second.
    EXPECT_LT(compare(firstFlash, held).count, 5);

    const int height = held.height;
    const Changes flash = flashOver(secondFlash, held, 100);
    // In a picture 768 high this leaves 38 rows: the flash may begin slightly below the tube's
    // upper edge, but no lower.
    EXPECT_LT(flash.top, tube.top + height / 20) << "at the mouth of the tube, ahead of the shoulder";
    EXPECT_LT(flash.top, height / 2 + height / 10);

    // Fired high over the armoury, the rocket spends one round of the stores that it shares with the other
    // launchers, and the tube loads the next from them.
    const WorldObject& pickUp = exhibit(kRocketTube);
    face(pointOf(pickUp, 0, 10, 40));
    const WeaponSlot& slot = *player().weaponSlot;
    // Counts the round in the tube together with the stores, as reloading only moves one from the
    // stores to the tube. With 1 + 5 before, the shot leaves 0 + 5 and the reload makes it 1 + 4,
    // one fewer in all.
    const auto carried = [&] {
        return weapon_ClipCount(slot, player()) + weapon_GetAmmoPool(slot.weapon->ammoClass, player());
    };
    const int before = carried(), health = player().health;
    game.click();
    EXPECT_TRUE(game.waitUntil([&] { return slot.currentAction == WeaponAction::Reload; }, 1000))
        << "its one round is fired";
    EXPECT_TRUE(game.waitUntil([&] { return slot.currentAction == WeaponAction::Idle; }, 4000));
    EXPECT_EQ(weapon_ClipCount(slot, player()), 1);
    EXPECT_EQ(carried(), before - 1);
    // The blast was far enough away not to hurt him.
    EXPECT_EQ(player().health, health);
}

// One long visit to the guardhouse, in which each part builds on the one before: the walk in
// through the door, the music and greeting inside, the door that shuts after he has left, and the
// guard's words on his later returns.
TEST_F(InPlay, TheGuardhouseDoorOpensAndLetsThePlayerIn)
{
    const WorldObject& house = exhibit(kGuardhouse);
    standAt(pointOf(house, -3, -8), pointOf(house, -3, 0, 1.5));
    captureFrame("play_door_shut");
    EXPECT_FALSE(door_IsOpen(house));

    game.keyDown('W');
    // The key is held until he has arrived, not for a fixed time, so the time that the door takes
    // to open does not matter.
    EXPECT_TRUE(game.waitUntil([&] { return distanceTo(pointOf(house, -3, 0)) < 1; }, 5000));
    game.keyUp('W');
    EXPECT_TRUE(player().indoorRefs.front());
    face(pointOf(house, -3, -4, 1.3));
    game.wait(400);
    EXPECT_TRUE(door_IsOpen(house));
    captureFrame("play_door_from_inside");

    constexpr int kIndoorTrack = 3;
    EXPECT_EQ(music_GetVariable(2), 1) << "the guardhouse's music";
    // Long frames get quickly through a wait of up to 20 seconds; the short ones further down are
    // for the sound.
    game.setFrameTime(500);
    EXPECT_TRUE(game.waitUntil([] { return music_CurrentTrack() == kIndoorTrack; }, 20'000));
    EXPECT_TRUE(saidFirst("Guardhouse")) << "the script's word on coming in";

    // Its script shuts the door ten seconds after the player has left, and the door is heard to shut.
    standAt(pointOf(house, -3, -8), pointOf(house, -3, 0, 1.5));
    // With the 700 ms that standAt() takes, he has been outside for nearly seven seconds: after
    // the warning at five seconds to go, but before the door shuts at ten.
    game.wait(6000);
    EXPECT_TRUE(door_IsOpen(house));
    EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), "The guardhouse door shuts in five seconds.");
    game.setFrameTime(50);
    // Throws away what was mixed up to now, so that the next reading holds only the 400 ms that
    // follow.
    takeMixedSound();
    game.wait(400);
    const double open = loudness(takeMixedSound());
    EXPECT_TRUE(game.waitUntil([&] { return !door_IsOpen(house); }, 10'000));
    // Emptied again once the door is shut, so that both readings cover 400 ms and can be compared:
    // one before the door shut and one just after.
    takeMixedSound();
    game.wait(400);
    EXPECT_GT(loudness(takeMixedSound()), 1.5 * open);
    game.wait(1500);
    EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), "The guardhouse door has shut.");

    // The guard's word on each return: one for the second visit, another for the third, none for the fourth.
    const char* const guardSays[] = {"The guard: forgot something?", "The guard: you again.", nullptr};
    // The count starts at 2, as the walk through the door was the first visit.
    for (int visit = 2; const char* words : guardSays) {
        standAt(pointOf(house, -3, -3), pointOf(house, -3, 0, 1.5));
        game.wait(2000);
        EXPECT_EQ(wac_Store.globals[2], visit) << "visits";
        // The history holds the newest line first. When the guard speaks after the greeting, his
        // words are at 0 and the greeting has moved to 1; when he is silent the greeting itself is
        // at 0.
        const int greeting = words ? 1 : 0;
        EXPECT_EQ(msg_Lists.messageHistory[greeting].text.view(), "Back in the guardhouse.") << visit;
        EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), words ? words : "Back in the guardhouse.") << visit;
        // He has to leave each time, or the next round of the loop would not count as another
        // visit.
        standAt(pointOf(house, -3, -8), pointOf(house, -3, 0, 1.5));
        game.wait(1500);
        ++visit;
    }
    EXPECT_LT(wac_Store.ticks, 60) << "the gulls' cries begin after a minute, and would come between these words";
}

// The call is a sound file of its own beside the game's archive, which the script plays from the player.
TEST_F(InPlay, RangeControlCallsThePlayersRadioWhenHeFirstStepsIntoTheGuardhouse)
{
    // The music is silenced because the test compares loudness, and a tune that swells or fades
    // would blur the comparison.
    music_SetVolume(0);
    const WorldObject& house = exhibit(kGuardhouse);
    standAt(pointOf(house, -3, -8), pointOf(house, -3, 0, 1.5));
    game.wait(1500);
    ASSERT_FALSE(wac_IsSoundPlaying());
    takeMixedSound();
    game.wait(1000);
    const double before = loudness(takeMixedSound());

    standAt(pointOf(house, -3, -3), pointOf(house, -3, 0, 1.5));
    ASSERT_TRUE(game.waitUntil([] { return wac_IsSoundPlaying(); }, 3000)) << "the call never started";
    EXPECT_EQ(wac_Speaker(), &player());
    takeMixedSound();
    game.wait(1500);
    const std::vector<std::int16_t> call = takeMixedSound();
    keepMixedSound("script_radio_call", call);
    const double calling = loudness(call);
    // The two sides are measured apart and may differ by a tenth: with 1000 on one, the other has
    // to lie between 900 and 1100.
    EXPECT_NEAR(loudness(call, 1), calling, calling / 10) << "from the player himself, on both sides alike";
    // The call has to be over before the second visit, or its remainder would be taken for a new
    // one.
    EXPECT_TRUE(game.waitUntil([] { return !wac_IsSoundPlaying(); }, 10'000)) << "the call goes on";

    // Once is all: a second visit stays quiet.
    standAt(pointOf(house, -3, -8), pointOf(house, -3, 0, 1.5));
    standAt(pointOf(house, -3, -3), pointOf(house, -3, 0, 1.5));
    takeMixedSound();
    game.wait(1500);
    const double again = loudness(takeMixedSound());
    EXPECT_FALSE(wac_IsSoundPlaying());
    // The call is compared with the quiet both before and after it, so that a rise in the other
    // noise cannot pass for it.
    EXPECT_GT(calling, 3 * before);
    EXPECT_GT(calling, 3 * again);
}

// The hangar's area gives it the hall's echo, which is also what its preset gives when chosen by hand; out on the
// street the mission's own comes back.
TEST_F(InPlay, TheHangarRingsLikeAHallAndTheStreetInFrontOfItLikeTheRestOfTheRange)
{
    // The number of the hall's reverb preset.
    constexpr int kHall = 2;
    const WorldObject& hangar = exhibit(kHangar);
    const SoundSet* set = sound_FindSet("TARGET_PING");
    ASSERT_TRUE(set);
    const AudBlock* ping = sndtrig_LoadSound(*set->layers.at(0).members.at(0).sound, sound_Mission.first);
    ASSERT_TRUE(ping);
    // Heard through the reverb alone, after whatever rang before has died away: the hall's echo takes seconds.
    const auto echo = [&](const std::string& name, std::optional<int> preset = {}) {
        audio_StopAll();
        std::vector<std::int16_t> heard(kMixerRate);
        // These buffers are mixed only to let the old echo run out, and each overwrites the last.
        for (int second = 0; second < 4; ++second)
            audiomgr_Mix(heard);
        // Set after the old echo has gone and before the ping, so that the ping alone is heard
        // through it. Without a preset the one that the game has chosen for the place stays in
        // force.
        if (preset)
            audio_SetReverbPreset(*preset);
        audio_PlayOnChannel(kMixerChannels - 1, ping, Pan::Ahead, 0, kFullVolume, kNormalPitch);
        audiomgr_Mix(heard);
        if (!name.empty())
            keepMixedSound(name, heard);
        return loudness(heard);
    };

    photograph(hangar, "hangar", 30);
    // The opening faces the hangar's heading.
    standAt(pointOf(hangar, 2, 0), pointOf(hangar, -8, 0, 2));
    // The game needs time at the new place to take up the reverb of its area before the ping is
    // played.
    game.wait(2000);
    const double inside = echo("reverb_hangar");
    captureFrame("play_in_the_hangar");
    standAt(pointOf(hangar, 14, 0), pointOf(hangar, 0, 0, 2));
    game.wait(2000);
    const double street = echo("reverb_before_the_hangar");
    captureFrame("play_before_the_hangar");

    // The presets are tried only after both places have been measured, so a choice made by hand
    // cannot colour those readings.
    const double hall = echo("", kHall);
    const double open = echo("", mission_Header.reverb);
    const double smallRoom = echo("", 1);
    // Within two hundredths: for a hall of 1000, from 980 to 1020. The checks below show that the
    // presets lie much further apart than that, so a match means something.
    EXPECT_NEAR(inside, hall, hall / 50);
    EXPECT_NEAR(street, open, open / 50);
    EXPECT_GT(hall, 1.5 * open);
    EXPECT_GT(std::abs(hall - smallRoom), hall / 10) << "the small room's echo would pass for the hall's";
}

// Heard through the reverb alone: the ping is sent to it at full strength and not played itself.
TEST_F(InPlay, TheGuardhouseRingsLikeASmallRoomAndTheRangeOutsideHardlyAtAll)
{
    const WorldObject& house = exhibit(kGuardhouse);
    const SoundSet* set = sound_FindSet("TARGET_PING");
    ASSERT_TRUE(set);
    const AudBlock* ping = sndtrig_LoadSound(*set->layers.at(0).members.at(0).sound, sound_Mission.first);
    ASSERT_TRUE(ping);
    const auto echoHere = [&](const std::string& name) {
        // Time first for the game to notice where the player is and to set the reverb for it.
        game.wait(2000);
        audio_StopAll();
        std::vector<std::int16_t> heard(kMixerRate);
        audiomgr_Mix(heard); // Whatever rang before dies away.
        audio_PlayOnChannel(kMixerChannels - 1, ping, Pan::Ahead, 0, kFullVolume, kNormalPitch);
        audiomgr_Mix(heard);
        keepMixedSound(name, heard);
        return loudness(heard);
    };

    standAt(pointOf(house, -3, -8), pointOf(house, -3, 0, 1.5));
    // Makes sure that he really is outside for this reading, as he must be inside for the next;
    // otherwise the comparison would say nothing.
    ASSERT_FALSE(player().indoorRefs.front());
    const double outside = echoHere("reverb_outside");
    standAt(pointOf(house, -3, -3), pointOf(house, -3, 0, 1.5));
    ASSERT_TRUE(player().indoorRefs.front());
    const double inside = echoHere("reverb_inside");
    // Some echo has to be there, for silence outside would let the comparison below pass with
    // almost anything.
    EXPECT_GT(outside, 20);
    EXPECT_GT(inside, 3 * outside);
}

// The lamp's light reaches the whole room, and the pool that it casts lies on the floor below it.
TEST_F(InPlay, TheLampOfTheGuardhouseLightsItsBackRoomAndCastsAPoolBelowIt)
{
    const DynLightHandle lamp = guardhouseLamp();
    const gpu::Rect whole{0, 0, 1024, 768};
    const Frame lit = lookIntoTheBackRoom("play_lamp_lit");
    // Without intensity the lamp lights nothing, but the pool below it is still drawn, so this
    // frame shows the pool by itself. The intensity is put back to 1 straight after.
    dynlight_SetIntensity(lamp, 0);
    const Frame pool = lookIntoTheBackRoom("play_lamp_pool_only");
    dynlight_SetIntensity(lamp, 1);
    EXPECT_GT(redOf(averageColor(lit, whole)), redOf(averageColor(pool, whole)) + 10);
    EXPECT_GT(greenOf(averageColor(lit, whole)), greenOf(averageColor(pool, whole)) + 10);

    // These areas are pixels of the fixed view into the back room and would have to be found again
    // if its eye or point moved.
    const std::uint32_t underTheLamp = averageColor(pool, {560, 520, 660, 600});
    const std::uint32_t beyondThePool = averageColor(pool, {860, 690, 1000, 760});
    EXPECT_GT(redOf(underTheLamp), redOf(beyondThePool) + 30) << "the same floor";

    const std::uint32_t shade = averageColor(pool, {590, 68, 606, 80});
    EXPECT_GT(greenOf(shade), blueOf(shade) + 40) << "the shade's olive picture";
}

TEST_F(InPlay, TheGuardhouseBulbWaversWithinItsColours)
{
    const DynLight* lamp = dynlight_Find(guardhouseLamp());
    ASSERT_TRUE(lamp);
    // The extremes start the wrong way round, so that the first sample sets them both.
    float dimmest = 1, brightest = 0;
    // Twenty samples 100 ms apart cover two seconds of the wavering.
    for (int sample = 0; sample < 20; ++sample) {
        game.wait(100);
        const float red = dynlight_CurrentColor(*lamp).x;
        dimmest = std::min(dimmest, red);
        brightest = std::max(brightest, red);
    }
    // White, between 0xD8 and 0xFF of its red.
    EXPECT_GE(dimmest, 0xD8 / 255.0f - 0.01f);
    EXPECT_LE(brightest, 1.0f);
    // The colours allow a span of about 0.15, from 216 / 255 = 0.85 up to 1; a fifth of that is
    // enough to show that the light is not steady.
    EXPECT_GT(brightest - dimmest, 0.03f) << "it wavered";
}

TEST_F(InPlay, ThePoolOfTheGuardhouseLampSwaysWithIt)
{
    // A quarter and a half of a swing later: one of the two lies well away from the first whatever its phase.
    const Frame first = lookIntoTheBackRoom("play_lamp_sway_first");
    game.wait(500);
    const Frame quarter = lookIntoTheBackRoom("play_lamp_sway_quarter");
    game.wait(500);
    const Frame half = lookIntoTheBackRoom("play_lamp_sway_half");
    const gpu::Rect floor{400, 450, 1024, 768};
    const auto movedIn = [&](const Frame& later) {
        int moved = 0;
        for (int y = floor.top; y < floor.bottom; ++y) {
            for (int x = floor.left; x < floor.right; ++x)
                moved += colorDistance(first.at(x, y), later.at(x, y)) > 6;
        }
        return moved;
    };
    // The larger of the two counts, because one may be small by chance: a lamp first seen at the
    // middle of its swing is there again half a swing later, but is furthest from it after a
    // quarter.
    EXPECT_GT(std::max(movedIn(quarter), movedIn(half)), 5000) << "the pool on the floor moved";
}

// An object in the back room takes its light from the level's indoor colours, one in the front room from the sun
// that comes in through its door and windows.
TEST_F(InPlay, ACrateInTheGuardhousesBackRoomIsLitByTheIndoorColoursAndOneInTheFrontRoomIsNot)
{
    const WorldObject& house = exhibit(kGuardhouse);
    WorldObject& crate = exhibit(kCrate);
    // Where the crate stands, and where it is seen from, in the house's axes.
    struct View {
        FixedVec3 spot;
        FixedVec3 eye;
    };
    const View backRoom{pointOf(house, 1.6, 1.8), pointOf(house, 5.6, -1.3, 2.2)};
    const View frontRoom{pointOf(house, -1.6, -1.8), pointOf(house, -5.6, 1.3, 2.2)};
    // Moves the crate, brings all that depends on its place up to date, and only then takes the
    // picture. It returns the mean colour of the middle of the frame, where the crate is.
    const auto crateColour = [&](const View& view, const std::string& name) {
        crate.pose.position = view.spot;
        crate.pose.heading = house.pose.heading;
        // A static object's matrix is kept, not built for each frame, so it has to be refreshed
        // after the pose has been changed by hand.
        obj_RefreshStaticMatrix(crate);
        obj_RebuildNeighbourLists();
        game.wait(100);
        // Finds the room for the new spot. The light in the picture and the checks of indoorRefs
        // below both depend on it.
        obj_UpdateIndoorState(crate);
        const Frame frame =
            viewFrom(view.eye, geo_Raised(view.spot, fixed_FromUnits(0.5)), "play_crate_in_the_" + name);
        return averageColor(frame,
                            {frame.width / 2 - 30, frame.height / 2 - 20, frame.width / 2 + 30, frame.height / 2 + 20});
    };

    crateColour(backRoom, "back_room");
    const ZoneRef room = crate.indoorRefs.front();
    ASSERT_TRUE(room);
    EXPECT_TRUE(objrender_IsInteriorLit(room));
    crateColour(frontRoom, "front_room");
    // The front room counts as indoors too; what sets it apart is only that it is not lit by the
    // indoor colours.
    ASSERT_TRUE(crate.indoorRefs.front());
    EXPECT_FALSE(objrender_IsInteriorLit(crate.indoorRefs.front()));

    // A red ceiling colour reddens the crate in the back room only.
    const std::uint32_t plainBack = crateColour(backRoom, "back_room");
    const std::uint32_t plainFront = crateColour(frontRoom, "front_room");
    EXPECT_GT(greenOf(plainBack), 20) << "lit, not black";
    // Both the current colour and the one that it is heading for are set, or the change would fade
    // back while the game runs on between the pictures.
    for (EnvChannel* indoors : {&env_State.ceiling, &env_State.floor})
        indoors->target = indoors->current = 0xFFFF0000;
    const std::uint32_t redBack = crateColour(backRoom, "back_room_under_red");
    const std::uint32_t redFront = crateColour(frontRoom, "front_room_under_red");
    EXPECT_GT(redOf(redBack), redOf(plainBack) + 25);
    EXPECT_LT(greenOf(redBack), greenOf(plainBack));
    // The crate in the front room has to look the same as before, apart from a trace of noise.
    EXPECT_LE(colorDistance(redFront, plainFront), 4);
}

TEST_F(InPlay, TheLiftTakesThePlayerToTheTowerAndGoesDownWithoutHim)
{
    const WorldObject& lift = exhibit(kLift);
    // Read before the lift moves: lift is a reference, and its position changes as it climbs.
    const Fixed ground = lift.pose.position.z;
    standAt(pointOf(lift, 4, 0), pointOf(exhibit(kLiftTower), 0, 0, 1.5));
    game.keyDown('W');
    // He lets go as soon as he is on the platform, so that he stands on it and does not walk
    // across and off the other side.
    ASSERT_TRUE(game.waitUntil([&] { return distanceTo(lift.pose.position) < 0.9; }, 4000));
    game.keyUp('W');
    game.setFrameTime(500);
    game.wait(10'000);
    EXPECT_NEAR(lift.pose.position.z, ground + fixed_FromUnits(8), kFixedOne / 16);
    EXPECT_EQ(player().supportObject, &lift);
    captureFrame("play_lift_at_the_top");

    // He still faces the tower, so this takes him off the platform and on to the deck.
    game.hold('W', 1000);
    game.wait(10'000);
    // He has stayed at the height of the deck while the lift is back on the ground.
    EXPECT_GT(player().pose.position.z, ground + fixed_FromUnits(8));
    EXPECT_NEAR(lift.pose.position.z, ground, kFixedOne / 16);
}

TEST_F(InPlay, ThePlayerClimbsTheLadderOnTheBackOfTheLiftTowerToItsDeck)
{
    constexpr double kLadder = -1.75;
    const WorldObject& tower = exhibit(kLiftTower);
    const Fixed deckAboveGround = fixed_FromFloat(8.2);
    // He looks steeply up as well as towards the ladder, with the point 20 units above the tower's
    // foot.
    standAt(pointOf(tower, -4, 0), pointOf(tower, kLadder, 0, 20));
    // His own height once he stands, not the tower's, so that the climb is measured between two
    // positions of the same kind.
    const Fixed ground = player().pose.position.z;
    game.keyDown('W');
    ASSERT_TRUE(game.waitUntil([] { return player().has(ObjectFlag::Climbing); }, 3000));
    EXPECT_TRUE(game.waitUntil([&] { return player().pose.position.z > ground + fixed_FromUnits(4); }, 5000));
    EXPECT_TRUE(player().has(ObjectFlag::Climbing));
    EXPECT_NEAR(distanceTo(pointOf(tower, kLadder, 0)), 0.45, 0.3) << "held to the ladder";
    photograph(player(), "ladder_halfway", 200);

    // The key is held throughout. Coming within a unit of the tower's middle means that he has
    // left the ladder, which is 1.75 away from it, and is walking on the deck.
    EXPECT_TRUE(game.waitUntil([&] { return distanceTo(tower.pose.position) < 1; }, 8000));
    game.keyUp('W');
    game.wait(1500);
    EXPECT_FALSE(player().has(ObjectFlag::Climbing));
    EXPECT_NEAR(player().pose.position.z, ground + deckAboveGround, kFixedOne / 16);
    EXPECT_EQ(player().supportObject, &tower);
    face(pointOf(tower, -8, 0, -4));
    game.wait(200);
    captureFrame("play_down_the_ladder");
}

// The camera stands between the player and the mirror, so that he is seen only in the glass.
TEST_F(InPlay, TheMirrorOnTheLiftTowerShowsThePlayerWhileHeStandsOnTheDeck)
{
    const WorldObject& tower = exhibit(kLiftTower);
    const FixedVec3 mirror = pointOf(tower, 0, 1.6, 9.9);
    const auto lookAtMirror = [&](const std::string& name) {
        const FixedVec3 eye = pointOf(tower, 0, 0.2, 9.8);
        // The player's own camera mode is put aside for the picture and given back afterwards, so
        // that the game goes on with his view.
        const CameraMode mode = std::exchange(cam_State.mode, CameraMode::Still);
        cam_State.pose = {eye, geo_Bearing(eye, mirror), geo_Elevation(eye, mirror)};
        for (int frame = 0; frame < 2; ++frame)
            gameloop_RenderWorld();
        const Frame frame = captureFrame(name);
        cam_State.mode = mode;
        return frame;
    };

    // Placed directly, since standAt() would set him on the terrain below the tower. He drops on
    // to the deck during the wait.
    player().pose.position = pointOf(tower, 0, -0.6, 9.5);
    obj_RebuildNeighbourLists();
    face(mirror);
    game.wait(1000);
    ASSERT_EQ(player().supportObject, &tower);
    const Frame onTheDeck = lookAtMirror("play_mirror_on_the_tower");

    standAt(pointOf(tower, 0, -6), pointOf(tower, 0, -12));
    const Frame below = lookAtMirror("play_mirror_without_the_player");
    int changed = 0;
    const int width = onTheDeck.width, height = onTheDeck.height;
    // Only the middle fifth of the width, and the rows from half to nine tenths of the height,
    // where the reflection is expected; movement elsewhere in the picture does not count.
    for (int y = height / 2; y < height * 9 / 10; ++y)
        for (int x = width * 2 / 5; x < width * 3 / 5; ++x)
            changed += colorDistance(onTheDeck.at(x, y), below.at(x, y)) > 24;
    EXPECT_GT(changed, width * height / 100) << "where his reflection stands";
}

TEST_F(InPlay, BulletsFellATargetBreakAWindowAndSetOffTheBarrels)
{
    const WorldObject& target = exhibit(kPopUpTarget);
    standAt(pointOf(target, 12, 0), target.pose.position);
    // A target that has been knocked down is recorded as an open door, hence the question.
    EXPECT_TRUE(shootUntil(pointOf(target, 0, 0, 1.05), [&] { return door_IsOpen(target); }));
    captureFrame("play_target_down");

    const WorldObject& office = exhibit(kOffice);
    const FixedVec3 pane = pointOf(office, 4, 0, 2.3);
    standAt(pointOf(office, 11, 1), pane);
    EXPECT_TRUE(shootUntil(pane, [&] { return office.scars != nullptr; }));
    captureFrame("play_window_broken");

    // Worked out once and kept, as exhibit() throws when there is no barrel left to find.
    const FixedVec3 barrel = pointOf(exhibit(kBarrel), 0, 0, 0.5);
    standAt(barrel + geo_Along(angle_FromDegrees(130), fixed_FromUnits(14)), barrel);
    // There are three to begin with, so fewer than three means that the first has gone up.
    EXPECT_TRUE(shootUntil(barrel, [] { return all(kBarrel).size() < 3; }));
    captureFrame("play_barrel_exploding");
    EXPECT_TRUE(game.waitUntil([] { return all(kBarrel).empty(); }, 2000)) << "one sets off the others";
}

TEST_F(InPlay, ASoldierShotDeadLosesThePartThatTheShotStruckAndItFliesOff)
{
    constexpr int kSquadRifleman = 5311;
    WorldObject& soldier = exhibit(kSquadRifleman);
    // He is told to stand still, because the shots go to a point that is worked out once.
    soldier.unit->route.mode = RouteMode::Stand;
    const auto head = [&] { return pointOf(soldier, 0, 0, 1.74); };
    standAt(pointOf(soldier, 7, 0), head());
    // The part that comes off is an object of its own with the soldier's item id, so it is found
    // as any other of that id.
    const auto limbs = [&] {
        std::vector<const WorldObject*> found;
        for (const WorldObject* each : all(kSquadRifleman))
            if (each != &soldier)
                found.push_back(each);
        return found;
    };
    EXPECT_TRUE(shootUntil(head(), [&] { return soldier.health < 1; }));
    ASSERT_EQ(limbs().size(), 1u) << "what the last shot took off";
    const WorldObject& limb = *limbs().front();
    EXPECT_NE(soldier.hiddenNodes, 0u);
    // Each bit hides one node, and the two masks are exact opposites: if the body hides only bit
    // 2, the limb hides every bit but that one.
    EXPECT_EQ(limb.hiddenNodes, ~soldier.hiddenNodes) << "shows only what the body lost";
    EXPECT_EQ(limb.health, 0);
    photograph(soldier, "shot_apart", 100);
    // A copy of the position, as limb itself goes on changing while the part flies.
    const FixedVec3 fell = limb.pose.position;
    game.wait(1500);
    EXPECT_NE(limb.pose.position, fell) << "thrown by the shot";
    photograph(soldier, "shot_apart_fallen", 100);
}

// Takes each target from whole to dead and then, after a pause, to a husk. The bearings are those
// of the world, and the height is how far above the object's origin to aim.
TEST_F(InPlay, RocketsWreckTheTruckTheTreeTheHutAndTheBoat)
{
    const struct {
        int itemId;
        const char* name;
        double bearing;
        double height;
    } targets[] = {
        {kParkedTruck, "truck", 20, 1.5},
        {kPineTree, "tree", 200, 1.5},
        {kHut, "hut", 250, 1.5},
        {kMooredBoat, "boat", 110, 0.5},
    };
    for (const auto& [itemId, name, bearing, height] : targets) {
        WorldObject& object = exhibit(itemId);
        EXPECT_TRUE(rocketUntilDead(object, bearing, height)) << name;
        captureFrame(std::string("play_hit_") + name);
        game.wait(2500);
        EXPECT_TRUE(object.has(ObjectFlag::Husk)) << name;
        captureFrame(std::string("play_wrecked_") + name);
    }
    // The wrecked boat must have sunk more than a unit below the surface; it comes last, so it has
    // had the pause of its own wreck to do so.
    EXPECT_LT(exhibit(kMooredBoat).pose.position.z, env_Settings.waterHeight - kFixedOne);
}

TEST_F(InPlay, TheTripMineGoesOffOnlyForSomebodyInFrontOfIt)
{
    const WorldObject& mine = exhibit(kTripMine);
    // The places are worked out while the mine is still there, as it is gone once it has gone off.
    const FixedVec3 spot = mine.pose.position;
    const FixedVec3 front = pointOf(mine, 4, 0);
    const int health = player().health;
    // Five units behind it he may stand for a second without setting it off; at 4 units in front
    // it has to go off and hurt him.
    standAt(pointOf(mine, -5, 0), spot);
    game.wait(1000);
    ASSERT_TRUE(mine.inUse());

    standAt(front, spot);
    EXPECT_TRUE(game.waitUntil([&] { return !mine.inUse(); }, 1500));
    captureFrame("play_mine");
    EXPECT_LT(player().health, health);
}

TEST_F(InPlay, PiranhasBiteASoldierWhoSwims)
{
    constexpr int kRifleman = 5310;
    WorldObject& swimmer = exhibit(kRifleman);
    swimmer.pose.position = pointOf(exhibit(kPiranha), 3, 0);
    // Without an order to stand he would follow his route out of the water.
    swimmer.unit->route.mode = RouteMode::Stand;
    const int health = swimmer.health;
    // Runs up to a minute without drawing, a second at a time, and stops at the first bite.
    for (int second = 0; second < 60 && swimmer.health == health; ++second)
        simulate(1);
    photograph(swimmer, "piranhas");
    EXPECT_LT(swimmer.health, health);
    ASSERT_TRUE(swimmer.killer);
    EXPECT_EQ(obj_ItemId(*swimmer.killer), kPiranha);
}

} // namespace
