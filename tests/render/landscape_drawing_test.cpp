/*
 * Draws the sample landscapes into frames of 800 by 600 and judges them by average colours and by
 * counts of pixels, mostly between two views that differ in one thing. A test calls load, which
 * brings up terrain, sky, water and models, and then look, which prepares the fog, light and
 * reflection for a camera and draws the frame through drawScene. The settings and the state are
 * global: the tests set config_Values before load, and change env_State, env_Settings and
 * terrain_Settings after it.
 */
#include "core/settings/config.h"
#include "graphics/gsys.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/env_cube.h"
#include "models/material_setup.h"
#include "models/model_buffers.h"
#include "models/model_cache.h"
#include "models/model_materials.h"
#include "render/device_loss.h"
#include "render/environment/celestial.h"
#include "render/environment/env_transitions.h"
#include "render/environment/sky_dome.h"
#include "render/environment/water.h"
#include "render/environment/water_materials.h"
#include "render/environment/water_reflection.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/terrain_draw.h"
#include "render/terrain/terrain_loader.h"
#include "render/terrain/terrain_marks.h"
#include "render/terrain/tile_textures.h"
#include "render/view_volume.h"
#include "sample/content/maps.h"
#include "sample/kit/mesh.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"
#include "world/env_settings.h"
#include "world/object_store.h"
#include "world/session.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// SetUp provides the data, object arrays and video settings but no map, so each test has to call
// load itself. TearDown unloads, and tests that load in a loop also unload in each round; unload
// must therefore bear being called twice in a row.
class Landscape : public testing::Test {
protected:
    void load(
        const sample::Landscape& land, std::string_view environment = sample::kDayEnvironment,
        FunctionRef<void()> loadMoreModels = [] {})
    {
        map = &land;
        terrain_ReadDefinition(land.name(), environment);
        terrain_Init(0, environment == sample::kNightEnvironment);
        model_ResetLevel({});
        sky_LoadCelestialModels();
        // Further models are loaded after model_ResetLevel and before model_CreateVertexBuffers,
        // so that they are present when the buffers are made.
        loadMoreModels();
        dynlight_Init();
        dynlight_CreateTextures();
        gsys_CreateEnvCubes();
        terrain_CreateTargets();
        water_CreateReflectionTarget();
        terrain_CreateGeometry();
        skydome_RestoreDeviceObjects();
        water_RestoreDeviceObjects();
        terrain_Load();
        skydome_LoadMaps();
        water_Init();
        model_CreateVertexBuffers();
        model_RestoreTextures();
        env_StartLevel();
        env_Settle();
        // Read only after env_Settle, when the fog has its final colour, so that pixels nothing is
        // drawn on look like distant fog.
        backdrop = env_State.fog.output;
        skydome_SetHeight(fixed_ToFloat(env_State.skyHeight.current));
    }

    void unload()
    {
        water_Free();
        water_ReleaseDeviceObjects();
        water_FreeReflectionTarget();
        skydome_ReleaseMaps();
        skydome_Release();
        sky_ClearCelestialModels();
        terrain_ReleaseTextures();
        terrain_ReleaseGeometry();
        terrain_ReleaseTargets();
        terrain_Free();
        dynlight_Shutdown();
        model_ReleaseVertexBuffers();
        model_FreeAll();
    }

    void SetUp() override
    {
        useSampleData();
        obj_AllocArrays();
        net_Session.hosting = true;
        config_Values.video = {.terrainDetail = 2, .waterQuality = 3, .foliage = 1};
    }

    void TearDown() override
    {
        unload();
        obj_FreeArrays();
    }

    // A heading of 0 looks east and one of 90 north.
    PosAngles standingAt(float x, float y, double heading, double pitch = 0, float eyeHeight = 1.7f) const
    {
        const FixedVec3 eye = map->groundAt(x, y) + FixedVec3{0, 0, fixed_FromFloat(eyeHeight)};
        return {eye, angle_FromDegrees(heading), angle_FromDegrees(pitch)};
    }

