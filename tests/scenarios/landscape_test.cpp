// The sky, the water and the optics as the player meets them.

#include "core/files/def_reader.h"
#include "graphics/brelk/ghw.h"
#include "mission/cinematic/cin_file.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/timeline.h"
#include "mission/frame_render.h"
#include "models/dynamic_light_table.h"
#include "platform/gpu/frame_profile.h"
#include "render/environment/env_transitions.h"
#include "render/environment/water_cover.h"
#include "render/environment/water_materials.h"
#include "render/frame_passes.h"
#include "render/view_volume.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "tests/support/camera.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "world/env_settings.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/object_store.h"
#include "world/player_options.h"
#include "world/terrain/terrain_query.h"

#include <optional>

namespace {

namespace island = sample::island;

// Pixel rectangles with rows growing downwards: the upper part of the picture, and the ground at
// its lower left.
constexpr gpu::Rect kSky{100, 20, 900, 250};
constexpr gpu::Rect kLeftGround{20, 480, 420, 640};

// The player stands on the beach and faces a soldier; a trawler lies in the bay behind him.
class Outdoors : public testing::Test {
protected:
    // Returns nothing because ASSERT_TRUE needs a void function. It ends only this function on
    // failure, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void start(std::string_view environment = sample::kDayEnvironment)
    {
        constexpr int kRifleman = 5310;
        installSampleData();
        sample::MissionBuilder mission("Beach", island::kName,
                                       [](double x, double y) { return island::map().heightAt(float(x), float(y)); });
        mission.file.header.environmentName = environment;
        // Only the night environment makes the mission a dark one, which is what brings the
        // goggles in the Sights tests.
        mission.file.header.flags.set(MissionFlag::Dark, environment == sample::kNightEnvironment);
        mission.playerStart({island::kLanding.x, island::kLanding.y});
        mission.soldier(kRifleman, {island::kLanding.x - 1, island::kLanding.y + 14, 180}, 1);
        const sample::Point mooring{island::kLanding.x - 60, island::kLanding.y - 60};
        // An item's height is given above the ground, so the last value lifts the boat from the
        // sea bed to the surface: with water at 10 and the bed at 4 it would be 6. The boat is the
        // only item, and the Sea test reaches it as items[0].
        mission.item(sample::kTrawler,
                     {mooring.x, mooring.y, 135, island::kWaterHeight - island::map().heightAt(mooring.x, mooring.y)});
        writeFile("beach.bms", mission.write());
        game.emplace(std::vector<std::string>{"/D"});
        ASSERT_TRUE(game->startMission("beach.bms"));
        game->setFrameTime(200);
        game->wait(1000);
    }

    // A point the same distance west and south of the landing, at a height counted from the water;
    // a negative height is below the surface. It reads the loaded environment, so start() has to
    // come first.
    static FixedVec3 atSea(float southWest, float aboveWater)
    {
        FixedVec3 point = island::kLanding.at(-southWest, -southWest);
        point.z = env_Settings.waterHeight + fixed_FromFloat(aboveWater);
        return point;
    }

