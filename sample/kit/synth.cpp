/*
 * Makes sounds from waves and seeded noise and turns them into 16-bit samples. Effects return a
 * new Sound and can be chained, while mix() adds to a sound in place and lengthens it as needed.
 * Most effects run through shaped(), which visits the samples in order, so that the functions
 * passed to it can carry a phase, an envelope or a filter's state along. Levels may exceed 1 on
 * the way, and toPcm() clips what is left of that at the end.
 */
#include "sample/kit/synth.h"

#include "core/base/strings.h"
#include "sample/kit/picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kClickFreeFade = 0.002;
// A radio's gain control gives every call one root mean square level. Its peaks are rounded off well below full scale,
// which the coarser steps of ADPCM would otherwise reach.
constexpr double kRadioLoudness = 0.4, kRadioPeak = 0.8;

std::size_t samplesIn(double seconds)
{
    return std::size_t(std::lround(seconds * kSynthRate));
}

// What a value is multiplied by at each sample to travel evenly, as the ear hears it, between two frequencies.
double glideFactor(double from, double to, std::size_t samples)
{
    // From 400 to 100 in two samples the factor is 0.5, giving 200 and then 100. A target of 0
    // means no glide.
    return to > 0 && samples > 0 ? std::pow(to / from, 1.0 / double(samples)) : 1;
}

// Calls the function once for each sample, from first to last, with its value and its time in
// seconds.
template <typename Function>
Sound shaped(Sound sound, Function shape)
{
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = float(shape(double(sound.samples[i]), double(i) / kSynthRate));
    return sound;
}

enum class Band { Low, Middle, High };

// A state-variable filter that stays stable while its cut-off moves.
Sound filtered(const Sound& sound, Band band, double hertz, double endHertz, double sharpness)
{
    // The tangent grows without bound towards half the sample rate, so the frequency is held at
    // 0.48 of the rate.
    const auto warp = [](double f) { return std::tan(kTurn / 2 * std::min(f / kSynthRate, 0.48)); };
    double g = warp(hertz);
    const double glide = glideFactor(g, endHertz > 0 ? warp(endHertz) : 0, sound.samples.size());
    const double damping = 1 / sharpness;
    double middleState = 0;
    double lowState = 0;
    return shaped(sound, [&](double input, double) {
        // Both outputs are worked out from the states of the previous sample, so the states may be
        // updated only afterwards.
        const double middle = (g * (input - lowState) + middleState) / (1 + g * (g + damping));
        const double low = lowState + g * middle;
        middleState = 2 * middle - middleState;
        lowState = 2 * low - lowState;
        g *= glide;
        // Multiplying the middle band by the damping keeps its gain at 1 in the centre, whatever
        // the sharpness. The high band is what remains of the input without the other two.
        return band == Band::Low ? low : band == Band::Middle ? middle * damping : input - damping * middle - low;
    });
}

// The phase counts cycles and must lie from 0 to below 1, as tone() keeps it.
double waveAt(Wave wave, double phase)
{
    switch (wave) {
    case Wave::Sine: return std::sin(kTurn * phase);
    case Wave::Triangle: return 4 * std::abs(phase - 0.5) - 1;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Square: return phase < 0.5 ? 1 : -1;
    }
    return 0;
}

// Vowels are a buzz through two resonances, which is how the ear tells them apart. Of the rest,
// some letters hiss, some burst, some hum, and any other character is a pause, longer for
// punctuation. Letters must be in lower case, as speech() passes them.
Sound spokenLetter(char letter, double pitch, std::uint32_t seed)
{
    constexpr struct {
        char letter;
        double first, second;
    } kVowels[] = {{'a', 730, 1090}, {'e', 530, 1840}, {'i', 300, 2200},
                   {'o', 520, 840},  {'u', 320, 870},  {'y', 330, 2000}};

    for (const auto& vowel : kVowels) {
        if (vowel.letter == letter) {
            const Sound voice = tone(0.115, Wave::Saw, pitch * 1.05, pitch * 0.95);
            return (voice.bandPass(vowel.first, 6) + voice.bandPass(vowel.second, 8) * 0.8).faded(0.02, 0.03);
        }
    }
    const auto among = [&](std::string_view letters) { return letters.find(letter) != std::string_view::npos; };
    if (among("sfzxh"))
        return noise(0.06, seed).highPass(3000).faded(0.02, 0.02) * 0.08;
    // The delay puts 15 milliseconds of silence before the burst, like the closed lips before a p.
    if (among("ptkcqbdg"))
        return noise(0.03, seed).bandPass(1800, 1).struck(0.008).delayed(0.015) * 0.3;
    if (among("mnlrwvj"))
        return tone(0.06, Wave::Saw, pitch).lowPass(400).faded(0.015, 0.015) * 0.2;
    return silence(among(".,!?:") ? 0.16 : 0.04);
}

} // namespace

Sound Sound::lowPass(double hertz, double endHertz) const
{
    return filtered(*this, Band::Low, hertz, endHertz, 0.707);
}

Sound Sound::highPass(double hertz) const
{
    return filtered(*this, Band::High, hertz, 0, 0.707);
}

