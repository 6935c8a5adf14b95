/*
 * Builds a small mission, looks at it through a still camera and checks visible cells, draw lists
 * and colours of captured frames. The camera, object store, draw lists and shadow casters are
 * global, so each test calls start() first and then reads what the last drawn frame left behind.
 * The optics tests run the same scene with and without shaders, and draw a second view over a
 * cleared screen.
 */
#include "characters/player.h"
#include "core/settings/config.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "mission/frame_render.h"
#include "render/draw_lists.h"
#include "render/indoor.h"
#include "render/scope.h"
#include "render/shadows.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"
#include "tests/support/camera.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "world/camera.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kGuardhouse = 1550;
constexpr int kStores = 1551;
constexpr int kRifleman = 5310;
// One bit per cell, so a view's cells combine with |. Cell n has the value 1 << n: the front room
// is cell 1 and has the value 2.
constexpr std::uint32_t kOutside = 1;
constexpr std::uint32_t kFrontRoom = 2;
constexpr std::uint32_t kBackRoom = 4;

// A guardhouse along the x axis with its door to the south, stores to the north and south of it, and a soldier. Places
// are given from the middle of the house.
class WorldView : public testing::Test {
protected:
    // Returns void because the ASSERT_ macros need it. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, as a failed start would not end the test by itself.
    void start(bool shaders = true, std::string_view environment = sample::kDayEnvironment)
    {
        installSampleData();
        presetSetting("disable_shaders", shaders ? "0" : "1");
        sample::MissionBuilder mission("Yard", sample::island::kName,
                                       [](double, double) { return fixed_ToFloat(place(0, 0).z); });
        mission.file.header.environmentName = environment;
        mission.playerStart(spot(-14, -14));
        // The order gives the indices the tests use: 0 is the house, 1 the northern stores, 2 the
        // southern ones.
        mission.decoration(kGuardhouse, spot(0, 0));
        mission.decoration(kStores, spot(3, 7));
        mission.decoration(kStores, spot(3, -9));
        mission.soldier(kRifleman, spot(-3, -9), 1);
        writeFile("yard.bms", mission.write());
        // The game is created only now, when the settings and the mission file are in place.
        game.emplace(std::vector<std::string>{"/D"});
        ASSERT_TRUE(game->startMission("yard.bms"));
        ASSERT_TRUE(player_State.object);
        game->setFrameTime(200);
        game->wait(1000);
    }

    static FixedVec3 place(float east, float north) { return sample::island::kVillage.at(east + 10, north + 24); }

    static sample::Spot spot(float east, float north)
    {
        return {fixed_ToFloat(place(east, north).x), fixed_ToFloat(place(east, north).y), 90};
    }

    // A heading of 0 looks east and one of 90 north.
    static Frame look(float east, float north, double heading, const std::string& name, double pitch = 0,
                      float height = 1.7f)
    {
        cam_State.mode = CameraMode::Still;
        cam_State.pose = {place(east, north) + FixedVec3{0, 0, fixed_FromFloat(height)}, angle_FromDegrees(heading),
                          angle_FromDegrees(pitch)};
        for (int frame = 0; frame < 4; ++frame)
            gameloop_RenderWorld();
        return captureFrame("view_" + name);
    }

    // Uses the camera that the last look() left. render() prepares the view before the scene
    // begins; show() then draws it over a black clear, which stays visible wherever show() draws
    // nothing.
    static Frame lookThrough(void (*render)(), void (*show)(), const std::string& name)
    {
        for (int frame = 0; frame < 4; ++frame)
            render();
        Ghw.BeginScene();
        Ghw.SetClearColor(0);
        Ghw.Clear(nullptr, kClearAll);
        show();
        Ghw.EndScene();
        return captureFrame("view_" + name);
    }

    static std::uint32_t cells() { return objrender_VisibleCells(0) & kAllCells; }

