#pragma once

// Looking at what was drawn. Pixels are 0xAARRGGBB with row 0 on top: frame.at(x, y).

#include "platform/gpu/image.h"

#include <gtest/gtest.h>
#include <string>

using Frame = gpu::Image;

// The open device's back buffer, which after a present is still the frame on show. Empty without a device.
Frame readFrame();

// Writes <build folder>/frames/<name>.png, opaque, and returns the path.
std::string saveFrame(const Frame& frame, const std::string& name);

// Reads the frame, saves it and returns it.
Frame captureFrame(const std::string& name);

constexpr int redOf(uint32_t pixel)
{
    return int(pixel >> 16 & 0xFF);
}

constexpr int greenOf(uint32_t pixel)
{
    return int(pixel >> 8 & 0xFF);
}

constexpr int blueOf(uint32_t pixel)
{
    return int(pixel & 0xFF);
}

// The largest difference in red, green or blue.
int colorDistance(uint32_t a, uint32_t b);

// EXPECT_TRUE(isColor(frame.at(3, 4), 0xFF8000)); alpha is ignored.
testing::AssertionResult isColor(uint32_t pixel, uint32_t expected, int tolerance = 2);

uint32_t averageColor(const Frame& frame, const gpu::Rect& area);
int countColor(const Frame& frame, uint32_t color, int tolerance = 2);
int countDifferences(const Frame& a, const Frame& b, int tolerance = 2); // All pixels when the sizes differ.
