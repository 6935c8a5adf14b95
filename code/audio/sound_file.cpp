/*
 * Decodes a sound file held in memory into mono 16-bit samples with a rate step and gain shift.
 * soundfile_Decode picks the path by the first four bytes: block files go straight to readSamples,
 * while WAVE files are first searched for their chunks and then decoded by bit depth. The readers
 * move through the data in order, so each helper relies on what its caller has already consumed.
 * Whatever cannot be decoded yields nullopt, never a partial sound.
 */
#include "audio/sound_file.h"

#include "audio/adpcm.h"
#include "core/base/byte_reader.h"

namespace {

constexpr int kMostChunks = 12;
constexpr std::uint32_t kLargestSkippedChunk = 2048;
constexpr std::uint32_t kRateLimit = 8 * kReferenceRate; // The first rate whose step would not fit 3.29.

enum class Encoding { Unsigned8, Signed8, Signed16 };

struct WaveChunks {
    std::optional<ByteSpan> format;
    std::optional<ByteSpan> fact;
    ByteSpan data;
};

// Keeps the first of `channels` interleaved channels.
bool readSamples(ByteReader& in, Encoding encoding, std::size_t count, int channels, std::vector<std::int16_t>& out)
{
    const std::size_t width = encoding == Encoding::Signed16 ? 2 : 1;
    // Checked before the resize, so that a false count in a header cannot ask for a huge
    // allocation.
    if (!in.holds(std::int64_t(count), width * channels))
        return false;
    out.resize(count);
    for (std::int16_t& sample : out) {
        switch (encoding) {
        // Silence lies at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        case Encoding::Unsigned8: sample = soundfile_WidenUnsigned(in.u8()); break;
        case Encoding::Signed8: sample = std::int16_t(in.i8() * 256); break;
        case Encoding::Signed16: sample = in.i16(); break;
        }
        // Steps over the other channels of the frame; for mono this is zero bytes.
        in.skip(width * (channels - 1));
    }
    return true;
}

// After the magic: u32 sample count, u32 rate step, u8 gain shift, two spare bytes, u8 nonzero for 16 bits, the
// samples. "SAMP" files always hold unsigned 8-bit samples.
std::optional<DecodedSound> decodeBlockFile(ByteReader& in, bool isUnsigned)
{
    DecodedSound sound;
    const std::uint32_t count = in.u32();
    sound.rateStep = in.u32();
    sound.gainShift = in.u8();
    in.skip(2);
    // Read in either case to keep the position right, though "SAMP" files ignore it.
    const Encoding stated = in.u8() != 0 ? Encoding::Signed16 : Encoding::Signed8;
    if (!in.ok() || sound.gainShift > AudBlock::kMostGainShift)
        return std::nullopt;
    if (!readSamples(in, isUnsigned ? Encoding::Unsigned8 : stated, count, 1, sound.samples))
        return std::nullopt;
    return sound;
}

// Walks the chunks in file order and stops at "data", so the format must come before it, and a
// "fact" chunk counts only if it does too.
std::optional<WaveChunks> findWaveChunks(ByteReader& in)
{
    WaveChunks chunks;
    // RIFF and LIST headers use up the limit as well.
    for (int chunk = 0; chunk < kMostChunks && in.ok(); ++chunk) {
        const std::string_view tag = bytes_AsText(in.bytes(4));
        const std::uint32_t size = in.u32();
        if (tag == "RIFF" || tag == "LIST") {
            in.skip(4); // The form's type; its chunks follow.
            // Containers are entered, not skipped, so chunks nested in a LIST are seen by this
            // same loop.
            continue;
        }
        const ByteSpan body = in.bytes(size);
        if (tag == "data") {
            chunks.data = body;
            return in.ok() && chunks.format ? std::optional(chunks) : std::nullopt;
        }
        // An oversized chunk before the data, say one of 4096 bytes, or a second format chunk
        // makes the whole file refused.
        if (size > kLargestSkippedChunk || (tag == "fmt " && chunks.format))
            break;
        if (tag == "fmt ")
            chunks.format = body;
        else if (tag == "fact")
            chunks.fact = body;
    }
    return std::nullopt;
}

bool readAdpcmSamples(const WaveChunks& chunks, std::size_t blockBytes, std::vector<std::int16_t>& out)
{
    // Without a fact chunk the reader is empty, the count cannot be read and the sound is refused.
    ByteReader fact(chunks.fact.value_or(ByteSpan()));
    const std::uint32_t count = fact.u32();
    // Four bits a sample make two samples a byte, so 1000 bytes of data allow a count of at most
    // 2000. This also bounds the resize.
    if (!fact.ok() || count > chunks.data.size() * 2)
        return false;
    out.resize(count);
    return audiomgr_DecodeImaAdpcm(chunks.data, 0, 1, out, blockBytes != 0 ? blockBytes : kAdpcmBlockBytes);
}

// Format chunk: u16 tag, u16 channels, u32 rate, u32 bytes a second, u16 block size, u16 bits a sample.
std::optional<DecodedSound> decodeWave(ByteReader& in)
{
    // Passes the RIFF size; the magic was consumed by soundfile_Decode.
    in.skip(4);
    const std::optional<WaveChunks> chunks = in.matches("WAVE") ? findWaveChunks(in) : std::nullopt;
    if (!chunks)
        return std::nullopt;

    ByteReader format(*chunks->format);
    // The format tag plays no part: the bit depth below chooses the decoder.
    format.skip(2);
    // Any count but 1 is taken as stereo, which also keeps the divisor below from being zero.
    const int channels = format.u16() == 1 ? 1 : 2;
    const std::uint32_t rate = format.u32();
    format.skip(4);
    const std::size_t blockBytes = format.u16();
    const int bits = format.u16();
    if (!format.ok() || rate >= kRateLimit)
        return std::nullopt;

    // A rate of 22050 gives a step of 1 << 28, one half in 3.29. The gain shift stays 0.
    DecodedSound sound{soundfile_RateStep(rate)};
    ByteReader data(chunks->data);
    bool decoded = false;
    if (bits == 8)
        decoded = readSamples(data, Encoding::Unsigned8, data.size() / channels, channels, sound.samples);
    else if (bits == 16)
        decoded = readSamples(data, Encoding::Signed16, data.size() / 2 / channels, channels, sound.samples);
    else if (bits == 4 && channels == 1)
        decoded = readAdpcmSamples(*chunks, blockBytes, sound.samples);
    return decoded ? std::optional(std::move(sound)) : std::nullopt;
}

} // namespace

std::optional<DecodedSound> soundfile_Decode(ByteSpan file)
{
    ByteReader in(file);
    const std::string_view magic = bytes_AsText(in.bytes(4));
    if (magic == "SAMP" || magic == "AUD1")
        return decodeBlockFile(in, magic == "SAMP");
    return magic == "RIFF" ? decodeWave(in) : std::nullopt;
}
