#pragma once

// Everything that the server sends goes through server_SendToPlayers. The operations below it are for the rest of the
// game to call when something happens that the clients must learn of; they do nothing unless this process hosts.

#include "core/base/fixed_matrix.h"
#include "net/connection.h"
#include "net/messages/player_messages.h"
#include "net/messages/to_server.h"
#include "world/net_link.h"

struct PlayerSlot;
struct SoundSet;
struct WorldObject;

// A seat receives a message when it passes every test that is set.
enum class SeatFilter : std::uint32_t {
    OnlySeat = 0x1,
    NotSeat = 0x2,
    InGame = 0x4,
    NotHost = 0x8,
    OnlyTeam = 0x10,
    NotMuted = 0x20,
};

struct Recipients {
    Flags<SeatFilter> filter;
    const PlayerSlot* seat = nullptr;
    int team = 0;
    int senderIndex = 0;
    Flags<to_server::MuteFlag> muteMask = {};
};

constexpr Recipients kEveryoneInGame{SeatFilter::InGame};

// The host's own player learns of events directly.
constexpr Recipients kClientsInGame{{SeatFilter::InGame, SeatFilter::NotHost}};

void server_SendToPlayers(const Recipients& to, ToClient type, Delivery delivery, ByteSpan payload);

template <typename Message>
void server_SendToPlayers(const Recipients& to, const Message& message, Delivery delivery = kReliable)
{
    const PayloadWriter writer(message);
    if (writer.payload())
        netlink_Server().sendToPlayers(to, Message::kType, delivery, *writer.payload());
}

template <typename Message>
void server_SendToSeat(const PlayerSlot& seat, const Message& message, Delivery delivery = kReliable)
{
    server_SendToPlayers({SeatFilter::OnlySeat, &seat}, message, delivery);
}

void server_FlushPlayer(PlayerSlot& seat);

// The record lies in a buffer that the next call overwrites. It is empty when the object has no such state.
ByteSpan server_PackObjectState(WorldObject& object, int part);
void server_SendObjectState(const Recipients& to, WorldObject& object, int part, Delivery delivery);

// Tells the clients, and deletes the object.
void server_RemoveObject(WorldObject& object);

void server_BroadcastObjectKilled(WorldObject& object, int killerIndex);

// Also counts a target of search and destroy. The killer may be null.
void server_BroadcastObjectDestroyed(WorldObject* killer, WorldObject& object);

// Tells a client that has just loaded what was destroyed meanwhile.
void server_SendDestroyedObjects(const PlayerSlot& seat, const to_server::DestroyedObjectsQuery& query);
void server_ClearKillTimes();

// These happen here too. The owner may be null.
void server_ExplosionAt(WorldObject* owner, const PosAngles& point, int size);
void server_ExplosionAtKind1(WorldObject* owner, const PosAngles& point);
void server_ExplosionAtKind2(WorldObject* owner, const PosAngles& point);
void server_EffectAtPoint(const FixedVec3& position, int effect, const SoundSet* sound);

// These are for the clients alone.
void server_SoundAtPoint(const SoundSet* sound, const FixedVec3& position);
void server_BroadcastDialog(std::string_view name, int line);

void server_PowerupPickedUp(WorldObject& player, WorldObject& powerUp);

// A flag is taken, is returned to that place, or has gone home by itself.
void server_ItemEvent20(WorldObject& character, WorldObject& flag);
void server_ItemEvent21(WorldObject& character, const FixedVec3& position);
void server_AnnounceFlagEvent(const WorldObject& flag);

// Either character may be null.
to_client::GameEvent server_BuildEvent(to_client::EventCode code, const WorldObject* first,
                                       const WorldObject* second = nullptr, const FixedVec3& position = {});

// Spares buildings and protected characters. The bounds belong to the box.
void server_ZeroHealthInBox(const FixedVec3& min, const FixedVec3& max);
