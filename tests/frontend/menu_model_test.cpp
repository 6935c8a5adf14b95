#include "core/settings/config.h"
#include "frontend/menu_model.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_light_table.h"
#include "tests/support/game_files.h"
#include "tests/support/model_stage.h"
#include "tests/support/scripted.h"

namespace {

class MenuModels : public testing::Test {
protected:
    MenuModels()
    {
        ModelStage::addPicture("white.tga", sample::Picture(8, 8, 0xFFC0C0C0));
        sample::Mesh mesh("trophy");
        mesh.add(sample::ellipsoid({}, {1, 1, 1}, 16, 10), mesh.texture("white.tga")).smooth();
        writeFile("trophy.3di", mesh.write());
        sample::Mesh bead("bead");
        bead.add(sample::ellipsoid({}, {0.05f, 0.05f, 0.05f}, 12, 8), bead.texture("white.tga")).smooth();
        bead.light({}, 4);
        writeFile("bead.3di", bead.write());
        gsys_SetFog(0, 0, SceneFog::Linear);
        image.name = "trophy";
        second.name = "second";
    }

    Frame render(bool pointerInside = false) { return render(image, pointerInside); }

    Frame render(MenuImage& shown, bool pointerInside = false)
    {
        MenuImageView view{false, pointerInside, {}, {200, 50, 380, 230}};
        return stage.graphics.draw([&] { render_3di(shown, view); }, ModelStage::kBackground);
    }

    static int lightsInUse()
    {
        return int(std::ranges::count_if(dynlight_Slots(),
                                         [](const DynLight& light) { return light.flags.has(DynLightFlag::InUse); }));
    }

    // The register's whole value after each of some frames 100 ms apart.
    std::vector<int> watch(ControlRegister watched, int frames, bool pointerInside = false)
    {
        std::vector<int> values;
        for (int i = 0; i < frames; ++i) {
            scripted::advance(100);
            render(pointerInside);
            values.push_back(fixed_ToUnits(ctrlreg_Values[watched]));
        }
        return values;
    }

    ModelStage stage;
    MenuImage image;
    MenuImage second;
};

// Where the pixels unlike the background lie, and how many there are.
struct Drawn {
    int pixels = 0;
    gpu::Rect box{1 << 30, 1 << 30, -1, -1};
};

Drawn drawnPart(const Frame& frame)
{
    Drawn drawn;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!isColor(frame.at(x, y), ModelStage::kBackground, 8)) {
                ++drawn.pixels;
                drawn.box = {std::min(drawn.box.left, x), std::min(drawn.box.top, y), std::max(drawn.box.right, x),
                             std::max(drawn.box.bottom, y)};
            }
    return drawn;
}

TEST_F(MenuModels, AModelShowsInItsRectangleUnderItsLightUntilItIsTakenDown)
{
    const std::string definitions[] = {"camera=X=0;Y=0;Z=-4;FOV=40", "LIGHT=X=-2;Y=0;Z=0;RED=255;ATTENUATION=6.5",
                                       "NONSENSE"};
    init_3di(image, "trophy.3di", definitions);
    const Frame frame = render();
    saveFrame(frame, "menu_model");
    EXPECT_GT(redOf(frame.at(290, 140)), greenOf(frame.at(290, 140)) + 80);
    EXPECT_GT(greenOf(frame.at(290, 90)), greenOf(frame.at(290, 190)) + 80) << "lit from above";
    EXPECT_TRUE(isColor(averageColor(frame, {0, 0, 200, 300}), ModelStage::kBackground, 0));

    uninit_3di(image);
    EXPECT_TRUE(model_CachedModels().empty());
    EXPECT_FALSE(dynlight_GetShaderParams(0x8000));
    EXPECT_EQ(countColor(render(), ModelStage::kBackground), ModelStage::kWidth * ModelStage::kHeight);
}

