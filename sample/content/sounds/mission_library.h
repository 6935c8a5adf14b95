#pragma once

// The sound sets of "zqldemo.qnf", which every mission loads: one function for each area of the game.

#include "sample/formats/sound_library.h"

namespace sample {

void addGunshipSets(SoundLibraryWriter& library);
void addMultiplayerSets(SoundLibraryWriter& library);
void addNamedSets(SoundLibraryWriter& library);
void addVehicleSets(SoundLibraryWriter& library);
void addScenerySets(SoundLibraryWriter& library);
void addSoldierSets(SoundLibraryWriter& library);
void addWeaponSets(SoundLibraryWriter& library);

} // namespace sample
