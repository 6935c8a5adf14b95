/*
 * Ties short text codes to the functions that think for, move, draw and take input for the things
 * that carry them. The rows sit in constant tables, one for vehicles and one for objects of each
 * kind, and behaviour_RegisterRows hands all eight over in a single call. Apart from the tables
 * there are a few fillers, for columns in which a row has nothing to do. The tables are
 * independent of each other: a code can have a controller and no class row, or the reverse, so a
 * new code has to be considered for each kind of table in turn.
 */
#include "characters/behaviour_rows.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/state_machine.h"
#include "characters/ai/targets.h"
#include "characters/ai/vehicle_drawing.h"
#include "characters/ai/vehicle_movement.h"
#include "characters/soldier.h"
#include "characters/troop_controls.h"
#include "models/control_registers.h"
#include "models/model_object.h"
#include "weapons/emplaced.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/drawing.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/net_state.h"
#include "weapons/ordnance.h"
#include "world/behaviour_tables.h"
#include "world/character_hooks.h"
#include "world/creatures.h"
#include "world/doors.h"
#include "world/draw_types.h"
#include "world/geometry.h"
#include "world/item_def.h"
#include "world/object_classes.h"
#include "world/object_controllers.h"
#include "world/object_groups.h"
#include "world/object_net_state.h"
#include "world/route_followers.h"
#include "world/searchlights.h"
#include "world/world_object.h"

