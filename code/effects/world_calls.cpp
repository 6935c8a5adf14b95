/*
 * Fills the world's table of calls with the functions for particles, scars, debris, wind zones and
 * wake marks, so that world code can reach them through the table alone.
 */
#include "effects/world_calls.h"

#include "effects/debris.h"
#include "effects/effect.h"
#include "effects/scars.h"
#include "effects/wakes.h"
#include "effects/wind_zones.h"
#include "world/effects_link.h"

void effects_ConnectWorld()
{
    // The whole table is assigned at once, so an entry left out here falls back to its default
    // value. Designated initialisers must keep the order in which the fields are declared, so a
    // new entry goes at the matching place.
    fxlink_Calls = {
        .effectIndex = ptcl_GetEffectIndex,
        .spawnEffect = ptcl_SpawnEffect,
        .spawnEffectAt = ptcl_SpawnEffectAt,
        .spawnEffectByName = ptcl_SpawnEffectByName,
        .spawnAtModelPoints = ptcl_SpawnAtModelPoints,
        .spawnAtModelPointsEx = ptcl_SpawnAtModelPointsEx,
        .setEffectCallback = ptcl_SetEffectCallback,
        .setEffectPosition = ptcl_SetEffectPosition,
        .stopEffect = ptcl_StopEffect,
        .stopObjectEffectByName = ptcl_StopObjectEffectByName,
        .updateObjectEffect = ptcl_UpdateObjectEffect,
        .detachObjectEffect = ptcl_DetachObjectEffect,
        .removeScars = scar_RemoveObject,
        .debrisAttachPoint = debris_GetAttachPoint,
        .debrisRandomAngle = debris_RandomAngle,
        .findDebrisType = debris_FindType,
        .debrisType = debris_GetType,
        .allocDebrisPiece = debris_AllocPiece,
        .windAt = windzone_QueryBox,
        .tickDebris = debris_TickAll,
        .tickWindZones = windzone_Tick,
        .tickWakeMarks = wake_TickMarks,
    };
}
