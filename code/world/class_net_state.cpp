// What the soldiers, the players, the creatures and the plain objects put into their state records. An angle byte or
// word is the top of an angle, and a reference is an object index plus 1, or 0 for none.

#include "world/object_net_state.h"

#include "models/anim_id.h"
#include "net/server/seats.h"
#include "weapons/weapon_def.h"
#include "world/contacts.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/steering.h"
#include "world/unit_state.h"

namespace {

// The low six bits of the weapon byte, so a received index is at most 63 and is still checked
// against kMaxWeaponDefs.
constexpr int kWeaponBits = 63;

// Drops the lower 24 bits, which leaves steps of 1/256 turn, about 1.4 degrees: 0x47FFFFFF is sent
// as 0x47 and comes back as 0x47000000.
void writeAngleByte(ByteWriter& out, Angle angle)
{
    out.u8(std::uint8_t(angle >> 24));
}

Angle readAngleByte(ByteReader& in)
{
    return in.i8() << 24;
}

void writeSupport(ByteWriter& out, const WorldObject& object)
{
    out.u16(std::uint16_t(obj_IndexOf(object.supportObject) + 1));
}

// A reference that leads to no object, or to the object itself, fails the reader. Callers must
// test in.ok() before they use the result.
WorldObject* readSupport(ByteReader& in, const WorldObject& object)
{
    const int reference = in.u16();
    WorldObject* support = obj_AtIndex(reference - 1);
    if (reference != 0 && (!support || support == &object))
        in.fail();
    return support;
}

// Without a support the origin is zero, so relative and world positions are the same.
FixedVec3 originOf(const WorldObject* support)
{
    return support ? support->pose.position : FixedVec3{};
}

// Replaces the low eight flags and keeps the higher ones, which are not sent: 0x1234 with a byte
// of 0x56 becomes 0x1256. The host keeps its own flags.
void takeFlagsByte(WorldObject& object, std::uint8_t flags)
{
    if (!net_Session.hosting)
        object.flags.bits = (object.flags.bits & ~0xFFu) | flags;
}

void takeAnimation(WorldObject& character, std::uint8_t animation)
{
    character.soldier.animation = AnimId(animation);
    // An animation queued earlier would otherwise follow the one just received.
    character.soldier.queuedAnimation = {};
}

// How every record but a player's begins: position, heading byte, flags byte.
struct Placement {
    FixedVec3 position;
    Angle heading;
    std::uint8_t flags;
};

void writePlacement(ByteWriter& out, const WorldObject& object, const FixedVec3& origin = {})
{
    out.vec3(object.pose.position - origin);
    writeAngleByte(out, object.pose.heading);
    out.u8(std::uint8_t(object.flags.bits));
}

Placement readPlacement(ByteReader& in)
{
    // A braced list is evaluated from left to right, so the fields are read in the order they were
    // written. Function arguments in parentheses would not promise that.
    return {in.vec3(), readAngleByte(in), in.u8()};
}

void takePlacement(WorldObject& object, const Placement& placement)
{
    object.pose.position = placement.position;
    object.pose.heading = placement.heading;
    takeFlagsByte(object, placement.flags);
    // The matrix depends on the pose, so it is refreshed once the new position and heading are in
    // place.
    obj_RefreshStaticMatrix(object);
}

// Placement relative to the support, for persons { u32 desired heading, u32 desired pitch, u8 animation }, reference
// to the support.
void writeGeneric(ByteWriter& out, const WorldObject& object)
{
    writePlacement(out, object, originOf(object.supportObject));
    if (obj_Category(object) == ItemCategory::Person) {
        out.i32(object.desiredHeading);
        out.i32(object.desiredPitch);
        out.u8(std::uint8_t(object.soldier.animation));
    }
    writeSupport(out, object);
}

// Reads the whole record before it changes anything, so a broken one leaves the object untouched.
// Being relative, the position is added to wherever this machine has the support, which keeps the
// object in place on it.
void readGeneric(ByteReader& in, WorldObject& object)
{
    const bool person = obj_Category(object) == ItemCategory::Person;
    const Placement placement = readPlacement(in);
    const Angle desiredHeading = person ? in.i32() : 0;
    const Angle desiredPitch = person ? in.i32() : 0;
    const std::uint8_t animation = person ? in.u8() : 0;
    WorldObject* support = readSupport(in, object);
    if (!in.ok())
        return;

    object.supportObject = support;
    // A dead object takes on the support but nothing else of the record.
    if (object.has(ObjectFlag::Dead))
        return;
    object.flags.clear(ObjectFlag::Inactive);
    // The previous position is set too, so the correction does not count as movement.
    object.pose.position = object.previous.position = placement.position + originOf(support);
    obj_RefreshStaticMatrix(object);
    if (person) {
        object.desiredHeading = desiredHeading;
        object.desiredPitch = desiredPitch;
        takeAnimation(object, animation);
        obj_UpdateIndoorState(object);
    }
    takeFlagsByte(object, placement.flags);
}

void readTarget(ByteReader& in, WorldObject& object)
{
    WorldObject* target = objdata_ReadTarget(in);
    // The target is read even for an object without a unit, which then has nowhere to keep it.
    if (in.ok() && object.unit)
        object.unit->target = target;
}

// Position relative to the support, three angle words, from the host a flags byte, u8 animation, u8 weapon, reference
// to the support.
struct PlayerRecord {
    PosAngles pose;
    std::uint8_t flags = 0;
    std::uint8_t animation = 0;
    int weapon = 0;
    WorldObject* support = nullptr;
};

// The flags byte exists only in records from the host. Writer and reader must agree on fromHost,
// or every byte after the angles would be read one place off.
void writePlayer(ByteWriter& out, WorldObject& player, bool fromHost)
{
    out.vec3(player.pose.position - originOf(player.supportObject));
    for (Angle angle : {player.pose.heading, player.pose.pitch, player.pose.roll})
        out.i16(std::int16_t(angle >> 16));
    WorldObject* carried = player.carriedObject;
    // A carried object is marked as changed whenever its carrier is written.
    if (carried)
        carried->flags.set(ObjectFlag::StateChanged);
    if (fromHost) {
        // CarriesFlag is worked out on a copy, so packing does not alter the player's own flags.
        ObjectFlags flags = player.flags;
        flags.set(ObjectFlag::CarriesFlag, carried && item_IsFlag(obj_ItemId(*carried)));
        out.u8(std::uint8_t(flags.bits));
    }
    out.u8(std::uint8_t(player.soldier.animation));
    out.u8(std::uint8_t(player.currentWeapon));
    writeSupport(out, player);
}

PlayerRecord readPlayer(ByteReader& in, const WorldObject& player, bool fromHost)
{
    PlayerRecord record;
    record.pose = {in.vec3(), in.i16() << 16, in.i16() << 16, in.i16() << 16};
    record.flags = fromHost ? in.u8() : 0;
    record.animation = in.u8();
    record.weapon = in.u8() & kWeaponBits;
    record.support = readSupport(in, player);
    // Done even if the support was bad. That does no harm, as the caller drops the record when the
    // reader has failed.
    record.pose.position += originOf(record.support);
    if (record.weapon >= kMaxWeaponDefs)
        in.fail();
    return record;
}

void takePlayer(WorldObject& player, const PlayerRecord& record)
{
    player.pose = record.pose;
    player.supportObject = record.support;
    player.currentWeapon = record.weapon;
    takeAnimation(player, record.animation);
    obj_UpdateIndoorState(player);
}

// A client's keys stay with the client. Taking a flag and the speed check must know whether its player is on the move.
void takePace(WorldObject& player)
{
    constexpr int kDirections = 8;
    const auto isPlaying = [&player](AnimId forward) {
        return player.soldier.animation >= forward && player.soldier.animation < forward + kDirections;
    };
    const bool moving =
        isPlaying(AnimId::RunForward) || isPlaying(AnimId::WalkCrouchForward) || isPlaying(AnimId::WalkProneForward);
    player.input.set(inputBits_ForTravel(0, Pace::Walking), moving);
}

// The host accepts movement only from a living player whose seat is in the game, while the game is
// not over and no start countdown is running.
bool mayMove(const PlayerSlot& seat, const WorldObject& player)
{
    return !player.has(ObjectFlag::Dead) && !gameloop_State.gameOver && seat.state == SeatState::InGame &&
           netlink_Server().startCountdown() == 0;
}

// Placement, u16 speed >> 8, u16 wanted speed >> 8, i32 band bottom, i16 vertical speed >> 4, desired heading byte,
// u8 turning.
void writeGull(ByteWriter& out, const WorldObject& gull)
{
    // The low eight bits are lost: 0x12345 is sent as 0x123 and comes back as 0x12300.
    out.u16(std::uint16_t(gull.speed >> 8));
    out.u16(std::uint16_t(gull.wantedSpeed >> 8));
    out.i32(gull.creature.bandBottom);
    out.i16(std::int16_t(gull.creature.verticalSpeed >> 4));
    writeAngleByte(out, gull.desiredHeading);
    out.u8(gull.creature.turning);
}

void readGull(ByteReader& in, WorldObject& gull)
{
    gull.speed = in.u16() << 8;
    gull.wantedSpeed = in.u16() << 8;
    gull.creature.bandBottom = in.i32();
    gull.creature.verticalSpeed = in.i16() << 4;
    gull.desiredHeading = readAngleByte(in);
    gull.creature.turning = in.u8() != 0;
    // Velocity is not sent but rebuilt from heading and speed. The heading must be the new one, so
    // serializePlaced applies the placement before it calls this.
    const FixedVec3 velocity = geo_Along(gull.pose.heading, gull.speed);
    gull.velocity.x = velocity.x / kPumpsPerSpeedUnit;
    gull.velocity.y = velocity.y / kPumpsPerSpeedUnit;
}

// Placement, i16 vertical speed, i16 depth push, i8 burst.
void writeFish(ByteWriter& out, const WorldObject& fish)
{
    out.i16(std::int16_t(fish.creature.verticalSpeed));
    out.i16(std::int16_t(fish.creature.depthPush));
    out.i8(std::int8_t(fish.creature.burst));
}

void readFish(ByteReader& in, WorldObject& fish)
{
    fish.creature.verticalSpeed = in.i16();
    fish.creature.depthPush = in.i16();
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte of the file, meant as such.
    fish.creature.burst = in.i8();
}

// Placement, desired heading byte, desired pitch byte, u16 turn rate >> 8.
void writeSearchlight(ByteWriter& out, const WorldObject& light)
{
    writeAngleByte(out, light.desiredHeading);
    writeAngleByte(out, light.desiredPitch);
    out.u16(std::uint16_t(light.searchlight.turnRate >> 8));
}

void readSearchlight(ByteReader& in, WorldObject& light)
{
    light.desiredHeading = readAngleByte(in);
    light.desiredPitch = readAngleByte(in);
    light.searchlight.turnRate = in.u16() << 8;
}

// Placement, desired heading byte, u8 water state.
void writePenguin(ByteWriter& out, const WorldObject& penguin)
{
    writeAngleByte(out, penguin.desiredHeading);
    out.u8(std::uint8_t(penguin.creature.waterState));
}

void readPenguin(ByteReader& in, WorldObject& penguin)
{
    penguin.desiredHeading = readAngleByte(in);
    penguin.creature.waterState = PenguinState(in.u8());
    // Landing must stay the last state, because anything above it is rejected as a broken record.
    if (penguin.creature.waterState > PenguinState::Landing)
        in.fail();
}

// For the classes that only the host sends, as a placement and a few values of their own.
bool serializePlaced(NetStateContext& context, void (*write)(ByteWriter&, const WorldObject&),
                     void (*read)(ByteReader&, WorldObject&))
{
    if (context.part != kWholeStatePart)
        return false;
    if (context.mode == NetStateMode::HostPacks) {
        writePlacement(*context.out, context.object);
        write(*context.out, context.object);
        return true;
    }
    if (context.mode != NetStateMode::ClientApplies)
        return false;

    // Works on a copy, so a record that fails halfway, even in the class's own values, leaves the
    // real object as it was.
    WorldObject updated = context.object;
    takePlacement(updated, readPlacement(*context.in));
    read(*context.in, updated);
    if (context.in->ok())
        context.object = updated;
    return context.in->ok();
}

} // namespace

