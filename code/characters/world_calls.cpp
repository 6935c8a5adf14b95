/*
 * Fills the table simlink_Calls with the addresses of character functions, so that the world can
 * reach them without including their headers. It only stores pointers and calls none of them, so
 * the order of the assignments does not matter.
 */
#include "characters/world_calls.h"

#include "characters/ai/crashes.h"
#include "characters/ai/state_machine.h"
#include "characters/ai/targets.h"
#include "characters/ai/vehicle_weapons.h"
#include "characters/char_attr.h"
#include "characters/nav_nodes.h"
#include "characters/soldier.h"
#include "characters/soldier_body.h"
#include "characters/squads.h"
#include "characters/troop_controls.h"
#include "world/sim_link.h"

void characters_ConnectWorld()
{
    simlink_Calls.updateAi = ai_UpdateAllThunk;
    simlink_Calls.forgetObject = ai_ForgetObject;
    simlink_Calls.createSquadMember = squad_CreateMember;
    simlink_Calls.deleteSquadMember = squad_DeleteMember;
    simlink_Calls.deleteAllSquadMembers = squad_DeleteAllMembers;
    simlink_Calls.resetSquads = squad_ResetSquads;
    simlink_Calls.characterItemId = charattr_GetItemId;
    simlink_Calls.playBodyNow = body_PlayNow;
    // The first of these two stores the view weapon's matrix and pose, while the second returns a
    // raised matrix and stores nothing, so they are not interchangeable.
    simlink_Calls.updateViewWeaponMatrix = player_UpdateViewWeaponMatrix;
    simlink_Calls.aimMatrix = player_GetAimMatrix;
    simlink_Calls.releaseNavNodes = ainav_ReleaseNodes;
    simlink_Calls.postAiMessage = ai_PostMessage;
    simlink_Calls.setNoTarget = ai_SetNoTarget;
    simlink_Calls.soldierThink0 = org_ControlOrg0;
    simlink_Calls.soldierThink1 = org_ControlOrg1;
    simlink_Calls.turretThink = ai_TurretThink;
    simlink_Calls.nullPartHook = ai_NullPartHook;
}
