/*
 * Keeps building doors in one table and moves them between shut and open. A hook call reaches
 * operate, which picks the next state, sends it over the network and plays the sound;
 * door_UpdateSlot then moves the opening by its rate until arrive settles it at an end. Drawing
 * and hit testing load the openings into the shared control registers before they pose the model.
 * A client changes its own door at once and asks the host, whose answer then overrides it.
 */
#include "world/doors.h"

#include "models/control_registers.h"
#include "models/model_object.h"
#include "models/model_queue.h"
#include "net/client/requests.h"
#include "net/server/sending.h"
#include "world/destruction.h"
#include "world/draw_support.h"
#include "world/explosions.h"
#include "world/game_sound.h"
#include "world/node_matrices.h"
#include "world/session.h"

#include <optional>

namespace {

// Fewer than the doors a building may have: doors 17 to 30 work and are sent like the rest, but
// drive no register.
constexpr int kDoorRegisters = 16;
constexpr int kMaxBuildingDoors = 30;

struct DoorTable {
    std::array<DoorSlot, kMaxDoorSlots> slots;
    int count = 0;
} table;

bool isShutOrShutting(DoorState state)
{
    return state == DoorState::Closed || state == DoorState::Closing;
}

DoorState nextState(DoorState state, HookReason reason)
{
    // Open and close commands can turn a moving door round, while a toggle leaves a moving door
    // alone and acts only on one at rest.
    switch (reason) {
    case HookReason::DoorOpen: return isShutOrShutting(state) ? DoorState::Opening : state;
    case HookReason::DoorClose: return isShutOrShutting(state) ? state : DoorState::Closing;
    default:
        return state == DoorState::Closed ? DoorState::Opening : state == DoorState::Open ? DoorState::Closing : state;
    }
}

FixedVec3 hingeOf(WorldObject& building, int node)
{
    // Without a node for the door, the sound comes from the building's own position.
    if (!building.model || node >= std::ssize(building.model->collision.nodes))
        return building.pose.position;
    return math_TransformPoint(obj_UpdateMatrix(building), building.model->collision.nodes[node].pivot);
}

void operate(WorldObject& building, DoorSlot& door, HookReason reason)
{
    const DoorState before = door.state;
    door.state = nextState(before, reason);
    // Sent even when nothing changed, so a repeated command still brings the other side up to
    // date. The sound below needs a real change.
    if (net_Session.hosting)
        server_SendPartState(building, door.number);
    else
        client_SendPartState(building, door.number);
    if (door.state == before)
        return;
    const ItemDef& item = *building.item;
    const ItemSound& sound = door.state == DoorState::Opening ? item.interruptSound : item.interruptSound2;
    sound_PlayAt(sound.set, hingeOf(building, item.kind.firstDoor() + door.number - 1), &building);
}

void arrive(DoorSlot& door, DoorState state)
{
    door_SetState(door, state);
    // A client settles the door by itself and sends nothing; the host's message confirms the end
    // position.
    if (net_Session.hosting)
        server_SendPartState(*door.building, door.number);
}

void setDoorRegisters(const WorldObject& building)
{
    // The registers are global and the next building overwrites them, so load them right before
    // the matrices or the drawing that read them.
    for (int i = 0; i < std::min(building.building.doorCount, kDoorRegisters); ++i)
        if (const DoorSlot* door = door_Get(building, i + 1))
            ctrlreg_Values[ControlRegister::Door00 + i] = door->opening;
}

template <auto Type>
PartStateMessage<Type> messageOf(const WorldObject& building, int number)
{
    const DoorSlot* door = door_Get(building, number);
    // A door that does not exist is reported as closed.
    return {obj_IndexOf(&building), int(door ? door->state : DoorState::Closed), number};
}

struct DoorMessage {
    DoorSlot* door = nullptr;       // Null for a building or door that does not exist.
    std::optional<DoorState> state; // Nothing for a value that is no state.
};

DoorMessage doorOf(const auto& message)
{
    const WorldObject* building = obj_AtIndex(message.object);
    if (!building)
        return {};
    // Numbers from the network are checked before the cast: a state of 4 yields no state but still
    // finds the door, so the host can answer.
    const bool known = message.state >= 0 && message.state <= int(DoorState::Closing);
    return {door_Get(*building, message.part), known ? std::optional(DoorState(message.state)) : std::nullopt};
}

} // namespace

