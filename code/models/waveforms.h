#pragma once

// Values and colours that vary with time or with a control register: pulsing materials, swinging nodes, flickering
// lights.

#include "core/base/maths.h"
#include "models/control_registers.h"

#include <cstdint>

// The low four bits of a wave's kind.
enum class Waveform : std::uint8_t {
    Square = 1,
    Sine,
    Triangle,
    RampUp,
    RampDown,
    Random,
    SmoothNoise,
    HalfSine,
    Pulse,
    BeatingSine,
};

constexpr std::uint8_t kWaveConstant = 0x18;
constexpr std::uint8_t kWaveRegister = 0x71; // This kind and all above it follow a control register.

// What moves a wave. The high four bits of the kind tell its user what the wave does; 0 there means nothing.
struct WaveDriver {
    std::uint8_t kind = 0;
    std::uint8_t phase = 0; // In 1/256 of a cycle; for register kinds the register.
    std::uint16_t rate = 0; // In 1/256 Hz.

    constexpr bool animated() const { return (kind & 0xF0) != 0; }
    constexpr bool followsRegister() const { return kind >= kWaveRegister; }
    constexpr ControlRegister controlRegister() const { return ControlRegister(phase); }
};

struct WaveParam : WaveDriver {
    std::int16_t start = 0;
    std::int16_t end = 0;
};

// Colours are 0x00RRGGBB.
struct ColorWave : WaveDriver {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// Milliseconds. Each model draw sets it, and all that is animated by time reads it.
extern std::uint32_t model_Clock;

// One cycle of the phase is 65536, and the result runs from 0 to 65280. Only the low four bits of the mode count.
int wave_Sample(int mode, std::uint32_t phase);

// Where the wave stands at model_Clock; it may exceed one cycle.
std::uint32_t wave_Phase(const WaveDriver& wave);

// Red, green and blue, from 0 to 1.
Vec3 gsys_EvalLightWave(const ColorWave& wave);

// Between 256 times the start and 256 times the end.
float gsys_EvalWave(const WaveParam& wave);

// 0x00RRGGBB. The channels are not clamped.
std::uint32_t gsys_ColorFromFloats(float red, float green, float blue);