    // Exactly one entry must point at the object, so a decoration listed twice counts as not
    // drawn.
    static bool isDrawn(int decoration)
    {
        return std::ranges::count(objrender_Lists.others, &obj_Store.decorations[decoration], &DrawEntry::object) == 1;
    }

    std::optional<Scenario> game;
};

TEST_F(WorldView, PortalsAndWallsHideRoomsAndWhatStandsBeyond)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // From the south the house hides the northern stores, though both rooms can be seen into. From
    // (3, -1) in the back room, heading -90 looks out of the window at the stores straight ahead
    // at (3, -9).
    const struct {
        const char* name;
        float east, north;
        double heading;
        std::uint32_t cells;
        bool northStores, southStores;
    } views[] = {
        {"from_south", 1, -18, 90, kOutside | kFrontRoom | kBackRoom, false, true},
        {"from_east", 22, 0, 180, kOutside, true, true},
        {"front_room_facing_wall", -2, -2, 0, kFrontRoom, false, false},
        {"front_room_facing_doorway", -4.5f, 1.7f, -10, kFrontRoom | kBackRoom, false, false},
        {"back_room_facing_window", 3, -1, -90, kOutside | kBackRoom, false, true},
    };
    for (const auto& view : views) {
        look(view.east, view.north, view.heading, view.name);
        EXPECT_EQ(cells(), view.cells) << view.name;
        EXPECT_EQ(isDrawn(1), view.northStores) << view.name;
        EXPECT_EQ(isDrawn(2), view.southStores) << view.name;
    }
}

TEST_F(WorldView, BlobsAndSilhouettesDarkenTheGroundAndSurviveADeviceLoss)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Pitched 45 degrees down from a height of 5, the view centres on the ground 5 units ahead, at
    // (0, -9): the stores at x = 3 are on the right, the soldier at x = -3 on the left.
    const auto fromAbove = [](const std::string& name) { return look(0, -14, 90, name, -45, 5); };
    fromAbove("shadows");
    loseDevice();
    const Frame both = fromAbove("shadows_after_loss");
    shadow_RemoveCaster(obj_Store.decorations[2]);
    const Frame silhouetteOnly = fromAbove("shadows_no_blob");
    shadow_Reset();
    const Frame none = fromAbove("shadows_none");

    const gpu::Rect left{0, 0, both.width / 2, both.height};
    const gpu::Rect right{both.width / 2, 0, both.width, both.height};
    // Each picture has lost more shadows than the one before, so comparing neighbours isolates
    // them: first that of the stores, then whatever shadow_Reset() cleared.
    EXPECT_GT(countDifferences(both, silhouetteOnly, 8), 2000);
    EXPECT_LT(countDifferences(both, silhouetteOnly, 8), 50000) << "the rest of its grid stays clear";
    EXPECT_GT(countDifferences(silhouetteOnly, none, 8), 500);
    EXPECT_LE(greenOf(averageColor(both, right)), greenOf(averageColor(none, right)));
    EXPECT_LE(greenOf(averageColor(both, left)), greenOf(averageColor(none, left)));
}

TEST_F(WorldView, AShadowReachesTheGroundAroundItsCasterAndNoFurther)
{
    ASSERT_NO_FATAL_FAILURE(start());
    look(0, -14, 90, "shadows_reach", -45, 5);
    const FixedVec3 caster = obj_Store.decorations[2].pose.position;
    EXPECT_TRUE(shadow_ReachesSquare(caster.x, caster.y, 0));
    const Fixed far = fixed_FromUnits(500);
    // The square is centred 500 units west of the caster. With a reach of 10 it ends 490 units
    // short; with 500 its edge touches the caster.
    EXPECT_FALSE(shadow_ReachesSquare(caster.x - far, caster.y, fixed_FromUnits(10)));
    EXPECT_TRUE(shadow_ReachesSquare(caster.x - far, caster.y, far));
    shadow_RemoveCaster(obj_Store.decorations[2]);
    look(0, -14, 90, "shadows_reach_removed", -45, 5);
    EXPECT_FALSE(shadow_ReachesSquare(caster.x, caster.y, 0)) << "its grid went with it";
}