TEST_F(MenuModels, RegistersLoopHoverAndRunOnceAfterAClick)
{
    const std::string definitions[] = {
        "CTRLREG=SLOT=DOOR_00;TYPE=1;START=0;END=2;DELTA=1;INITIAL=1;RATE=100;LOOP=1",
        "MOUSE_IN_CTRLREG=SLOT=DOOR_00;TYPE=;START=9;END=8;DELTA=-1;INITIAL=9;RATE=100",
        "LBUTTON_CTRLREG=SLOT=DOOR_01;TYPE=1;START=4;END=5;DELTA=1;RATE=200",
        "CTRLREG=SLOT=DOOR_01;INITIAL=7;END=9;DELTA=1",
    };
    init_3di(image, "trophy.3di", definitions);
    ctrlreg_Values[ControlRegister::Door00 + 1] = 0;
    EXPECT_EQ(watch(ControlRegister::Door00, 4), (std::vector{1, 2, 0, 1}));
    EXPECT_EQ(watch(ControlRegister::Door00, 3, true), (std::vector{9, 8, 8}));
    EXPECT_EQ(watch(ControlRegister::Door00 + 1, 1), std::vector{0});
    menu3di_OnMouse(MouseEvent::LeftDown, {});
    EXPECT_EQ(watch(ControlRegister::Door00 + 1, 5), (std::vector{4, 4, 5, 5, 5}));
    uninit_3di(image);
}

// The menus hand a pointer's image the pointer's spot as a rectangle without size. The model is drawn there across the
// whole display, one unit before its camera, and runs its steady animations even though the pointer is over it.
TEST_F(MenuModels, APointersModelFollowsThePointerOverTheWholeDisplay)
{
    const std::string definitions[] = {
        "CAMERA=X=0;Y=0;Z=1;TX=0;TY=0;TZ=0;FOV=60",
        "LIGHT=X=0;Y=0;Z=2;RED=255;GREEN=255;BLUE=255;ATTENUATION=10",
        "CTRLREG=SLOT=DOOR_00;TYPE=1;START=3;END=3;INITIAL=3",
        "MOUSE_IN_CTRLREG=SLOT=DOOR_01;TYPE=1;START=4;END=4;INITIAL=4",
    };
    init_3di(image, "bead.3di", definitions);
    ctrlreg_Values[ControlRegister::Door00] = ctrlreg_Values[ControlRegister::Door00 + 1] = 0;
    for (const MenuPoint spot : {MenuPoint{60, 50}, MenuPoint{300, 220}}) {
        MenuImageView view{true, true, {}, {spot.x, spot.y, spot.x, spot.y}};
        const Drawn bead = drawnPart(stage.graphics.draw([&] { render_3di(image, view); }, ModelStage::kBackground));
        EXPECT_GT(bead.pixels, 100) << spot.x;
        EXPECT_NEAR((bead.box.left + bead.box.right) / 2, spot.x, 3) << spot.x;
        EXPECT_NEAR((bead.box.top + bead.box.bottom) / 2, spot.y, 3) << spot.x;
        EXPECT_EQ(view.screenRect.right, spot.x + 10);
        EXPECT_EQ(view.screenRect.bottom, spot.y + 10);
    }
    EXPECT_EQ(fixed_ToUnits(ctrlreg_Values[ControlRegister::Door00]), 3);
    EXPECT_EQ(ctrlreg_Values[ControlRegister::Door00 + 1], 0) << "no hovering under the pointer";
    uninit_3di(image);
}

// The second image of a file adds its lights and animations to the first one's model, and draws nothing itself. The
// model and all of its lights go when the last of the two goes, whichever that is, so that visits leave nothing behind.
TEST_F(MenuModels, ImagesOfOneFileShareItsModelAndLeaveNoLightsBehind)
{
    const std::string first[] = {"CAMERA=X=0;Y=0;Z=1;FOV=60", "LIGHT=X=0;Y=-4;Z=0;RED=255;ATTENUATION=9",
                                 "CTRLREG=SLOT=DOOR_00;TYPE=1;START=5;END=5;INITIAL=5"};
    const std::string other[] = {"LIGHT=X=0;Y=4;Z=0;BLUE=255;ATTENUATION=9",
                                 "CTRLREG=SLOT=DOOR_01;TYPE=1;START=6;END=6;INITIAL=6"};
    for (const bool firstGoesFirst : {true, false, true}) {
        init_3di(image, "bead.3di", first);
        init_3di(second, "bead.3di", other);
        EXPECT_EQ(lightsInUse(), 3) << "the model's own light and one of each image";
        ctrlreg_Values[ControlRegister::Door00 + 1] = 0;
        EXPECT_EQ(countColor(render(second), ModelStage::kBackground), ModelStage::kWidth * ModelStage::kHeight);
        EXPECT_GT(drawnPart(render(image)).pixels, 0);
        EXPECT_EQ(fixed_ToUnits(ctrlreg_Values[ControlRegister::Door00 + 1]), 6);

        uninit_3di(firstGoesFirst ? image : second);
        EXPECT_EQ(model_CachedModels().size(), 1u);
        EXPECT_EQ(lightsInUse(), 3);
        uninit_3di(firstGoesFirst ? second : image);
        EXPECT_TRUE(model_CachedModels().empty());
        EXPECT_EQ(lightsInUse(), 0);
    }
}

