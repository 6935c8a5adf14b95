/*
 * Encodes stereo tracks into a sound bank and assembles the bytecode of a music script. A bank is
 * a header, a table of entries and the encoded tracks, which are cut into reads in one of two
 * encodings. MusicAssembler grows its code, imports and constants as its methods are called. A
 * label may be defined after its use, since jumps and calls hold a zero until write() fills in the
 * target, so write() must come after the last label.
 */
#include "sample/formats/music.h"

#include "audio/mixer/music_feed.h"
#include "sample/formats/adpcm.h"
#include "sample/formats/wave.h"

#include <algorithm>
#include <cstdlib>

namespace sample {

namespace {

constexpr std::size_t kBytesPerRead = 4096;
constexpr std::uint32_t kEightBitFormat = 1;
constexpr std::size_t kEightBitReadHeader = 8;
constexpr std::size_t kEightBitFramesPerRead = 2048;
constexpr std::uint8_t kMostMusicGainShift = 7;

// Interleaves two ADPCM channels, right before left. The left channel's length decides the number
// of reads, rounded up; both channels are resized to that, with zeros filling the last read.
Bytes encodeTrack(const StereoSound& track)
{
    struct Channel {
        std::vector<std::int16_t> pcm;
        AdpcmState state;
    } channels[] = {{toPcm(track.right)}, {toPcm(track.left)}};

    const std::size_t reads = (track.left.samples.size() + kMusicSamplesPerRead - 1) / kMusicSamplesPerRead;
    for (Channel& channel : channels)
        channel.pcm.resize(reads * kMusicSamplesPerRead);

    ByteWriter out;
    for (std::size_t block = 0; block < reads * kMusicSamplesPerRead; block += kAdpcmBlockSamples) {
        for (auto& [pcm, state] : channels) {
            // A block opens with an uncoded sample, so the coder restarts from the exact value,
            // while the step index carries on from the block before.
            state.sample = pcm[block];
            out.i16(pcm[block]);
            out.u16(std::uint16_t(state.stepIndex));
        }
        // Eight samples fill one word per channel, the earliest in its lowest four bits. The
        // samples after a block's first must therefore be a multiple of eight.
        for (std::size_t group = block + 1; group < block + kAdpcmBlockSamples; group += 8) {
            for (auto& [pcm, state] : channels) {
                std::uint32_t nibbles = 0;
                for (std::size_t i = 0; i < 8; ++i)
                    nibbles |= encodeAdpcmNibble(state, pcm[group + i]) << (4 * i);
                out.u32(nibbles);
            }
        }
    }
    return out.take();
}

// The largest shift at which the loudest sample still fits.
std::uint8_t gainShiftFor(std::span<const std::int16_t> samples)
{
    // Starting at 1 lets silence reach the highest shift. A loudest sample of 5000 gives 2, as
    // 5000 << 2 is 20000 but 5000 << 3 would be 40000, above 32767.
    int loudest = 1;
    for (std::int16_t sample : samples)
        loudest = std::max(loudest, std::abs(int(sample)));
    std::uint8_t shift = 0;
    while (shift < kMostMusicGainShift && loudest << (shift + 1) <= INT16_MAX)
        ++shift;
    return shift;
}

// A read: u32 size of the samples, u8 gain shift left, u8 right, two spare bytes, then unsigned samples, left and
// right in turn. The last read of a track is filled out with silence.
Bytes encodeEightBitTrack(const StereoSound& track)
{
    const std::vector<std::int16_t> left = toPcm(track.left);
    const std::vector<std::int16_t> right = toPcm(track.right);
    ByteWriter out;
    for (std::size_t first = 0; first < left.size(); first += kEightBitFramesPerRead) {
        const std::size_t frames = std::min(kEightBitFramesPerRead, left.size() - first);
        const std::span leftPart = std::span(left).subspan(first, frames);
        // The loop follows the left channel, so the right must have at least as many samples.
        const std::span rightPart = std::span(right).subspan(first, frames);
        const std::uint8_t leftShift = gainShiftFor(leftPart);
        const std::uint8_t rightShift = gainShiftFor(rightPart);
        // Counts the real samples alone, not the filling: 2500 frames make one read that says 4096
        // and a second that says 904.
        out.u32(std::uint32_t(frames * 2));
        out.u8(leftShift);
        out.u8(rightShift);
        out.zeros(2);
        for (std::size_t i = 0; i < frames; ++i) {
            out.u8(narrowToUnsigned(std::int16_t(leftPart[i] << leftShift)));
            out.u8(narrowToUnsigned(std::int16_t(rightPart[i] << rightShift)));
        }
        for (std::size_t i = frames; i < kEightBitFramesPerRead; ++i) {
            out.u8(0x80);
            out.u8(0x80);
        }
    }
    return out.take();
}

} // namespace

Bytes writeMusicBank(const std::vector<StereoSound>& tracks, MusicEncoding encoding)
{
    const bool eightBit = encoding == MusicEncoding::Unsigned8;
    constexpr std::size_t kHeaderSize = 24;
    constexpr std::size_t kEntrySize = 32;

    ByteWriter out;
    out.chars("SBF0");
    out.zeros(4);
    out.u32(eightBit ? kEightBitFormat : 0);
    out.zeros(4);
    out.u32(kHeaderSize);
    out.u32(std::uint32_t(tracks.size()));

    ByteWriter sound;
    for (const StereoSound& track : tracks) {
        const Bytes encoded = eightBit ? encodeEightBitTrack(track) : encodeTrack(track);
        out.zeros(16);
        // The sound is kept apart until the table is done, but its place is known already: of two
        // tracks, the first starts at 24 + 2 * 32 = 88 and the second right behind the first one's
        // bytes.
        out.u32(std::uint32_t(kHeaderSize + tracks.size() * kEntrySize + sound.size()));
        out.u32(std::uint32_t(encoded.size()));
        out.u32(std::uint32_t(eightBit ? kEightBitReadHeader + 2 * kEightBitFramesPerRead : kBytesPerRead));
        out.u32(std::uint32_t(track.left.samples.size()));
        sound.bytes(encoded);
    }
    out.bytes(sound.written());
    return out.take();
}

MusicAssembler& MusicAssembler::op(MusicOp opcode, std::initializer_list<int> operandBytes)
{
    code.u8(std::uint8_t(opcode));
    for (int operand : operandBytes)
        code.u8(std::uint8_t(operand));
    return *this;
}

MusicAssembler& MusicAssembler::push(std::int32_t value)
{
    op(MusicOp::PushWord).code.i32(value);
    return *this;
}

// Each call adds an import, even for a name used before, and the index must fit the one-byte
// operand.
MusicAssembler& MusicAssembler::call(std::string_view builtin)
{
    imports.emplace_back(builtin);
    return op(MusicOp::CallImport, {int(imports.size()) - 1});
}

MusicAssembler& MusicAssembler::constant(std::int32_t word)
{
    ByteWriter data;
    data.i32(word);
    constants.push_back(data.take());
    return op(MusicOp::PushConstant, {int(constants.size()) - 1});
}

MusicAssembler& MusicAssembler::constant(std::string_view text)
{
    ByteWriter data;
    data.terminatedText(text);
    constants.push_back(data.take());
    return op(MusicOp::PushConstant, {int(constants.size()) - 1});
}

// Marks the current end of the code. Using a name again moves its label.
MusicAssembler& MusicAssembler::label(std::string_view name)
{
    labels[std::string(name)] = std::uint32_t(code.size());
    return *this;
}

MusicAssembler& MusicAssembler::jump(std::string_view label, MusicOp kind)
{
    op(kind);
    // The key is the position of the four operand bytes behind the opcode, where write() puts the
    // target.
    jumps[code.size()] = label;
    code.u32(0);
    return *this;
}

MusicAssembler& MusicAssembler::jumpIfEqual(int variable, std::int32_t value, std::string_view label)
{
    return get(variable).push(value).op(MusicOp::Equal).jump(label, MusicOp::JumpIfTrue);
}

MusicAssembler& MusicAssembler::switchOn(std::initializer_list<std::string_view> caseLabels)
{
    constexpr int kHeaderSize = 5;
    constexpr int kCaseSize = 5; // A jump, or nothing and its padding
    const int cases = int(caseLabels.size());
    // The opcode and its four operands take 5 bytes, so three cases give 5 + 3 * 5 = 20. That
    // total is itself a one-byte operand, which limits a switch to 50 cases.
    op(MusicOp::Switch, {cases, 0, kCaseSize, kHeaderSize + cases * kCaseSize});
    for (std::string_view label : caseLabels) {
        // An empty label still takes five bytes, to keep the cases evenly spaced.
        if (label.empty())
            op(MusicOp::Nothing, {0, 0, 0, 0});
        else
            jump(label);
    }
    return *this;
}

MusicAssembler& MusicAssembler::callSubroutine(std::string_view label)
{
    op(MusicOp::Call);
    calls[code.size()] = label;
    code.u32(0);
    return *this;
}

// In file order: header, module table, module, its one entry, its code, room for the bound imports, import names, the
// constant table and what it points at.
Bytes MusicAssembler::write() const
{
    constexpr std::uint32_t kModuleTable = 28;
    constexpr std::uint32_t kModule = kModuleTable + 4;
    constexpr std::uint32_t kEntryTable = 72;
    constexpr std::uint32_t kCode = kEntryTable + 4;
    constexpr std::uint32_t kFrameSize = 16;
    const auto importCount = std::uint32_t(imports.size());
    const auto importTable = std::uint32_t(kModule + kCode + code.size());

    ByteWriter out;
    out.chars("SCR0");
    // Six of these words finish the 28-byte header; the seventh is the module table with its one
    // entry.
    for (std::uint32_t word : {0u, 1u, kModuleTable, importCount, importTable + importCount * 4, importTable, kModule})
        out.u32(word);

    out.zeros(8);
    out.text("zqlmusic", 16);
    constexpr std::uint32_t kStartEntry = 0;
    std::uint32_t constantTable = 0;
    std::vector<std::uint32_t> constantPlaces;
    // Works out in advance where the names and constants will land, so the sizes and order here
    // must match the writes below. Places are counted from the file's start and stored relative to
    // the module.
    std::uint32_t place = importTable + importCount * 4;
    for (const std::string& name : imports)
        place += std::uint32_t(name.size() + 2);
    if (!constants.empty()) {
        constantTable = place - kModule;
        place += std::uint32_t(constants.size() * 4);
        for (const Bytes& data : constants) {
            constantPlaces.push_back(place - kModule);
            place += std::uint32_t(data.size());
        }
    }
    for (std::uint32_t word : {kGlobals * 4u, kFrameSize, kCode, kEntryTable, 1u, kStartEntry, constantTable,
                               std::uint32_t(constants.size())})
        out.u32(word);
    out.padTo(kModule + kEntryTable);
    out.u32(kCode);

    out.bytes(code.written());
    // Jumps count from the code, and calls from the module.
    for (const auto& [place, label] : jumps)
        out.patchU32(kModule + kCode + place, labels.at(label));
    for (const auto& [place, label] : calls)
        out.patchU32(kModule + kCode + place, kCode + labels.at(label));

    out.zeros(importCount * 4);
    for (const std::string& name : imports) {
        // The length counts itself and the closing zero: "abc" gives 5.
        out.u8(std::uint8_t(name.size() + 2));
        out.terminatedText(name);
    }
    for (std::uint32_t constantPlace : constantPlaces)
        out.u32(constantPlace);
    for (const Bytes& data : constants)
        out.bytes(data);
    return out.take();
}

} // namespace sample
