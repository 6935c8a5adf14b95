#include "weapons/world_calls.h"

#include "weapons/blasts.h"
#include "weapons/emplaced.h"
#include "weapons/gunship/farp.h"
#include "weapons/gunship/flight_model.h"
#include "weapons/powerup.h"
#include "weapons/rounds.h"
#include "world/sim_link.h"

void weapons_ConnectWorld()
{
    simlink_Calls.queueBlast = rounds_QueueBlast;
    simlink_Calls.updateRounds = rounds_UpdateAll;
    simlink_Calls.processImpacts = rounds_ProcessImpacts;
    simlink_Calls.spawnFragment = rounds_SpawnFragment;
    simlink_Calls.roundTable = rounds_GetTable;
    simlink_Calls.findRound = rounds_FindById;
    simlink_Calls.isAirFlare = rounds_IsAirFlare;
    simlink_Calls.attachToGun = emplaced_Attach;
    simlink_Calls.detachFromGun = emplaced_Detach;
    simlink_Calls.placeGunUser = emplaced_PlaceUser;
    simlink_Calls.gunCameraView = emplaced_GetCameraView;
    simlink_Calls.touchPowerUp = powerup_OnTouch;
    simlink_Calls.loadGunshipControls = heli_LoadControlConfig;
    simlink_Calls.loadArmingPoint = farp_LoadModel;
}
