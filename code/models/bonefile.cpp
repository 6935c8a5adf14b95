#include "models/bonefile.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"

#include <algorithm>

// Offsets count from the start of the file.
//
//     header   8: frames per second, frame count, flags, bone count, offsets of the bones, the tracks and the event
//                 table, event count;  56: frames per motion record;  64: offset of the motion records, frames per
//                 event
//     bone     char name[32], u32 with the node in its top byte;  44: offset of the parent;  64: float base[3][3]
//     track    u16 segments, u16 unused, offset of u16 durations[segments], offset of quaternions[segments + 1]
//     motion   float sideways, u32 events, float forward, float step height, float body height
//
// The translations, three floats for each bone of each frame, follow the bones.

namespace {

constexpr std::size_t kHeaderStart = 8;
constexpr std::size_t kMotionLengthField = 56;
constexpr std::size_t kMotionOffsetField = 64;
constexpr std::size_t kBoneSize = 100;
constexpr std::size_t kParentField = 44;
constexpr std::size_t kBaseField = 64;
constexpr std::size_t kTrackSize = 12;
constexpr std::size_t kMotionSize = 20;
constexpr std::size_t kTranslationSize = 12;
constexpr std::size_t kEventSize = 8;
constexpr std::uint32_t kMaxFrames = 0xFFFF;

struct TableOffsets {
    std::uint32_t bones = 0;
    std::uint32_t tracks = 0;
    std::uint32_t events = 0;
    std::uint32_t motion = 0;
};

bool readHeader(ByteReader& in, BonesFile& file, TableOffsets& offsets)
{
    in.seek(kHeaderStart);
    file.framesPerSecond = in.u32();
    file.frameCount = in.u32();
    file.flags = Flags<BonesFlag>(in.u32());
    const std::uint32_t boneCount = in.u32();
    offsets.bones = in.u32();
    offsets.tracks = in.u32();
    offsets.events = in.u32();
    file.eventEntryCount = in.u32();
    in.seek(kMotionLengthField);
    file.framesPerMotionRecord = std::max(in.u32(), 1u);
    in.seek(kMotionOffsetField);
    offsets.motion = in.u32();
    file.framesPerEventEntry = std::max(in.u32(), 1u);

    if (boneCount > kMaxBones || file.frameCount == 0 || file.frameCount > kMaxFrames)
        return false;
    file.bones.resize(boneCount);
    in.seek(offsets.events);
    return in.ok() && in.holds(file.eventEntryCount, kEventSize);
}

void readBone(ByteReader& in, BonesFile& file, int index, std::uint32_t tableOffset)
{
    const std::size_t start = tableOffset + index * kBoneSize;
    BoneRecord& bone = file.bones[index];
    in.seek(start);
    bone.name = str_Upper(in.field(32));
    bone.node = std::uint8_t(in.u32() >> 24);

    in.seek(start + kParentField);
    if (const std::uint32_t parentOffset = in.u32(); parentOffset != 0 && index != 0) {
        bone.parent = int((parentOffset - tableOffset) / kBoneSize);
        if (bone.parent >= std::ssize(file.bones))
            in.fail();
    }

    in.seek(start + kBaseField);
    for (auto& row : bone.base.m) {
        for (float& element : row)
            element = in.f32();
    }
    if (bone.node >= kMaxBones)
        in.fail();
}

BoneTrack readTrack(ByteReader& in)
{
    const int segments = in.u16();
    in.skip(2);
    const std::uint32_t durationsOffset = in.u32();
    const std::uint32_t keysOffset = in.u32();

    BoneTrack track;
    if (segments == 0)
        return track;
    in.seek(durationsOffset);
    for (int i = 0; i < segments && in.ok(); ++i)
        track.durations.push_back(in.u16());
    in.seek(keysOffset);
    for (int i = 0; i <= segments && in.ok(); ++i)
        track.keys.push_back({in.f32(), in.f32(), in.f32(), in.f32()});
    return track;
}

// A table should end with one more record to interpolate toward; without it the last one is held. The table runs until
// the next one starts.
std::size_t recordsToRead(ByteReader& in, const TableOffsets& offsets, std::size_t needed, std::size_t recordSize)
{
    if (!in.holds(std::int64_t(needed), recordSize)) {
        in.fail();
        return 0;
    }
    std::size_t room = in.remaining();
    for (const std::size_t other : {offsets.bones, offsets.tracks, offsets.events, offsets.motion}) {
        if (other > in.position())
            room = std::min(room, other - in.position());
    }
    return room / recordSize > needed ? needed + 1 : needed;
}

void readTranslations(ByteReader& in, BonesFile& file, const TableOffsets& offsets)
{
    in.seek(offsets.bones + file.bones.size() * kBoneSize);
    const std::size_t frames = recordsToRead(in, offsets, file.frameCount, file.bones.size() * kTranslationSize);
    file.translations.resize(frames * file.bones.size());
    for (Vec3& translation : file.translations)
        translation = {in.f32(), in.f32(), in.f32()};
}

void readMotion(ByteReader& in, BonesFile& file, const TableOffsets& offsets)
{
    in.seek(offsets.motion);
    file.motion.resize(recordsToRead(in, offsets, (file.frameCount - 1) / file.framesPerMotionRecord + 1, kMotionSize));
    for (MotionRecord& record : file.motion)
        record = {in.f32(), Flags<AnimEvent>(in.u32()), in.f32(), in.f32(), in.f32()};
}

} // namespace

std::unique_ptr<BonesFile> bonefile_Parse(ByteSpan bytes)
{
    ByteReader in(bytes);
    auto file = std::make_unique<BonesFile>();
    TableOffsets offsets;
    if (!readHeader(in, *file, offsets))
        return nullptr;

    for (int index = 0; index < std::ssize(file->bones); ++index) {
        readBone(in, *file, index, offsets.bones);
        in.seek(offsets.tracks + index * kTrackSize);
        file->bones[index].track = readTrack(in);
    }
    if (file->flags.has(BonesFlag::Translations) && !file->bones.empty())
        readTranslations(in, *file, offsets);
    readMotion(in, *file, offsets);
    return in.ok() ? std::move(file) : nullptr;
}

std::unique_ptr<BonesFile> bonefile_LoadBonesFile(std::string_view fileName)
{
    const HeapBytes bytes = file_LoadFileEx(fileName);
    if (!bytes) {
        errlog_Write(str_Format("bonefile_LoadBonesFile: Couldn't find %s", fileName));
        return nullptr;
    }
    auto file = bonefile_Parse(bytes.bytes());
    if (!file)
        errlog_Write(str_Format("bonefile_LoadBonesFile: %s is damaged", fileName));
    return file;
}