Sound Sound::bandPass(double hertz, double sharpness, double endHertz) const
{
    return filtered(*this, Band::Middle, hertz, endHertz, sharpness);
}

Sound Sound::struck(double halfLife) const
{
    // The level halves with every half-life: with 0.1 seconds it is down to an eighth after 0.3.
    // The short fade in avoids a click, and the fade over the last eighth avoids one where the
    // decay is cut off.
    const double decay = std::exp2(-1 / (halfLife * kSynthRate));
    double level = 1;
    return shaped(*this, [&](double s, double) { return s * (level *= decay); }).faded(kClickFreeFade, seconds() / 8);
}

Sound Sound::faded(double secondsIn, double secondsOut) const
{
    const double length = seconds();
    return shaped(*this, [&](double s, double t) {
        // The lowest of the three factors wins. For one second with 0.1 in and 0.2 out, the factor
        // is 0.5 at 0.05 and again at 0.9. Both times must be above 0, or an end can yield 0 / 0.
        return s * std::min({1.0, t / secondsIn, (length - t) / secondsOut});
    });
}

Sound Sound::pulsing(double hertz, double depth, double sharpness) const
{
    return shaped(*this, [&](double s, double t) {
        // Starts at full level and falls to 1 - depth between the pulses; a higher sharpness makes
        // the pulses narrower.
        return s * (1 - depth + depth * std::pow(0.5 + 0.5 * std::cos(kTurn * hertz * t), sharpness));
    });
}

Sound Sound::overdriven(double drive) const
{
    // Bringing the peak to 1 first makes the drive independent of the input's level. With a drive
    // of 3, a sample at 0.5 rises to 0.91 while the peak stays just below 1, so quiet parts gain
    // most.
    return shaped(normalised(1), [&](double s, double) { return std::tanh(s * drive); });
}

Sound Sound::levelled(double release, double mostGain) const
{
    const Sound sound = normalised(1);
    const double decay = std::exp2(-1 / (release * kSynthRate));
    double envelope = 0;
    return shaped(sound, [&](double s, double) {
        // The envelope jumps up with a peak at once and halves every `release` seconds. Since it
        // is never below the sample, the result stays within 1. The floor limits the gain: with
        // mostGain 10 a sample of 0.05 in near silence becomes 0.5, not 1.
        envelope = std::max(std::abs(s), envelope * decay);
        return s / std::max(envelope, 1 / mostGain);
    });
}

Sound Sound::echoing(double delay, double feedback) const
{
    Sound sound = *this;
    const std::size_t lag = samplesIn(delay);
    // Makes room for the echoes down to about a hundredth: feedback 0.5 gives 6.6, cut to 6
    // further lags. Feedback must lie between 0 and 1, since the logarithm of 1 is 0.
    sound.samples.resize(samples.size() + lag * std::size_t(std::log(0.01) / std::log(feedback)));
    // Going forward, the sample one lag back already holds its own echoes, so one addition yields
    // the whole fading series.
    for (std::size_t i = lag; i < sound.samples.size(); ++i)
        sound.samples[i] += float(sound.samples[i - lag] * feedback);
    return sound;
}

Sound Sound::delayed(double seconds) const
{
    Sound sound;
    sound.mix(*this, seconds);
    return sound;
}

Sound Sound::repeated(int times, double interval) const
{
    Sound sound;
    for (int i = 0; i < times; ++i)
        sound.mix(*this, i * interval);
    return sound;
}

Sound Sound::normalised(double peak) const
{
    float highest = 0;
    for (float s : samples)
        highest = std::max(highest, std::abs(s));
    // Silence is returned as it is, which avoids dividing by zero.
    return highest > 0 ? *this * (peak / highest) : *this;
}

Sound Sound::atLoudness(double level) const
{
    const double now = loudness();
    return now > 0 ? *this * (level / now) : *this;
}

Sound Sound::limited(double ceiling) const
{
    // Samples up to four fifths of the ceiling pass unchanged, and the rest bend smoothly towards
    // it. For a ceiling of 0.8 the knee is 0.64, and a sample of 1 comes out at about 0.797.
    const double knee = ceiling * 0.8;
    const double room = ceiling - knee;
    return shaped(*this, [&](double s, double) {
        const double size = std::abs(s);
        return size <= knee ? s : std::copysign(knee + room * std::tanh((size - knee) / room), s);
    });
}

double Sound::loudness() const
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

Sound Sound::looping(double overlap) const
{
    const std::size_t count = samplesIn(overlap);
    Sound sound = *this;
    // The end is cut off and faded into the beginning. The first sample is then the one that used
    // to follow the new last sample, so the jump back is not heard. The overlap must not be longer
    // than the sound.
    sound.samples.resize(samples.size() - count);
    for (std::size_t i = 0; i < count; ++i)
        sound.samples[i] = std::lerp(samples[sound.samples.size() + i], samples[i], float(i) / float(count));
    return sound;
}

