// The program itself, played from the outside as a newcomer would. It may be running very slowly, so each step is
// repeated until it shows, and the soldier is looked at through the games that he saves.

#include "core/base/format.h"
#include "core/files/file.h"
#include "graphics/image_file.h"
#include "mission/save/save_file.h"
#include "models/anim_id.h"
#include "platform/files.h"
#include "sample/content/maps.h"
#include "tests/support/desktop.h"
#include "tests/support/scenario.h"
#include "world/geometry.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// All the pixels of the screen; the comparisons of whole pictures below use fractions of it.
constexpr int kPixels = Desktop::kWidth * Desktop::kHeight;
constexpr const char* kSaveFile = "1C04M019.bmx";

bool isBlack(std::uint32_t pixel)
{
    return colorDistance(pixel, 0) == 0;
}

// Looks at the same point that startCampaign clicks, so a button is known to be there before the
// mouse goes to it.
bool showsMenuButtons(const Frame& frame)
{
    return !isBlack(frame.at(200, 255));
}

bool showsFullMeter(const Frame& frame)
{
    const std::uint32_t end = frame.at(641, 660);
    return isColor(frame.at(385, 670), 0xC0C0C0) && redOf(end) >= 0x80 && greenOf(end) <= 0x20;
}

// The view has black bars above and below and a picture in between. The middle pixel is needed
// because a wholly black screen would pass the other two tests.
bool showsCinematic(const Frame& frame)
{
    return isBlack(frame.at(512, 10)) && isBlack(frame.at(512, 758)) && !isBlack(frame.at(512, 384));
}

// Letters at the top of the view have a shadow darker than anything in the sky.
bool showsMessage(const Frame& frame)
{
    // Counts within 66 rows of 150 pixels. More than 30 dark ones must turn up, so a few stray
    // pixels do not pass for text.
    int dark = 0;
    for (int y = 4; y < 70; ++y)
        for (int x = 440; x < 590; ++x)
            dark += blueOf(frame.at(x, y)) < 128;
    return dark > 30;
}

// Takes the highest sample, not the highest magnitude. No sound at all counts as 0, since max
// needs at least one element.
int peakOf(const std::vector<std::int16_t>& sound)
{
    return sound.empty() ? 0 : std::ranges::max(sound);
}

// Drives the program by keys and mouse and learns its state from the screen, the sound and the
// saved games. The helpers build on one another: soldier() makes a save and reads it, and walk()
// and the stance and jump checks call it in their conditions. The steps depend on where the one
// before left the game.
class ShippedProgram : public testing::Test {
protected:
    void SetUp() override
    {
        presetSetting("music_volume", "0"); // It would drown the footsteps.
        ASSERT_TRUE(desktop.startGame());
    }

    void TearDown() override
    {
        if (HasFailure())
            look("failure");
    }

    Frame look(const std::string& name)
    {
        const Frame frame = desktop.screen();
        saveFrame(frame, "shipped_" + name);
        return frame;
    }

    // The commands are sent again before each look at the result, so they must be such that doing
    // them twice does no harm.
    bool repeatUntil(const std::string& commands, const std::function<bool()>& done)
    {
        return desktop.waitUntil([&] {
            desktop.input(commands);
            return done();
        });
    }

    // Each save has a label of its own, so that one which comes late is not taken for a newer one.
    const WorldObject& soldier()
    {
        // The number goes up with each attempt, not with each success. When 11 is awaited, a late
        // save labelled 1 does not end with 11 and is passed over.
        const bool saved = desktop.waitUntil([this] {
            const std::string label = std::to_string(++saves);
            desktop.input(str_Format("key F5 sleep %.1f key 9 type %s", savePause, label));
            desktop.input(str_Format("key Return sleep %.1f", savePause));
            // A file that cannot be read is decoded as empty bytes, and lastSave changes only once
            // a save with the right label was decoded.
            const auto game = save_Decode(platform::readFile(kSaveFile).value_or(Bytes()));
            if (game && game->header.label.view().ends_with(label)) {
                lastSave = *game;
                return true;
            }
            // The pause grows from 0.2 to 0.4, 0.6 and so on, and never shrinks again. The console
            // commands and leaveMission take their own pauses from it.
            savePause += 0.2;
            return false;
        });
        EXPECT_TRUE(saved) << "no game was saved";
        // The reference is to lastSave, which the next call overwrites; callers that compare two
        // moments copy what they need first. After a failure it still holds the older save.
        return lastSave.playerObject.object;
    }

