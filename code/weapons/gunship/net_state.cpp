// Motion:    i32 x, y, z; u8 heading, pitch, roll (their top bits); i32 velocity x, y, z; u32 flags;
//            i16 turret yaw, pitch; i16 aim point x, y, z (whole units); from a client also u16 collision damage
// Target:    u32 object index, or all ones
// Stores:    u16 cannon rounds; 14 station bytes
// Condition: i16 health; u16 warnings

#include "weapons/gunship/net_state.h"

#include "net/client/requests.h"
#include "net/server/sending.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/stations.h"
#include "world/net_link.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/unit_state.h"

#include <algorithm>
#include <utility>

namespace {

// Only the top byte of an angle travels, so it arrives as one of 256 steps: 0x12345678 goes out as
// 0x12 and is read back as 0x12000000.
constexpr int kAngleShift = 24;

bool isStill(const WorldObject& heli)
{
    return gameloop_State.gameOver || heli.has(ObjectFlag::Dead);
}

void writeMotion(ByteWriter& out, const WorldObject& heli, bool fromClient)
{
    const GunshipState& gunship = heli.gunship;
    const PosAngles pose = math_MatrixToAngles(heli.matrix);
    out.vec3(pose.position);
    for (Angle angle : {pose.heading, pose.pitch, pose.roll})
        out.u8(std::uint8_t(angle >> kAngleShift));
    out.vec3(heli.velocity);
    out.u32(gunship.heliFlags.bits);
    out.i16(gunship.gunYaw);
    out.i16(gunship.gunPitch);
    // The cast to 16 bits keeps a coordinate only between -32768 and 32767 whole units; the
    // fraction is dropped.
    for (Fixed axis : {gunship.aimPoint.x, gunship.aimPoint.y, gunship.aimPoint.z})
        out.i16(std::int16_t(fixed_ToUnits(axis)));
    // Reading the damage also sets it to zero, so each point goes into one packed record and the
    // next record starts counting afresh.
    if (fromClient)
        out.u16(std::exchange(heli_Pilot.collisionDamage, 0));
}

void readMotion(ByteReader& in, WorldObject& heli, bool fromClient)
{
    // Everything is read into a copy first, so a record that ends too soon changes nothing on the
    // object. The received pose goes only into netPosition and netAngles; the matrix is not
    // touched here, while the velocity takes effect at once.
    GunshipState gunship = heli.gunship;
    gunship.netPosition = in.vec3();
    // Clauses in braces are evaluated from left to right, which is what keeps these reads in the
    // order of the record. The same reads as arguments of an ordinary call would have no fixed
    // order.
    gunship.netAngles = {in.u8() << kAngleShift, in.u8() << kAngleShift, in.u8() << kAngleShift};
    const FixedVec3 velocity = in.vec3();
    gunship.heliFlags.bits = in.u32();
    gunship.gunYaw = in.i16();
    gunship.gunPitch = in.i16();
    gunship.aimPoint = {fixed_FromUnits(in.i16()), fixed_FromUnits(in.i16()), fixed_FromUnits(in.i16())};
    const int damage = fromClient ? in.u16() : 0;
    if (!in.ok() || isStill(heli))
        return;
    heli.flags.clear(ObjectFlag::Inactive);
    heli.gunship = gunship;
    heli.velocity = velocity;
    // Health stops at 0: with 30 left, a report of 50 gives 0 and not -20.
    if (fromClient && heli.holdWord == 0)
        heli.health = std::int16_t(std::max(heli.health - damage, 0));
}

void readTarget(ByteReader& in, WorldObject& heli)
{
    WorldObject* target = objdata_ReadTarget(in);
    // The local player's own lock is left alone, so a record from the network can't replace what
    // the pilot has just chosen. The target is still read first, to move the reader past it.
    if (in.ok() && heli.unit && !heli_IsLocal(heli))
        heli.unit->target = target;
}

void readStores(ByteReader& in, WorldObject& heli, bool fromClient)
{
    GunshipState gunship = heli.gunship;
    gunship.gunRounds = in.u16();
    if (fromClient)
        gunship.gunRounds = std::min(gunship.gunRounds, heli_FullCannonRounds());
    // Each byte is rebuilt from its kind with the rounds cut to that kind's capacity, so a station
    // can't come out holding more than it has room for, whichever side sent it.
    for (std::uint8_t& station : gunship.stations) {
        station = in.u8();
        const HeliWeapon kind = station_Kind(station);
        station = station_Make(kind, std::min(station_Rounds(station), station_Capacity(kind)));
    }
    if (!in.ok())
        return;
    heli.gunship = gunship;
    loadout_ApplyServerWeapons(heli);
}

void readCondition(ByteReader& in, WorldObject& heli, bool fromClient)
{
    const std::int16_t health = in.i16();
    const Flags<HeliWarning> warnings(in.u16());
    if (!in.ok())
        return;
    // A client's figure can't raise health above the item's hp; the host's figure is taken as it
    // comes.
    heli.health = fromClient && heli.item ? std::min(health, heli.item->hp) : health;
    heli.gunship.warnings = warnings;
}

bool write(ByteWriter& out, const WorldObject& heli, HeliPart part, bool fromClient)
{
    switch (part) {
    case HeliPart::Motion:
        // With no motion to report, false tells the caller that nothing was written. The other
        // parts are written even for a dead gunship.
        if (isStill(heli))
            return false;
        writeMotion(out, heli, fromClient);
        break;
    case HeliPart::Target: objdata_WriteTarget(out, heli_LockedTarget(heli)); break;
    case HeliPart::Stores:
        out.u16(heli.gunship.gunRounds);
        out.bytes(std::as_bytes(std::span(heli.gunship.stations)));
        break;
    case HeliPart::Condition:
        out.i16(heli.health);
        out.u16(heli.gunship.warnings.bits);
        break;
    }
    return true;
}

void read(ByteReader& in, WorldObject& heli, HeliPart part, bool fromClient)
{
    switch (part) {
    case HeliPart::Motion: readMotion(in, heli, fromClient); break;
    case HeliPart::Target: readTarget(in, heli); break;
    case HeliPart::Stores: readStores(in, heli, fromClient); break;
    case HeliPart::Condition: readCondition(in, heli, fromClient); break;
    }
}

// A lock goes on to the others; stores and health go back to the sender as the host has taken them.
void answer(const PlayerSlot& sender, WorldObject& heli, HeliPart part)
{
    if (part == HeliPart::Target)
        netlink_Server().sendObjectState({kClientsInGame.filter | SeatFilter::NotSeat, &sender}, heli, int(part),
                                         net_RepeatedFor());
    else if (part == HeliPart::Stores || part == HeliPart::Condition)
        netlink_Server().sendObjectState({SeatFilter::OnlySeat, &sender}, heli, int(part), kReliable);
}

} // namespace

