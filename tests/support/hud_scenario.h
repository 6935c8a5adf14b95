/*
 * Builds a small mission on disk, starts the game on it in the video mode that the test parameter
 * gives, and measures colours in the captured frames. A test calls start() first, as it installs
 * the data, presets the resolution, writes the mission file and constructs the game that the other
 * helpers rely on. shot() then renders and captures the current state, and count() turns an area
 * of the virtual screen into pixels of the mode, so one expectation can serve several resolutions.
 */
#pragma once

// A quiet mission in one video mode, for looking at what is drawn over it. Areas are on the virtual screen.

#include "app/display.h"
#include "core/settings/config.h"
#include "graphics/hud2d.h"
#include "mission/frame_render.h"
#include "sample/content/maps.h"
#include "sample/kit/mission_builder.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "world/local_player.h"
#include "world/object_search.h"

#include <optional>

constexpr GhwRect kWholeScreen{0, 0, kVirtualScreenWidth, kVirtualScreenHeight};

class HudScenario : public testing::TestWithParam<VideoMode> {
public:
    static std::string modeName(const testing::TestParamInfo<VideoMode>& mode)
    {
        return "at" + std::to_string(main_ModeSize(mode.param).width);
    }

protected:
    // The player faces north on the beach, with a comrade and a house. The mission takes the campaign's name and texts.
    void start(std::vector<std::string> switches = {})
    {
        installSampleData();
        // Has to come before the game is constructed below; the later check of the screen width
        // proves that the setting was taken.
        presetSetting("game_res", std::to_string(GetParam()));
        const auto& beach = sample::island::kLanding;
        sample::MissionBuilder mission("Beach", sample::island::kName, [](double x, double y) {
            return fixed_ToFloat(sample::island::map().groundAt(float(x), float(y)).z);
        });
        mission.file.header.environmentName = sample::kDayEnvironment;
        mission.playerStart({beach.x, beach.y});
        mission.soldier(5311, {beach.x + 12, beach.y + 70}, 1);
        mission.decoration(1550, {beach.x - 90, beach.y + 90});
        writeFile("C04M01.bms", mission.write());

        switches.push_back("/D");
        game.emplace(switches);
        ASSERT_TRUE(game->startMission("C04M01.bms"));
        ASSERT_EQ(hud2d_Screen.width, main_ModeSize(GetParam()).width);
        game->setFrameTime(200);
        game->wait(2000);
    }

    static WorldObject& player() { return *player_State.object; }

    static WorldObject& comrade()
    {
        return *obj_FindFirst({&obj_Store.characters}, [](const WorldObject& other) { return &other != &player(); });
    }

    // Draws a frame without letting time pass.
    static Frame shot(const std::string& name)
    {
        gameloop_RenderWorld();
        return captureFrame("hud_" + name + "_" + std::to_string(hud2d_Screen.width));
    }

    // The area is a copy, since the conversion overwrites its corners with screen pixels. The
    // right and bottom edges are left out, so areas that touch share no pixel.
    static int count(const Frame& frame, GhwRect area, std::uint32_t colour, int tolerance = 40)
    {
        hud2d_ToScreen(hud2d_Screen, area.x1, area.y1);
        hud2d_ToScreen(hud2d_Screen, area.x2, area.y2);
        int found = 0;
        for (int y = area.y1; y < area.y2; ++y)
            for (int x = area.x1; x < area.x2; ++x)
                found += colorDistance(frame.at(x, y), colour) <= tolerance;
        return found;
    }

    // Empty until start(), because the settings and switches must be ready before a Scenario
    // exists.
    std::optional<Scenario> game;
};