    // The prompt must be open before the line is typed, and takes a frame to open.
    bool command(const std::string& line, const std::function<bool()>& done)
    {
        // The whole line is typed again in each attempt, so it must be a command that may run more
        // than once.
        return desktop.waitUntil([&] {
            desktop.input(str_Format("key grave sleep %.1f", 2 * savePause));
            for (char letter : line)
                desktop.input(letter == ' ' ? "key space" : std::string("key ") + letter);
            desktop.input(str_Format("key Return sleep %.1f", 2 * savePause));
            return done();
        });
    }

    void startCampaign()
    {
        ASSERT_TRUE(desktop.waitUntil([this] { return showsMenuButtons(desktop.screen()); }));
        const Frame menu = look("menu");
        // More than a quarter of the pixels must change, which moving the pointer or lighting up a
        // button does not bring about.
        const auto leftMenu = [&] { return countDifferences(desktop.screen(), menu) > kPixels / 4; };
        ASSERT_TRUE(repeatUntil("mousemove 200 255 sleep 0.3 mousedown 1 sleep 0.3 mouseup 1 sleep 0.5", leftMenu));
        desktop.input("sleep 1");
        // Kept as the picture that leaveMission compares with, so the screen gets a second to
        // settle first.
        campaignScreen = look("campaign");
        enterMission();
    }

    // Expects the campaign screen to be up. It goes through the full loading meter and the opening
    // cinematic, which Escape ends; the upper black bar giving way to the view shows that play has
    // begun.
    void enterMission()
    {
        desktop.input("key Return");
        ASSERT_TRUE(desktop.waitUntil([this] { return showsFullMeter(desktop.screen()); }));
        look("loading");
        ASSERT_TRUE(desktop.waitUntil([this] { return showsCinematic(desktop.screen()); }));
        desktop.input("key Escape");
        ASSERT_TRUE(desktop.waitUntil([this] { return !isBlack(desktop.screen().at(512, 10)); }));
    }

    // How far a key takes the soldier, who faces +y.
    FixedVec3 walk(const std::string& key)
    {
        const FixedVec3 start = soldier().pose.position;
        FixedVec3 way;
        // The way is measured from the one starting point, so short steps on a slow machine add up
        // over the attempts until they exceed 2 units.
        EXPECT_TRUE(repeatUntil(str_Format("keydown %s sleep 1 keyup %s", key, key), [&] {
            way = soldier().pose.position - start;
            return geo_Length(way) > fixed_FromUnits(2);
        })) << key;
        return way;
    }

    void walkAbout()
    {
        soldier();
        // Throws away what was heard so far, so that the next take covers the two seconds of
        // standing still.
        desktop.takeSound();
        desktop.input("sleep 2");
        const int standing = peakOf(desktop.takeSound());

        const FixedVec3 back = walk("s");
        const int walking = peakOf(desktop.takeSound());
        EXPECT_GT(walking, standing * 5 / 4) << "footsteps over the surf";
        // The way back must be more than four times the drift aside: 2 units back allow less than
        // half a unit to either side.
        EXPECT_LT(back.y, -4 * fixed_Abs(back.x));
        const FixedVec3 ahead = walk("w");
        EXPECT_GT(ahead.y, 4 * fixed_Abs(ahead.x));
        const FixedVec3 aside = walk("a");
        EXPECT_LT(aside.x, -4 * fixed_Abs(aside.y));

        const FixedVec3 place = lastSave.playerObject.object.pose.position;
        const Fixed ground = sample::island::map().groundAt(fixed_ToFloat(place.x), fixed_ToFloat(place.y)).z;
        // The saved position lies about one unit above the ground, with half a unit of tolerance.
        EXPECT_NEAR(place.z, ground + kFixedOne, kFixedHalf);
        look("walked");
    }

