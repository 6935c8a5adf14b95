#pragma once

// What a client asks of the host, and what it knows of its own player.

#include "core/input/mouse.h"
#include "net/connection.h"
#include "net/messages/to_server.h"

#include <cstdint>

struct WorldObject;

bool client_SendMessage(ToServer type, Delivery delivery, ByteSpan payload);

template <typename Message>
bool client_SendMessage(const Message& message, Delivery delivery = kReliable)
{
    const PayloadWriter writer(message);
    return writer.payload() && client_SendMessage(Message::kType, delivery, *writer.payload());
}

int client_GetLocalHealth();
int client_GetLocalCondition();
int client_GetStartCountdown();

void client_KillObject(int objectIndex, int killer);
void client_ClearMute(const WorldObject& player);

void client_Update();
void client_CountFrame();
std::uint32_t client_GetFramesInPlay();
void client_ClearStatsCounters();
void client_ClearScoreState();
int client_TakeBytesReceived();

// Both are true when the console line was for them.
bool net_ConsoleServerCommand(std::string_view line);
bool client_SendCommandWord(std::string_view line);
void client_RequestMute(int seat, bool waypoints);
void client_RequestWeaponReload(int first, int second, int third);
void client_SendAudioMacro(int macro);
void client_CycleScoreOverlay();

// Asks the host to drop a weapon.
void client_SendRequest24(WorldObject& dropper, int itemId, int weapon, const DroppedAmmo& ammo,
                          const to_server::Throw& motion);

// Passes a move or a press of the left button on to the command map.
void client_SetMapCursor(MouseEvent event);