std::span<DoorSlot> door_Slots()
{
    return std::span(table.slots).first(table.count);
}

void door_ClearSlots()
{
    // The fill must come before the count is reset, for door_Slots covers only the counted slots.
    std::ranges::fill(door_Slots(), DoorSlot{});
    table.count = 0;
}

int door_AllocSlot()
{
    return table.count < kMaxDoorSlots ? table.count++ : -1;
}

void door_CreateSlots(WorldObject& building)
{
    const ItemKindBlock& kind = building.item->kind;
    BuildingState& doors = building.building;
    // A building's doors lie in one unbroken run from here, and door_Get depends on it: with a
    // first slot of 100, door 3 is slot 102. Nothing else may take slots while the loop runs.
    doors.firstDoorSlot = table.count;
    doors.doorCount = 0;
    while (doors.doorCount < std::min(kind.doorCount(), kMaxBuildingDoors)) {
        // When the table is full the building keeps the doors it has got so far, since doorCount
        // rises only after a slot is found.
        const int slot = door_AllocSlot();
        if (slot < 0)
            return;
        table.slots[slot] = {.rate = kind.get(KindWord::OpenRate),
                             .maxAngle = kind.get(KindWord::MaxAngle),
                             .building = &building,
                             .number = ++doors.doorCount};
    }
}

DoorSlot* door_Get(const WorldObject& building, int number)
{
    const BuildingState& doors = building.building;
    return number >= 1 && number <= doors.doorCount ? &table.slots[doors.firstDoorSlot + number - 1] : nullptr;
}

void door_SetState(DoorSlot& door, DoorState state)
{
    // A moving state leaves the opening where it is, so a door turned round halfway goes back from
    // there.
    door.state = state;
    if (state == DoorState::Closed)
        door.opening = 0;
    if (state == DoorState::Open)
        door.opening = kFixedOne;
}

void door_UpdateSlot(DoorSlot& door)
{
    if (door.state == DoorState::Opening) {
        door.opening += door.rate;
        // A step may pass the end; arrive goes through door_SetState, which puts the opening at
        // exactly 0 or 1.0.
        if (door.opening >= kFixedOne)
            arrive(door, DoorState::Open);
    } else if (door.state == DoorState::Closing) {
        door.opening -= door.rate;
        if (door.opening <= 0)
            arrive(door, DoorState::Closed);
    }
}

bool door_IsOpen(const WorldObject& building)
{
    const DoorSlot* door = door_Get(building, 1);
    return door && door->state == DoorState::Open;
}

void door_CommandGroup(const ObjectArray& objects, int group, HookReason command)
{
    for (WorldObject& object : objects) {
        // The hook marks what counts as a door here, so pop-up targets that run
        // objtype_TargetPeriodic are passed over.
        if (object.inUse() && object.group == group && object.periodicHook == objtype_DoorPeriodic)
            objtype_DoorPeriodic(object, command);
    }
}

void objtype_DoorPeriodic(WorldObject& building, HookReason reason)
{
    if (reason != HookReason::DoorOpen && reason != HookReason::DoorClose && reason != HookReason::DoorToggle) {
        building.periodicCountdown = kIdleInterval;
        return;
    }
    if (building.building.doorCount < 1)
        return;
    // Bit 0 of the mask is door 1. Only a toggle looks at it; open and close commands reach every
    // door.
    const std::uint32_t mask = reason == HookReason::DoorToggle ? building.building.doorToggleMask : ~0u;
    for (int i = 0; i < building.building.doorCount; ++i)
        if (mask >> i & 1)
            operate(building, *door_Get(building, i + 1), reason);
    building.periodicCountdown = kIdleInterval;
}

