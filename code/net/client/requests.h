#pragma once

// What a client asks of the host, and what it knows of its own player.

#include "net/connection.h"
#include "net/messages/to_server.h"
#include "world/net_link.h"

#include <cstdint>

enum class MouseEvent : std::uint32_t;
struct PosAngles;
struct WorldObject;

bool client_SendMessage(ToServer type, Delivery delivery, ByteSpan payload);

template <typename Message>
bool client_SendMessage(const Message& message, Delivery delivery = kReliable)
{
    const PayloadWriter writer(message);
    return writer.payload() && netlink_Client().sendMessage(Message::kType, delivery, *writer.payload());
}

// Each once a pump.
void client_Update();
void client_CountFrame();

std::uint32_t client_GetFramesInPlay();
void client_ClearStatsCounters();
int client_TakeBytesReceived();
int client_GetLagSeconds();

// A host knows these of its own seat; a network client has them from the last status message.
int client_GetLocalHealth();
int client_GetLocalCondition();
int client_GetRespawnTimer();
int client_GetRespawnInfo();
int client_GetStartCountdown();

// The record, at the start of the buffer; empty when there is nothing to send or no room for it.
ByteSpan client_PackObjectState(std::span<std::byte> buffer, WorldObject& object, int part = 0);

// Makes the round here, and has the other machines make it too. The target may be null.
void client_SendFire(const PosAngles& launch, WorldObject& shooter, const WorldObject* target, Flags<ShotFlag> mode,
                     int weaponOrAmmo);

void client_SendReload(const WorldObject& object, int slot);

// Asks the host to drop a weapon.
void client_SendRequest24(WorldObject& dropper, int itemId, int weapon, const DroppedAmmo& ammo,
                          const to_server::Throw& motion);

// Both ask for the whole set of weapons afresh.
void client_RequestWeaponReload(int first, int second, int third);
void client_RequestWeaponReloadMap();

// The killer is an object's index, or kNoObject. Slots not in use are passed over.
void client_KillObject(int objectIndex, int killer);

void client_RequestMute(int seat, bool waypoints);
bool client_IsTextChatMuted(const WorldObject& player);
bool client_IsWaypointMuted(const WorldObject& player);
void client_ClearMute(const WorldObject& player);

// Both are true when the console line was for them.
bool net_ConsoleServerCommand(std::string_view line);
bool client_SendCommandWord(std::string_view line);

void client_SendAudioMacro(int macro);

// In screen pixels. The command map takes the press back.
struct MapCursor {
    int x = 0;
    int y = 0;
    bool pressed = false;
};
extern MapCursor client_MapCursor;

// Passes a move or a press of the left button on to the command map.
void client_SetMapCursor(MouseEvent event);
