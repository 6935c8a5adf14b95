#include "characters/world_calls.h"

#include "characters/ai/state_machine.h"
#include "characters/ai/targets.h"
#include "characters/squads.h"
#include "world/sim_link.h"

void characters_ConnectWorld()
{
    simlink_Calls.updateAi = ai_UpdateAllThunk;
    simlink_Calls.forgetObject = ai_ForgetObject;
    simlink_Calls.createSquadMember = squad_CreateMember;
    simlink_Calls.deleteSquadMember = squad_DeleteMember;
    simlink_Calls.deleteAllSquadMembers = squad_DeleteAllMembers;
    simlink_Calls.resetSquads = squad_ResetSquads;
}
