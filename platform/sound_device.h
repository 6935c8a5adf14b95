#pragma once

// The sound card, as a queue of interleaved 16-bit samples. It plays silence when the queue runs dry.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// With six channels a frame runs: front left and right, centre, bass, rear left and right.
bool openSoundDevice(int rate, int channels);
void closeSoundDevice();
void queueSound(std::span<const std::int16_t> samples);
std::size_t queuedSoundBytes();

// A queue that empties by the clock, for when there is no sound card.
class SilentSink {
public:
    SilentSink() = default;
    explicit SilentSink(std::size_t bytesPerSecond);

    void queue(std::size_t bytes) { thousandths += bytes * 1000; }
    std::size_t queuedBytes();

private:
    std::size_t rate = 0;
    std::size_t thousandths = 0; // Of a byte, so that milliseconds drain it without rounding.
    std::uint32_t lastDrained = 0;
};

} // namespace platform
