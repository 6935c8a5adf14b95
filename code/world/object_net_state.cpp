/*
 * Packs objects' states into records and applies those that arrive. Both ways of packing meet in
 * pack, which writes the five-byte header and leaves the rest to the serialiser of the object's
 * item. A receiver reads the header back, finds its own object or round by it, and hands the
 * remaining bytes to the same serialiser. The session's role decides which functions do anything:
 * the host's packing and unpacking need hosting, the client's need hostPlays.
 */
#include "world/object_net_state.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "net/client/requests.h"
#include "net/server/seats.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/sim_link.h"

namespace {

struct RecordHeader {
    int objectIndex = 0;
    int id = 0;
    int part = 0;
};

RecordHeader readHeader(ByteReader& in)
{
    // Values in braces are evaluated from left to right, which keeps these reads in the order of
    // the record.
    return {in.u16(), in.u16(), in.u8()};
}

NetStateFn serialiserOf(const WorldObject& object)
{
    return object.item ? object.item->serialiser : nullptr;
}

int wireId(const WorldObject& object)
{
    // The header has 16 bits for the id, so the local id is cut the same way before it is sent or
    // compared: -1 becomes 65535 on both sides.
    return std::uint16_t(obj_ItemId(object));
}

ByteSpan pack(WorldObject& object, NetStateMode mode, const RecordHeader& header, std::span<std::byte> buffer)
{
    const NetStateFn serialise = serialiserOf(object);
    if (!serialise || header.objectIndex < 0)
        return {};
    ByteWriter out(buffer);
    out.u16(std::uint16_t(header.objectIndex));
    out.u16(std::uint16_t(header.id));
    out.u8(std::uint8_t(header.part));
    NetStateContext context{.object = object, .mode = mode, .part = header.part, .out = &out};
    // A buffer that runs out gives an empty span, so half a record is never returned.
    return serialise(context) && out.ok() ? out.written() : ByteSpan();
}

void apply(WorldObject& object, NetStateMode mode, int part, ByteReader& in, PlayerSlot* sender = nullptr)
{
    NetStateContext context{.object = object, .mode = mode, .part = part, .in = &in, .sender = sender};
    if (const NetStateFn serialise = serialiserOf(object))
        serialise(context);
}

void askForObject(int index)
{
    client_SendMessage(to_server::ObjectRequest{index});
}

} // namespace

ByteSpan objdata_PackState(WorldObject& object, std::span<std::byte> buffer, int part)
{
    if (!net_Session.hosting)
        return {};
    return pack(object, NetStateMode::HostPacks, {obj_IndexOf(&object), wireId(object), part}, buffer);
}

ByteSpan objdata_PackForOwner(WorldObject& round, std::span<std::byte> buffer, int part)
{
    if (!net_Session.hosting)
        return {};
    // Receivers find the round by its id, so one without an owner travels just as well.
    const int owner = std::max(obj_IndexOf(round.owner), 0);
    return pack(round, NetStateMode::HostPacks, {owner, round.round.id, part}, buffer);
}

ByteSpan objdata_PackClientState(WorldObject& object, std::span<std::byte> buffer, int part)
{
    if (!net_Session.hostPlays)
        return {};
    return pack(object, NetStateMode::ClientPacks, {obj_IndexOf(&object), wireId(object), part}, buffer);
}

void objdata_UnpackState(PlayerSlot& sender, ByteSpan record)
{
    ByteReader in(record);
    const RecordHeader header = readHeader(in);
    WorldObject* object = obj_AtIndex(header.objectIndex);
    // A short record shows only in the reader's state, so the index looked up above counts for
    // nothing until in.ok() has been tested.
    if (!net_Session.hosting || !in.ok() || !object || object != sender.object || !serialiserOf(*object))
        return;
    if (header.id != wireId(*object)) {
        errlog_Write(str_Format("code\\objdata: Error, dcb type mismatch (%i), here: %i there: %i", header.objectIndex,
                                wireId(*object), header.id));
        return;
    }
    apply(*object, NetStateMode::HostApplies, header.part, in, &sender);
}

void objdata_ApplyState(ByteSpan record)
{
    ByteReader in(record);
    const RecordHeader header = readHeader(in);
    WorldObject* object = obj_AtIndex(header.objectIndex);
    if (!net_Session.hostPlays || !in.ok() || !object)
        return;
    // The slot may hold something else by now. Its id must match the record's, and its item must
    // be the one found under that id.
    const bool known = object->inUse() && serialiserOf(*object) && wireId(*object) == header.id &&
                       object->itemIndex == item_FindById(header.id);
    // A mismatch drops this record and sends the request in its place. A record of the local
    // player's own object is ignored.
    if (!known)
        askForObject(header.objectIndex);
    else if (object != player_State.object)
        apply(*object, NetStateMode::ClientApplies, header.part, in);
}

void objdata_ApplyRoundState(ByteSpan record)
{
    ByteReader in(record);
    const RecordHeader header = readHeader(in);
    WorldObject* round = net_Session.hostPlays && in.ok() ? simlink_Sim().findRound(header.id) : nullptr;
    // A round whose countdown has run out takes no more updates.
    if (round && round->periodicCountdown > 0)
        apply(*round, NetStateMode::ClientApplies, header.part, in);
}

void objdata_WriteTarget(ByteWriter& out, const WorldObject* target)
{
    // No target travels as -1, which is all ones in 32 bits.
    out.i32(obj_IndexOf(target));
}

WorldObject* objdata_ReadTarget(ByteReader& in)
{
    return obj_AtIndex(in.i32());
}
