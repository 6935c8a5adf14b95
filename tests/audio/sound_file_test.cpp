/*
 * Decodes sound files built in memory and compares the samples, the rate step and the gain shift
 * with known values. The first two tests spell out the bytes by hand, which pins the reader down
 * independently of the sample writers. The last two send samples through those writers and back,
 * exactly where the format allows it and within a bound where it loses detail.
 */
#include "audio/adpcm.h"
#include "audio/sound_file.h"
#include "sample/formats/sound_block.h"
#include "sample/formats/wave.h"
#include "tests/support/bytes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// 22,050 Hz.
Bytes wave(const char* channels, const char* bits, const Bytes& chunks, const char* blockSize = "0000")
{
    // The numbers are little-endian, so "0100" is 1 and 22560000 is 0x5622 = 22050. The format tag
    // stays 1 even for the 4-bit cases, so the reader has to tell ADPCM by its bits. The size
    // after RIFF is only dots and cannot be relied on.
    return bytesOf("RIFF....WAVEfmt ") + hex("10000000 0100") + hex(channels) + hex("22560000 00000000") +
           hex(blockSize) + hex(bits) + chunks;
}

Bytes chunk(std::string_view tag, const char* sizeAndBody)
{
    return bytesOf(tag) + hex(sizeAndBody);
}

} // namespace

TEST(SoundFile, EveryFormatDecodesToItsSamples)
{
    // Unsigned 8-bit samples become (value - 128) * 256, so FF gives 127 * 256 = 32512. The size
    // of the LIST is dots as well, so the reader cannot skip the list by it and must get past ISFT
    // to reach the data. With blocks of 5 bytes the second one starts anew from its own header,
    // where 2000 is the sample 32.
    const struct {
        const char* format;
        Bytes file;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {"8-bit", wave("0100", "0800", chunk("data", "03000000 00 80 FF")), {-32768, 0, 32512}},
        {"16-bit stereo keeps the left", wave("0200", "1000", chunk("data", "08000000 0100 0200 FDFF 0400")), {1, -3}},
        {"a list before the data",
         wave("0100", "1000",
              bytesOf("LIST....INFO") + chunk("ISFT", "02000000 4100") + chunk("data", "02000000 0500")),
         {5}},
        // From 100 with step 7: nibble 7 adds 11 and makes the step 16, of which nibble 9 takes away 6.
        {"ADPCM",
         wave("0100", "0400", chunk("fact", "04000000 03000000") + chunk("data", "05000000 6400 0000 97")),
         {100, 111, 105}},
        {"ADPCM in blocks of the size that it states",
         wave("0100", "0400", chunk("fact", "04000000 04000000") + chunk("data", "09000000 6400 0000 97 2000 0000"),
              "0500"),
         {100, 111, 105, 32}},
        {"SAMP", chunk("SAMP", "02000000 00000010 00000001 81 7F"), {256, -256}},
        {"AUD1", chunk("AUD1", "01000000 00000010 00000001 3412"), {0x1234}},
    };
    for (const auto& [format, file, samples] : cases) {
        const std::optional<DecodedSound> sound = soundfile_Decode(file);
        ASSERT_TRUE(sound) << format;
        EXPECT_EQ(sound->samples, samples) << format;
        // 22,050 Hz corresponds to 1 << 28, which SAMP and AUD1 store directly as 00000010.
        EXPECT_EQ(sound->rateStep, 1u << 28) << format;
    }
}

TEST(SoundFile, DamagedFilesAreRefused)
{
    // Sizes and counts are checked against the bytes present: 5 bytes of ADPCM hold one sample in
    // the header and two in the last byte, so a count of 5 is too many. The shift in the last case
    // is 0x40 = 64, more than any sample has bits.
    const struct {
        const char* why;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"no data", wave("0100", "0800", {})},
        {"data beyond the end", wave("0100", "0800", chunk("data", "09000000 00"))},
        {"24 bits", wave("0100", "1800", chunk("data", "03000000 000000"))},
        {"ADPCM without a count", wave("0100", "0400", chunk("data", "04000000 00000000"))},
        {"stereo ADPCM", wave("0200", "0400", chunk("fact", "04000000 01000000") + chunk("data", "04000000 00000000"))},
        {"ADPCM count beyond the data",
         wave("0100", "0400", chunk("fact", "04000000 05000000") + chunk("data", "05000000 0000000000"))},
        {"count beyond the end", chunk("AUD1", "FFFFFFFF 00000010 00000000 00")},
        {"gain shifted away", chunk("AUD1", "01000000 00000010 40000000 00")},
    };
    for (const auto& [why, file] : cases)
        EXPECT_FALSE(soundfile_Decode(file)) << why;
}