    Frame look(const PosAngles& camera, const std::string& name = {})
    {
        const float farDistance = fixed_ToFloat(env_State.viewDistance.current);
        // The far plane lies one unit beyond the view distance, so that the plane itself doesn't
        // cut off what is still within that distance.
        gsys_SetFarPlane(farDistance + 1);
        env_ApplyFog();
        gsys_RefreshFog();
        terrain_SetLightColours(env_State.sun.output, env_State.sky.output);
        water_RenderReflection(camera);

        // Set up after the reflection has been rendered and before the scene, since the
        // TerrainView and drawScene take the matrix and field of view from view_Volume.
        view_Setup(view_Volume,
                   {camera, kWidth, kHeight, {0, 0, kWidth - 1, kHeight - 1}, env_State.fieldOfView.current});
        const TerrainView view{.viewMatrix = view_Volume.viewMatrix,
                               .camera = math_FixedToD3DVector(camera.position),
                               .farDistance = farDistance,
                               .foliage = true};
        terrain_RenderView(view);
        const Frame frame = graphics.draw([&] { drawScene(view); }, backdrop);
        if (!name.empty())
            saveFrame(frame, "landscape_" + name);
        return frame;
    }

    void drawScene(const TerrainView& view) const
    {
        gsys_SetViewport(0, 0, kWidth, kHeight);
        gsys_SetCamera(view.viewMatrix, fixed_ToFloat(view_Volume.fieldOfView));
        gsys_EnableFog();
        dynlight_Tick();
        dynlight_SetDeviceLights();
        dynlight_DisableAll();
        model_ResetRenderStates();
        skydome_DrawView();
        terrain_RenderViewLit(view);
        // The camera is set again after the terrain, so that the sun, stars, models and water
        // don't depend on what the terrain's drawing leaves set.
        gsys_SetCamera(view.viewMatrix, fixed_ToFloat(view_Volume.fieldOfView));
        sky_DrawSun();
        if (terrain_Settings.dark)
            sky_DrawStars();
        // Models queued so far are drawn before the water, so that they are in the frame when it
        // is drawn over them. The second call at the end draws what has been queued since.
        gsys_DrawQueuedModels();
        gsys_EnableFog();
        water_Render(false);
        water_Render(true);
        sky_DrawWaterGlare();
        sky_DrawGlare();
        gsys_DrawQueuedModels();
    }

    // TearDown runs before the members are destroyed, so the graphics system still exists while
    // unload releases what was made with it.
    GraphicsSystem graphics{kWidth, kHeight};
    // Set by load and not owned. standingAt looks up the ground's height in it, so load has to
    // come first.
    const sample::Landscape* map = nullptr;
    std::uint32_t backdrop = 0;
};

bool isGreen(std::uint32_t colour)
{
    // The margin of 25 over blue keeps greyish and hazy colours out: 0x607050 passes with 32,
    // while 0x646A60 has only 10.
    return greenOf(colour) > redOf(colour) && greenOf(colour) > blueOf(colour) + 25;
}

bool isBlue(std::uint32_t colour)
{
    return blueOf(colour) > redOf(colour) + 10;
}

constexpr gpu::Rect kUpperSky{0, 0, kWidth, 120};
constexpr gpu::Rect kForeground{300, 480, 500, 600};

TEST_F(Landscape, HillsFadeIntoFogUnderDriftingClouds)
{
    load(sample::island::map());
    const PosAngles camera = standingAt(300, -620, 50);
    const Frame frame = look(camera, "hills");
    EXPECT_TRUE(isBlue(averageColor(frame, kUpperSky)));
    EXPECT_TRUE(isGreen(averageColor(frame, kForeground)));
    EXPECT_GT(countColor(frame, env_State.fog.output), 5000);

    for (int pump = 0; pump < 300; ++pump)
        env_Tick();
    const Frame later = look(camera);
    // The clouds have moved on after 300 ticks, but the ground in front must keep exactly the same
    // average colour.
    EXPECT_GT(countDifferences(frame, later), 20000);
    EXPECT_EQ(averageColor(frame, kForeground), averageColor(later, kForeground));
}

TEST_F(Landscape, NothingShowsThroughTheGroundAtAnyDetail)
{
    constexpr std::uint32_t kBackdrop = 0xFF00FF;
    for (int detail : {0, 1, 2}) {
        config_Values.video.terrainDetail = detail;
        load(sample::highland::map());
        // The sky and the water would cover a hole in the ground. Without them, the backdrop's
        // magenta shows wherever no ground is drawn.
        skydome_ReleaseMaps();
        env_Settings.waterHeight = 0;
        // Setting the current value rather than the target gives the long view at once, without
        // ticks to ease towards it.
        env_State.viewDistance.current = fixed_FromUnits(1024);
        backdrop = kBackdrop;
        for (int heading = 0; heading < 360; heading += 75) {
            const Frame frame = look(standingAt(40, -40, heading, -48, 70), "from_above");
            EXPECT_EQ(countColor(frame, kBackdrop), 0) << "detail " << detail << ", heading " << heading;
        }
        unload();
    }
}