bool heli_SerializeState(NetStateContext& context)
{
    const auto part = HeliPart(context.part);
    // True on both ends of a client's report, the packing and the applying. The two must agree,
    // because only that direction carries the collision damage; otherwise the reader would be two
    // bytes off.
    const bool fromClient = context.mode == NetStateMode::ClientPacks || context.mode == NetStateMode::HostApplies;
    if (context.packs())
        return write(*context.out, context.object, part, fromClient);
    read(*context.in, context.object, part, fromClient);
    // A record that failed to read gets no answer. For stores, the answer carries the stations
    // after the cuts made in readStores, so the sender ends up with the host's view of them.
    if (context.sender && context.in->ok())
        answer(*context.sender, context.object, part);
    return true;
}

void heli_SendToHost(WorldObject& heli, HeliPart part)
{
    if (!net_Session.isNetworkClient() || !heli_IsLocal(heli))
        return;
    // The longest record is a client's motion: 12 + 3 + 12 + 4 + 4 + 6 + 2 = 43 bytes, before
    // anything that packObjectState adds. A part that grows must still fit.
    std::array<std::byte, 64> buffer;
    if (const ByteSpan record = netlink_Client().packObjectState(buffer, heli, int(part)); !record.empty())
        client_SendMessage(to_server::ObjectState{record}, net_RepeatedFor());
}

void heli_SendTarget(WorldObject& heli)
{
    // A host tells all clients in the game directly. A client tells the host, whose answer passes
    // the lock on to the others; in single player heli_SendToHost returns without sending.
    if (net_Session.isMultiplayerHost())
        netlink_Server().sendObjectState(kClientsInGame, heli, int(HeliPart::Target), net_RepeatedFor());
    else
        heli_SendToHost(heli, HeliPart::Target);
}

void heli_ConfirmStores(WorldObject& heli)
{
    // The host applies its permissions on the spot. A client sends its stores, and the host
    // applies the permissions in readStores and returns the result.
    if (net_Session.isMultiplayerHost())
        loadout_ApplyServerWeapons(heli);
    else
        heli_SendToHost(heli, HeliPart::Stores);
}