    // Empty until start() fills it, so that a test can preset settings before the game is
    // constructed.
    std::optional<Scenario> game;
};

class Sea : public Outdoors, public testing::WithParamInterface<int> {};

TEST_P(Sea, MirrorsABoatAtTheHigherQualitiesAndTintsTheViewFromBelow)
{
    const std::string quality = std::to_string(GetParam());
    // Has to come before start(), which constructs the game.
    presetSetting("water_quality", quality);
    ASSERT_NO_FATAL_FAILURE(start());
    // The boat lies 60 units out on both axes. The camera stands at 76, beyond it, and looks back
    // towards the land, so the boat is in front with its mirror image below.
    const auto fromTheSea = [&](const std::string& name) {
        return photographFrom(atSea(76, 2.5f), atSea(60, 2.5f), "sea_" + name + quality);
    };
    const gpu::Rect belowTheBoat{412, 480, 612, 520};
    const std::uint32_t withBoat = averageColor(fromTheSea("boat"), belowTheBoat);
    EXPECT_FALSE(water_IsHiddenFrom(view_Volume));
    const gpu::Rect mirroredCabin{395, 500, 465, 540};
    EXPECT_GT(greenOf(averageColor(readFrame(), mirroredCabin)), 50) << "lit, and no black shape";
    // After the device is lost, the same view has to come back with the same reflection, within a
    // small colour distance.
    loseDevice();
    EXPECT_TRUE(isColor(averageColor(fromTheSea("after_loss"), belowTheBoat), withBoat, 4));
    // Takes the boat out of the picture, leaving the view and the water as they were.
    obj_Store.items[0].flags.set(ObjectFlag::Inactive);
    const std::uint32_t without = averageColor(fromTheSea("empty"), belowTheBoat);
    // Compares two truths: at qualities 2 and 3 removing the boat must change the water below it,
    // and at quality 1 it must not.
    EXPECT_EQ(colorDistance(withBoat, without) > 10, GetParam() >= 2);

    // Both eye and target are one unit under the surface here.
    const std::uint32_t bottom = averageColor(photographFrom(atSea(76, -1), atSea(60, -1), "sea_below"), kLeftGround);
    EXPECT_GT(blueOf(bottom), redOf(bottom));
}

INSTANTIATE_TEST_SUITE_P(AtEachQuality, Sea, testing::Values(1, 2, 3));

// On the campaign's first walk the hills stand between the player and every water. The water and its reflection are
// left out, and the picture is the one that drawing the water in full gives.
TEST(Inland, WaterThatTheGroundHidesIsLeftOutUnseen)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.keyDown('W');
    game.wait(1000);
    ASSERT_EQ(water_Resources.quality, WaterQuality::RippledReflection);
    // Rendered again without letting time pass, so that the second picture differs from this one
    // only by how the water is treated.
    gameloop_RenderWorld();
    const Frame leftOut = readFrame();
    EXPECT_TRUE(water_IsHiddenFrom(view_Volume));

    water_Resources.quality = WaterQuality::Waves; // The surface is drawn at this quality whatever hides it.
    gameloop_RenderWorld();
    EXPECT_FALSE(water_IsHiddenFrom(view_Volume));
    // A tolerance of 0 and no differing pixel: leaving the water out may not change the picture at
    // all.
    EXPECT_EQ(countDifferences(leftOut, captureFrame("inland_water_drawn"), 0), 0);
    // The quality is global and is put back for the tests that follow.
    water_Resources.quality = WaterQuality::RippledReflection;
}

// A cinematic seen through the player's own eyes draws its ground otherwise, so what was shown of the walk's ground
// before it tells nothing of its frames.
TEST(Inland, ACinematicFrameDrawsTheWaterThatTheWalkLeftOut)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.keyDown('W');
    game.wait(1000);
    gameloop_RenderWorld();
    // The case depends on the walk having left the water out just before; otherwise the check at
    // the end would show nothing about the change to a cinematic.
    ASSERT_TRUE(water_IsHiddenFrom(view_Volume));

    cine_ClearEvents();
    // One event lasting 100000 ticks is enough for the cinematic to count as playing at tick 0.
    def_ReadText("BEGIN TELETYPE\r\nTICKS_START 0\r\nTICKS_DURATION 100000\r\nSTRING \"a\"\r\nEND\r\n",
                 cine_ParseKeyword);
    cine_State.tick = 0;
    cine_State.active = true;
    // The cinematic keeps the game's own camera, so the view stays that of the walk. The two
    // assertions after this hold the test to that case: playing, but without a camera of its own.
    cine_State.primary.camera = kGameCamera;
    ASSERT_TRUE(cine_IsPlaying());
    ASSERT_FALSE(cine_HasCamera());
    gameloop_RenderWorld();
    EXPECT_FALSE(water_IsHiddenFrom(view_Volume));
    cine_State.active = false;
    cine_ClearEvents();
}

