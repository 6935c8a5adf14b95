/*
 * Works out from the elapsed time how much of the queue is left, and only when asked.
 */
#include "platform/sound_device.h"

#include "platform/clock.h"

#include <algorithm>

namespace platform {

SilentSink::SilentSink(std::size_t bytesPerSecond) : rate(bytesPerSecond), lastDrained(tickCount()) {}

std::size_t SilentSink::queuedBytes()
{
    const std::uint32_t now = tickCount();
    // At 1000 bytes a second, 5 ms drain 5000 thousandths, or 5 bytes. The minimum keeps the
    // unsigned count from wrapping below zero.
    thousandths -= std::min(thousandths, (now - lastDrained) * rate);
    lastDrained = now;
    return thousandths / 1000;
}

} // namespace platform
