/*
 * Lays out the messages about world objects: each struct's fields template walks its members
 * through whatever io object it is handed. The order and widths of those calls, not the order of
 * the members, are the layout, so a swapped call or changed width alters the message for both
 * ends. kType ties a struct to its message number; records without one, such as SideBytes and
 * MarkerRecord, travel inside others. The bounded lists cap how many records one message holds,
 * and some messages are opaque, with no layout given here.
 */
#pragma once

// What the server tells a client about the objects of the world, and about what happens to them.

#include "core/base/fixed_matrix.h"
#include "net/messages/common.h"

namespace to_client {

// Every record that creates an object ends its main part with these two.
struct SideBytes {
    std::uint8_t linkId = 0;
    std::uint8_t missionByte = 0;

    void fields(auto& io) { io.u8(linkId).u8(missionByte); }
};

using WeaponChoices = std::array<std::uint8_t, 6>;

struct CreateCharacter {
    static constexpr auto kType = ToClient::CreateCharacter;
    int object = kNoObject;
    bool present = true;
    int itemId = 0;
    std::uint32_t networkPlayerId = 0;
    PlayerName name;
    std::uint16_t flags = 0;
    FixedVec3 position;
    Angle heading = 0;
    int team = 0;
    int characterClass = 0;
    int preset = 0;
    WeaponChoices weaponChoices{};
    int seat = 0;
    SideBytes side;
    int riding = kNoObject;

    void fields(auto& io)
    {
        // The heading goes whole as i32 here, while RebuildCharacter sends only its upper 16 bits.
        io.object(object)
            .u8(present)
            .i16(itemId)
            .u32(networkPlayerId)
            .text(name)
            .u16(flags)
            .point(position)
            .i32(heading);
        // The spare byte keeps its place between the six weapon choices and the seat; without it
        // the seat and all that follows would shift.
        io.u8(team).i8(characterClass).i8(preset).template each<std::uint8_t>(weaponChoices).spare(1).i8(seat);
        side.fields(io);
        io.link(riding);
    }
};

// The answer to a client that lacks an object.
struct RebuildCharacter {
    static constexpr auto kType = ToClient::RebuildCharacter;
    int object = kNoObject;
    int itemId = 0;
    bool present = true;
    int team = 0;
    std::uint16_t flags = 0;
    std::uint32_t networkPlayerId = 0;
    PlayerName name;
    int firstLink = kNoObject;
    int secondLink = kNoObject;
    PosAngles pose; // Without the roll.
    int characterClass = 0;
    WeaponChoices weaponChoices{};
    int seat = 0;
    SideBytes side;

    void fields(auto& io)
    {
        // Not interchangeable with CreateCharacter's layout: itemId comes before present here, and
        // the team stands ahead of the flags and the player id.
        io.object(object).i16(itemId).u8(present).u8(team).u16(flags).u32(networkPlayerId).text(name);
        io.link(firstLink).link(secondLink).point(pose.position).upper16(pose.heading).upper16(pose.pitch);
        io.i8(characterClass).template each<std::uint8_t>(weaponChoices).spare(1).i8(seat);
        side.fields(io);
    }
};

struct CreateItem {
    static constexpr auto kType = ToClient::CreateItem;
    int index = 0; // Among the items.
    int itemId = 0;
    PlayerName name;
    std::uint32_t flags = 0;
    PosAngles pose; // Without the roll.
    std::uint32_t lostParts = 0;
    int team = 0;
    int firstLink = kNoObject;
    int secondLink = kNoObject;
    int itemValue = 0;
    int missionValue = 0;
    std::array<std::int32_t, 2> unitValues{};
    SideBytes side;

    void fields(auto& io)
    {
        // lostParts goes between the position and the angles, whereas DecorationRecord sends it
        // after the angles.
        io.i16(index).i16(itemId).text(name).u32(flags).point(pose.position).u32(lostParts);
        io.upper16(pose.heading).upper16(pose.pitch).u8(team).link(firstLink).link(secondLink);
        io.u8(itemValue).i8(missionValue).template each<std::int32_t>(unitValues);
        side.fields(io);
    }
};

struct DecorationRecord {
    int itemId = 0; // 0 for an empty slot, which has no more fields.
    PosAngles pose; // Without the roll.
    std::uint32_t lostParts = 0;
    int team = 0;
    std::int8_t flags = 0;
    int missionValue = 0;
    SideBytes side;

