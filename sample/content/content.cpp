/*
 * Gathers the output of the area functions into one DataSet: each call is handed the same
 * reference to add to. Nothing is returned, and no state is kept here between calls. An area that
 * is declared in content.h reaches the data through addContent only if it also has its call in
 * this list.
 */
#include "sample/content/content.h"

#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/content/vehicles.h"

namespace sample {

void addContent(DataSet& data)
{
    // One line for each area; their order does not matter.
    addMissionSounds(data);
    addMusic(data);
    addMarkPictures(data);
    addParticleArt(data);
    addCampaignMission(data);
    addLoadingPictures(data);
    addMultiplayerMaps(data);
    addGuardhouse(data);
    addGunshipModels(data);
    addArmingPoint(data);
    addGunshipMission(data);
    addPlantModels(data);
    addBuildingModels(data);
    addPropModels(data);
    addTransportModels(data);
    addAnimalModels(data);
    addProvingGround(data);
    addSoldierModels(data);
    addSoldierAnimations(data);
    addWeapons(data);
    addVehicleModels(data);
    addBoxSkin(data);
    addHudPictures(data);
    addCommandMapPictures(data);
    addMaps(data);
    addMenuBackdrop(data);
    addMenuControls(data);
    addDefaultKeys(data);
    addMenuModel(data);
    addMenuPointer(data);
    addGameFonts(data);
}

} // namespace sample