TEST_F(Landscape, RoadsAndScorchesArePaintedWhereTheyLie)
{
    load(sample::island::map());
    // Looking down on the road from its north side, with east to the left.
    const PosAngles camera = standingAt(640, -552, -90, -89, 30);
    const gpu::Rect onRoad{200, 280, 600, 320};
    const gpu::Rect eastOfNorthVerge{180, 460, 220, 500};
    const gpu::Rect westOfNorthVerge{580, 460, 620, 500};
    const Frame before = look(camera);
    EXPECT_FALSE(isGreen(averageColor(before, onRoad)));
    EXPECT_TRUE(isGreen(averageColor(before, eastOfNorthVerge)));

    // The mark lies 12.5 units east and 11 north of the camera. At about 16 pixels to a unit, that
    // is 200 to the left of the picture's middle and 180 below it, the centre of eastOfNorthVerge;
    // its mirror image to the west must stay unchanged.
    terrain_AddMarkByImpact(fixed_FromFloat(652.5), fixed_FromUnits(-541), 2);
    const Frame after = look(camera, "scorch");
    EXPECT_LT(greenOf(averageColor(after, eastOfNorthVerge)), greenOf(averageColor(before, eastOfNorthVerge)) / 2);
    EXPECT_EQ(averageColor(after, westOfNorthVerge), averageColor(before, westOfNorthVerge));
}

TEST_F(Landscape, WaterShowsAtEveryQualityAndMirrorsTheHillsAtTheHigherOnes)
{
    for (int quality : {0, 1, 2, 3}) {
        config_Values.video.waterQuality = quality;
        load(sample::highland::map());
        const PosAngles camera{{fixed_FromUnits(470), fixed_FromUnits(-790), fixed_FromUnits(18)},
                               angle_FromDegrees(-70)};
        const Frame wet = look(camera, "water_" + std::to_string(quality));
        const std::uint32_t underTheHill = averageColor(wet, {350, 335, 450, 345});
        // Only from quality 2 on must the water below the hill show the hill's green; the lower
        // qualities just have to show water there at all.
        if (quality >= 2) {
            EXPECT_GT(greenOf(underTheHill), blueOf(underTheHill)) << quality;
        }

        // A height of 0 takes the water away, which gives the same view without it. At least a
        // third of the 480000 pixels must differ, but none of that may change the sky's average.
        env_Settings.waterHeight = 0;
        const Frame dry = look(camera);
        EXPECT_GT(countDifferences(wet, dry), kWidth * kHeight / 3) << quality;
        EXPECT_EQ(averageColor(wet, kUpperSky), averageColor(dry, kUpperSky)) << quality;
        unload();
    }
}

TEST_F(Landscape, WaterCoversTheViewFromAnyAngle)
{
    config_Values.video.waterQuality = 1;
    load(sample::island::map());
    const struct {
        int height;
        double pitch;
        double roll;
    } cases[] = {{30, -80, 0}, {30, -60, 35}, {30, -70, -20}, {30, -55, 140}, {30, -60, 90}, {6, 60, 0}};
    // Five cameras look down from 20 units above the water with various rolls; the last is 4 units
    // below the surface and looks up.
    for (const auto& [height, pitch, roll] : cases) {
        const PosAngles camera{
            {0, 0, fixed_FromUnits(height)}, 12345678, angle_FromDegrees(pitch), angle_FromDegrees(roll)};
        // Set anew in each round, because the dry view at the end of the last one left it at 0.
        env_Settings.waterHeight = fixed_FromUnits(10);
        const Frame wet = look(camera, height < 10 ? "under_water" : "steep_water");
        env_Settings.waterHeight = 0;
        EXPECT_GT(countDifferences(wet, look(camera), 0), kWidth * kHeight * 99 / 100) << pitch << " " << roll;
    }
}

TEST_F(Landscape, GrassGrowsNearbyButNotOnTheRoad)
{
    load(sample::island::map());
    const PosAngles meadow = standingAt(640, -575, 160, -8);
    const PosAngles overRoad = standingAt(640, -552, 0, -89, 9);
    const Frame grassy = look(meadow, "grass");
    const Frame road = look(overRoad);

    // look always asks for foliage, so it is switched off here. The meadow must change clearly,
    // while the road must not change by a single pixel, as no grass grew there.
    terrain_Settings.foliageMode = FoliageMode::Off;
    EXPECT_GT(countDifferences(grassy, look(meadow), 8), 15000);
    EXPECT_EQ(countDifferences(road, look(overRoad)), 0);
}