void Sound::mix(const Sound& other, double start, double gain)
{
    // The start must not be negative, since it becomes an unsigned index.
    const std::size_t first = samplesIn(start);
    samples.resize(std::max(samples.size(), first + other.samples.size()));
    for (std::size_t i = 0; i < other.samples.size(); ++i)
        samples[first + i] += float(other.samples[i] * gain);
}

Sound Sound::operator+(const Sound& other) const
{
    Sound sum = *this;
    sum.mix(other);
    return sum;
}

Sound Sound::operator*(double gain) const
{
    return shaped(*this, [&](double s, double) { return s * gain; });
}

Sound silence(double seconds)
{
    return {std::vector<float>(samplesIn(seconds))};
}

Sound noise(double seconds, std::uint32_t seed)
{
    int index = 0;
    return shaped(silence(seconds), [&](double, double) { return whiteNoise(index++, 0, seed) * 2 - 1; });
}

Sound tone(double seconds, Wave wave, double hertz, double endHertz)
{
    const double glide = glideFactor(hertz, endHertz, samplesIn(seconds));
    double phase = 0;
    return shaped(silence(seconds), [&](double, double) {
        // Adding up the phase, instead of computing it from the time, keeps the wave unbroken
        // while the frequency glides.
        phase += (hertz *= glide) / kSynthRate;
        phase -= std::floor(phase);
        return waveAt(wave, phase);
    });
}

Sound crackle(double seconds, double clicksPerSecond, std::uint32_t seed)
{
    Sound sound = silence(seconds);
    // Starts are spread over the length less one click, so that the last click still fits. Rows 1
    // and 2 of the noise give time and loudness independently of each other.
    for (int click = 0; click < clicksPerSecond * seconds; ++click)
        sound.mix(noise(0.012, seed + click).struck(0.002), whiteNoise(click, 1, seed) * (seconds - 0.012),
                  whiteNoise(click, 2, seed));
    return sound;
}

Sound clang(double hertz, double halfLife)
{
    Sound sound;
    // The overtones are not whole multiples, which sounds like metal and not like a note. Higher
    // ones are fainter and die away sooner.
    for (double overtone : {1.0, 1.47, 2.09, 2.76})
        sound.mix(tone(halfLife * 6, Wave::Sine, hertz * overtone).struck(halfLife / overtone), 0, 0.5 / overtone);
    return sound;
}

Sound boom(double size, std::uint32_t seed)
{
    // Greater size means longer and deeper: size 1 lasts 1.4 seconds with a thump from 110 hertz,
    // size 4 lasts 3.2 with one from 55. Size must be above 0.
    const double length = 0.8 + 0.6 * size;
    const Sound roar = noise(length, seed).lowPass(2600, 90).struck(length / 7).normalised(1);
    const Sound thump = tone(length / 2, Wave::Sine, 110 / std::sqrt(size), 30).struck(length / 12);
    const Sound rubble = crackle(length, 40, seed).lowPass(2200).struck(length / 4);
    return (roar + thump * 0.8 + rubble * 0.3).overdriven(2);
}

Sound speech(std::string_view text, double pitchHertz)
{
    constexpr double kOverlap = 0.012;
    // This bit of silence keeps the first letter's start at 0, as letters begin one overlap before
    // the end of what is there.
    Sound sound = silence(kOverlap);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pitch sinks from 1.1 towards 0.9 over the text, and a fixed seed varies it by up to
        // 8 percent a letter, so a text sounds the same each time.
        const double falling = 1.1 - 0.2 * double(i) / double(text.size());
        const double stress = 0.92 + 0.16 * whiteNoise(int(i), text[i], 1);
        sound.mix(spokenLetter(str_LowerChar(text[i]), pitchHertz * falling * stress, std::uint32_t(i)),
                  sound.seconds() - kOverlap);
    }
    return sound;
}

Sound overRadio(const Sound& voice)
{
    const Sound squelch = noise(0.07, 7).bandPass(2200, 1).faded(0.005, 0.02) * 0.4;
    // The overdrive brings back some of the low notes that the first filter took away, so the band is narrowed twice.
    const Sound evened = voice.highPass(300).highPass(300).levelled(0.06, 10);
    const Sound narrow =
        evened.overdriven(3).highPass(300).highPass(300).lowPass(3000).lowPass(3000).delayed(squelch.seconds());
    // `narrow` already includes the delay for the opening squelch, so its length is where the
    // closing one starts, and the hiss lies under both the opening and the voice.
    const Sound call =
        squelch + narrow + noise(narrow.seconds(), 8).bandPass(1800, 1) * 0.04 + squelch.delayed(narrow.seconds());
    // Setting the loudness can raise the peaks, so the limiter has to come last.
    return call.atLoudness(kRadioLoudness).limited(kRadioPeak);
}

double noteHertz(int note)
{
    // Twelve notes double the frequency: 69 is 440 hertz, 81 is 880.
    return 440 * std::exp2((note - 69) / 12.0);
}

std::vector<std::int16_t> toPcm(const Sound& sound)
{
    std::vector<std::int16_t> pcm;
    // Clipping comes before the conversion, as a larger value would not fit into 16 bits.
    for (float s : sound.samples)
        pcm.push_back(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * INT16_MAX)));
    return pcm;
}

} // namespace sample
