/*
 * Shows a model inside a menu rectangle and checks its picture and the control registers that its
 * definitions drive. Text definitions are handed to init_3di, each render then draws the image and
 * moves the registers by the time that has passed, and uninit_3di takes everything down again.
 * Time comes from a scripted clock, so the number of frames and the interval between them settle
 * every expected value.
 */
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/menu_model.h"
#include "tests/models/model_stage.h"
#include "tests/support/game_files.h"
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
        gsys_SetFog(0, 0, SceneFog::Linear);
        image.name = "trophy";
    }

    Frame render(bool pointerInside = false)
    {
        return stage.graphics.draw(
            [&] {
                render_3di(image, {false, pointerInside, {}, {200, 50, 380, 230}});
            },
            ModelStage::kBackground);
    }

    // The register's whole value after each of some frames 100 ms apart.
    std::vector<int> watch(ControlRegister watched, int frames, bool pointerInside = false)
    {
        std::vector<int> values;
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame is drawn, and the register is read after it, so
            // each value is what that frame left behind.
            scripted::advance(100);
            render(pointerInside);
            values.push_back(fixed_ToUnits(ctrlreg_Values[watched]));
        }
        return values;
    }

    ModelStage stage;
    MenuImage image;
};

TEST_F(MenuModels, AModelShowsInItsRectangleUnderItsLightUntilItIsTakenDown)
{
    const std::string definitions[] = {"camera=X=0;Y=0;Z=-4;FOV=40", "LIGHT=X=-2;Y=0;Z=0;RED=255;ATTENUATION=6.5",
                                       "NONSENSE"};
    init_3di(image, "trophy.3di", definitions);
    const Frame frame = render();
    saveFrame(frame, "menu_model");
    // (290, 140) is the middle of the rectangle from (200, 50) to (380, 230). The other two points
    // lie 50 pixels above and below it on the ball.
    EXPECT_GT(redOf(frame.at(290, 140)), greenOf(frame.at(290, 140)) + 80);
    EXPECT_GT(greenOf(frame.at(290, 90)), greenOf(frame.at(290, 190)) + 80) << "lit from above";
    EXPECT_TRUE(isColor(averageColor(frame, {0, 0, 200, 300}), ModelStage::kBackground, 0));

    uninit_3di(image);
    EXPECT_TRUE(model_CachedModels().empty());
    // The model's light had the first handle, 0x8000, and must go with the model.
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
    // A zero that survives the frames shows that neither the definition without a TYPE, which
    // would give 7, nor the one that waits for a click has written here.
    ctrlreg_Values[ControlRegister::Door00 + 1] = 0;
    // The first frame shows INITIAL, and LOOP leads from the end, 2, back to the start, 0. The
    // hover definition has no LOOP and stays at its end, 8.
    EXPECT_EQ(watch(ControlRegister::Door00, 4), (std::vector{1, 2, 0, 1}));
    EXPECT_EQ(watch(ControlRegister::Door00, 3, true), (std::vector{9, 8, 8}));
    EXPECT_EQ(watch(ControlRegister::Door00 + 1, 1), std::vector{0});
    menu3di_OnMouse(MouseEvent::LeftDown, {});
    // A RATE of 200 is two frames of 100 ms, so 4 shows twice before 5, where the register stops.
    EXPECT_EQ(watch(ControlRegister::Door00 + 1, 5), (std::vector{4, 4, 5, 5, 5}));
    uninit_3di(image);
}

} // namespace
