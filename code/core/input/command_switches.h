#pragma once

// What the player's commands have switched on and off, for the HUD, the overlays, the renderers and the soldiers to
// act on. The commands that set them are carried out above the engine.

enum class ObjectivesDisplay { Off, Conditions, Briefing };

constexpr int kFriendlyTagModes = 3;
constexpr int kMinRadarRange = 16384;
constexpr int kMaxRadarRange = 262144;

// What commands switch, for the HUD, the overlays and others to act on.
struct CommandSwitches {
    bool quitPrompt = false;
    bool saveMenu = false;
    bool loadMenu = false;
    bool help = false;
    bool messageLog = false;
    bool audioMacros = false;
    ObjectivesDisplay objectives = ObjectivesDisplay::Off;

    int friendlyTags = 0; // 0 is off.
    int radarRange = 131072;
    int radarMode = 0;
    bool fullMap = false;

    bool scopeView = false;
    bool displayOption = false;
    int viewAdjust = 0;

    bool nodesOff = false;       // Soldiers head straight for their goals instead of following the navigation nodes.
    bool captureQuality = false; // Screenshots are TGA files, and terrain tiles get larger textures.
    bool restartRequested = false;
};

extern CommandSwitches cmd_Switches;
