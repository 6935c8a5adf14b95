/*
 * Passes work between subsystems: a command is offered to three handlers in turn, an object's
 * place and AI block become control register values, and HUD questions go on to the object code.
 * The registers are one shared set, so they must be filled again for each object just before its
 * model is drawn.
 */
#include "app/glue.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/vehicle_weapons.h"
#include "characters/wingman_menu.h"
#include "core/base/error_log.h"
#include "mission/cinematic/cinematic.h"
#include "models/control_registers.h"
#include "net/server/bans.h"
#include "render/environment/env_transitions.h"
#include "weapons/gunship/farp.h"
#include "world/character_hooks.h"
#include "world/item_def.h"
#include "world/item_display.h"
#include "world/world_object.h"

namespace {

// Lamps in different places flicker and swing out of step.
void setLampRegisters(const FixedVec3& position)
{
    // Raw x and y move the index by one per 16384 units and z by one per 32768: 40000, 20000 and
    // 70000 give 2 + 1 + 2 = 5. The sum is unsigned, so negative coordinates wrap and cannot give
    // a negative index.
    const std::uint32_t place = (position.x >> 14) + (position.y >> 14) + (position.z >> 15);
    const std::uint32_t index = (place + env_State.ringIndex) % kEnvRingSize;
    ctrlreg_Values[ControlRegister::Flicker] = env_State.flickerRing[index];
    ctrlreg_Values[ControlRegister::Swing] = env_State.swingRing[index];
}

void setVehicleRegisters(const AIBlock& vehicle)
{
    ai_SetGunRegisters(vehicle);
    ctrlreg_Values[ControlRegister::VehicleSpecial1] = vehicle.ramps[0].value;
    ctrlreg_Values[ControlRegister::VehicleSpecial2] = vehicle.ramps[1].value;
}

} // namespace

bool glue_TestInputHandlers(const Command& command)
{
    // Once one handler takes the command, the later ones never see it.
    return farp_HandleInput(command) || wingman_HandleKey(command) || cine_FilterCommand(command);
}

void glue_SelectLightSlot(const WorldObject& object)
{
    setLampRegisters(object.pose.position);
    // Without an AI block the vehicle registers keep their earlier values.
    if (object.aiBlock)
        setVehicleRegisters(*object.aiBlock);
}

void glue_TraceStub2(const WorldObject&, void*) {}

void errlog_Shutdown()
{
    if (errlog_IsEnabled())
        server_WritePuntLog();
}

void glue_DrawItemInfo(HudInfo& info, WorldObject& player)
{
    objcls_BuildItemDisplay(info, player);
}

FixedVec3 glue_GetObjectViewPoint(WorldObject& object, AimReach reach, Viewpoint viewpoint)
{
    return objcls_GetViewTarget(object, reach, viewpoint);
}

const PosAngles* glue_CallHudHook(WorldObject& object, int mode, PosAngles* targetPose, WorldObject** target)
{
    const TargetQueryFn query = object.item ? object.item->targetQuery : nullptr;
    return query ? query(object, mode, targetPose, target) : nullptr;
}