    void fields(auto& io)
    {
        // The id has to pass through io before the test, because a reader learns only then whether
        // the slot is empty and the rest absent.
        io.i16(itemId);
        if (itemId == 0)
            return;
        io.point(pose.position).upper16(pose.heading).upper16(pose.pitch).u32(lostParts).u8(team).i8(flags);
        // The io calls hand back io itself, so missionValue is dealt with before the two side
        // bytes.
        side.fields(io.u8(missionValue));
    }
};

struct Decorations {
    static constexpr auto kType = ToClient::Decorations;
    int first = 0;
    // An empty slot still takes its place in the list as a bare zero id. With first at 16, the
    // third record is slot 18 even when the second is empty.
    BoundedList<DecorationRecord, 8> records;

    void fields(auto& io) { io.u16(first).template list<std::int16_t>(records); }
};

struct MarkerRecord {
    int itemId = 0;
    FixedVec3 position;
    Angle heading = 0;
    int team = 0;
    std::uint32_t value = 0;
    int missionValue = 0;
    int id = 0;

    void fields(auto& io)
    {
        // The two spare bytes round the heading's place out to four, so the team starts only after
        // them.
        io.i16(itemId).point(position).upper16(heading).spare(2).u8(team).u32(value).i8(missionValue).i32(id);
    }
};

struct Markers {
    static constexpr auto kType = ToClient::Markers;
    static constexpr std::size_t kSize = 284; // However few the records.
    int first = 0;
    BoundedList<MarkerRecord, 5> records;

    // The padding has to follow the list: the list carries its own count, so a reader knows where
    // the records end and the filler begins.
    void fields(auto& io) { io.u16(first).template list<std::int16_t>(records).padTo(kSize); }
};

// Something dropped or thrown.
struct NewObject {
    static constexpr auto kType = ToClient::NewObject;
    int object = kNoObject;
    int itemId = 0;
    PlayerName name;
    std::uint32_t flags = 0;
    PosAngles pose; // Without the roll.
    int team = 0;
    int owner = kNoObject;
    int secondLink = kNoObject;
    DroppedAmmo ammo{};
    int weapon = 0;

    void fields(auto& io)
    {
        io.object(object).i16(itemId).text(name).u32(flags).point(pose.position);
        io.upper16(pose.heading).upper16(pose.pitch).u8(team).link(owner).link(secondLink);
        // The ammo values alternate between 16 and 8 bits, nine bytes for the six. Those at odd
        // places must therefore fit 0 to 255, although DropWeapon brings every one of them as an
        // i16.
        io.u16(ammo[0]).u8(ammo[1]).u16(ammo[2]).u8(ammo[3]).u16(ammo[4]).u8(ammo[5]).u16(weapon);
    }
};

using ObjectState = OpaqueMessage<ToClient::ObjectState>;
using RoundState = OpaqueMessage<ToClient::RoundState>;
using RemoveObject = ObjectMessage<ToClient::RemoveObject>;
using ObjectDied = ObjectMessage<ToClient::ObjectDied>;
using PartState = PartStateMessage<ToClient::PartState>;
using Attach = AttachMessage<ToClient::Attach>;
using Detach = AttachMessage<ToClient::Detach>;

struct ObjectKilled {
    static constexpr auto kType = ToClient::ObjectKilled;
    int object = kNoObject;
    int killer = 0;

    void fields(auto& io) { io.object(object).object(killer); }
};

struct DestroyedObjects {
    static constexpr auto kType = ToClient::DestroyedObjects;
    struct Entry {
        int object = kNoObject;

