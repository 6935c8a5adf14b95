/*
 * Lays out what a client sends: the join request, its readiness, its own actions, talk, and
 * answers to the host's checks. Each struct's fields passes the members to io in wire order, and
 * the server has to use the same order. Several structs share a name with one in to_client but
 * differ in fields or widths, so the namespace matters. Throw is a common part that two of the
 * drop messages embed.
 */
#pragma once

// What a client says to the server.

#include "net/messages/common.h"

namespace to_server {

// Joining.

struct JoinRequest {
    static constexpr auto kType = ToServer::JoinRequest;
    static constexpr int kCurrent = 1;
    int protocol = kCurrent;
    int version = kCurrent;
    int compatibilityA = kCurrent;
    int compatibilityB = kCurrent;
    IdentityValues identity;
    std::uint32_t clientCode = 0;

    void fields(auto& io)
    {
        // The spares hold four bytes after each compatibility value, so 24 bytes come before the
        // identity.
        io.i32(protocol).i32(version).i32(compatibilityA).spare(4).i32(compatibilityB).spare(4);
        identity.fields(io);
        io.u32(clientCode);
    }
};

using MissionInfoRequest = EmptyMessage<ToServer::MissionInfoRequest>;
using ObjectStateRequest = EmptyMessage<ToServer::ObjectStateRequest>;

struct Ready {
    static constexpr auto kType = ToServer::Ready;
    FixedText<32> settings;
    FixedText<32> secondText;
    std::uint32_t heightMapChecksum = 0;
    std::uint32_t colourMapChecksum = 0;

    void fields(auto& io) { io.text(settings).text(secondText).u32(heightMapChecksum).u32(colourMapChecksum); }
};

using Echo = EchoMessage<ToServer::Echo>;
using GameOver = ValueMessage<ToServer::GameOver, std::uint32_t>;
using Nothing = OpaqueMessage<ToServer::Nothing>;

// The player and what he handles.

using ObjectState = OpaqueMessage<ToServer::ObjectState>;
using ObjectRequest = ObjectMessage<ToServer::ObjectRequest>;
using StartOver = EmptyMessage<ToServer::StartOver>;
using Respawned = EmptyMessage<ToServer::Respawned>;
using Stance = ValueMessage<ToServer::Stance, int, std::uint16_t>; // The id of the stance's command.
using PartState = PartStateMessage<ToServer::PartState>;
using Attach = AttachMessage<ToServer::Attach>;
using Detach = AttachMessage<ToServer::Detach>;

struct DestroyedObjectsQuery {
    static constexpr auto kType = ToServer::DestroyedObjectsQuery;
    std::uint32_t fromTick = 0;
    std::uint32_t toTick = 0;
    int firstObject = 0;

    // Asks about a span of ticks from one object onwards. DestroyedObjects::nextObject says where
    // the search stopped, so a long answer can be fetched in steps.
    void fields(auto& io) { io.u32(fromTick).u32(toTick).object(firstObject); }
};

// Weapons.

struct Fire {
    static constexpr auto kType = ToServer::Fire;
    int shooter = kNoObject;
    Flags<ShotFlag> flags;
    int weaponOrAmmo = 0;
    FixedVec3 muzzle;
    Angle heading = 0;
    Angle pitch = 0;
    int target = kNoObject;
    int roundId = 0;
    int posture = 0;

    void fields(auto& io)
    {
        // The angles use upper16InWord here but plain upper16 in RoundFired, and weaponOrAmmo is
        // wider, so these bytes cannot be passed on to other clients as they are.
        io.object(shooter).u8(flags).u16(weaponOrAmmo).point(muzzle).upper16InWord(heading).upper16InWord(pitch);
        io.object(target).u16(roundId).u8(posture);
    }
};

using Reload = ReloadMessage<ToServer::Reload>;
using ReloadWeaponSet = ValueMessage<ToServer::ReloadWeaponSet, std::uint32_t>;
using DetonateCharges = EmptyMessage<ToServer::DetonateCharges>;
using FireMissionRequest = EmptyMessage<ToServer::FireMissionRequest>;

struct ArtilleryAim {
    static constexpr auto kType = ToServer::ArtilleryAim;
    Fixed x = 0;
    Fixed y = 0;

    // Only a place on the ground plan is sent; there is no height.
    void fields(auto& io) { io.upper16(x).upper16(y); }
};

enum class ThrowFlag : std::uint8_t { Dropped = 0x1, Gentle = 0x2 };

// Has no kType because it travels only inside DropItem and DropWeapon. A change to its layout
// changes both, and in DropWeapon it also moves the lifetime that follows.
struct Throw {
    FixedVec3 position;
    Angle heading = 0;
    Angle pitch = 0;
    Flags<ThrowFlag> flags;

