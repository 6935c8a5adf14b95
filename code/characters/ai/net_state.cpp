// What the host tells its clients of a computer-driven vehicle. The whole state is
//
//     i32 x, y, z; i8 heading, pitch, roll (256ths of a turn); i32 velocity x, y, z; i32 turret yaw, pitch;
//     i32 state, next state
//
// and the other part is its target.

#include "characters/ai/vehicle_movement.h"

#include "characters/ai/ai_block.h"
#include "characters/bearings.h"
#include "world/object_net_state.h"
#include "world/world_object.h"

namespace {

void writeState(ByteWriter& out, const WorldObject& vehicle, const AIBlock& pilot)
{
    const PosAngles& pose = vehicle.pose;
    out.vec3(pose.position);
    for (Angle angle : {pose.heading, pose.pitch, pose.roll})
        out.u8(geo_AngleByte(angle));
    out.vec3(vehicle.velocity);
    out.i32(pilot.turretYaw);
    out.i32(pilot.turretPitch);
    out.i32(int(pilot.state));
    out.i32(int(pilot.nextState));
}

AIState readStateId(ByteReader& in)
{
    const std::uint32_t id = in.u32();
    if (id >= kAIStateCount)
        in.fail();
    return AIState(id);
}

void applyState(ByteReader& in, WorldObject& vehicle)
{
    const PosAngles pose{in.vec3(), in.i8() << 24, in.i8() << 24, in.i8() << 24};
    const FixedVec3 velocity = in.vec3();
    const Angle yaw = in.i32();
    const Angle pitch = in.i32();
    const AIState state = readStateId(in);
    const AIState nextState = readStateId(in);
    if (!in.ok() || vehicle.has(ObjectFlag::Dead))
        return;

    vehicle.flags.clear(ObjectFlag::Inactive);
    vehicle.velocity = velocity;
    AIBlock* pilot = vehicle.aiBlock;
    (pilot ? pilot->networkPose : vehicle.pose) = pose;
    if (pilot) {
        pilot->aimYaw = yaw;
        pilot->aimPitch = pitch;
        pilot->state = state;
        pilot->nextState = nextState;
    }
}

// Only the host counts who is after whom.
void applyTarget(ByteReader& in, WorldObject& vehicle)
{
    WorldObject* target = objdata_ReadTarget(in);
    if (in.ok() && vehicle.aiBlock)
        vehicle.aiBlock->target = target;
    if (in.ok() && vehicle.unit)
        vehicle.unit->target = target;
}

} // namespace

bool ai_SerializeState(NetStateContext& context)
{
    WorldObject& vehicle = context.object;
    const bool whole = context.part == kWholeStatePart;
    if (!whole && context.part != kTargetPart)
        return false;
    if (context.mode == NetStateMode::ClientApplies) {
        whole ? applyState(*context.in, vehicle) : applyTarget(*context.in, vehicle);
        return context.in->ok();
    }
    const AIBlock* pilot = vehicle.aiBlock;
    if (context.mode != NetStateMode::HostPacks || !pilot || vehicle.has(ObjectFlag::Dead))
        return false;
    whole ? writeState(*context.out, vehicle, *pilot) : objdata_WriteTarget(*context.out, pilot->target);
    return context.out->ok();
}