        void fields(auto& io) { io.object(object); }
    };
    // A client can go on from here by passing it as firstObject in its next DestroyedObjectsQuery.
    int nextObject = 0; // Where the search stopped.
    BoundedList<Entry, 33> destroyed;

    // No count is sent. The entries run to the end of the message, so no field can be added after
    // them.
    void fields(auto& io) { io.u16(nextObject).rest(destroyed); }
};

struct FlagPosition {
    static constexpr auto kType = ToClient::FlagPosition;
    int index = 0; // Among the items.
    std::uint8_t flags = 0;
    FixedVec3 position;

    void fields(auto& io) { io.i16(index).u8(flags).point(position); }
};

struct RoundFired {
    static constexpr auto kType = ToClient::RoundFired;
    Flags<ShotFlag> flags;
    int weaponOrAmmo = 0;
    FixedVec3 muzzle;
    Angle heading = 0;
    Angle pitch = 0;
    int shooter = kNoObject;
    int roundId = 0;

    void fields(auto& io)
    {
        // Carries weaponOrAmmo in 8 bits where the client's Fire has 16, and leaves out the target
        // and posture that Fire brings.
        io.u8(flags).u8(weaponOrAmmo).point(muzzle).upper16(heading).upper16(pitch).object(shooter).u16(roundId);
    }
};

// The values go out as they stand in one byte, so renumbering them changes the messages.
enum class ExplosionKind : std::uint8_t { Plain = 0, WithDebris = 1, Strike = 2 };

struct Explosion {
    static constexpr auto kType = ToClient::Explosion;
    ExplosionKind kind = ExplosionKind::Plain;
    int size = 0;
    int object = kNoObject;
    FixedVec3 position;
    Angle heading = 0;

    void fields(auto& io) { io.u8(kind).u8(size).object(object).point(position).upper16(heading); }
};

using SoundSetName = FixedText<32>;

struct Effect {
    static constexpr auto kType = ToClient::Effect;
    FixedVec3 position;
    int effect = 0;
    SoundSetName soundSet;

    void fields(auto& io) { io.point(position).u16(effect).text(soundSet); }
};

struct Sound {
    static constexpr auto kType = ToClient::Sound;
    enum class Mode : std::int8_t { Everywhere = 0, AtPoint = 1 };
    Mode mode = Mode::AtPoint;
    SoundSetName soundSet;
    FixedVec3 position;

    void fields(auto& io)
    {
        io.i8(mode).text(soundSet);
        // A sound heard everywhere ends after its name, and position then keeps its default and
        // has no meaning. At a point, each coordinate gives only its upper 16 bits instead of the
        // full point used by Effect.
        if (mode == Mode::AtPoint)
            io.upper16(position.x).upper16(position.y).upper16(position.z);
    }
};

struct AudioMacro {
    static constexpr auto kType = ToClient::AudioMacro;
    int speaker = kNoObject;
    SoundSetName soundSet;

    void fields(auto& io) { io.object(speaker).text(soundSet); }
};

struct Dialogue {
    static constexpr auto kType = ToClient::Dialogue;
    FixedText<24> name;
    int line = 0;

    void fields(auto& io) { io.text(name).i16(line); }
};

// The symbols on the maps.

using ClearBlips = EmptyMessage<ToClient::ClearBlips>;

struct BlipOnObject {
    static constexpr auto kType = ToClient::BlipOnObject;
    int object = kNoObject;
    int kind = 0;
    std::uint8_t flags = 0;

    void fields(auto& io) { io.object(object).u8(kind).u8(flags); }
};

struct BlipAtPoint {
    static constexpr auto kType = ToClient::BlipAtPoint;
    BlipOnObject blip;
    PosAngles pose; // Without the roll.

    void fields(auto& io)
    {
        // Uses the object blip's three fields as a prefix under this message's own kType, so a
        // change to BlipOnObject::fields changes this layout too.
        blip.fields(io);
        // Eight bits for an angle leave 256 directions, coarser than the upper16 angles of the
        // object records.
        io.point(pose.position).upper8(pose.heading).upper8(pose.pitch);
    }
};

} // namespace to_client
