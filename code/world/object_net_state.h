#pragma once

// The records in which objects' states travel between the host and its clients:
//
//     u16 object index, u16 item id, u8 part, then what the object's class writes for that part
//
// A round's record has its owner's index and its own id in place of the first two. Part 0 is the whole state.

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"

struct PlayerSlot;
struct WorldObject;

enum class NetStateMode { HostPacks = 1, ClientApplies = 2, ClientPacks = 3, HostApplies = 4 };

constexpr int kWholeStatePart = 0;
constexpr int kTargetPart = 1;

// A serialiser reads every field, and changes nothing unless the reader is then still ok.
struct NetStateContext {
    bool packs() const { return mode == NetStateMode::HostPacks || mode == NetStateMode::ClientPacks; }

    WorldObject& object;
    NetStateMode mode;
    int part = kWholeStatePart;
    ByteWriter* out = nullptr;    // When packing.
    ByteReader* in = nullptr;     // When applying.
    PlayerSlot* sender = nullptr; // When the host applies.
};

// These give the record, at the start of the buffer. It is empty when there is nothing to send or no room for it.
ByteSpan objdata_PackState(WorldObject& object, std::span<std::byte> buffer, int part = kWholeStatePart);
ByteSpan objdata_PackForOwner(WorldObject& round, std::span<std::byte> buffer, int part);
ByteSpan objdata_PackClientState(WorldObject& object, std::span<std::byte> buffer, int part = kWholeStatePart);

// The host takes only a record of the sender's own object.
void objdata_UnpackState(PlayerSlot& sender, ByteSpan record);

// A client that does not know the object asks the host for it.
void objdata_ApplyState(ByteSpan record);
void objdata_ApplyRoundState(ByteSpan record);

// The target part of a record: a u32 object index, or all ones for none.
void objdata_WriteTarget(ByteWriter& out, const WorldObject* target);
WorldObject* objdata_ReadTarget(ByteReader& in);

bool objdata_SerializeGeneric(NetStateContext& context);
bool objdata_SerializePlyr(NetStateContext& context);
bool objdata_SerializeSgul(NetStateContext& context);
bool objdata_SerializePrnh(NetStateContext& context);
bool objdata_SerializeSlgt(NetStateContext& context);
bool objdata_SerializePeng(NetStateContext& context);
