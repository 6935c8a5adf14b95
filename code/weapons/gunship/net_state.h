#pragma once

// The gunship's state on the network. Each client flies its own and reports the motion; the host has the last word on
// health and stores.

struct NetStateContext;
struct WorldObject;

enum class HeliPart { Motion = 0, Target = 1, Stores = 2, Condition = 3 };

bool heli_SerializeState(NetStateContext& context);

// Does nothing unless this is a network client's own gunship.
void heli_SendToHost(WorldObject& heli, HeliPart part);

// Tells the other machines of a changed lock.
void heli_SendTarget(WorldObject& heli);

// Has the host of a multiplayer game hold the local gunship's new stores against its permissions.
void heli_ConfirmStores(WorldObject& heli);
