#pragma once

// The values that the whole game shares while a mission is played: how it is to end, the switches that commands flip,
// the pump and render counters, and the pause. The "Game Loop" state runs them; everything in the world reads them.

#include "core/base/fixed_text.h"
#include "core/base/flags.h"

#include <cstdint>

enum class MissionEnd : int {
    Running = 0,
    ToMenus = 1,
    QuitProgram = 2,
    GameOver = 3, // The hosted game is over and no mission follows.
    NextMission = 4,
    ClockCheckFailed = 6,
    SwitchMission = 8, // To another mission file, keeping the player's weapons.
};

// Switches that commands flip.
enum class GameFlag : std::uint32_t {
    Sky = 0x4,
    EditWeaponPlacement = 0x20, // The movement keys move the weapon in view.
    ClearedAtSpawn = 0x80,
    UnlimitedStores = 0x100,
    PlayerIgnored = 0x800,  // Nothing picks the local player as a target.
    TriangleSight = 0x8000, // What is under the sights is found by triangles, not by volumes.
    NoScars = 0x20000,
};

enum class RenderToggle : std::uint32_t {
    HideTerrain = 0x2,
    HideSky = 0x4,
    HideWater = 0x8,
};

constexpr int kNoTimeLimit = -1;

struct GameLoopState {
    MissionEnd missionEnd = MissionEnd::Running;
    Flags<GameFlag> flags;
    Flags<RenderToggle> renderToggles;
    std::uint32_t missionFlags = 0; // Set and cleared by trigger actions, and carried through a campaign.
    bool gameOver = false;          // The host's results have arrived.
    bool keepWeapons = false;       // The previous mission handed the player's weapons on to this one.
    int timeLeft = kNoTimeLimit;    // Pumps.

    bool paused = false;
    bool frozen = false; // An in-game menu holds the game.
    bool commandMapOpen = false;
    bool statusScreen = false; // A playing host sees the server's status in place of the world.
    bool showStats = true;

    std::uint32_t frameCounter = 0; // Pumps since the start that were not paused.
    std::uint32_t pumpCounter = 0;  // Every pump; only a restart in place sets it back.
    std::uint32_t renderFrame = 0;  // Every render.
    bool renderedSincePump = false;
    bool firstRender = false; // The next render still has textures to send, so its time does not count.
    int rendersPerSecond = 0;
    int bytesPerSecond = 0; // Received by the client.

    // The mouse motion of this pump, in eighths of a count.
    int mouseX = 0;
    int mouseY = 0;

    bool missionIsLoose = false; // The mission file lies in the game's folder, not in an archive.

    // The menus set these to have a saved game loaded once the mission has started.
    std::int16_t pendingSave = 0;
    FixedText<64> pendingSaveFile;
};

extern GameLoopState gameloop_State;
