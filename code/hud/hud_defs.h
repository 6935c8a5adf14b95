#pragma once

// What the HUD holds for a mission, and the switches that say which of its elements show.

#include "graphics/hud_picture.h"
#include "graphics/user_vertices.h"
#include "hud/layout.h"

class GImage;
class GTarget;
struct ModelObject;

// A screen in the cockpit, in the space of the player's model.
using MfdCorners = std::array<UserVertex, 4>;

// Whatever could not be loaded is null or empty, and is left out of the picture.
struct HudResources {
    std::array<ModelObject*, kHudModels> models{};
    HudPicture lockIcon;
    HudPicture friendlyLockIcon;
    std::array<HudPicture, kStanceCount> stances;
    std::array<HudPicture, kPlateCount> plates;
    GImage* iconSheet = nullptr;

    std::array<MfdCorners, 4> displays{};
    std::array<GTarget*, 3> targets{};
    GMaterial* plainMaterial = nullptr; // For the displays that show a render target.
    GMaterial* displayPicture = nullptr;
};

extern HudResources hud_Resources;

// A mission's start, in this order.
void hud_Init();
void hud_LoadResources();
void hud_CreateTargets();
void hud_LoadMfdTextures();

// Its end.
void hud_FreeTargets();
void hud_FreeModels();
void hud_ResetState();

void hud_SetVisibleFlags(int flags);
int hud_ToggleVisible();
bool hud_IsVisible();

// For the mission's triggers: bit 0 is set while the HUD is switched on.
int hud_ModeByte();

void hud_SetDeclutterLevel(int level);
bool hud_Shows(HudElement element);

// What a mission can make blink, to draw the eye to it.
enum class HudBlinker {
    ObjectivePointer = 5,
    Displays = 6,
    MiniMap = 7,
    VehicleIcons = 8,
    AircraftIcons = 9,
    SoldierIcons = 10,
    BuildingIcons = 11,
    FriendlyIcons = 12,
    HostileIcons = 13,
    ArmingPointIcons = 15,
};

// Also shows the elements of detail level 0, though the player's level stays as it is.
void hud_SetElementState(int blinker, int pumps);
void hud_CountBlinkersDown(int pumps);

// A blinking element shows in the first phase, a blinking kind of icon in the other.
bool hud_BlinkerShowsElement(HudBlinker blinker);
bool hud_BlinkerHidesIcons(HudBlinker blinker);
