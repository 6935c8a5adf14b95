#pragma once

// The readers of a model file's larger chunks, for model_file.cpp. Each marks its reader as failed when the chunk is
// damaged.

#include "core/base/byte_reader.h"
#include "models/model_object.h"

#include <span>

// Moves a record's reader to a field: fieldAt(head, kCount).i32()
inline ByteReader& fieldAt(ByteReader& record, std::size_t offset)
{
    record.seek(offset);
    return record;
}

inline Vec3 gpm_ReadVec3(ByteReader& in)
{
    return {in.f32(), in.f32(), in.f32()};
}

// Reads as many records as the count says, each through a reader of its own.
template <typename Read>
auto gpm_ReadRecords(ByteReader& in, std::int64_t count, std::size_t size, Read readOne)
{
    std::vector<decltype(readOne(in))> records;
    if (!in.holds(count, size)) {
        in.fail();
        return records;
    }
    records.reserve(std::size_t(count));
    for (std::int64_t i = 0; i < count && in.ok(); ++i) {
        ByteReader record = in.record(size);
        records.push_back(readOne(record));
        if (!record.ok())
            in.fail();
    }
    return records;
}

Mat4 gpm_ReadMatrix(ByteReader& in);

// A wave names its register through the model's list, or directly when there is no list.
ColorWave gpm_ReadColorWave(ByteReader& in, std::span<const ControlRegister> registers);

CollisionModel gpm_ReadCollision(ByteReader& in);
std::vector<Occluder> gpm_ReadOccluders(ByteReader& in, int count);

// Needs the model's textures, vertices and rotation frames, and adds to its index total.
void gpm_ReadRenderModel(ByteReader& in, ModelObject& model, std::span<const ControlRegister> registers,
                         RenderModel& level);
