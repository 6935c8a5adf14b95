#include "characters/player.h"
#include "core/base/errors.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/image_file.h"
#include "graphics/ui_boxes.h"
#include "mission/cinematic/cinematic.h"
#include "mission/game_fonts.h"
#include "mission/loading_screen.h"
#include "mission/screenshot.h"
#include "platform/gpu/frame_profile.h"
#include "render/frame_passes.h"
#include "render/terrain/terrain_marks.h"
#include "tests/support/game_files.h"
#include "tests/support/owned_pages.h"
#include "tests/support/scenario.h"
#include "world/game_settings.h"
#include "world/object_store.h"
#include "world/world_object.h"

#include <functional>
#include <vector>

namespace {

TEST(LoadingScreen, TheMeterFillsAndPulsesOverThePicture)
{
    Scenario game;
    loading_Begin();
    loading_ResetThrottle();
    loading_Step(50);
    const Frame half = captureFrame("loading_half");
    EXPECT_TRUE(isColor(half.at(385, 670), 0xC0C0C0));
    EXPECT_TRUE(isColor(half.at(510, 660), 0x981818));
    EXPECT_TRUE(isColor(half.at(530, 660), 0));
    EXPECT_GT(redOf(half.at(780, 385)), 200) << "the sun";

    scripted::advance(400);
    loading_Step(50);
    EXPECT_EQ(countDifferences(readFrame(), half), 0);
    scripted::advance(200);
    loading_Step(100);
    EXPECT_TRUE(isColor(captureFrame("loading_full").at(640, 660), 0x901010));

    loading_End();
    loading_Step(10);
    EXPECT_TRUE(isColor(readFrame().at(640, 660), 0x901010));
}

// The picture reaches the tiles a band at a time, so a file that ends early has already put its top rows there.
TEST(LoadingScreen, APictureThatEndsEarlyIsLeftOutWhole)
{
    Scenario game;
    const LooseFirstScope looseFiles;
    const std::string own = str_SetExtension(game_Settings.missionFile, "pcx");
    const std::string name = file_Exists(own) ? own : "loadscrn.pcx";
    const HeapBytes picture = file_LoadFileEx(name);
    ASSERT_TRUE(picture);
    writeFile(name, picture.bytes().first(picture.bytes().size() / 2));

    loading_Begin();
    loading_ResetThrottle();
    loading_Step(50);
    const Frame frame = captureFrame("loading_cut_short");
    EXPECT_TRUE(isColor(frame.at(385, 670), 0xC0C0C0)) << "the meter";
    EXPECT_TRUE(isColor(averageColor(frame, {0, 0, frame.width, frame.height / 4}), 0)) << "the picture's top rows";
    loading_End();
}

TEST(LoadingScreen, CriticalErrorsAreListedLineByLine)
{
    Scenario game;
    gameloop_LoadFonts(hud2d_Screen.width);
    loading_Begin();
    loading_ShowCriticalErrors();
    const Frame plain = readFrame();

    err_AddCritical(CriticalError::FileNotFound, "Polytrn", "colormap");
    err_AddCritical(CriticalError::TooMuchMemory, "Mission is too large");
    loading_ShowCriticalErrors();
    const Frame listed = captureFrame("loading_errors");
    for (int line = 0; line < 3; ++line) {
        const gpu::Rect row{64, 174 + 24 * line, 264, 190 + 24 * line};
        EXPECT_EQ(averageColor(listed, row) != averageColor(plain, row), line < 2) << line;
    }
    loading_End();
    gameloop_FreeFonts();
}

TEST(LoadingScreen, BoxesDarkenWhatIsBehindThemAndAScreenshotShowsIt)
{
    Scenario game;
    loading_ShowReload();
    const Frame plain = captureFrame("loading_reload");
    ui_CreateBoxes();
    Ghw.BeginScene();
    ui_DrawStdBox(hud2d_Screen, 700, 300, 900, 420, false);
    ui_DrawStdBox(hud2d_Screen, 100, 200, 500, 420, true);
    Ghw.EndScene();
    ui_FreeBoxes();
    const Frame boxed = captureFrame("loading_boxes");
    EXPECT_NEAR(redOf(boxed.at(780, 385)), redOf(plain.at(780, 385)) / 2, 3);
    EXPECT_NE(boxed.at(300, 380), plain.at(300, 380));

    writeFile("SS00000.pcx", "taken");
    screenshot_Take();
    const LooseFirstScope looseFiles;
    ImageData shot;
    ASSERT_EQ(image_LoadPCX(shot, "SS00001.pcx"), ImageResult::Ok);
    ASSERT_EQ(shot.width, 1024);
    EXPECT_TRUE(isColor(shot.pixels[385 * 1024 + 780], boxed.at(780, 385), 0));
}

// The ground's tile textures are painted while the loading screen still stands, around the player and around the
// opening cinematic's camera, so that the first frames shown do not paint them all at once.
TEST(LoadingScreen, TheFirstFramesOfAMissionFindTheGroundPainted)
{
    Scenario game;
    gpu::profile_Start(int(FramePass::Count));
    ASSERT_TRUE(game.startMission("C04M01.bms", Scenario::Opening::Played));
    gpu::profile_Stop();
    const std::span<const std::vector<gpu::PassTally>> frames = gpu::profile_Frames();
    ASSERT_GE(frames.size(), 3U);
    const auto tilesPainted = [&](size_t fromLast) {
        return frames[frames.size() - fromLast][size_t(FramePass::TileTextures)].draws;
    };
    EXPECT_GT(tilesPainted(3), 0) << "while loading";
    EXPECT_EQ(tilesPainted(2), 0) << "in the cinematic's first frame";
    EXPECT_EQ(tilesPainted(1), 0) << "in its second";
}

// Lets the opening cinematic's cameras move on over other ground for a while, skips the rest of it as a player does,
// and gives the passes of the first frame of play.
std::vector<gpu::PassTally> firstFrameAfterSkipping(Scenario& game, const std::function<void()>& meanwhile)
{
    game.setFrameTime(320);
    game.wait(3000);
    game.setFrameTime(16);
    meanwhile();
    gpu::profile_Start(int(FramePass::Count));
    game.keyDown(VirtualKey::Escape);
    EXPECT_TRUE(game.waitUntil([] { return !cine_IsPlaying(); }));
    gpu::profile_Stop();
    game.keyUp(VirtualKey::Escape);
    const std::span<const std::vector<gpu::PassTally>> frames = gpu::profile_Frames();
    return frames.empty() ? std::vector<gpu::PassTally>(size_t(FramePass::Count)) : frames.back();
}

// The textures of the ground around the player, painted while loading, are kept through the cinematic, and the ground
// that the first view will draw is at hand to show that it hides the water: the frame that follows a skip neither
// paints the ground again nor draws a reflection that nobody sees.
TEST(LoadingScreen, SkippingTheOpeningLeavesTheFirstViewOfPlayNothingToPaint)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms", Scenario::Opening::Played));
    const std::vector<gpu::PassTally> first = firstFrameAfterSkipping(game, [] {});
    EXPECT_EQ(first[size_t(FramePass::TileTextures)].draws, 0);
    EXPECT_EQ(first[size_t(FramePass::Reflection)].draws, 0);
    EXPECT_GT(first[size_t(FramePass::Ground)].draws, 0);
}

// A kept texture that a scorch has fallen on since is painted again, with the scorch.
TEST(LoadingScreen, AScorchOnTheKeptGroundIsPaintedAfterASkip)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms", Scenario::Opening::Played));
    const std::vector<gpu::PassTally> first = firstFrameAfterSkipping(game, [] {
        const FixedVec3& feet = player_State.object->pose.position;
        terrain_AddMark(0, feet.x, feet.y, fixed_FromUnits(2), fixed_FromUnits(2));
    });
    EXPECT_GT(first[size_t(FramePass::TileTextures)].draws, 0);
}

// Drawing the first views unseen puts back what drawing moved on for every object slot, and most slots are never used.
TEST(LoadingScreen, TheFirstViewsLeaveTheUnusedObjectSlotsOutOfMemory)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    const std::size_t bytes = obj_Store.block.size_bytes();
    EXPECT_LT(ownedBytes(obj_Store.block.data(), bytes), bytes / 2);
}

} // namespace