TEST_F(Outdoors, FeetMeetTheGroundLightningFlashesAndTheSunDazzles)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Short frames, as the flash lasts only a few ticks and a frame of 200 could step over it.
    game->setFrameTime(16);
    game->wait(100);
    const std::uint32_t calm = averageColor(captureFrame("outdoors_calm"), kLeftGround);
    env_State.nearFlashTicks = 16;
    // Waits until the flash is on its way out, then takes the picture while fewer than 6 of the 16
    // ticks remain.
    ASSERT_TRUE(game->waitUntil([] { return env_State.nearFlashTicks < 6; }));
    EXPECT_GT(greenOf(averageColor(captureFrame("outdoors_lightning"), kLeftGround)), greenOf(calm) + 15);
    // By now the flash is over, and the ground must have its calm colour again.
    game->wait(200);
    EXPECT_TRUE(isColor(averageColor(readFrame(), kLeftGround), calm, 4));

    const FixedVec3 soldier = island::kLanding.at(-1, 14);
    // Only takes a picture of the soldier's feet from close by; no check follows.
    photographFrom(soldier + FixedVec3{fixed_FromUnits(3), -kFixedOne, kFixedOne}, geo_Raised(soldier, kFixedHalf),
                   "outdoors_feet");

    const FixedVec3 eye = geo_Raised(island::kLanding.at(5, 0), fixed_FromUnits(2));
    // Looks up at an angle towards the east, or the west when negative, and returns the sky's red.
    // The sun stands in the west, so -1 looks at it and 1 away from it.
    const auto lookUp = [&](int east, const std::string& name) {
        for (int look = 0; look < 4; ++look) // The glare fades in.
            photographFrom(eye, eye + FixedVec3{fixed_FromUnits(east), 0, kFixedOne}, name);
        return redOf(averageColor(readFrame(), kSky));
    };
    EXPECT_GT(lookUp(-1, "outdoors_sun"), lookUp(1, "outdoors_no_sun") + 50);
}

TEST_F(Outdoors, AtDuskTheCloudsGlowOverheadAndOnTheSea)
{
    ASSERT_NO_FATAL_FAILURE(start(sample::kDuskEnvironment));
    const GTexture* reflected = Ghw.FindTexture("sky1");
    ASSERT_TRUE(reflected);
    EXPECT_EQ(reflected->width(), 512) << "the water's clouds are the indexed picture, not a blank";

    const FixedVec3 eye = geo_Raised(island::kLanding.at(5, 0), fixed_FromUnits(2));
    const Frame sky = photographFrom(eye, eye + FixedVec3{0, fixed_FromUnits(3), kFixedOne}, "outdoors_dusk_sky");
    const std::uint32_t clouds = averageColor(sky, kSky);
    EXPECT_GT(redOf(clouds), blueOf(clouds)) << "the dome's clouds, warmer than the bare dusk sky";
    const std::uint32_t sea =
        averageColor(photographFrom(atSea(76, 2.5f), atSea(60, 2.5f), "outdoors_dusk_sea"), {100, 400, 900, 700});
    EXPECT_GT(redOf(sea), blueOf(sea)) << "the glow in the waves";
}

TEST_F(Outdoors, UnderTheMoonTheGroundIsCooledAndLightsOnItAreRaisedToMakeUp)
{
    ASSERT_NO_FATAL_FAILURE(start(sample::kNightEnvironment));
    const FixedVec3 eye = geo_Raised(island::kLanding.at(0, -5), fixed_FromUnits(2));
    const FixedVec3 ahead = geo_Raised(island::kLanding.at(0, 3), 0);
    const std::uint32_t ground =
        averageColor(photographFrom(eye, ahead, "outdoors_moonlit_ground"), {100, 500, 900, 700});
    const platform::Vec3 scale = dynlight_TerrainColorScale();
    // Blue has to lead red by more than three tenths: with a red of 50, blue must be above 65.
    EXPECT_GT(blueOf(ground), redOf(ground) * 13 / 10) << "cooled";
    // The tint's reciprocal: 32640 / 170, / 180 and / 220, of 128.
    EXPECT_NEAR(scale.x, 192 / 128.0, 0.001);
    // The quotients are cut to whole numbers: 32640 / 180 is 181.3 and becomes 181, so the scale
    // is 1.414 and not 1.417. The tolerance of 0.001 is fine enough to tell the two apart.
    EXPECT_NEAR(scale.y, 181 / 128.0, 0.001);
    EXPECT_NEAR(scale.z, 148 / 128.0, 0.001);
}