TEST(SoundFile, TheSampleWriterComesBackWithinTheCodesReach)
{
    // Over two blocks and into a third; a steady tone that the coder can follow closely.
    std::vector<std::int16_t> samples(2500);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(8000 * std::sin(double(i) / 9));

    const auto pcm = soundfile_Decode(sample::writeWave(samples, 22050));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, samples);
    EXPECT_EQ(pcm->rateStep, 1u << 28);

    const Bytes packed = sample::writeWave(samples, 22050, sample::WaveEncoding::Adpcm);
    // Two thirds of a byte for each sample, or a third of the 16-bit size, leaves room for 4 bits
    // each and the headers.
    EXPECT_LT(packed.size(), samples.size() * 2 / 3);
    const auto adpcm = soundfile_Decode(packed);
    ASSERT_TRUE(adpcm);
    // Has to stop the test on a mismatch, as the loop below indexes both vectors by the same
    // count.
    ASSERT_EQ(adpcm->samples.size(), samples.size());
    int worst = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        worst = std::max(worst, std::abs(adpcm->samples[i] - samples[i]));
    EXPECT_LT(worst, 400);
    EXPECT_EQ(adpcm->samples[kAdpcmBlockSamples], samples[kAdpcmBlockSamples]) << "each block starts exact";
}

TEST(SoundFile, TheSampleWritersOfEveryOtherFormComeBackToTheNearest8Or16BitSample)
{
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 127, -129};
    // The nearest multiples of 256: 1000 / 256 is 3.9 and gives 1024, 127 falls to 0 and -129 goes
    // to -256. 32767 would round to 32768, beyond 8 bits, and is held at 127 * 256 = 32512.
    const std::vector<std::int16_t> in8Bits = {0, 1024, -1024, 32512, -32768, 0, -256};
    // A right channel unlike the left, so that any of it in the result would show.
    const std::vector<std::int16_t> right(samples.size(), 77);
    const struct {
        const char* form;
        Bytes file;
        std::uint8_t gainShift;
        const std::vector<std::int16_t>& decoded;
    } cases[] = {
        {"8-bit WAVE", sample::writeWave(samples, 22050, sample::WaveEncoding::Pcm8), 0, in8Bits},
        {"stereo WAVE", sample::writeStereoWave(samples, right, 22050), 0, samples},
        {"8-bit stereo WAVE", sample::writeStereoWave(samples, right, 22050, sample::WaveEncoding::Pcm8), 0, in8Bits},
        {"SAMP", sample::writeSoundBlock(samples, 22050, sample::BlockEncoding::Samp, 2), 2, in8Bits},
        {"8-bit AUD1", sample::writeSoundBlock(samples, 22050, sample::BlockEncoding::Aud1Signed8), 0, in8Bits},
        {"16-bit AUD1", sample::writeSoundBlock(samples, 22050, sample::BlockEncoding::Aud1Signed16, 1), 1, samples},
    };
    for (const auto& [form, file, gainShift, decoded] : cases) {
        const std::optional<DecodedSound> sound = soundfile_Decode(file);
        ASSERT_TRUE(sound) << form;
        EXPECT_EQ(sound->samples, decoded) << form;
        EXPECT_EQ(sound->rateStep, 1u << 28) << form;
        // The shift is handed on beside the samples and not applied to them, as the 16-bit AUD1
        // case shows: its shift is 1 and its samples come back unchanged.
        EXPECT_EQ(sound->gainShift, gainShift) << form;
    }
}