TEST_F(Landscape, LookingIntoTheSunDazzles)
{
    load(sample::island::map());
    const PosAngles intoTheSun = standingAt(640, -600, 180, 45);
    // The view is drawn twenty times before it is judged, so that a dazzle that builds up over
    // frames has time to do so.
    for (int frame = 0; frame < 20; ++frame)
        look(intoTheSun);
    EXPECT_TRUE(isColor(look(intoTheSun, "sun").at(kWidth / 2, kHeight / 2), 0xFFFFFF));
    EXPECT_NEAR(sky_GetDazzle(false).whiteout, 192, 1);
    // drawScene doesn't call this, so the test does. It turns the dazzle into a low exposure
    // target, and once the camera has turned away, the next call brings that back to kUnitGain.
    sky_DrawSunDazzle();
    EXPECT_NEAR(env_State.exposure.target & 0xFF, 0x18, 1);

    look(standingAt(640, -600, 0));
    sky_DrawSunDazzle();
    EXPECT_EQ(env_State.exposure.target, kUnitGain);
}

TEST_F(Landscape, ANightHasStarsAndALightBrightensTheGround)
{
    load(sample::island::map(), sample::kNightEnvironment);
    const PosAngles camera = standingAt(640, -575, 150, 14);
    const Frame starry = look(camera, "night");
    // With dark off, drawScene leaves out the stars, so they account for the difference between
    // the two views.
    terrain_Settings.dark = false;
    EXPECT_GT(countDifferences(starry, look(camera), 40), 40);

    // The light is 6 units west and 3.5 north of the camera, a heading of about 150, and so
    // straight ahead some 7 units away. Red is its strongest part, which is why red is compared.
    dynlight_Create(standingAt(634, -571.5f, 0).position, fixed_FromUnits(10), 0xFFC080, DynLightKind::Steady,
                    kEndlessLight);
    const gpu::Rect underTheLight{350, 520, 450, 560};
    EXPECT_GT(redOf(averageColor(look(camera, "night_lit"), underTheLight)),
              redOf(averageColor(starry, underTheLight)) + 15);
}

TEST_F(Landscape, ABuildingCastsItsShadowEastwards)
{
    sample::Mesh tower("tower");
    tower.add(sample::box({-2, -2, 0}, {2, 2, 12}), 0xFF808080);
    writeFile("tower.3di", tower.write());
    config_Values.video.shadowQuality = 1;
    config_Values.video.foliage = 0;
    WorldObject& building = obj_Store.decorations[0];
    // The model is loaded from within load, because load resets the models and would drop one
    // loaded earlier.
    load(sample::island::map(), sample::kDayEnvironment, [&] { building.model = model_LoadCached("tower.3di"); });

    // Looking down with east to the right.
    const PosAngles camera = standingAt(500, -520, 90, -89, 30);
    const Frame before = look(camera);
    // The object joins the world only after the first picture, so that the two differ by the
    // building alone.
    building.itemIndex = 1;
    building.pose.position = map->groundAt(500, -520);
    obj_Store.decorations.include(0);
    // Tiles painted before the building stood there have no shadow, so they are dropped and
    // painted again for the next view.
    terrain_EmptyTileSlots();
    const Frame after = look(camera, "building_shadow");

    // At some 16 pixels to a unit, this lies 5 to 7.5 units east of the tower's middle, clear of
    // its walls, which reach 2 units out. The other rectangle lies as far to the west.
    const gpu::Rect east{480, 285, 520, 305};
    const gpu::Rect west{280, 285, 320, 305};
    EXPECT_LT(greenOf(averageColor(after, east)), greenOf(averageColor(before, east)) * 8 / 10);
    EXPECT_EQ(averageColor(after, west), averageColor(before, west));
}

TEST_F(Landscape, TheViewIsTheSameAfterALossOfTheDevice)
{
    load(sample::island::map());
    const PosAngles camera = standingAt(560, -700, -20, -5);
    const Frame before = look(camera, "shore");
    Ghw.SetDeviceCallbacks(gsys_ReleaseDeviceObjects, gsys_RestoreDeviceObjects);
    Ghw.GetDevice()->forceLoss();
    // The check is repeated until the device is back. The test loads nothing again itself, so what
    // the second picture shows depends on the restoring callback.
    while (Ghw.CheckDevice() != GhwResult::Ok) {
    }
    // The callbacks are taken out again so that they don't outlast this test.
    Ghw.SetDeviceCallbacks(nullptr, nullptr);
    EXPECT_LT(countDifferences(before, look(camera, "shore_restored")), 100);
}

} // namespace
