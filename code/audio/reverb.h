#pragma once

// The settings of the mixer's two-tap reverb, and the file "reverb.def" that fills them.

#include "core/base/memory.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

constexpr int kReverbPresets = 20;

using ReverbLanes = std::array<std::int16_t, 2>;

// Delays are in output frames, and negative. With no send gain the reverb is silent.
struct ReverbPreset {
    ReverbLanes gainsA = {8192, 8192};
    ReverbLanes gainsB = {4096, 6144};
    std::int32_t delayB = -2816;
    std::int32_t delayA = -3960;
    ReverbLanes sendGains = {0, 0};
};

using ReverbPresets = std::array<ReverbPreset, kReverbPresets>;

// Only a loose file counts.
HeapBytes audio_LoadReverbFile(std::string_view fileName);

// Overwrites the presets that the text gives. Returns the complaint when it is malformed.
std::optional<std::string> reverb_Parse(std::string_view text, ReverbPresets& presets);

// A malformed file ends the program; a missing one changes nothing.
void reverb_LoadDefs(ReverbPresets& presets);
