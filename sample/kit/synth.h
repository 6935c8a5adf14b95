#pragma once

// A small synthesiser. Sounds are mono, at the mixer's rate, in -1..1; each operation returns a new sound, so they
// chain:
//
//     noise(0.4, seed).lowPass(3000, 300).struck(0.05) + tone(0.2, Wave::Sine, 120, 40).struck(0.04)

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

constexpr int kSynthRate = 22050;

enum class Wave { Sine, Triangle, Saw, Square };

struct Sound {
    std::vector<float> samples;

    double seconds() const { return double(samples.size()) / kSynthRate; }

    // The cut-off glides from the first frequency to the second, where one is given.
    Sound lowPass(double hertz, double endHertz = 0) const;
    Sound highPass(double hertz) const;
    Sound bandPass(double hertz, double sharpness, double endHertz = 0) const;

    // A sharp onset that dies away.
    Sound struck(double halfLife) const;
    Sound faded(double secondsIn, double secondsOut) const;

    // A sharpness above 1 narrows the swells to beats, as of a rotor.
    Sound pulsing(double hertz, double depth, double sharpness = 1) const;
    Sound overdriven(double drive) const;
    // Evens out syllables, as a radio's gain control does: each is brought near full scale, and the level falls back
    // within the release time. Nothing is raised by more than the most gain, so pauses stay quiet.
    Sound levelled(double release, double mostGain) const;
    Sound echoing(double delay, double feedback) const;
    Sound delayed(double seconds) const;
    Sound repeated(int times, double interval) const;
    Sound normalised(double peak) const;
    // Brought to a root mean square level.
    Sound atLoudness(double level) const;
    // Peaks are rounded off softly below the ceiling; what stays under a fifth below it is left alone.
    Sound limited(double ceiling) const;
    double loudness() const;

    // Shorter by the overlap, across which the end fades into the beginning.
    Sound looping(double overlap) const;

    void mix(const Sound& other, double start = 0, double gain = 1);
    Sound operator+(const Sound& other) const;
    Sound operator*(double gain) const;
};

// Both sides have the same length.
struct StereoSound {
    Sound left;
    Sound right;
};

Sound silence(double seconds);
Sound noise(double seconds, std::uint32_t seed);
Sound tone(double seconds, Wave wave, double hertz, double endHertz = 0);

// Scattered clicks: fire, gravel, splinters.
Sound crackle(double seconds, double clicksPerSecond, std::uint32_t seed);

// Struck metal or glass.
Sound clang(double hertz, double halfLife);

// A blast; size 1 is a grenade and 4 a fuel store.
Sound boom(double size, std::uint32_t seed);

// A voice with the rhythm and the vowels of a text, though not its sense: a grunt or a cry.
Sound speech(std::string_view text, double pitchHertz = 110);
// A voice as a radio gives it: its syllables evened out, narrowed to 300 Hz to 3 kHz and overdriven, over a faint hiss
// and between two bursts of squelch. Every call comes out at one level, 10 dB below full scale (root mean square).
Sound overRadio(const Sound& voice);

// 69 is the A at 440 Hz.
double noteHertz(int note);

std::vector<std::int16_t> toPcm(const Sound& sound);

} // namespace sample