TEST_F(WorldView, WalkingIntoTheDoorOpensItAndLeadsIntoTheFrontRoom)
{
    ASSERT_NO_FATAL_FAILURE(start());
    WorldObject& player = *player_State.object;
    player.pose = {place(-3, -7) + FixedVec3{0, 0, kFixedOne}, kQuarterTurn};
    player.desiredHeading = kQuarterTurn;
    game->wait(1000);
    game->keyDown('W');
    // From y = -7 the player has to cover six units north; a door that stayed shut would make the
    // wait fail.
    EXPECT_TRUE(game->waitUntil([&] { return player.pose.position.y > place(-3, -1).y; }));
    captureFrame("view_walked_in");
    EXPECT_EQ(player.indoorRefs[0].cell(), 1);
    look(-3, -9, 90, "door_open");
}

TEST_F(WorldView, AWaypointIsLabelledOnlyInFrontOfTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(player_ReceiveWaypoint(place(0, -30).x, place(0, -30).y, "Rally", player_State.object));
    // The waypoint lies 12 units south of the camera, so heading -90 faces it and 90 has it
    // directly behind.
    EXPECT_GT(countColor(look(0, -18, -90, "waypoint"), 0x00FF00, 40), 50);
    EXPECT_EQ(countColor(look(0, -18, 90, "waypoint_behind"), 0x00FF00, 40), 0);
}

class Optics : public WorldView, public testing::WithParamInterface<bool> {
protected:
    static std::string named(const std::string& view) { return GetParam() ? view : view + "_fixed"; }
};

TEST_P(Optics, TheScopeIsARoundLensBeforeAndAfterADeviceLoss)
{
    ASSERT_NO_FATAL_FAILURE(start(GetParam()));
    // Makes sure the setting took effect, otherwise both runs could test the same path.
    ASSERT_EQ(gsys_Caps.pixelShaders, GetParam());
    for (const std::string when : {"", "_after_loss"}) {
        look(-20, -30, 52, "day");
        const Frame lens = lookThrough(scope_RenderZoomView, scope_DrawOverlay, named("scope") + when);
        EXPECT_GT(redOf(averageColor(lens, {400, 250, 620, 520})), 60);
        // The corners lie outside the round lens and must stay near black, which a picture filling
        // the screen would fail.
        for (const gpu::Rect corner : {gpu::Rect{150, 20, 200, 70}, {820, 690, 870, 740}})
            EXPECT_LT(redOf(averageColor(lens, corner)), 40);
        loseDevice();
    }
}

TEST_P(Optics, TheGogglesTurnTheNightGreenBeforeAndAfterADeviceLoss)
{
    ASSERT_NO_FATAL_FAILURE(start(GetParam(), sample::kNightEnvironment));
    const gpu::Rect lowerHalf{100, 400, 900, 700};
    for (const std::string when : {"", "_after_loss"}) {
        const std::uint32_t dark = averageColor(look(-8, -14, 52, "night"), lowerHalf);
        const Frame goggles = lookThrough(scope_RenderGoggleView, scope_DrawViewToScreen, named("goggles") + when);
        const std::uint32_t ground = averageColor(goggles, lowerHalf);
        EXPECT_GT(greenOf(ground), 2 * redOf(ground));
        EXPECT_GT(greenOf(ground), greenOf(dark) + 20);
        // A flat green tint would put nearly all pixels within 4 of the average, so fewer than
        // three quarters may be that close.
        EXPECT_LT(countColor(goggles, ground, 4), goggles.width * goggles.height * 3 / 4) << "a picture, not a veil";
        loseDevice();
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutShaders, Optics, testing::Bool());

} // namespace
