#pragma once

// What the graphics library's operations answer.

#include <cstdint>

enum class GhwResult : std::int32_t {
    Ok = 0,
    Failed = -1,
    AlreadyExists = -32768,
    NotOpen = -32767,
    NoDriver = -32766,
    NotAWindow = -32765,
    DeviceLost = -32764,
    AlreadyInScene = -32763,
    ModeNotListed = -32762, // The display mode passes its checks, but only opening a device can prove it.
    UnknownObject = -65279,
    BadArgument = -65280,
    TargetSwitchFailed = -28672,
    ViewportFailed = -28671,
    TargetRestoreFailed = -28670,
    NoTargetTexture = -28669,
    NoDepthFormat = -28668,
    NoSuchFont = std::int32_t(0x80004005),
};

constexpr GhwResult brelk_ResultOf(bool succeeded)
{
    return succeeded ? GhwResult::Ok : GhwResult::Failed;
}
