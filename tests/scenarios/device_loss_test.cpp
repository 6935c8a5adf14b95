// With the clock standing still, the picture after a loss of the device must be the one before it.

#include "effects/effect.h"
#include "effects/wakes.h"
#include "frontend/menu_frame.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "mission/frame_render.h"
#include "models/dynamic_lights.h"
#include "render/terrain/terrain_marks.h"
#include "sample/content/maps.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"
#include "world/camera.h"
#include "world/geometry.h"
#include "world/play_state.h"

#include <optional>

namespace {

using sample::island::kHarbour;
using sample::island::kVillage;

// The number of differing pixels must stay below this, so small deviations between two renderings
// do not fail a comparison.
constexpr int kFewPixels = 200;

// The parameter says whether shaders are allowed.
class MissionDrawing : public testing::TestWithParam<bool> {
protected:
    // The setting has to be in place before the game is created, which is why the game is an
    // optional filled here and not a plain member. The parameter is inverted, since the setting
    // disables shaders: true writes "0".
    void SetUp() override
    {
        presetSetting("disable_shaders", GetParam() ? "0" : "1");
        game.emplace();
        ASSERT_TRUE(game->startMission("proving.bms"));
        // Ends the test if the device did not come up in the wanted mode, as it would otherwise
        // check the same renderer twice.
        ASSERT_EQ(gsys_Caps.pixelShaders, GetParam());
        game->setFrameTime(200);
        game->wait(1600);
    }

    static void look(const FixedVec3& eye, const FixedVec3& target)
    {
        cam_State.mode = CameraMode::Still;
        cam_State.pose = {eye, geo_Bearing(eye, target), geo_Elevation(eye, target)};
    }

    // The ground's textures take a few frames to be painted.
    static Frame photograph(const std::string& name)
    {
        for (int frame = 0; frame < 6; ++frame)
            gameloop_RenderWorld();
        // Runs without shaders get a suffix, so "camp" is saved as loss_camp or loss_camp_fixed
        // and the two never overwrite each other.
        return captureFrame("loss_" + name + (GetParam() ? "" : "_fixed"));
    }

    // Returns the picture from before the loss, so a caller can check its content as well. The
    // camera and the world must not change between the two pictures.
    static Frame photographAroundLoss(const std::string& name)
    {
        const Frame before = photograph(name);
        Ghw.GetDevice()->forceLoss();
        EXPECT_LT(countDifferences(before, photograph(name + "_after"), 8), kFewPixels) << name;
        return before;
    }

    std::optional<Scenario> game;
};

INSTANTIATE_TEST_SUITE_P(WithAndWithoutShaders, MissionDrawing, testing::Bool());

TEST_P(MissionDrawing, EveryRendererComesBackAfterALoss)
{
    game->buttonDown();
    game->wait(200);
    game->buttonUp();
    photographAroundLoss("first_person");

    const FixedVec3 street = kVillage.at(2, -8);
    // Effect, ground mark and light are all placed before the wait, so that a single picture
    // covers several renderers.
    ptcl_SpawnEffectByName(nullptr, nullptr, street, "Effect_Campfire");
    terrain_AddMarkByImpact(street.x, street.y, 2);
    dynlight_Create(geo_Raised(kVillage.at(6, -12), kFixedOne), 6 * kFixedOne, 0xFF8020, DynLightKind::Steady,
                    kEndlessLight);
    game->wait(400);
    look(geo_Raised(kVillage.at(-6, -4), 3 * kFixedOne), kVillage.at(8, -12));
    photographAroundLoss("camp");

    const FixedVec3 bay = kHarbour.at(45, -45);
    wake_Add(bay.x, bay.y, 1);
    game->wait(200);
    look(geo_Raised(kHarbour.at(15, -25), 6 * kFixedOne), bay);
    const Frame harbour = photographAroundLoss("harbour");
    EXPECT_GT(blueOf(averageColor(harbour, {160, 350, 180, 450})), 80) << "no sunken pile stands up in the reflection";
}

TEST_P(MissionDrawing, TheNextMissionSurvivesALossToo)
{
    // The first loss hits the running mission and the second one its successor, so resources
    // restored once must also survive being released and loaded anew.
    Ghw.GetDevice()->forceLoss();
    game->wait(600);
    gameloop_State.missionEnd = MissionEnd::NextMission;
    game->wait(2000);
    // Makes sure that a mission is really running again, and not a menu, before the pictures are
    // compared.
    ASSERT_EQ(game->stateName(), "Game Loop");
    photographAroundLoss("restarted");
    EXPECT_EQ(game->quit(), 0);
}

TEST_P(MissionDrawing, ALightGlowsAndColoursTheGroundAroundIt)
{
    const FixedVec3 place = geo_Raised(kVillage.at(-8, 7), kFixedOne);
    look(geo_Raised(kVillage.at(-8, -3), 2 * kFixedOne), place);
    // This picture serves twice: as the base for the light's effect, and to show that nothing of
    // the light remains once it is deleted.
    const Frame dark = photograph("unlit");
    const DynLightHandle light = dynlight_Create(place, 6 * kFixedOne, 0xFF0000, DynLightKind::Steady, kEndlessLight);
    const Frame lit = photographAroundLoss("lit");
    dynlight_Delete(light);
    EXPECT_LT(countDifferences(dark, photograph("unlit_again"), 8), kFewPixels);

    // Measures how much red the light adds to an area on average: 60 without it and 95 with it
    // would give 35.
    const auto redder = [&](const gpu::Rect& area) {
        return redOf(averageColor(lit, area)) - redOf(averageColor(dark, area));
    };
    EXPECT_GT(redder({480, 435, 545, 455}), 30) << "the ground below it";
    EXPECT_GT(redder({500, 370, 525, 395}), 20) << "the glow before the door";
    // The control area: it must hardly change, or the whole picture has turned redder and not just
    // the light's surroundings.
    EXPECT_LT(redder({0, 650, 1024, 768}), 2) << "the ground beyond its reach";
}

TEST(MenuDrawing, TheModelBesideTheOptionsComesBackAfterALoss)
{
    Scenario game;
    clickButton(game, "bOptions");
    game.wait(500);
    frontend_BeginFrame();
    const Frame before = captureFrame("loss_menu");
    Ghw.GetDevice()->forceLoss();
    // The menu is drawn three times after the loss before it is compared with the earlier picture.
    for (int frame = 0; frame < 3; ++frame)
        frontend_BeginFrame();
    EXPECT_LT(countDifferences(before, captureFrame("loss_menu_after"), 8), kFewPixels);
}

} // namespace
