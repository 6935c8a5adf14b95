/*
 * Covers the HUD from its layout text to what reaches the screen: parsed values, blinking and
 * fading, pictures cut to their visible part, points projected from the world, the round map and
 * the table of player blips. Layout, view volume, switches and blips are globals that a test fills
 * before the call it checks. Where the result is a picture, frames are drawn and compared pixel by
 * pixel.
 */
#include "core/files/def_reader.h"
#include "core/input/command_switches.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud_picture.h"
#include "hud/hud.h"
#include "hud/hud_defs.h"
#include "hud/mini_map.h"
#include "hud/player_blips.h"
#include "hud/projection.h"
#include "hud/weapon_displays.h"
#include "render/view_volume.h"
#include "sample/formats/tga.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"
#include "tests/support/world_fixture.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <cmath>

namespace {

TEST(HudLayout, ValuesAreScaledAndBadIndicesIgnored)
{
    def_ReadText("BaseAlphaValue 50\r\nalphafadetime 0.5\r\nHUDWPNICONX 16.9 -3\r\nHUDSTANCE 5 1 2 a.tga\r\n"
                 "HUDSTANCE 3 7 8 a_very_long_name.tga\r\nWeaponplate -1 b.tga\r\nWeaponplate 7 c.tga\r\n",
                 hud_ParsePosKeyword);
    // 50 is a percentage: half of 255, cut to 127. The fade time of 0.5 seconds becomes 31 pumps,
    // at 62 a second.
    EXPECT_EQ(hud_Layout.baseAlpha, 127);
    EXPECT_EQ(hud_Layout.fadePumps, 31);
    EXPECT_EQ(hud_Layout.firstIcon.x, 16);
    EXPECT_EQ(hud_Layout.iconStep.x, -3);
    // A name keeps its first 12 characters.
    EXPECT_EQ(hud_Layout.stances[3].name.view(), "a_very_long_");
    // Neither -1 nor 7 is a valid plate, so all seven names stay empty.
    EXPECT_EQ(std::ranges::count_if(hud_Layout.plateNames, &HudPictureName::empty), 7);
}

TEST(HudLayout, BlinkingShowsLevelZeroAndRunsOut)
{
    // The four numbers belong to levels 0 to 3, and any but 0 shows the element, even -1. Level 99
    // is out of range and shows it too.
    def_ReadText("HUDDECLUT_XHAIRS 1 0 0 -1\r\n", hud_ParsePosKeyword);
    for (const auto& [level, shown] : {std::pair{0, true}, {1, false}, {3, true}, {99, true}, {2, false}}) {
        hud_SetDeclutterLevel(level);
        EXPECT_EQ(hud_Shows(HudElement::Crosshair), shown) << level;
    }
    // The loop leaves level 2 set, which hides the crosshair, so it is the blinking that makes it
    // show below.
    hud_SetElementState(16, 64);
    hud_SetElementState(int(HudBlinker::MiniMap), 64);
    EXPECT_TRUE(hud_Shows(HudElement::Crosshair));
    // The pumps add up, so the 64 set above goes to 64, 63, 47 and then runs out. Once it has, the
    // element stays shown.
    for (const auto& [pumps, shown] : {std::pair{0, false}, {1, true}, {16, false}, {100, true}}) {
        hud_CountBlinkersDown(pumps);
        EXPECT_EQ(hud_BlinkerShowsElement(HudBlinker::MiniMap), shown) << pumps;
    }
}

// The second time, the picture comes from the texture that the first made, which was made smaller than the file.
TEST(HudPicture, LoadedAgainItKeepsTheSizeOfItsFile)
{
    const GraphicsSystem graphics;
    // The limit has to be in place before the first load, or the texture would keep the file's 64
    // by 48 and the second load would prove nothing.
    GTexture::SetMaxSize(32, 32);
    writeFile("plate.tga", sample::writeTga(sample::Picture(64, 48, 0xFF204060)));
    HudPicture first;
    HudPicture again;
    hud_LoadTexture("plate.tga", first);
    hud_LoadTexture("plate.tga", again);
    for (const HudPicture* picture : {&first, &again}) {
        ASSERT_TRUE(picture->material);
        EXPECT_EQ(picture->width, 64);
        EXPECT_EQ(picture->height, 48);
    }
}

// Worked out by hand: the texels that show, a texel more on each side, and no cut on an axis where they reach an edge.
TEST(HudPicture, DrawsOnlyWhatCanShowAndThatAsTheWholePictureWould)
{
    GraphicsSystem graphics(1024, 768);
    sample::Picture figure(64, 32);
    // The filled columns 20 to 29 and rows 8 to 19 grow by a texel on each side, which gives 19 to
    // 31 and 7 to 21 as edges. The fainter patch inside changes nothing.
    figure.fill({20, 8, 10, 12}, 0xFF80C040);
    figure.fill({24, 12, 2, 2}, 0x40FF2000);
    sample::Picture atEdge(16, 16);
    // These texels touch the left edge, so the full width is kept, while rows 6 to 9 are still cut
    // to 5 and 11.
    atEdge.fill({0, 6, 4, 4}, 0xC0FFFFFF);
    writeFile("figure.tga", sample::writeTga(figure));
    writeFile("edge.tga", sample::writeTga(atEdge));
    writeFile("empty.tga", sample::writeTga(sample::Picture(8, 8)));
    HudPicture pictures[3];
    hud_LoadTexture("figure.tga", pictures[0]);
    hud_LoadTexture("edge.tga", pictures[1]);
    hud_LoadTexture("empty.tga", pictures[2]);
    const struct {
        const char* name;
        GhwRectF shown;
    } expected[] = {
        {"figure", {19 / 64.0f, 7 / 32.0f, 31 / 64.0f, 21 / 32.0f}},
        {"edge", {0, 5 / 16.0f, 1, 11 / 16.0f}},
        {"empty", {0, 0, 0, 0}},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& [name, shown] = expected[i];
        const GhwRectF& found = pictures[i].shown;
        EXPECT_FLOAT_EQ(found.x1, shown.x1) << name;
        EXPECT_FLOAT_EQ(found.y1, shown.y1) << name;
        EXPECT_FLOAT_EQ(found.x2, shown.x2) << name;
        EXPECT_FLOAT_EQ(found.y2, shown.y2) << name;
    }

    for (const HudPicture& picture : pictures) {
        // The uneven scale makes screen pixels fall between texels, where a cut that was too tight
        // or shifted the picture would show up.
        for (const float scale : {1.0f, 2.5f}) {
            const auto draw = [&](const GhwRectF& part) {
                return graphics.draw(
                    [&] {
                        hud_DrawTexturedRect(101, 203, picture.width, picture.height, int(float(picture.width) * scale),
                                             int(float(picture.height) * scale), picture.material, 0xFF808080, part);
                    },
                    0xFF304050);
            };
            EXPECT_EQ(countDifferences(draw(picture.shown), draw(kWholeTexture), 0), 0)
                << picture.width << " x " << picture.height << " at " << scale;
        }
    }
}

TEST(HudFade, PeaksOnePumpAfterAChange)
{
    // The values follow (128 - age) * 2: 254 at age 1 and 128 at age 64. At age 0 this would give
    // 256, one more than a byte holds, and the result is 0 instead.
    for (const auto& [age, fade] : {std::pair{0, 0}, {1, 254}, {64, 128}, {128, 0}, {5000, 0}})
        EXPECT_EQ(hud_Fade(age, 128), fade) << age;
}

using HudWorld = WorldTest;

TEST_F(HudWorld, PointsOutsideTheViewArePulledToItsEdge)
{
    view_Setup(view_Volume,
               {.screenWidth = 640, .screenHeight = 480, .clip = {0, 0, 639, 479}, .fieldOfView = units(90)});
    hud_SetProjection(at(1, 0, 0));
    // At 90 degrees and 640 pixels across, a slope of 1 is 320 pixels. The first point is 10
    // ahead, 5 left and 2.5 up, so it lies 160 left of and 80 above the centre (320, 240). The
    // others are off to the right, and behind and below, and are put on the nearest border with
    // offView set.
    const struct {
        FixedVec3 point;
        ScreenMark expected;
    } cases[] = {
        {at(10, 5, 2.5), {160, 160, false}},
        {at(10, -50, 0), {640, 240, true}},
        {at(-10, 0, -30), {320, 480, true}},
    };
    for (const auto& [point, expected] : cases) {
        const ScreenMark mark = hud_ProjectWorldPoint(point);
        EXPECT_NEAR(mark.x, expected.x, 2);
        EXPECT_NEAR(mark.y, expected.y, 2);
        EXPECT_EQ(mark.offView, expected.offView);
    }
    EXPECT_FALSE(hud_DrawWorldLine(at(0.5, 0, 0), at(-9, 0, 0), 0, 0));
    EXPECT_EQ(hud_DrawWorldCircle(at(20, 0, 0), units(2), 0, 256), 0);
}

TEST_F(HudWorld, MiniMapKeepsAScaleWhenZoomedRightInOrSquashedFlat)
{
    GraphicsSystem graphics(1024, 768);
    hud_Info.viewer = &placePlayer(at(0, 0, 0));
    cmd_Switches.radarRange = 100;
    graphics.draw([] {
        hud_DrawSpinMap({0, 0, 200, 200}, true);
        EXPECT_FLOAT_EQ(terrain_WorldToMapDistance(units(10)), 10) << "one unit a pixel at the closest";
        // A known scale of 3 units a pixel is set first, so that 9 units still measuring 3 pixels
        // proves the flat window changed nothing.
        terrain_SetMapView({}, {}, {}, 3, 0);
        hud_DrawSpinMap({100, 0, 100, 200}, true);
        EXPECT_FLOAT_EQ(terrain_WorldToMapDistance(units(9)), 3) << "a map without width leaves the view alone";
    });
}

// What is drawn behind the map shows only through the disc: the rest of its window keeps the mask's depth.
TEST_F(HudWorld, MiniMapMasksItsWindowAroundTheDisc)
{
    GraphicsSystem graphics(1024, 768);
    hud_Info.viewer = &placePlayer(at(0, 0, 0));
    cmd_Switches.radarRange = 100;
    const GhwRectF window{100, 100, 300, 300};
    const Frame frame = graphics.draw([&] {
        hud_DrawSpinMap({100, 100, 300, 300}, true);
        // The quad tests against the depth the map left but writes none of its own, so red appears
        // just where the mask lets it through.
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), NOWRITEDEPTH | NOCULL);
        Ghw.SetDrawColor(0xFFFF0000);
        Ghw.SetDrawDepth(0.5f);
        Ghw.DrawQuad({}, window);
    });
    constexpr int kRadius = 98; // Half the window, less its border. Its edge is a polygon, and may be a pixel inside.
    int shownOutside = 0;
    int hiddenInside = 0;
    for (int y = 100; y < 300; ++y) {
        for (int x = 100; x < 300; ++x) {
            const float distance = std::hypot(float(x) + 0.5f - 200, float(y) + 0.5f - 200);
            const bool red = isColor(frame.at(x, y), 0xFF0000);
            // The half added to x and y measures from the pixel's centre. Pixels from 96 to 99
            // away from the middle count for neither sum, which allows for the uneven edge of the
            // polygon.
            shownOutside += distance > kRadius + 1 && red;
            hiddenInside += distance < kRadius - 2 && !red;
        }
    }
    EXPECT_EQ(shownOutside, 0);
    EXPECT_EQ(hiddenInside, 0);
}

TEST_F(HudWorld, EachCharacterHasOneBlipAndStrayIndicesNone)
{
    // An entry counts as used when its key is not zero.
    const auto used = [] { return std::ranges::count_if(blip_Table(), &PlayerBlip::key); };
    blip_SetFromMessage(7, 1, 0, {at(1, 2, 3)});
    // 0x10007 is cut down to 7, so this message overwrites the blip made above and does not add a
    // second.
    blip_SetFromMessage(0x10007, 5, 0, {at(4, 5, 6)});
    blip_SetFromPlayer(256, 1, 0);
    blip_SetFromMessage(9, 1, std::uint8_t(BlipFlag::HeadSlot), {});
    EXPECT_EQ(used(), 1);
    EXPECT_EQ(blip_Table()[0].kind, 5);
    EXPECT_EQ(blip_Table()[0].pose.position, at(4, 5, 6));

    for (int character = 0; character < kMaxCharacters; ++character)
        blip_SetFromPlayer(character, 1, 0);
    // Character 7 already has a blip and must be refreshed in place, not given another.
    EXPECT_EQ(used(), 255);
    blip_ClearAll();
    EXPECT_EQ(used(), 0);
}

} // namespace
