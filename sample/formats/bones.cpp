/*
 * Writes the header, the bones, the translations, the tracks and the motion records, in that
 * order. Where tracks and motion begin is known only once the parts before them are written, so
 * the header leaves zeros there that are patched later. Patches use absolute positions, so the
 * writer must start out empty.
 */
#include "sample/formats/bones.h"

#include "core/base/byte_writer.h"
#include "core/base/format.h"

namespace sample {
namespace {

constexpr std::size_t kBonesOffset = 80;
constexpr std::size_t kBoneSize = 100;
constexpr std::size_t kTracksOffsetField = 28;
constexpr std::size_t kMotionOffsetField = 64;
constexpr std::size_t kTrackSize = 12;

void writeFloats(ByteWriter& out, std::initializer_list<float> values)
{
    for (float value : values)
        out.f32(value);
}

void writeHeader(ByteWriter& out, const BonesFile& file)
{
    out.zeros(8);
    out.u32(file.framesPerSecond);
    out.u32(file.frameCount);
    out.u32(file.flags.bits);
    out.u32(std::uint32_t(file.bones.size()));
    out.u32(kBonesOffset);
    // The padding covers the track offset at 28, which writeTracks fills in.
    out.padTo(56);
    out.u32(file.framesPerMotionRecord);
    out.padTo(kMotionOffsetField + 4);
    out.u32(file.framesPerEventEntry);
    out.padTo(kBonesOffset);
}

// The fields must add up to kBoneSize, as the parent offsets are calculated from it.
void writeBone(ByteWriter& out, const BoneRecord& bone)
{
    out.text(bone.name, 32);
    out.u32(std::uint32_t(bone.node) << 24);
    out.zeros(8);
    // A parent is named by its place in the file: bone 2 gives 80 + 2 * 100 = 280. A root gets 0,
    // where no bone can lie.
    out.u32(bone.parent < 0 ? 0 : std::uint32_t(kBonesOffset + bone.parent * kBoneSize));
    out.zeros(16);
    for (const auto& row : bone.base.m)
        writeFloats(out, {row[0], row[1], row[2]});
}

void writeTracks(ByteWriter& out, const BonesFile& file)
{
    std::size_t entry = out.size();
    out.patchU32(kTracksOffsetField, std::uint32_t(entry));
    // The whole table is reserved first, because the durations and keys it points to follow it.
    // Each entry has a count at 0 and offsets at 4 and 8.
    out.zeros(file.bones.size() * kTrackSize);
    for (const BoneRecord& bone : file.bones) {
        out.patchU16(entry, std::uint16_t(bone.track.durations.size()));
        out.patchU32(entry + 4, std::uint32_t(out.size()));
        for (std::uint16_t duration : bone.track.durations)
            out.u16(duration);
        out.patchU32(entry + 8, std::uint32_t(out.size()));
        for (const Quat& key : bone.track.keys)
            writeFloats(out, {key.x, key.y, key.z, key.w});
        entry += kTrackSize;
    }
}

} // namespace

Bytes writeBones(const BonesFile& file)
{
    ByteWriter out;
    writeHeader(out, file);
    for (const BoneRecord& bone : file.bones)
        writeBone(out, bone);
    for (const Vec3& shift : file.translations)
        writeFloats(out, {shift.x, shift.y, shift.z});
    writeTracks(out, file);

    out.patchU32(kMotionOffsetField, std::uint32_t(out.size()));
    for (const MotionRecord& record : file.motion) {
        out.f32(record.sideways);
        out.u32(record.events.bits);
        writeFloats(out, {record.forward, record.stepHeight, record.bodyHeight});
    }
    return out.take();
}

std::string animationMapLine(AnimId id, std::string_view files)
{
    return str_Format("%s %s\n", animmap_AnimName(id), files);
}

} // namespace sample