void objtype_TargetPeriodic(WorldObject& building, HookReason reason)
{
    if (reason != HookReason::Hit) {
        objtype_DoorPeriodic(building, reason);
        return;
    }
    const int zone = dmg_GetLastHit().part;
    const DoorSlot* door = door_Get(building, zone);
    // Only a closed target answers a hit, so more hits while it moves or stands open do nothing.
    if (!door || door->state != DoorState::Closed)
        return;
    const int bit = zone - building.item->kind.firstDoor();
    // With firstDoor at 1, a hit on part 3 sets bit 2, which toggles door 3 alone. A part before
    // the first door leaves the mask empty and moves nothing.
    building.building.doorToggleMask = bit >= 0 ? 1u << bit : 0;
    objtype_DoorPeriodic(building, HookReason::DoorToggle);
}

void objctl_DoorThink(WorldObject& building)
{
    if (ModelObject* model = building.item ? building.item->model : nullptr) {
        // This changes the item's model, which every object of that item shares. Repeating it at
        // each think does no harm, as the values are the same.
        model->drawFunctions.fill(drawtype_DoorDraw);
        model->nodeMatrixFunction = drawtype_DoorMatrix;
    }
}

void drawtype_DoorDraw(const RenderModel& part, int, WorldObject& building, int)
{
    const TextureFrameScope frame(part);
    const std::span<Mat4> nodes = drawtype_FillNodes(part, drawtype_ObjectMatrix(building));
    drawtype_HideNodes(nodes, building.hiddenNodes | drawtype_HiddenNodes);
    setDoorRegisters(building);
    drawtype_DrawPart(part, nodes);
}

// What the drawing pass hides only cannot be seen from the camera, so it is still there to be hit.
const FixedMatrix* drawtype_DoorMatrix(const ModelObject& model, WorldObject& building)
{
    // The result points into this array and holds only until the next call.
    static std::array<FixedMatrix, kMaxModelNodes> matrices;
    const FixedMatrix& placement = obj_UpdateMatrix(building);
    std::array<Mat4, kMaxModelNodes> inputs;
    std::span<const Mat4> animated;
    if (!model.renderModels.empty()) {
        // About the origin, where floats are finest.
        Mat4 turn = math_FixedToD3DMatrix(placement);
        math_MatrixSetTranslation(turn, {});
        const std::span<Mat4> nodes = std::span(inputs).first(model.nodeCount());
        std::ranges::fill(nodes, turn);
        setDoorRegisters(building);
        animated = model_ComputeNodeMatrices(model.renderModels.front(), nodes);
    }

    for (std::size_t node = 0; node < std::min(model.collision.nodes.size(), matrices.size()); ++node) {
        // Widened to 64 bits because shifting a 32-bit mask by 32 or more is undefined; such nodes
        // read as not hidden.
        if (std::uint64_t(building.hiddenNodes) >> node & 1) {
            matrices[node] = kHiddenNodeMatrix;
        } else if (node < animated.size()) {
            matrices[node] = math_D3DToFixedMatrix(animated[node]);
            // The nodes were posed without the building's position, so it is added back here in
            // fixed point and large coordinates lose nothing to floats.
            matrices[node].translation += placement.translation;
        } else {
            matrices[node] = placement;
        }
    }
    return matrices.data();
}

void server_SendPartState(const WorldObject& building, int number)
{
    server_SendToPlayers(kClientsInGame, messageOf<ToClient::PartState>(building, number));
}

void client_SendPartState(const WorldObject& building, int number)
{
    if (door_Get(building, number))
        client_SendMessage(messageOf<ToServer::PartState>(building, number));
}

void server_HandleDoorRequest(const PartStateMessage<ToServer::PartState>& message)
{
    // Only a wish to open or close changes the door. A request that names a resting state, or an
    // unknown one, merely gets the current state back.
    const auto [door, wanted] = doorOf(message);
    if (!door)
        return;
    // Whatever was asked, the client is told how the door stands.
    if (wanted == DoorState::Opening || wanted == DoorState::Closing)
        door->state =
            nextState(door->state, wanted == DoorState::Opening ? HookReason::DoorOpen : HookReason::DoorClose);
    server_SendPartState(*door->building, door->number);
}

void client_HandleDoorState(const PartStateMessage<ToClient::PartState>& message)
{
    if (const auto [door, state] = doorOf(message); door && state)
        door_SetState(*door, *state);
}
