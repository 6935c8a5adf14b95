// The campaign's radio lines as the game finds them: the recordings that its dialogue library names.

#include "audio/sound_file.h"
#include "core/base/memory.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/files/text_table.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Line {
    std::string name;
    std::string words;
    std::vector<std::int16_t> samples;
};

// Takes the entries whose names begin with RADIO and that also stand in the dialogue section, and
// decodes the recording of each. A recording that fails to load, or has another rate, fails the
// test without ending the loop, so one run reports them all.
std::vector<Line> radioLines()
{
    TextTable* texts = textmgr_Load("C04M01.bin", kMissionTextTag);
    std::vector<Line> lines;
    for (int entry = 0; entry < textmgr_GetCount(texts); ++entry) {
        const std::string name = textmgr_GetName(texts, entry);
        if (!name.starts_with("RADIO") || !textmgr_Find(texts, "Mission Dialog", name))
            continue;
        const HeapBytes file = file_LoadFileEx(name + ".wav");
        const std::optional<DecodedSound> sound = file ? soundfile_Decode(file.bytes()) : std::nullopt;
        EXPECT_TRUE(sound && sound->rateStep == soundfile_RateStep(kRate)) << name;
        if (sound)
            lines.push_back({name, textmgr_GetEntry(texts, entry), sound->samples});
    }
    // The lines hold their own copies of names and words, so the table can go before they are
    // returned.
    mem_FreeMem(texts);
    return lines;
}

// Sums in double, since the squares of a few loud samples would overflow an int. An empty span
// gives 0 instead of a division by zero.
double rootMeanSquare(std::span<const std::int16_t> samples)
{
    double sum = 0;
    for (const std::int16_t sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

int words(std::string_view text)
{
    int count = 0;
    // A word begins at a letter that is first or follows a space, so double spaces add nothing.
    for (std::size_t at = 0; at < text.size(); ++at)
        count += text[at] != ' ' && (at == 0 || text[at - 1] == ' ');
    return count;
}

// Runs of at least a twentieth of a second that are 20 dB below the line as a whole.
int pauses(std::span<const std::int16_t> samples)
{
    // 220 samples, about ten milliseconds. Five such windows in a row make the twentieth of a
    // second.
    constexpr std::size_t kWindow = kRate / 100;
    constexpr int kShortestPause = 5;
    // A tenth of the amplitude is 20 dB down.
    const double quiet = rootMeanSquare(samples) / 10;
    int found = 0;
    int run = 0;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
        run = rootMeanSquare(samples.subspan(at, kWindow)) < quiet ? run + 1 : 0;
        // Counts only when the run reaches exactly five windows, so a longer pause still counts
        // once.
        found += run == kShortestPause;
    }
    return found;
}

struct Bands {
    double low;    // Below 250 Hz.
    double middle; // 300 Hz to 3.4 kHz.
    double high;   // Above 4.5 kHz.
};

// Shares of the line's power, from the spectra of short frames.
Bands bands(std::span<const std::int16_t> samples)
{
    constexpr std::size_t kFrame = 256;
    constexpr double kBinHertz = double(kRate) / kFrame;
    Bands power{};
    double total = 0;
    // Every second frame is left out, which halves the work of this plain transform and still
    // samples the whole line.
    for (std::size_t at = 0; at + kFrame <= samples.size(); at += 2 * kFrame) {
        // Bin 0 is the constant offset, not sound, and is left out of the total.
        for (std::size_t bin = 1; bin < kFrame / 2; ++bin) {
            std::complex<double> sum;
            for (std::size_t i = 0; i < kFrame; ++i) {
                // A Hann window, which keeps strong speech in one band from leaking into the
                // others.
                const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kFrame);
                sum += window * samples[at + i] * std::polar(1.0, -2 * std::numbers::pi * double(bin * i) / kFrame);
            }
            const double hertz = double(bin) * kBinHertz;
            const double share = std::norm(sum);
            total += share;
            // Bins are about 86 Hz apart. Bin 3, at 258 Hz, falls between the bands and counts
            // only in the total, so the three shares may add up to less than one.
            if (hertz < 250)
                power.low += share;
            else if (hertz >= 300 && hertz <= 3400)
                power.middle += share;
            else if (hertz > 4500)
                power.high += share;
        }
    }
    return {power.low / total, power.middle / total, power.high / total};
}

// Each line is its own words, spoken with pauses, narrowed to a radio's band, and all are stored at one level that
// leaves room below full scale, for the mix to set.
TEST(RadioLines, AreSpokenOverTheRadioAtOneLevel)
{
    useSampleData();
    const std::vector<Line> lines = radioLines();
    ASSERT_EQ(lines.size(), 9u);
    double quietest = INT16_MAX, loudest = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name + ": " + line.words);
        const double seconds = double(line.samples.size()) / kRate;
        // Ten words must take more than 2 seconds and less than 7.
        EXPECT_GT(seconds, 0.2 * words(line.words));
        EXPECT_LT(seconds, 0.6 * words(line.words) + 1);
        EXPECT_GE(pauses(line.samples), 1);

        const Bands shares = bands(line.samples);
        EXPECT_GT(shares.middle, 0.9);
        EXPECT_LT(shares.low, 0.01);
        EXPECT_LT(shares.high, 0.02);

        const double level = rootMeanSquare(line.samples);
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
        int peak = 0;
        for (const std::int16_t sample : line.samples)
            peak = std::max(peak, std::abs(int(sample)));
        EXPECT_LT(20 * std::log10(peak / 32768.0), -0.5);
        for (const Line& other : lines)
            EXPECT_TRUE(&other == &line || other.samples != line.samples) << other.name;
    }
    // One decibel allows the loudest line about 1.12 times the level of the quietest.
    EXPECT_LT(20 * std::log10(loudest / quietest), 1);
}

} // namespace