    void fields(auto& io) { io.point(position).upper8(heading).upper8(pitch).u8(flags); }
};

struct DropItem {
    static constexpr auto kType = ToServer::DropItem;
    int itemId = 0;
    Throw motion;

    // The argument is evaluated first, so the item id goes ahead of the motion.
    void fields(auto& io) { motion.fields(io.u16(itemId)); }
};

struct DropWeapon {
    static constexpr auto kType = ToServer::DropWeapon;
    // Being negative, it needs the signed i32 that both this message and DropAnswer give the
    // category.
    static constexpr int kNoAnswer = -1;
    int itemId = 0;
    int weapon = 0;
    DroppedAmmo ammo{};
    int dropper = kNoObject;
    int answerCategory = kNoAnswer; // This and the token come back in the answer.
    std::uint32_t answerToken = 0;
    Throw motion;
    int lifetime = 0; // Pumps.

    void fields(auto& io)
    {
        // Every ammo value goes as an i16 here, while NewObject mixes 16 and 8 bits, so the server
        // has to lay them out anew for the object it announces.
        io.u16(itemId).u16(weapon).template each<std::int16_t>(ammo).i32(dropper).i32(answerCategory).u32(answerToken);
        motion.fields(io);
        io.i32(lifetime);
    }
};

struct PickUpWeapon {
    static constexpr auto kType = ToServer::PickUpWeapon;
    int object = kNoObject;
    // Goes out as -1 unless set; its four bytes are part of the layout.
    int unread = -1;

    void fields(auto& io) { io.i32(object).i32(unread); }
};

// Talking to the other players and to the host.

using Chat = ChatMessage<ToServer::Chat>;
using AudioMacro = ValueMessage<ToServer::AudioMacro, int, std::uint16_t>; // 1 to 10.
using TeamOrder = TextMessage<ToServer::TeamOrder, OrderText>;
using StatsRequest = TextMessage<ToServer::StatsRequest, ChatText>;
using ConsoleCommand = TextMessage<ToServer::ConsoleCommand, ChatText>;
using TeamListRequest = EmptyMessage<ToServer::TeamListRequest>;

struct CommandWord {
    static constexpr auto kType = ToServer::CommandWord;
    int command = 0;
    ByteSpan maskedArguments; // With a zero byte after them.

    // The arguments have no length of their own and run to the end of the message, so they must
    // stay last.
    void fields(auto& io) { io.u8(command).rest(maskedArguments); }
};

enum class MuteFlag : std::uint8_t { Chat = 0x1, Waypoints = 0x2 };

struct Mute {
    static constexpr auto kType = ToServer::Mute;
    int seat = 0;
    // The bits combine: 0x3 names chat and waypoints in one message.
    Flags<MuteFlag> toggled;

    void fields(auto& io) { io.u8(seat).u8(toggled); }
};

struct Waypoint {
    static constexpr auto kType = ToServer::Waypoint;
    static constexpr int kWholeTeam = -1;
    // By default a waypoint goes to the whole team; the signed i16 lets the -1 through.
    int seat = kWholeTeam;
    WaypointName name;
    FixedVec3 position;

    void fields(auto& io) { io.i16(seat).text(name).point(position); }
};

struct RosterRequest {
    static constexpr auto kType = ToServer::RosterRequest;
    int seat = 0;
    // Asks for the full row unless narrowed. The same RosterField bits in RosterRow::given then
    // tell which fields came back.
    Flags<RosterField> wanted = kWholeRosterRow;

    void fields(auto& io) { io.i8(seat).u8(wanted); }
};

// Answers to the host's checks.

struct TimeStamp {
    static constexpr auto kType = ToServer::TimeStamp;
    // The place for the value that TimeStampRequest brought, next to the client's own tick, so
    // that the host can pair the two.
    std::uint32_t serverStamp = 0;
    std::uint32_t clientTick = 0;

    void fields(auto& io) { io.u32(serverStamp).u32(clientTick); }
};

using CharacterChecksum = ValueMessage<ToServer::CharacterChecksum, std::uint32_t>;

struct WeaponChecksum {
    static constexpr auto kType = ToServer::WeaponChecksum;
    int weapon = 0; // -1 for the whole table.
    std::uint32_t answer = 0;

    // As an i8, the -1 for the whole table is the same byte as the 255 in the host's check.
    void fields(auto& io) { io.i8(weapon).u32(answer); }
};

struct AmmoChecksum {
    static constexpr auto kType = ToServer::AmmoChecksum;
    int ammo = 0;
    std::uint32_t answer = 0;
    // WeaponChecksum has no such field. It is 32 bits wide here, though AmmoCheck carries the
    // challenge in 16.
    std::uint32_t challenge = 0;

    void fields(auto& io) { io.i8(ammo).u32(answer).u32(challenge); }
};

} // namespace to_server
