#pragma once

// What the arming point's service, the keys of its menu and the menu's panel share.

#include "weapons/gunship/stations.h"

enum class FarpItem { Keep, Hydra, Stinger, Hellfire, Wings, PresetA, PresetB, Accept };
constexpr int kFarpItems = 8;

struct FarpMenu {
    bool open = false;
    FarpItem selected = FarpItem::Keep;
    GunshipPermissions permissions;     // As they were when it opened.
    const WorldObject* inUse = nullptr; // The pad that is closed to the player.
};

extern FarpMenu farp_Menu;

bool farp_IsItemAllowed(FarpItem item);

// Gives the keys back to the pilot, and does nothing more.
void farp_DismissMenu();
