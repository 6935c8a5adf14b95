#pragma once

// The doors of buildings, and pop-up targets, which are built as doors. A door is a slot in one table, not an object;
// its opening drives a control register of the building's model. The host owns the doors' states.

#include "core/base/fixed.h"
#include "net/messages/common.h"
#include "world/object_hooks.h"

#include <span>

constexpr int kMaxDoorSlots = 38400;

enum class DoorState { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

struct DoorSlot {
    DoorState state = DoorState::Closed;
    Fixed opening = 0; // From 0 to 1.0.
    Fixed rate = 0;
    Angle maxAngle = 0;
    WorldObject* building = nullptr;
    int number = 0; // From 1 within its building.
};

// The slots handed out so far. They last until the mission ends.
std::span<DoorSlot> door_Slots();
void door_ClearSlots();

// -1 when there is none left.
int door_AllocSlot();

// Gives a building a closed door for each that its item has.
void door_CreateSlots(WorldObject& building);

// Null when the building has no door of that number.
DoorSlot* door_Get(const WorldObject& building, int number);

// A door at rest also jumps to its end.
void door_SetState(DoorSlot& door, DoorState state);

void door_UpdateSlot(DoorSlot& door);

// Of the building's first door.
bool door_IsOpen(const WorldObject& building);

// Opens or closes the doors of those of the objects that are in the group.
struct ObjectArray;
void door_CommandGroup(const ObjectArray& objects, int group, HookReason command);

void objtype_DoorPeriodic(WorldObject& building, HookReason reason);
void objtype_TargetPeriodic(WorldObject& building, HookReason reason);

// Makes the building's model draw as one with doors, whatever its own draw codes say.
void objctl_DoorThink(WorldObject& building);

void drawtype_DoorDraw(const RenderModel& part, int clipFlags, WorldObject& building, int level);
const FixedMatrix* drawtype_DoorMatrix(const ModelObject& model, WorldObject& building);

// The host tells its clients a door's state; a client asks for the state it has set, and is told the outcome.
void server_SendPartState(const WorldObject& building, int number);
void client_SendPartState(const WorldObject& building, int number);
void server_HandleDoorRequest(const PartStateMessage<ToServer::PartState>& message);
void client_HandleDoorState(const PartStateMessage<ToClient::PartState>& message);
