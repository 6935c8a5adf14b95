#pragma once

// The rows of the client's handler table, by subject. Nothing in a message is trusted: one that names an object, a seat
// or a definition that cannot exist is ignored.

#include "net/handler_table.h"
#include "net/names.h"
#include "world/object_store.h"

using ClientHandlers = std::span<const NetHandlerRow<>>;

ClientHandlers client_SessionHandlers();
ClientHandlers client_TransferHandlers();
ClientHandlers client_WorldHandlers();
ClientHandlers client_PlayerHandlers();
ClientHandlers client_RosterHandlers();
ClientHandlers client_ScoreHandlers();
ClientHandlers client_TextHandlers();

// Null for an index outside the block, and for a free slot.
inline WorldObject* client_FindObject(int index)
{
    WorldObject* object = obj_AtIndex(index);
    return object && object->inUse() ? object : nullptr;
}

// Some messages carry only the low byte of an object's flags.
constexpr ObjectFlags client_WithLowByte(ObjectFlags flags, std::uint8_t lowByte)
{
    return ObjectFlags((flags.bits & ~0xFFu) | lowByte);
}
