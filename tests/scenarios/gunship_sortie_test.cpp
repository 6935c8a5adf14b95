#include "graphics/ui_palette.h"
#include "tests/support/frame.h"
#include "tests/support/scenario.h"
#include "tests/support/world_fixture.h"
#include "weapons/gunship/farp_menu.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/terrain/terrain_query.h"

namespace {

enum Group { kConvoy = 4 };

constexpr std::uint32_t kHeading = 0xFFE0E0B0;
constexpr std::uint32_t kOpen = 0xFFE0FFFF;

int count(const Frame& frame, int top, int bottom, std::uint32_t colour, int tolerance = 40)
{
    int found = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 820; x < 1005; ++x)
            found += colorDistance(frame.at(x, y), colour) <= tolerance;
    return found;
}

// The mission's three objectives are all primary and nothing loses it but the gunship: the other three headings stand
// over nothing, and a stopped convoy shows only in the colour of its line.
TEST(GunshipObjectives, AStoppedConvoyTurnsItsLineGreenUnderAllFourHeadings)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("gunship.bms"));
    game.setFrameTime(160);
    game.wait(2000);
    game.press('G');
    const Frame open = captureFrame("gunship_objectives_open");
    const int openLine = count(open, 256, 276, kOpen);
    EXPECT_GT(openLine, 20);
    EXPECT_LT(count(open, 256, 276, kUiGreenShade), openLine / 8);
    for (const int top : {236, 336, 376, 416})
        EXPECT_GT(count(open, top, top + 20, kHeading, 8), 20) << "a heading at " << top;

    game.press('G');
    game.press('G');
    obj_KillGroup(kConvoy);
    game.wait(3000);
    game.press('G');
    const Frame met = captureFrame("gunship_objectives_convoy_stopped");
    EXPECT_LT(count(met, 256, 276, kOpen), openLine / 8);
    EXPECT_GT(count(met, 256, 276, kUiGreenShade), openLine / 2);
    EXPECT_GT(count(met, 276, 296, kOpen), 20) << "the depot still stands";
    EXPECT_LT(count(met, 276, 296, kUiGreenShade), openLine / 8);
}

} // namespace

namespace {

Fixed clearance()
{
    const FixedVec3& at = player_State.object->pose.position;
    return at.z - terrain_GetHeight(at.x, at.y);
}

bool is(HeliFlag flag)
{
    return player_State.object->gunship.heliFlags.has(flag);
}

// What the pad's own prompt and the key list promise: I opens the arming point, Space leaves it with the engine
// started, and Shift then lifts the gunship off. Space alone leaves it standing.
TEST(GunshipSortie, LeavesThePadWithTheKeysThatThePromptGives)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("gunship.bms"));
    game.setFrameTime(100);
    ASSERT_TRUE(game.waitUntil([] { return is(HeliFlag::OnGround); }));
    game.press('I');
    ASSERT_TRUE(game.waitUntil([] { return farp_Menu.open; }, 30'000)) << "the arming point opens";
    game.wait(500);
    captureFrame("sortie_arming_point");
    game.press('7');
    game.press('7');
    game.press(VirtualKey::Space);
    EXPECT_FALSE(farp_Menu.open);
    EXPECT_TRUE(is(HeliFlag::EngineRunning));
    game.wait(8000);
    EXPECT_TRUE(is(HeliFlag::OnGround)) << "Space starts the engine and no more";
    EXPECT_LT(clearance(), units(5));

    game.keyDown(VirtualKey::Shift);
    EXPECT_TRUE(game.waitUntil([] { return clearance() > units(12); }, 20'000));
    game.keyUp(VirtualKey::Shift);
    EXPECT_FALSE(is(HeliFlag::OnGround));
}

} // namespace
