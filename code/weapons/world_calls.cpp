/*
 * Stores the addresses of the weapon functions in simlink_Calls, so that world code can reach
 * rounds, mounted guns, power-ups, ammunition and gunships through a table instead of including
 * their headers. Taking a seat on a gun, for example, goes through attachToGun and leaving it
 * through detachFromGun.
 */
#include "weapons/world_calls.h"

#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/blasts.h"
#include "weapons/emplaced.h"
#include "weapons/gunship/farp.h"
#include "weapons/gunship/flight_model.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/stations.h"
#include "weapons/powerup.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/sim_link.h"

// These are plain stores: no weapon function is called here, their order does not matter, and
// running it twice leaves the same table. A function that gets renamed or changes its parameters
// must still fit the type of its entry.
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
    simlink_Calls.findPowerUp = powerup_FindDef;
    simlink_Calls.powerUpRespawnThink = powerup_RespawnTick;
    simlink_Calls.ammoDef = ammodef_Get;
    simlink_Calls.findAmmo = ammodef_FindByName;
    simlink_Calls.dirtImpactSound = ammodef_GetDirtImpactSound;
    simlink_Calls.findWeapon = weapon_FindByName;
    simlink_Calls.ammoPool = weapon_GetAmmoPool;
    simlink_Calls.clip = weapon_GetClip;
    simlink_Calls.weaponPointWorld = weapon_GetModelPointWorld;
    simlink_Calls.isGunship = heli_IsGunship;
    simlink_Calls.gunshipRoundsLeft = heli_RoundsLeft;
    simlink_Calls.gunshipClass = heli_ClassForMission;
    simlink_Calls.loadGunshipControls = heli_LoadControlConfig;
    simlink_Calls.loadArmingPoint = farp_LoadModel;
}