// Looking up, the dome lies behind the whole of the weapon. It is shaded only where nothing has been drawn: showing the
// weapon takes its pixels from the sky's.
TEST_F(Outdoors, TheSkyIsShadedOnlyAroundTheWeapon)
{
    ASSERT_NO_FATAL_FAILURE(start());
    game->moveMouseBy(0, -300);
    game->wait(600);
    // Counts the pixels that the sky and the weapon write over the same stretch of time, with the
    // weapon shown or hidden. The profile is stopped before its tallies are read.
    const auto tally = [&](bool weaponShown) {
        profile_Options.viewFlags.set(PlayerViewFlag::FirstPersonModels, weaponShown);
        gpu::profile_Start(int(FramePass::Count));
        game->wait(400);
        gpu::profile_Stop();
        const std::span<const gpu::PassTally> passes = gpu::profile_Tallies();
        return std::pair(passes[size_t(FramePass::Sky)].writtenPixels, passes[size_t(FramePass::Weapon)].writtenPixels);
    };
    const auto [bareSky, noWeapon] = tally(false);
    const auto [armedSky, weapon] = tally(true);
    EXPECT_EQ(noWeapon, 0);
    ASSERT_GT(weapon, 20'000);
    // The sky must lose more than half as many pixels as the weapon writes. With 700000 for the
    // bare sky and 40000 for the weapon, it has to stay below 680000.
    EXPECT_LT(armedSky, bareSky - weapon / 2)
        << "the sky wrote " << bareSky << " pixels alone, " << armedSky << " around the weapon's " << weapon;
}

class Sights : public Outdoors, public testing::WithParamInterface<bool> {
protected:
    // The parameter says whether shaders are on, the setting whether they are off, so the value is
    // turned round. It is set in the constructor, before start() constructs the game.
    Sights() { presetSetting("disable_shaders", GetParam() ? "0" : "1"); }
    // The suffix keeps the pictures of the two runs apart.
    static Frame capture(const std::string& name)
    {
        return captureFrame("sights_" + name + (GetParam() ? "" : "_fixed"));
    }
};

TEST_P(Sights, TheRightButtonRaisesTheMarksmansScope)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Blue in a patch near the upper left corner: bright with the open sky there, dark once the
    // scope's surround covers it.
    const auto cornerLight = [](const Frame& frame) { return blueOf(averageColor(frame, {150, 100, 190, 140})); };
    game->press('4');
    // Gives the change to weapon 4 time to finish before the scope is raised.
    game->wait(1400);
    game->click(MouseButton::Right);
    game->wait(600);
    const Frame scoped = capture("scope");
    EXPECT_LT(cornerLight(scoped), 120);
    EXPECT_GT(greenOf(averageColor(scoped, {400, 250, 620, 520})), 70);
    // The same button lowers the scope again, and the corner has to brighten.
    game->click(MouseButton::Right);
    game->wait(600);
    EXPECT_GT(cornerLight(readFrame()), 150);
}

TEST_P(Sights, ADarkMissionIsSeenThroughGogglesButNotFromOutside)
{
    ASSERT_NO_FATAL_FAILURE(start(sample::kNightEnvironment));
    const std::uint32_t lit = averageColor(capture("goggles"), kLeftGround);
    const FixedVec3 eye = geo_Raised(island::kLanding.at(0, -5), fixed_FromUnits(2));
    // The camera is placed apart from the player's eyes here, so the sky must appear without the
    // goggles' green.
    const Frame night = photographFrom(eye, eye + FixedVec3{0, fixed_FromUnits(3), kFixedOne}, "sights_night");
    // Green must be more than twice the red and also above 100, so a dark picture cannot pass on
    // the ratio alone.
    EXPECT_GT(greenOf(lit), std::max(2 * redOf(lit), 100));
    EXPECT_LT(greenOf(averageColor(night, kSky)), 50);
    EXPECT_GT(countColor(night, 0xFFFFFF, 120), 30) << "stars";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutShaders, Sights, testing::Bool());

// Walking up First Light's road, the rise ahead hides much of the land beyond it. That land is left out: most of the
// ground that is drawn shows.
TEST(Landscape, GroundThatNearerGroundHidesIsNotDrawn)
{
    constexpr int kFrame = 16;
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.keyDown('W');
    // Walks 30 frames first, so that the 60 counted ones fall within a steady walk.
    game.wait(30 * kFrame);
    gpu::profile_Start(int(FramePass::Count));
    // Counting by kind is switched on for the measured frames and off again with 0 before the
    // profile stops.
    gpu::profile_CountItems(int(DrawnKind::Count));
    game.wait(60 * kFrame);
    const gpu::ItemTally ground = gpu::profile_ItemTallies()[std::size_t(DrawnKind::GroundCell)];
    gpu::profile_CountItems(0);
    gpu::profile_Stop();
    // Stops the test if no ground was drawn, as the next check divides by this number.
    ASSERT_GT(ground.primitives, 0);
    // A whole percentage, cut downwards: 4499 hidden of 10000 gives 44 and passes, 4500 gives 45
    // and fails.
    EXPECT_LT(ground.hiddenPrimitives * 100 / ground.primitives, 45)
        << ground.hiddenPrimitives << " of the " << ground.primitives << " triangles of ground drawn show no pixel";
}

} // namespace
