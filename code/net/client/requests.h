#pragma once

// What a client asks of the host, and what it knows of its own player.

#include "core/base/bytes.h"
#include "net/message_types.h"

struct WorldObject;

bool client_SendMessage(ClientMessage type, Delivery delivery, int repeatCount, ByteSpan payload);

int client_GetLocalHealth();
int client_GetLocalCondition();
int client_GetStartCountdown();

void client_KillObject(int objectIndex, int killer);
void client_ClearMute(const WorldObject& player);
