#pragma once

// What the world tells the other machines of a game, and what it asks of this machine's server and client. The network
// sits above the world, so it fills these in at start-up; a call before that is a fault of the start-up order.
// As the network's own functions do, the server's calls do nothing unless this process hosts.

#include "core/base/bytes.h"
#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "world/weapon_slot.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <span>

enum class MouseEvent : std::uint32_t;
enum class ToClient : std::uint8_t;
enum class ToServer : std::uint8_t;
namespace to_server {
struct Throw;
}
struct ClientState;
struct Delivery;
struct PlayerSlot;
struct Recipients;
struct SoundSet;
struct WorldObject;

// What the number in a shot stands for.
enum class ShotFlag : std::uint8_t { Ammunition = 0x1, Weapon = 0x2, Special = 0x4 };

struct ServerLink {
    // Tells the clients, and deletes the object.
    void (*removeObject)(WorldObject& object) = nullptr;
    void (*broadcastObjectKilled)(WorldObject& object, int killerIndex) = nullptr;
    // Also counts a target of search and destroy. The killer may be null.
    void (*broadcastObjectDestroyed)(WorldObject* killer, WorldObject& object) = nullptr;
    // Spares buildings and protected characters. The bounds belong to the box.
    void (*zeroHealthInBox)(const FixedVec3& min, const FixedVec3& max) = nullptr;

    // A flag is delivered, is taken, or is returned to a place.
    void (*itemDelivered)(WorldObject& carrier, WorldObject& flag) = nullptr;
    void (*flagTaken)(WorldObject& character, WorldObject& flag) = nullptr;
    void (*flagReturned)(WorldObject& character, const FixedVec3& position) = nullptr;
    void (*announceFlagEvent)(const WorldObject& flag) = nullptr;

    // The owner may be null.
    void (*explosionAt)(WorldObject* owner, const PosAngles& point, int size) = nullptr;
    void (*explosionAtKind1)(WorldObject* owner, const PosAngles& point) = nullptr;
    void (*explosionAtKind2)(WorldObject* owner, const PosAngles& point) = nullptr;
    void (*effectAtPoint)(const FixedVec3& position, int effect, const SoundSet* sound) = nullptr;
    void (*soundAtPoint)(const SoundSet* sound, const FixedVec3& position) = nullptr;

    // The killer may be null.
    void (*creditKill)(WorldObject* killer, WorldObject& victim) = nullptr;
    void (*playerKilled)(WorldObject& object) = nullptr;
    void (*objectDied)(WorldObject& object) = nullptr;
    void (*powerupPickedUp)(WorldObject& player, WorldObject& powerUp) = nullptr;

    int (*countPlayers)() = nullptr;
    int (*startCountdown)() = nullptr;
    int (*fireMissionCount)() = nullptr;
    void (*setFireMissionCount)(int count) = nullptr;

    // A message to the seats that the recipients name, and an object's state of one part.
    void (*sendToPlayers)(const Recipients& to, ToClient type, Delivery delivery, ByteSpan payload) = nullptr;
    void (*sendObjectState)(const Recipients& to, WorldObject& object, int part, Delivery delivery) = nullptr;
    // All the seats, used or not; a seat's player by his character (null for none); whether a seat is in the game with
    // a character that is alive; the weapons a player had, kept for him (null for none); a seat's character moved to a
    // spawn point.
    std::span<PlayerSlot> (*seats)() = nullptr;
    PlayerSlot* (*findPlayerByObject)(const WorldObject& object) = nullptr;
    bool (*isPlaying)(const PlayerSlot& seat) = nullptr;
    WeaponSlotTable* (*playerWeaponSlots)(const WorldObject& object) = nullptr;
    void (*chooseSpawn)(PlayerSlot& seat) = nullptr;
};

struct ClientLink {
    // A host knows these of its own seat; a network client has them from the last status message.
    int (*localHealth)() = nullptr;
    int (*localCondition)() = nullptr;
    int (*startCountdown)() = nullptr;
    void (*clearMute)(const WorldObject& player) = nullptr;

    // Makes the round here, and has the other machines make it too. The target may be null.
    void (*sendFire)(const PosAngles& launch, WorldObject& shooter, const WorldObject* target, Flags<ShotFlag> mode,
                     int weaponOrAmmo) = nullptr;
    void (*sendReload)(const WorldObject& object, int slot) = nullptr;

    // False when the message could not be queued.
    bool (*sendMessage)(ToServer type, Delivery delivery, ByteSpan payload) = nullptr;
    // The record, at the start of the buffer; empty when there is nothing to send or no room for it.
    ByteSpan (*packObjectState)(std::span<std::byte> buffer, WorldObject& object, int part) = nullptr;
    // Asks the host to drop a weapon.
    void (*sendDrop)(WorldObject& dropper, int itemId, int weapon, const std::array<std::int16_t, 6>& ammo,
                     const to_server::Throw& motion) = nullptr;
    // Passes a move or a press of the left button on to the command map.
    void (*setMapCursor)(MouseEvent event) = nullptr;
    // What this machine's client knows of the game, and this machine's player on the network.
    ClientState& (*state)() = nullptr;
    std::uint32_t (*localId)() = nullptr;
};

extern ServerLink netlink_ServerCalls;
extern ClientLink netlink_ClientCalls;

inline const ServerLink& netlink_Server()
{
    assert(netlink_ServerCalls.removeObject && "the network fills in its calls at start-up");
    return netlink_ServerCalls;
}

inline const ClientLink& netlink_Client()
{
    assert(netlink_ClientCalls.localHealth && "the network fills in its calls at start-up");
    return netlink_ClientCalls;
}