// Sends either the whole state or just the target, as the part asks. The host packs nothing for an
// object that is dead or has no unit, and false tells the caller so.
bool objdata_SerializeGeneric(NetStateContext& context)
{
    WorldObject& object = context.object;
    if (context.part != kWholeStatePart && context.part != kTargetPart)
        return false;
    const bool whole = context.part == kWholeStatePart;

    if (context.mode == NetStateMode::ClientApplies) {
        (whole ? readGeneric : readTarget)(*context.in, object);
        return context.in->ok();
    }
    if (context.mode != NetStateMode::HostPacks || !object.unit || object.has(ObjectFlag::Dead))
        return false;
    if (whole)
        writeGeneric(*context.out, object);
    else
        objdata_WriteTarget(*context.out, object.unit->target);
    return true;
}

bool objdata_SerializePlyr(NetStateContext& context)
{
    WorldObject& player = context.object;
    if (context.part != kWholeStatePart)
        return false;
    // Records go both ways for players: from the host with a flags byte, or from a client without
    // one. Both packing and applying derive the layout from this one value.
    const bool fromHost = context.mode == NetStateMode::HostPacks || context.mode == NetStateMode::ClientApplies;
    if (context.packs()) {
        writePlayer(*context.out, player, fromHost);
        return true;
    }

    const PlayerRecord record = readPlayer(*context.in, player, fromHost);
    if (!context.in->ok())
        return false;
    // A client applies what the host says without further tests. On the host, the sender must have
    // a seat and be allowed to move.
    if (fromHost) {
        takeFlagsByte(player, record.flags);
        player.desiredHeading = record.pose.heading;
        takePlayer(player, record);
    } else if (PlayerSlot* seat = context.sender; seat && mayMove(*seat, player)) {
        // The last two reported heights are kept, so the old one has to be moved along before it
        // is overwritten.
        seat->previousHeight = seat->height;
        seat->height = record.pose.position.z;
        takePlayer(player, record);
        // Must follow takePlayer, since the pace is read from the animation just received.
        takePace(player);
    }
    // Also true when the host ignored the movement: the record was well formed, and false is kept
    // for one that could not be read.
    return true;
}

bool objdata_SerializeSgul(NetStateContext& context)
{
    return serializePlaced(context, writeGull, readGull);
}

bool objdata_SerializePrnh(NetStateContext& context)
{
    return serializePlaced(context, writeFish, readFish);
}

bool objdata_SerializeSlgt(NetStateContext& context)
{
    return serializePlaced(context, writeSearchlight, readSearchlight);
}

bool objdata_SerializePeng(NetStateContext& context)
{
    return serializePlaced(context, writePenguin, readPenguin);
}
