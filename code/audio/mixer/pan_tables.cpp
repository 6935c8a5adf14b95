/*
 * Computes two tables of speaker gains, one for stereo and one for surround, with a row for each
 * of 256 directions, and looks rows up in them. Only directions 0 to 128 are calculated;
 * mirrored() derives the others by swapping left and right. The tables are filled during static
 * initialisation, so lookups have to come after it.
 */
#include "audio/mixer/pan_tables.h"

#include <cmath>

namespace {

using PanTable = std::array<PanGains, 256>;

constexpr std::int8_t kFull = 127;
constexpr std::int8_t kHalfPower = 90;

// Between 33 and 48 the centre speaker swells again before the sound is handed to the rear.
constexpr int kFirstShoulderRow = 33;
constexpr std::int8_t kShoulderFront[] = {125, 123, 122, 120, 119, 118, 117, 116,
                                          115, 114, 113, 113, 112, 111, 111, 110};
constexpr std::int8_t kShoulderCentre[] = {22, 30, 36, 40, 44, 47, 50, 52, 54, 56, 57, 59, 60, 61, 62, 64};

// The gain that carries `part` of `whole` of the power.
std::int8_t share(int part, int whole, double scale = 1)
{
    // Power goes with the square of the gain, hence the root: half the power is 127 * 0.7071 =
    // 89.8, rounded to 90, which is kHalfPower.
    return std::int8_t(std::floor(kFull * std::sqrt(double(part) / whole) * scale + 0.5));
}

// Behind the listener the far side is inverted and both sides are a little quieter.
PanGains stereoLeftHalf(int p)
{
    PanGains row = {0, 0, kHalfPower, kHalfPower, kHalfPower, kHalfPower, kFull, kFull};
    // Direction 0 is ahead (90 on both sides), 64 is hard left (127 and 0) and 128 is behind,
    // where the fade of 0.75 gives 67 and -67.
    const int behind = p - 64;
    if (behind <= 0) {
        row[slot::FrontLeft] = share(64 + p, 128);
        row[slot::FrontRight] = share(64 - p, 128);
    } else {
        const double fade = 1 - behind / 256.0;
        row[slot::FrontLeft] = share(128 - behind, 128, fade);
        row[slot::FrontRight] = std::int8_t(-share(behind, 128, fade));
    }
    return row;
}

PanGains surroundLeftHalf(int p)
{
    PanGains row = {0, 0, 0, kHalfPower, 0, 0, kFull, kFull};
    if (p <= 32) {
        row[slot::FrontLeft] = share(p, 32);
        row[slot::Centre] = share(32 - p, 32);
    } else if (p <= 48) {
        row[slot::FrontLeft] = kShoulderFront[p - kFirstShoulderRow];
        row[slot::Centre] = kShoulderCentre[p - kFirstShoulderRow];
    } else if (p <= 96) {
        // Carries on from the shoulder's last front gain: 48 of 64 parts is 110. At 64 front and
        // rear left get 90 each, and at 96 the rear left has it all.
        row[slot::FrontLeft] = share(96 - p, 64);
        row[slot::RearLeft] = share(p - 32, 64);
    } else {
        row[slot::RearLeft] = share(160 - p, 64);
        row[slot::RearRight] = share(p - 96, 64);
    }
    return row;
}

PanTable mirrored(PanGains (*leftHalf)(int))
{
    PanTable table;
    for (int p = 0; p <= 128; ++p)
        table[p] = leftHalf(p);
    // 129 copies 127 and 255 copies 1. Directions 0 and 128 lie on the axis and have no partner.
    for (int p = 129; p < 256; ++p) {
        table[p] = table[256 - p];
        std::swap(table[p][slot::FrontLeft], table[p][slot::FrontRight]);
        std::swap(table[p][slot::RearLeft], table[p][slot::RearRight]);
    }
    return table;
}

const PanTable kStereo = mirrored(stereoLeftHalf);
const PanTable kSurround = mirrored(surroundLeftHalf);

} // namespace

PanGains pan_Gains(Pan pan, int outputChannels)
{
    return (outputChannels == 2 ? kStereo : kSurround)[std::size_t(pan)];
}
