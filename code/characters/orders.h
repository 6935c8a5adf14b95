#pragma once

// The standing orders that the command map gives the player's computer-driven teammates.

struct WorldObject;

enum class StandingOrder { None = 0, HoldPositionHoldFire = 1, HoldPositionCoverMe = 2, HoldPosition = 3 };

// Records the order and announces it. Anybody but such a teammate is left alone.
void orders_SetTeammateOrder(WorldObject* character, StandingOrder order);