namespace {

// Fills the periodic column of the two flare rows, which leaves their behaviour to the init hook
// and the controller.
void noHook(WorldObject&, HookReason) {}
// For draw types that set no control registers; whatever the registers held before the call stays
// there.
void noRegisters(WorldObject&) {}
void noMoveKeys() {}

// Both output parameters are left untouched, so the null result is all that a caller may go by.
const PosAngles* noTarget(WorldObject&, int, PosAngles*, WorldObject**)
{
    return nullptr;
}

// Used by "pwp0", the one draw type here that supplies no matrices.
const FixedMatrix* noNodes(const ModelObject&, WorldObject&)
{
    return nullptr;
}

// Answers false to whatever command comes and changes nothing.
bool noCommand(const Command&)
{
    return false;
}

// The columns are code, periodic hook, init hook, target query and state serializer; null occurs
// here in the last two alone. Some codes share hooks and part ways in the controller table: "hlfr"
// has the hooks of "rokt" but its own control function, and "ctrn" thinks and starts like "cbot"
// but moves by ctrn_Move. A change to a shared hook therefore reaches several codes.
constexpr ClassHandlerRow kVehicleClasses[] = {
    {"ptwx", heli_Periodic, heli_Init, heli_QueryTarget, heli_SerializeState},
    {"CHel", chel_Think, chel_Init, ai_QueryTarget, ai_SerializeState},
    {"tgrp", objtype_TgrpPeriodic, objtype_TgrpInit, nullptr, nullptr},
    {"rokt", ordnance_Periodic, ordnance_RocketInit, nullptr, ordnance_SerializeState},
    {"stng", ordnance_Periodic, ordnance_StingerInit, nullptr, ordnance_SerializeState},
    {"hlfr", ordnance_Periodic, ordnance_RocketInit, nullptr, ordnance_SerializeState},
    {"arty", ordnance_Periodic, ordnance_ArtyInit, nullptr, ordnance_SerializeState},
    {"cveh", cveh_Think, cveh_Init, ai_QueryTarget, ai_SerializeState},
    {"cbot", cbot_Think, cbot_Init, ai_QueryTarget, ai_SerializeState},
    {"cpln", cpln_Think, cpln_Init, ai_QueryTarget, ai_SerializeState},
    {"ctrn", cbot_Think, cbot_Init, ai_QueryTarget, ai_SerializeState},
    {"aflr", noHook, ordnance_AirFlareInit, nullptr, nullptr},
    {"gflr", noHook, ordnance_GroundFlareInit, nullptr, nullptr},
};

// The periodic hook is filled throughout, while most rows leave the other three columns null.
// "ewep" names noTarget where its neighbours have null, so its query can be called and finds
// nothing. "plyr" answers target queries as "org0" and "org1" do, but has a serializer of its own.
constexpr ClassHandlerRow kObjectClasses[] = {
    {"null", objtype_NullPeriodic, nullptr, nullptr, nullptr},
    {"bld2", objtype_Bld2Periodic, nullptr, nullptr, nullptr},
    {"cran", objtype_CranPeriodic, nullptr, nullptr, nullptr},
    {"loco", objtype_LocoPeriodic, nullptr, nullptr, nullptr},
    {"org0", objtype_OrgPeriodic, objtype_OrgInit, objtype_OrgQueryTarget, objdata_SerializeGeneric},
    {"org1", objtype_OrgPeriodic, objtype_OrgInit, objtype_OrgQueryTarget, objdata_SerializeGeneric},
    {"plyr", objtype_PlyrPeriodic, objtype_PlyrInit, objtype_OrgQueryTarget, objdata_SerializePlyr},
    {"brrl", objtype_BrrlPeriodic, nullptr, nullptr, nullptr},
    {"clay", objtype_ClayPeriodic, nullptr, nullptr, nullptr},
    {"cly2", objtype_Cly2Periodic, nullptr, nullptr, nullptr},
    {"schg", objtype_SchgPeriodic, nullptr, nullptr, nullptr},
    {"ibom", objtype_IbomPeriodic, nullptr, nullptr, nullptr},
    {"smok", objtype_SmokPeriodic, nullptr, nullptr, nullptr},
    {"envs", objtype_EnvsPeriodic, nullptr, nullptr, nullptr},
    {"ewep", emplaced_UpdateAim, emplaced_Init, noTarget, objdata_SerializeGeneric},
    {"slgt", objtype_SlgtPeriodic, nullptr, nullptr, objdata_SerializeSlgt},
    {"tree", objtype_TreePeriodic, nullptr, nullptr, nullptr},
    {"ele0", lift_Periodic, nullptr, nullptr, objdata_SerializeGeneric},
    {"sgul", objtype_SgulPeriodic, nullptr, nullptr, objdata_SerializeSgul},
    {"prnh", objtype_PrnhPeriodic, nullptr, nullptr, objdata_SerializePrnh},
    {"gnrc", objtype_GnrcPeriodic, nullptr, nullptr, nullptr},
    {"gnrl", objtype_GnrlPeriodic, nullptr, nullptr, nullptr},
    {"gnl2", objtype_Gnl2Periodic, nullptr, nullptr, nullptr},
    {"bldg", objtype_BldgPeriodic, nullptr, nullptr, nullptr},
    {"peng", objtype_PengPeriodic, nullptr, nullptr, objdata_SerializePeng},
    {"flag", objtype_FlagPeriodic, nullptr, nullptr, objdata_SerializeGeneric},
    {"door", objtype_DoorPeriodic, nullptr, nullptr, nullptr},
    {"towr", objtype_TowrPeriodic, nullptr, nullptr, nullptr},
    {"target", objtype_TargetPeriodic, nullptr, nullptr, nullptr},
};

// "ptwx" is the one row to fill the third column; in the others it takes its default. "cbbt",
// "cjbt" and "chld" have no row among the vehicle classes, and "tgrp" has a class row but no
// controller.
constexpr ControllerRow kVehicleControllers[] = {
    {"ptwx", heli_Frame, heli_Frame},
    {"CHel", chel_Move},
    {"rokt", ordnance_RocketControl},
    {"stng", ordnance_StingerControl},
    {"hlfr", ordnance_HellfireControl},
    {"arty", ordnance_ArtyControl},
    {"cveh", cveh_Move},
    {"cbot", cbot_Move},
    {"cbbt", cbbt_Move},
    {"cjbt", cjbt_Move},
    {"cpln", cpln_Move},
    {"ctrn", ctrn_Move},
    {"aflr", ordnance_AirFlareControl},
    {"gflr", ordnance_GroundFlareControl},
    {"chld", objctl_NoThink},
};

// "carg", "para", "genx", "org2" and "upfx" have a controller but no row in kObjectClasses; "plyr"
// is the other way round.
constexpr ControllerRow kObjectControllers[] = {
    {"null", objctl_NoThink},   {"envs", objctl_EnvsThink}, {"ewep", emplaced_Control}, {"carg", objctl_CargThink},
    {"loco", objctl_LocoThink}, {"slgt", objctl_SlgtThink}, {"ele0", lift_Think},       {"sgul", objctl_SgulThink},
    {"prnh", objctl_PrnhThink}, {"para", objctl_ParaThink}, {"peng", objctl_PengThink}, {"door", objctl_DoorThink},
    {"towr", objctl_TowrThink}, {"genx", objctl_GenxThink}, {"org0", org_ControlOrg0},  {"org1", org_ControlOrg1},
    {"org2", org_ControlOrg2},  {"upfx", objctl_UpfxThink},
};

// The columns are key, draw function, control register function and matrix function. One code is
// spelled "chel" here but "CHel" in the class and controller tables, so keep the spelling of each
// table when editing. "aipw" takes its bones from the same function as "ptwx" but draws and sets
// registers through its own.
constexpr DrawTypeRow kVehicleDrawTypes[] = {
    {drawtype_Code("ptwx"), heli_DrawModel, heli_SetCtrlRegs, heli_GetBones},
    {drawtype_Code("chel"), chel_DrawModel, chel_SetCtrlRegs, drawtype_GnrcMatrix},
    {drawtype_Code("cveh"), cveh_DrawModel, cveh_SetCtrlRegs, drawtype_GnrcMatrix},
    {drawtype_Code("cpln"), cpln_DrawModel, cpln_SetCtrlRegs, drawtype_GnrcMatrix},
    {drawtype_Code("tgrp"), drawtype_TgrpDraw, noRegisters, drawtype_TgrpMatrix},
    {drawtype_Code("aipw"), heli_AIDrawModel, heli_AISetCtrlRegs, heli_GetBones},
};

// "ewpn" and "ewep" are two separate types: the first has its own drawing and matrices, the second
// is drawn as "gnrc" with registers from emplaced_SetCtrlRegs. "bone" repeats the functions of
// "org0".
constexpr DrawTypeRow kObjectDrawTypes[] = {
    {drawtype_Code("gnrc"), drawtype_GnrcDraw, noRegisters, drawtype_GnrcMatrix},
    {drawtype_Code("bldg"), drawtype_BldgDraw, noRegisters, drawtype_BldgMatrix},
    {drawtype_Code("ewpn"), drawtype_EwpnDraw, noRegisters, drawtype_EwpnMatrix},
    {drawtype_Code("org0"), drawtype_OrgDraw, drawtype_OrgSetCtrlRegs, drawtype_OrgMatrix},
    {drawtype_Code("pwp0"), drawtype_Pwp0Draw, noRegisters, noNodes},
    {drawtype_Code("door"), drawtype_DoorDraw, noRegisters, drawtype_DoorMatrix},
    {drawtype_Code("tree"), drawtype_TreeDraw, noRegisters, drawtype_TreeMatrix},
    {drawtype_Code("bone"), drawtype_OrgDraw, drawtype_OrgSetCtrlRegs, drawtype_OrgMatrix},
    {drawtype_Code("bfst"), drawtype_BfstDraw, drawtype_OrgSetCtrlRegs, drawtype_BfstMatrix},
    {drawtype_Code("ewep"), drawtype_GnrcDraw, emplaced_SetCtrlRegs, drawtype_GnrcMatrix},
    {drawtype_Code("trcr"), drawtype_GnrcDraw, drawtype_TracerSetCtrlRegs, drawtype_GnrcMatrix},
};

constexpr InputHandlerRow kVehicleInputs[] = {
    {"pilot", heli_HandleInput, noMoveKeys, heli_GetEyePoint},
};

// "null" takes no commands and ignores the move keys but keeps the player's eye point, so there is
// still a place to look from.
constexpr InputHandlerRow kObjectInputs[] = {
    {"null", noCommand, noMoveKeys, player_GetEyePoint},
    {"troop", player_HandleCommand, player_HandleMoveKeys, player_GetEyePoint},
};

} // namespace

void behaviour_RegisterRows()
{
    // The vehicle and object tables of a kind share a row type, so the field names are what keeps
    // them apart. C++ wants these designated names in the order in which the struct declares them.
    // The tables have static storage, so views of them stay valid for the whole run.
    objtype_SetBehaviourTables({
        .vehicleClasses = kVehicleClasses,
        .objectClasses = kObjectClasses,
        .vehicleControllers = kVehicleControllers,
        .objectControllers = kObjectControllers,
        .vehicleDrawTypes = kVehicleDrawTypes,
        .objectDrawTypes = kObjectDrawTypes,
        .vehicleInputs = kVehicleInputs,
        .objectInputs = kObjectInputs,
    });
}
