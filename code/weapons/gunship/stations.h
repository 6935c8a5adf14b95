#pragma once

// The gunship's weapon stations and what may be loaded onto them.

#include "net/game_settings.h"

// What the host allows, as a client last heard it.
extern GunshipPermissions loadout_ReceivedPermissions;
