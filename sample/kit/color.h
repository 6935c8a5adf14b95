#pragma once

// Colours of the computed art: 0xAARRGGBB words with straight (not premultiplied) alpha.

#include <algorithm>
#include <cstdint>

namespace sample {

using Color = std::uint32_t;

constexpr int alphaOf(Color color)
{
    return int(color >> 24);
}
constexpr int redOf(Color color)
{
    return int(color >> 16 & 0xFF);
}
constexpr int greenOf(Color color)
{
    return int(color >> 8 & 0xFF);
}
constexpr int blueOf(Color color)
{
    return int(color & 0xFF);
}

// Channels are clamped to 0..255.
constexpr Color rgba(int red, int green, int blue, int alpha = 255)
{
    const auto channel = [](int value) { return Color(std::clamp(value, 0, 255)); };
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// A fraction of 0..1 as a channel value.
constexpr int channelOf(float fraction)
{
    return int(std::clamp(fraction, 0.0f, 1.0f) * 255.0f + 0.5f);
}

constexpr Color grey(float brightness)
{
    return rgba(channelOf(brightness), channelOf(brightness), channelOf(brightness));
}

constexpr Color withAlpha(Color color, float opacity)
{
    return rgba(redOf(color), greenOf(color), blueOf(color), channelOf(opacity));
}

// Darker below 1, brighter above; alpha stays.
constexpr Color shade(Color color, float factor)
{
    const auto scaled = [factor](int value) { return int(float(value) * factor + 0.5f); };
    return rgba(scaled(redOf(color)), scaled(greenOf(color)), scaled(blueOf(color)), alphaOf(color));
}

// `from` at 0, `to` at 1, clamped outside.
constexpr Color mix(Color from, Color to, float amount)
{
    const float t = std::clamp(amount, 0.0f, 1.0f);
    const auto between = [t](int a, int b) { return int(float(a) + float(b - a) * t + 0.5f); };
    return rgba(between(redOf(from), redOf(to)), between(greenOf(from), greenOf(to)), between(blueOf(from), blueOf(to)),
                between(alphaOf(from), alphaOf(to)));
}

// Rises from 0 at `low` to 1 at `high` along an S-curve; `low` may be the greater one.
constexpr float smoothStep(float low, float high, float value)
{
    const float t = std::clamp((value - low) / (high - low), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace sample
