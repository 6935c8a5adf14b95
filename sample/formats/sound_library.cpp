/*
 * Collects sounds and the sets that play them, then lays them out as one binary library. Adding a
 * set encodes its sounds at once into a shared list, and a layer keeps the index of its first
 * sound and a count, so a layer's sounds must stay next to one another. Writing emits the
 * fixed-size tables first and patches in the offsets of layers, file names or sound data once
 * their places are known. A set must exist before a further layer is added.
 */
#include "sample/formats/sound_library.h"

#include "core/base/byte_writer.h"
#include "core/base/format.h"
#include "sample/formats/sound_block.h"
#include "sample/formats/wave.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kNameSize = 24;
constexpr std::size_t kSoundSize = 52;
// The name takes 24 bytes, the data's offset and size sit at 24 and 28, and byte 32 stays zero.
constexpr std::size_t kLevelInSound = 33;
constexpr std::size_t kSetBlockSize = 12;
constexpr std::size_t kSetSize = 80;
constexpr std::size_t kLayerSize = 48;
constexpr std::size_t kMemberSize = 28;
constexpr std::size_t kLayerOffsetsInSet = 40;
constexpr std::size_t kFileNamesOffsetInHeader = 20;
constexpr std::size_t kFileNameSize = 256;

// Named after the sound, with the extension of its form.
std::string soundFileName(std::string_view soundName, ByteSpan file)
{
    const std::string_view magic = bytes_AsText(file.first(std::min<std::size_t>(file.size(), 4)));
    return str_Format("%s.%s", soundName, magic == "RIFF" ? "wav" : magic == "SAMP" ? "smp" : "aud");
}

// A layer, followed by its members.
void writeLayer(ByteWriter& out, const SetStyle& style, std::size_t firstSound, std::size_t soundCount)
{
    // The member offsets run from byte 16 to the end of the record at 48, so eight sounds fill it.
    // Member i starts 28 * i bytes after that end.
    const std::size_t members = out.size() + kLayerSize;
    out.u16(std::uint16_t(soundCount));
    out.u16(0);
    out.u16(std::uint16_t(style.range));
    out.u16(std::uint16_t(style.nearDistance));
    out.u32(style.flags.bits);
    out.u32(0);
    for (std::size_t i = 0; i < soundCount; ++i)
        out.u32(std::uint32_t(members + i * kMemberSize));
    out.padTo(members);

    for (std::size_t i = 0; i < soundCount; ++i) {
        out.u32(std::uint32_t(firstSound + i));
        // A variation of 0.1 stores 0.95 and 0.1, a start and a width that centre the spread on 1.
        out.i32(fixed_FromFloat(1 - style.pitchVariation / 2));
        out.i32(fixed_FromFloat(style.pitchVariation));
        out.u32(kFullVolume);
        out.u32(kFullVolume);
        out.zeros(8);
    }
}

// The gain shift reaches just the sound block forms. A layer in a WAVE form needs a shift of 0, or
// its sounds stay louder than the peak asked for.
Bytes writeSoundFile(const Sound& sound, SoundForm form, std::uint8_t gainShift)
{
    const std::vector<std::int16_t> pcm = toPcm(sound);
    switch (form) {
    case SoundForm::Wave16: return writeWave(pcm, kSynthRate);
    case SoundForm::Wave8: return writeWave(pcm, kSynthRate, WaveEncoding::Pcm8);
    case SoundForm::WaveAdpcm: return writeWave(pcm, kSynthRate, WaveEncoding::Adpcm);
    case SoundForm::Samp: return writeSoundBlock(pcm, kSynthRate, BlockEncoding::Samp, gainShift);
    case SoundForm::Aud1Signed8: return writeSoundBlock(pcm, kSynthRate, BlockEncoding::Aud1Signed8, gainShift);
    case SoundForm::Aud1Signed16: return writeSoundBlock(pcm, kSynthRate, BlockEncoding::Aud1Signed16, gainShift);
    }
    return {};
}

double loudestSample(const Sound& sound)
{
    double loudest = 0;
    for (float sample : sound.samples)
        loudest = std::max(loudest, double(std::abs(sample)));
    return loudest;
}

} // namespace

void SoundLibraryWriter::addSet(std::string_view name, const std::vector<Sound>& variants, const SetStyle& style)
{
    sets.push_back({std::string(name)});
    addLayer(variants, style);
}

void SoundLibraryWriter::addSet(std::string_view name, const Sound& sound, const SetStyle& style)
{
    addSet(name, std::vector{sound}, style);
}

