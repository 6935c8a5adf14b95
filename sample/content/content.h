#pragma once

// The computed part of the game data: one function, in a file of its own, for each area of the game.

#include "sample/data_set.h"

namespace sample {

void addContent(DataSet& data);

void addBoxSkin(DataSet& data);
void addGameFonts(DataSet& data);
void addHudPictures(DataSet& data);
void addCommandMapPictures(DataSet& data);
void addMenuBackdrop(DataSet& data);
void addMenuControls(DataSet& data);
void addDefaultKeys(DataSet& data);
void addMenuModel(DataSet& data);
void addMenuPointer(DataSet& data);

void addMissionSounds(DataSet& data);
void addLoadingPictures(DataSet& data);
void addGuardhouse(DataSet& data);
void addProvingGround(DataSet& data);
void addMusic(DataSet& data);
void addMarkPictures(DataSet& data);
void addParticleArt(DataSet& data);
void addCampaignMission(DataSet& data);
void addMultiplayerMaps(DataSet& data);

void addGunshipModels(DataSet& data);
void addArmingPoint(DataSet& data);
void addGunshipMission(DataSet& data);

void addSoldierModels(DataSet& data);
void addSoldierAnimations(DataSet& data);
void addWeapons(DataSet& data);

} // namespace sample
