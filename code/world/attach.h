#pragma once

// Taking a seat on a vehicle and manning a mounted gun. A player asks, and the host links the two and tells everybody.

#include "net/messages/common.h"

struct PlayerSlot;
struct WorldObject;

AttachKind attach_KindOf(const WorldObject& carrier);

// The use key. True when a point was within reach, even one that there is nothing to ask for.
bool attach_UseGunAction(WorldObject& player);

// The point is 1-based. Only a gun can be left on request.
void attach_SendAttach(const WorldObject& rider, const WorldObject& carrier, AttachKind kind, int point);
void attach_SendDetach(const WorldObject& rider, const WorldObject& carrier, AttachKind kind);

// The host takes a rider off without being asked.
void attach_BroadcastDetach(WorldObject& rider, WorldObject& carrier, AttachKind kind);

// The handlers of the four messages: two on the host, two on the clients.
void attach_HandleAttachRequest(PlayerSlot& sender, const AttachMessage<ToServer::Attach>& message);
void attach_HandleDetachRequest(PlayerSlot& sender, const AttachMessage<ToServer::Detach>& message);
void attach_HandleAttached(const AttachMessage<ToClient::Attach>& message);
void attach_HandleDetached(const AttachMessage<ToClient::Detach>& message);

// For seats. False when nothing was changed.
bool obj_AttachCarried(WorldObject& rider, WorldObject& carrier, int point);
bool obj_DetachCarried(WorldObject& rider, WorldObject& carrier);

// Puts a rider at its seat. It keeps looking where it likes, but rolls with the seat.
void obj_FollowCarrier(WorldObject& rider, WorldObject& carrier);