void SoundLibraryWriter::addStereoSet(std::string_view name, const StereoSound& sound, const SetStyle& style)
{
    sets.push_back({std::string(name)});
    sets.back().layers.push_back({style, sounds.size(), 1});
    // Both sides get the gain found from the left one, which keeps the balance between them. The
    // floor avoids dividing by zero when the left side is silent.
    const double gain = style.peak / std::max(loudestSample(sound.left), 1e-6);
    sounds.push_back({str_Format("sound%d", sounds.size()),
                      writeStereoWave(toPcm(sound.left * gain), toPcm(sound.right * gain), kSynthRate)});
}

void SoundLibraryWriter::addLayer(const std::vector<Sound>& variants, const SetStyle& style)
{
    sets.back().layers.push_back({style, sounds.size(), variants.size()});
    // A peak of 0.2 with a shift of 2 is stored at 0.8, and the mixer's two steps of 6 dB bring it
    // back to about 0.2.
    const double stored = style.peak * double(1 << style.gainShift);
    for (const Sound& variant : variants)
        sounds.push_back({str_Format("sound%d", sounds.size()),
                          writeSoundFile(variant.normalised(stored), style.form, style.gainShift)});
}

void SoundLibraryWriter::addSound(std::string_view name, const Sound& sound, SoundForm form)
{
    // Stored at its own level, unlike the sounds of a set, which are scaled to a peak.
    sounds.push_back({std::string(name), writeSoundFile(sound, form, 0)});
}

Bytes SoundLibraryWriter::write() const
{
    return writeLibrary(false);
}

SeparateSoundLibrary SoundLibraryWriter::writeSeparately() const
{
    SeparateSoundLibrary written{writeLibrary(true), {}};
    for (const StoredSound& sound : sounds)
        written.soundFiles.push_back({soundFileName(sound.name, sound.file), sound.file});
    return written;
}

// Offsets count from the start of the library. With the sounds inside, the file name offset in the
// header stays zero; with separate files, the offset and size of each sound do.
Bytes SoundLibraryWriter::writeLibrary(bool separateFiles) const
{
    const std::size_t setBlock = kHeaderSize + sounds.size() * kSoundSize;
    const std::size_t setArray = setBlock + kSetBlockSize;

    ByteWriter out;
    out.u32(kHeaderSize);
    out.chars(separateFiles ? "QNF1" : "QNF0");
    out.u32(std::uint32_t(sounds.size()));
    out.u32(0);
    out.u32(std::uint32_t(setBlock));
    out.u32(0);
    for (const StoredSound& sound : sounds) {
        out.text(sound.name, kNameSize);
        out.zeros(kLevelInSound - kNameSize);
        out.u8(soundLevel);
        out.zeros(kSoundSize - kLevelInSound - 1);
    }

    out.u32(kSetBlockSize);
    out.u32(std::uint32_t(sets.size()));
    out.u32(std::uint32_t(setArray));
    for (const Set& set : sets) {
        out.u32(0);
        out.text(set.name, kNameSize);
        out.u32(kNormalPitch);
        out.u32(0);
        out.u32(std::uint32_t(set.layers.size()));
        out.zeros(kMostSetLayers * 4);
        // The first layer's range stands for the whole set, so a set needs a layer before it can
        // be written.
        out.i32(set.layers.front().style.range);
        out.u32(0);
    }

    for (std::size_t s = 0; s < sets.size(); ++s) {
        for (std::size_t l = 0; l < sets[s].layers.size(); ++l) {
            const Layer& layer = sets[s].layers[l];
            // With one sound the set array starts at 24 + 52 + 12 = 88, so the first set's first
            // layer offset goes to 88 + 40 = 128.
            out.patchU32(setArray + s * kSetSize + kLayerOffsetsInSet + l * 4, std::uint32_t(out.size()));
            writeLayer(out, layer.style, layer.firstSound, layer.soundCount);
        }
    }
    if (separateFiles) {
        out.patchU32(kFileNamesOffsetInHeader, std::uint32_t(out.size()));
        // Names are in the order of the sounds and come from the same call as in writeSeparately,
        // so the library and its files agree.
        for (const StoredSound& sound : sounds)
            out.text(soundFileName(sound.name, sound.file), kFileNameSize);
        return out.take();
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::size_t location = kHeaderSize + i * kSoundSize + kNameSize;
        out.patchU32(location, std::uint32_t(out.size()));
        out.patchU32(location + 4, std::uint32_t(sounds[i].file.size()));
        out.bytes(sounds[i].file);
    }
    return out.take();
}

} // namespace sample