// Each pair of definition lists shows the model alike: a later camera definition keeps what it does not name, except
// the field of view, which falls back to a right angle.
TEST_F(MenuModels, ALaterCameraDefinitionChangesWhatItNames)
{
    const struct {
        std::vector<std::string> once, twice;
    } cases[] = {
        {{"CAMERA=X=0;Y=0;Z=-4;FOV=40"}, {"CAMERA=X=0;Y=0;Z=-4;FOV=10", "CAMERA=TZ=1;FOV=40"}},
        {{"CAMERA=X=0;Y=1;Z=-4"}, {"CAMERA=X=0;Y=1;Z=-4;FOV=40", "CAMERA=Z=-4"}},
    };
    for (const auto& [once, twice] : cases) {
        init_3di(image, "trophy.3di", once);
        const Frame expected = render();
        uninit_3di(image);
        init_3di(image, "trophy.3di", twice);
        EXPECT_EQ(countDifferences(render(), expected), 0) << twice.back();
        uninit_3di(image);
    }
}

// A model's own lights are set for the frame before its animations step, so a light that follows a register shows
// what the frame before left there. Drawn without the programs, which take the lights' colours while they draw.
TEST_F(MenuModels, ALightFollowingARegisterShowsItOneFrameLate)
{
    config_Values.disableShaders = 6;
    sample::Mesh lamp("lamp");
    lamp.add(sample::boxAt({-3, 0, 0}, {0.5f, 4, 4}), lamp.texture("white.tga"));
    lamp.light({}, 10, {{kWaveRegister, std::uint8_t(ControlRegister::Door00)}, 0, 0xFFFFFF});
    writeFile("lamp.3di", lamp.write());
    const std::string definitions[] = {"CAMERA=X=0;Y=0;Z=2;TX=0;TY=0;TZ=-3;FOV=60",
                                       "CTRLREG=SLOT=DOOR_00;TYPE=1;START=1;END=1;INITIAL=1"};
    init_3di(image, "lamp.3di", definitions);
    ctrlreg_Values[ControlRegister::Door00] = 0;
    const Frame first = render();
    saveFrame(first, "menu_model_lamp");
    const std::uint32_t unlit = first.at(290, 140);
    EXPECT_EQ(ctrlreg_Values[ControlRegister::Door00], kFixedOne);
    const std::uint32_t lit = render().at(290, 140);
    EXPECT_FALSE(isColor(unlit, ModelStage::kBackground, 8)) << "the panel fills the rectangle";
    EXPECT_GT(greenOf(lit), greenOf(unlit) + 40);
    uninit_3di(image);
}

// The menu lighting is set up with the models' resources, before the image's model is looked for.
TEST_F(MenuModels, TheFirstDrawingSetsTheMenuLightingUpEvenForAnImageWithoutAModel)
{
    init_3di(image, "trophy.3di", {});
    SceneLightSet sunny;
    sunny.sunOn = true;
    sunny.sunColor = {1, 1, 1};
    gsys_SetSunLight(sunny);
    EXPECT_EQ(countColor(render(second), ModelStage::kBackground), ModelStage::kWidth * ModelStage::kHeight);
    EXPECT_FALSE(gsys_LightSet.sunOn);
    EXPECT_EQ(gsys_LightSet.hemisphereStrength, 1);
    EXPECT_NEAR(gsys_LightSet.upperColor.y, 128.0f / 255, 1e-6f);
    uninit_3di(image);
}

} // namespace
