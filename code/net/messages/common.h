#pragma once

// Payloads that several messages share, or that the server passes on unchanged.

#include "net/payload.h"
#include "world/net_link.h"

constexpr int kMaxSeats = 17;

// Where everybody plays alone, each seat has a team number of its own.
constexpr int kFirstSoloTeam = 5;
constexpr int kLastTeam = kFirstSoloTeam + kMaxSeats - 1;

using PlayerName = FixedText<16>;
using ChatText = FixedText<kMaxPayload - 1>;
using OrderText = FixedText<32>;
using WaypointName = FixedText<32>;

template <auto Type>
struct EmptyMessage {
    static constexpr auto kType = Type;

    void fields(auto&) {}
};

// A payload that another module packs and checks.
template <auto Type>
struct OpaqueMessage {
    static constexpr auto kType = Type;
    ByteSpan bytes;

    void fields(auto& io) { io.rest(bytes); }
};

template <auto Type, typename Value, typename Wire = Value>
struct ValueMessage {
    static constexpr auto kType = Type;
    Value value{};

    void fields(auto& io) { io.template number<Wire>(value); }
};

template <auto Type>
struct ObjectMessage {
    static constexpr auto kType = Type;
    int object = kNoObject;

    void fields(auto& io) { io.object(object); }
};

template <auto Type, typename Text>
struct TextMessage {
    static constexpr auto kType = Type;
    Text text;

    void fields(auto& io) { io.text(text); }
};

template <auto Type>
struct EchoMessage {
    static constexpr auto kType = Type;
    std::uint32_t stamp = 0;
    bool answerWanted = false;

    void fields(auto& io) { io.u32(stamp).u8(answerWanted); }
};

enum class ChatChannel : std::uint8_t { Server = 0, All = 1, Team = 2, Yellow = 3, ToRed = 4, ToBlue = 5, Notice = 7 };

template <auto Type>
struct ChatMessage {
    static constexpr auto kType = Type;
    ChatChannel channel = ChatChannel::Server;
    ChatText text;

    void fields(auto& io) { io.u8(channel).text(text); }
};

// A door, or another part that moves or breaks.
template <auto Type>
struct PartStateMessage {
    static constexpr auto kType = Type;
    int object = kNoObject;
    int state = 0;
    int part = 0; // From 1.

    void fields(auto& io) { io.object(object).i16(state).u8(part); }
};

// The slot of an object that has but one weapon.
constexpr int kOwnWeaponSlot = 255;

template <auto Type>
struct ReloadMessage {
    static constexpr auto kType = Type;
    int object = kNoObject;
    int slot = 0;

    void fields(auto& io) { io.object(object).u8(slot); }
};

enum class AttachKind : std::uint8_t { None = 0, Seat = 1, Gun = 2 };

template <auto Type>
struct AttachMessage {
    static constexpr auto kType = Type;
    int rider = kNoObject;
    int carrier = kNoObject;
    int point = 0; // Means nothing when detaching.
    AttachKind kind = AttachKind::None;

    void fields(auto& io) { io.object(rider).object(carrier).u8(point).u8(kind); }
};

// The parts of a roster row.
enum class RosterField : std::uint8_t { Name = 0x1, Tag = 0x2, Team = 0x4, SeatFree = 0x80 };
constexpr Flags<RosterField> kWholeRosterRow{RosterField::Name, RosterField::Tag, RosterField::Team};

// The three numbers by which a host knows a client's installation.
struct IdentityValues {
    std::uint32_t registry = 0;
    std::uint32_t archive = 0;
    std::uint32_t keyFile = 0;

    void fields(auto& io) { io.u32(registry).u32(archive).u32(keyFile); }
};

using DroppedAmmo = std::array<std::int16_t, 6>;
