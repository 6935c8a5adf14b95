// Header: u32 header size, magic, sound count, trigger count, offset of the set block, offset of the file names.
// Sounds, after the header: char name[24], u32 offset, u32 size, u8 spare, u8 level, 18 spare bytes.
// Triggers, after the sounds: 12 bytes each, which nothing reads.
// Set block: u32 size, u32 set count, u32 offset of the sets.
// Set: u32 spare, char name[24], pitch, u32 layer count, u32 layer offsets[8], u32 range, u32 options.
// Layer: u16 member count, u16 cursor, u16 far, u16 near, u32 flags, u16 start of the current run, u16 spare,
// u32 member offsets[8].
// Member: u32 sound index, pitch, u32 volume, u32 level cap, 8 spare bytes.
// Pitch: i32 base, u32 variation.
// With the magic "QNF1" every sound is a file of its own, named by 256 bytes of the name table; with any other the
// sounds lie inside the library.

#include "audio/sound_library.h"

#include "core/base/byte_reader.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kNameSize = 24;
constexpr std::size_t kSoundSize = 52;
constexpr std::size_t kTriggerSize = 12;
constexpr std::size_t kSetSize = 80;
constexpr std::size_t kLayerSize = 48;
constexpr std::size_t kMemberSize = 28;
constexpr std::size_t kFileNameSize = 256;
constexpr std::size_t kMostMembers = 8;
constexpr std::uint32_t kMatchesClassOption = 1;

ByteReader recordAt(ByteSpan file, std::uint32_t offset, std::size_t size)
{
    ByteReader in(file);
    in.seek(offset);
    return in.record(size);
}

PitchRange readPitch(ByteReader& in)
{
    return {in.i32(), in.u32()};
}

int readLevel(ByteReader& in)
{
    return int(std::min<std::uint32_t>(in.u32(), kFullVolume));
}

bool readMember(ByteReader in, SoundLibrary& library, SoundMember& member)
{
    const std::uint32_t index = in.u32();
    if (!library.sounds.empty())
        member.sound = &library.sounds[index < library.sounds.size() ? index : 0];
    member.pitch = readPitch(in);
    member.volume = readLevel(in);
    member.levelCap = readLevel(in);
    return in.ok();
}

bool readLayer(ByteReader in, ByteSpan file, SoundLibrary& library, SoundLayer& layer)
{
    layer.members.resize(std::min<std::size_t>(in.u16(), kMostMembers));
    const std::size_t cursor = in.u16();
    layer.farDistance = in.u16();
    layer.nearDistance = in.u16();
    layer.flags = Flags<LayerFlag>(in.u32());
    const std::size_t runStart = in.u16();
    in.skip(2);

    // A library saved in the middle of a sequence goes on from there; a position past the members starts afresh.
    layer.cursor = cursor < layer.members.size() ? cursor : 0;
    if (layer.flags.has(LayerFlag::RunStarted) && runStart < layer.members.size())
        layer.runStart = runStart;
    for (SoundMember& member : layer.members) {
        if (!readMember(recordAt(file, in.u32(), kMemberSize), library, member))
            return false;
    }
    return in.ok();
}

bool readSet(ByteReader in, ByteSpan file, SoundLibrary& library, SoundSet& set)
{
    in.skip(4);
    set.name = in.field(kNameSize);
    set.pitch = readPitch(in);
    set.layers.resize(std::min<std::size_t>(in.u32(), kMostSetLayers));
    ByteReader offsets = in.record(kMostSetLayers * 4);
    set.range = in.i32();
    set.matchesClass = (in.u32() & kMatchesClassOption) != 0;
    for (SoundLayer& layer : set.layers) {
        if (!readLayer(recordAt(file, offsets.u32(), kLayerSize), file, library, layer))
            return false;
    }
    return in.ok();
}

bool readSets(ByteSpan file, std::uint32_t blockOffset, SoundLibrary& library)
{
    ByteReader in(file);
    in.seek(blockOffset);
    in.skip(4);
    const std::uint32_t count = in.u32();
    in.seek(in.u32());
    if (!in.ok() || !in.holds(count, kSetSize))
        return false;
    library.sets.resize(count);
    return std::ranges::all_of(library.sets,
                               [&](SoundSet& set) { return readSet(in.record(kSetSize), file, library, set); });
}

LibrarySound readSound(ByteReader in)
{
    LibrarySound sound;
    sound.name = in.field(kNameSize);
    sound.offset = in.u32();
    sound.size = in.u32();
    in.skip(1);
    sound.level = in.u8();
    return sound;
}

bool locateEmbeddedSounds(ByteSpan file, std::string_view fileName, SoundLibrary& library)
{
    for (LibrarySound& sound : library.sounds) {
        sound.embedded = true;
        sound.fileName = fileName;
        if (sound.size != 0 && !recordAt(file, sound.offset, sound.size).ok())
            return false;
    }
    return true;
}

bool readFileNames(ByteReader in, SoundLibrary& library)
{
    for (LibrarySound& sound : library.sounds)
        sound.fileName = in.field(kFileNameSize);
    return in.ok();
}

} // namespace

std::optional<SoundLibrary> sndtrig_Parse(ByteSpan file, std::string_view fileName)
{
    ByteReader in(file);
    const std::uint32_t headerSize = in.u32();
    const bool separateFiles = in.matches("QNF1");
    const std::uint32_t soundCount = in.u32();
    const std::uint32_t triggerCount = in.u32();
    const std::uint32_t setBlockOffset = in.u32();
    const std::uint32_t fileNamesOffset = in.u32();
    in.seek(headerSize);
    if (headerSize < kHeaderSize || !in.holds(soundCount, kSoundSize))
        return std::nullopt;

    SoundLibrary library;
    for (std::uint32_t i = 0; i < soundCount; ++i)
        library.sounds.push_back(readSound(in.record(kSoundSize)));
    if (!in.ok() || !in.holds(triggerCount, kTriggerSize))
        return std::nullopt;

    const bool located = separateFiles
                             ? readFileNames(recordAt(file, fileNamesOffset, soundCount * kFileNameSize), library)
                             : locateEmbeddedSounds(file, fileName, library);
    if (!located || (setBlockOffset != 0 && !readSets(file, setBlockOffset, library)))
        return std::nullopt;
    return library;
}
