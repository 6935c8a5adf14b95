/*
 * Collects the sound sets of seven areas in one library and stores it in the data set under a
 * single name.
 */
#include "sample/content/sounds/mission_library.h"

#include "sample/content/content.h"

namespace sample {

void addMissionSounds(DataSet& data)
{
    SoundLibraryWriter library;
    addGunshipSets(library);
    addMultiplayerSets(library);
    addNamedSets(library);
    addVehicleSets(library);
    addScenerySets(library);
    addSoldierSets(library);
    addWeaponSets(library);
    data.add("zqldemo.qnf", library.write());
}

} // namespace sample
