/*
 * Draws helicopters, planes and ground vehicles from their simulated state. Each draw function
 * first writes the control registers, which are global and hold the values of one vehicle at a
 * time, and then has the part's node matrices filled in, hides the nodes that do not suit the
 * moment, and draws the part. The muzzle flash comes last, because it is placed with the same node
 * matrices.
 */
#include "characters/ai/vehicle_drawing.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/vehicle_movement.h"
#include "graphics/render_state.h"
#include "models/control_registers.h"
#include "models/model_draw.h"
#include "models/model_queue.h"
#include "world/draw_support.h"
#include "world/game_link.h"
#include "world/item_ids.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <algorithm>
#include <bit>

namespace {

using enum KindByte;

Fixed shareOfTurn(Angle angle)
{
    // A whole turn is 2^32, so the shift leaves a fraction from 0 up to 1. The unsigned cast keeps
    // negative angles in that range: a quarter turn gives 0.25, and a quarter turn the other way
    // 0.75, not -0.25.
    return Fixed(std::uint32_t(angle) >> kFixedShift);
}

void setRotorRegisters(const VehicleState& state)
{
    ctrlreg_Values[ControlRegister::HeloRotor] = shareOfTurn(state.rotorAngle);
    ctrlreg_Values[ControlRegister::HeloTailRotor] = shareOfTurn(state.rotorAngle);
}

// The nodes of a vehicle's part. What is left of a broken one is drawn about its first remaining node.
std::span<Mat4> placeNodes(const RenderModel& part, const WorldObject& vehicle)
{
    if (vehicle.hiddenNodes == 0)
        return drawtype_FillNodes(part, math_BuildObjectMatrixD3D(vehicle.pose));
    const ModelObject* model = vehicle.huskModel ? vehicle.huskModel : vehicle.item ? vehicle.item->model : nullptr;
    if (!model || model->nodeCount() == 0)
        return {};
    // Set bits are hidden nodes, so counting the low ones finds the first that remains: with nodes
    // 0 to 2 hidden (binary 111) it is node 3. If that is past the last node, the pivot of node 0
    // serves instead.
    const int first = std::countr_one(vehicle.hiddenNodes);
    const Vec3 pivot = model->renderModels.front().nodes[first < model->nodeCount() ? first : 0].pivot;
    // The pivot is moved to the origin before the object's matrix applies, so the remaining piece
    // turns about its own pivot.
    const std::span<Mat4> nodes =
        drawtype_FillNodes(part, math_MatrixMultiply(math_MatrixTranslation(-pivot), drawtype_ObjectMatrix(vehicle)));
    drawtype_HideNodes(nodes, vehicle.hiddenNodes);
    return nodes;
}

// Nodes that the item names, and whether each is to be left out.
struct OptionalNodes {
    std::initializer_list<KindByte> nodes;
    bool hidden;
};

void draw(const RenderModel& part, const WorldObject& vehicle, int level, std::initializer_list<OptionalNodes> options)
{
    const std::span<Mat4> nodes = placeNodes(part, vehicle);
    if (nodes.empty() || !vehicle.item)
        return;
    for (const OptionalNodes& option : options)
        for (KindByte which : option.nodes)
            if (const int node = vehicle.item->kind.get(which); option.hidden && node != 0 && node < std::ssize(nodes))
                nodes[node].m[3][3] = 0;
    drawtype_DrawPart(part, nodes);
    ai_DrawMuzzleFlash(vehicle, level, part, nodes);
}

int flashFrame(const WorldObject& vehicle, ObjectFlag flash)
{
    // 0 stands for no flash. While flashing, the counter's low bits 0, 1, 2, 3 give the frames 1,
    // 1, 2, 3.
    return vehicle.has(flash) ? std::max(int(gameloop_State.frameCounter & 3), 1) : 0;
}

} // namespace

void chel_SetCtrlRegs(WorldObject& vehicle)
{
    gamelink_Game().selectLightSlot(vehicle);
    setRotorRegisters(vehicle.vehicle);
    ctrlreg_Values[ControlRegister::HeloGear] = vehicle.vehicle.gearValue;
    if (const AIBlock* pilot = vehicle.aiBlock) {
        // Unlike the rotor angles, these keep their sign: a quarter turn to the negative side
        // gives -0.25.
        ctrlreg_Values[ControlRegister::HeloGunYaw] = pilot->turretYaw >> kFixedShift;
        ctrlreg_Values[ControlRegister::HeloGunPitch] = pilot->turretPitch >> kFixedShift;
    }
}