    void turnAndJump()
    {
        const Angle heading = soldier().pose.heading;
        // Makes a new save at each call, so the check after the loop sees the heading as it is by
        // then. A turn to the right lowers the heading.
        const auto turned = [&] { return soldier().pose.heading - heading; };
        EXPECT_TRUE(repeatUntil("mousemove_relative 100 0 sleep 0.3", [&] { return turned() != 0; }));
        EXPECT_LT(turned(), -angle_FromDegrees(2)) << "to the right";

        // The key stays down while the game is saved, and is let go only after a save has shown
        // the soldier in the air.
        EXPECT_TRUE(repeatUntil("keydown space sleep 0.3", [&] { return soldier().has(ObjectFlag::Airborne); }));
        EXPECT_TRUE(repeatUntil("keyup space sleep 0.5", [&] { return !soldier().has(ObjectFlag::Airborne); }));
    }

    void takeStancesInChaseView()
    {
        const Frame ownView = desktop.screen();
        desktop.input("key F3");
        soldier();
        Frame before = look("chase");
        EXPECT_GT(countDifferences(ownView, before, 24), kPixels / 20);
        for (const auto& [key, stance] : {std::pair{"x", AnimId::IdleCrouch}, {"z", AnimId::IdleProne}}) {
            const auto taken = [&] { return soldier().soldier.animation == stance; };
            EXPECT_TRUE(repeatUntil(str_Format("key %s sleep 1", key), taken)) << key;
            const Frame after = look(std::string("stance_") + key);
            // exchange hands over the earlier picture and keeps the new one for the next round, so
            // crouching is compared with standing and lying with crouching.
            EXPECT_GT(countDifferences(std::exchange(before, after), after, 24), kPixels / 100) << key;
        }
    }

    void takeScreenshot()
    {
        // Paused so that the scene stands still between the game's own screenshot and the picture
        // of the screen it is compared with. The second press at the end lets the game go on.
        desktop.input("key Pause");
        ASSERT_TRUE(command("printscreen", [] { return std::filesystem::exists("SS00000.pcx"); }));

        const LooseFirstScope looseFiles;
        ImageData file;
        ASSERT_EQ(image_LoadPCX(file, "SS00000.pcx"), ImageResult::Ok);
        Frame shot(file.width, file.height);
        std::ranges::copy(file.pixels, shot.pixels.begin());
        saveFrame(shot, "shipped_screenshot");
        EXPECT_LT(countDifferences(shot, look("paused")), kPixels / 10) << "all but the prompt and the messages";
        desktop.input("key Pause");
    }

    void leaveMission()
    {
        const auto isBack = [this] { return countDifferences(desktop.screen(), campaignScreen) < kPixels / 10; };
        // Escape is sent once, outside the repetition; only the answer to it is repeated until the
        // campaign screen is back.
        desktop.input(str_Format("sleep %.1f key Escape", 2 * savePause));
        ASSERT_TRUE(repeatUntil("sleep 1 key y", isBack));
    }

    Desktop desktop;
    Frame campaignScreen;
    SavedGame lastSave;
    int saves = 0;
    double savePause = 0.2; // Seconds; it grows until the game keeps up.
};

TEST_F(ShippedProgram, IsPlayedFromTheMenuIntoAMissionAndOutTwice)
{
    // An ASSERT inside a helper returns from that helper alone, so the steps that later ones
    // cannot do without are wrapped to end the test here.
    ASSERT_NO_FATAL_FAILURE(startCampaign());
    walkAbout();
    turnAndJump();
    takeStancesInChaseView();
    ASSERT_NO_FATAL_FAILURE(takeScreenshot());
    ASSERT_NO_FATAL_FAILURE(leaveMission());

    ASSERT_NO_FATAL_FAILURE(enterMission());
    // There must be no message before the command, or the one seen afterwards would prove nothing.
    EXPECT_FALSE(showsMessage(desktop.screen()));
    EXPECT_TRUE(command("mousescale 77", [this] { return showsMessage(look("console")); }));
    const FixedVec3 place = soldier().pose.position;
    EXPECT_NEAR(fixed_ToFloat(place.x), sample::island::kLanding.x, 0.5) << "back at the start";
    look("second_start");
    ASSERT_TRUE(command("quit", [this] { return desktop.exitCode().has_value(); }));
    EXPECT_EQ(desktop.exitCode(), 0);
}

} // namespace