void cveh_SetCtrlRegs(WorldObject& vehicle)
{
    ctrlreg_Values[ControlRegister::VehicleWheels] = shareOfTurn(vehicle.vehicle.wheelAngle);
    ctrlreg_Values[ControlRegister::VehicleSteering] = shareOfTurn(vehicle.vehicle.steering);
    gamelink_Game().selectLightSlot(vehicle);
}

void cpln_SetCtrlRegs(WorldObject& vehicle)
{
    setRotorRegisters(vehicle.vehicle);
    cveh_SetCtrlRegs(vehicle);
}

void chel_DrawModel(const RenderModel& part, int, WorldObject& vehicle, int level)
{
    chel_SetCtrlRegs(vehicle);
    gsys_PartVariants[0] = flashFrame(vehicle, ObjectFlag::PrimaryFlash);
    gsys_PartVariants[1] = flashFrame(vehicle, ObjectFlag::SecondaryFlash);
    const Angle rotorSpeed = vehicle.vehicle.rotorSpeed;
    draw(part, vehicle, level,
         {{{Gear}, vehicle.has(ObjectFlag::Airborne)},
          {{StoppedRotor}, rotorSpeed == 0},
          {{StaticRotor, StaticTailRotor}, rotorSpeed > kRotorBlurSpeed},
          {{BlurredRotor, BlurredTailRotor}, rotorSpeed < kRotorBlurSpeed}});
    gsys_PartVariants[0] = 0;
}

void cveh_DrawModel(const RenderModel& part, int, WorldObject& vehicle, int level)
{
    cveh_SetCtrlRegs(vehicle);
    // Has to be a named variable, so that it lasts until after the draw call; a temporary would
    // end on this line.
    const TextureFrameScope frame(part);
    draw(part, vehicle, level, {});
}

void cpln_DrawModel(const RenderModel& part, int, WorldObject& vehicle, int level)
{
    cpln_SetCtrlRegs(vehicle);
    const TextureFrameScope frame(part);
    const Angle rotorSpeed = vehicle.vehicle.rotorSpeed;
    const bool airborne = vehicle.has(ObjectFlag::Airborne);
    draw(part, vehicle, level,
         {{{Gear}, airborne},
          {{StoppedRotor}, !airborne && vehicle.velocity == FixedVec3()},
          {{StaticRotor, SecondStaticRotor}, rotorSpeed > kRotorBlurSpeed},
          {{BlurredRotor, SecondBlurredRotor}, rotorSpeed < kRotorBlurSpeed}});
}

int ai_GetMuzzleNode(const WorldObject& vehicle, const ModelUserPoint** point)
{
    const ModelUserPoint* muzzle = vehicle.aiBlock ? vehicle.aiBlock->muzzle : nullptr;
    // A dead vehicle has no flash even if its muzzle point is still set. On -1 the caller's point
    // is not written.
    if (!muzzle || vehicle.has(ObjectFlag::Dead))
        return -1;
    if (point)
        *point = muzzle;
    return muzzle->node;
}

void ai_DrawMuzzleFlash(const WorldObject& vehicle, int level, const RenderModel& part, std::span<const Mat4> nodes)
{
    const ModelUserPoint* muzzle = nullptr;
    const int node = ai_GetMuzzleNode(vehicle, &muzzle);
    // The muzzle's node may lie outside the part being drawn, so it is checked before it serves as
    // an index.
    if (node < 0 || node >= std::ssize(nodes))
        return;
    // The flags only choose between the two flash models here. What calls for a flash at all is
    // that the pilot's muzzle point is set.
    const bool secondary = vehicle.has(ObjectFlag::SecondaryFlash);
    const ItemDef* item = item_Get(item_FindById(secondary ? kItemSecondaryMuzzleFlash : kItemPrimaryMuzzleFlash));
    if (!item || !item->model || item->model->renderModels.empty())
        return;
    const std::vector<RenderModel>& levels = item->model->renderModels;
    // The flash may have fewer levels of detail than the vehicle: with two levels, a vehicle at
    // level 3 gets flash level 1, the last.
    const RenderModel& flash = levels[std::min<std::size_t>(level, levels.size() - 1)];

    Mat4 barrel = model_ComputeNodeMatrices(part, nodes)[node];
    // Moves the origin to the muzzle point and keeps the node's rotation, so that the flash turns
    // with the barrel.
    math_MatrixSetTranslation(barrel, math_TransformCoord(barrel, math_FixedToD3DVector(muzzle->position)));
    model_Draw(flash, drawtype_FillNodes(flash, barrel));
}
