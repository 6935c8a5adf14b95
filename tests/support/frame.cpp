/*
 * Reads the device's back buffer into a Frame, writes frames as PNG files for people to look at,
 * and compares pixels for the tests' assertions. The comparisons rest on colorDistance(), which
 * leaves alpha out, so a tolerance applies to each colour channel separately.
 */
#include "tests/support/frame.h"

#include "platform/gpu/device.h"
#include "tests/support/folders.h"

#include <algorithm>
#include <filesystem>
#include <png.h>
#include <unistd.h>

Frame readFrame()
{
    gpu::Device* device = gpu::currentDevice();
    return device ? device->readBackBuffer() : Frame();
}

std::string saveFrame(const Frame& frame, const std::string& name)
{
    const std::string folder = buildFolder() + "/frames";
    const std::string path = folder + "/" + name + ".png";
    std::filesystem::create_directories(folder);

    // Cases of one parameterised test run at once and save the same names, so each writes its own file and renames
    // it: the picture that stays is whole, never two half-written over each other.
    const std::string unfinished = path + ".part" + std::to_string(getpid());

    // Works on a copy, so the caller's frame keeps its alpha, while the picture shows colours that
    // a low alpha would hide.
    std::vector<uint32_t> opaque = frame.pixels;
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(frame.width);
    png.height = png_uint_32(frame.height);
    // A pixel 0xAARRGGBB lies in little-endian memory as the bytes B, G, R, A.
    png.format = PNG_FORMAT_BGRA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // The second 0 is the row stride, which tells libpng that the rows follow each other without
    // gaps.
    EXPECT_TRUE(png_image_write_to_file(&png, unfinished.c_str(), 0, opaque.data(), 0, nullptr)) << path;
    std::error_code failure;
    std::filesystem::rename(unfinished, path, failure);
    EXPECT_FALSE(failure) << path << ": " << failure.message();
    return path;
}

Frame captureFrame(const std::string& name)
{
    Frame frame = readFrame();
    saveFrame(frame, name);
    return frame;
}

int colorDistance(uint32_t a, uint32_t b)
{
    // For 0x102030 and 0x122430 the differences are 2, 4 and 0, so the distance is 4.
    return std::max(
        {std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)), std::abs(blueOf(a) - blueOf(b))});
}

testing::AssertionResult isColor(uint32_t pixel, uint32_t expected, int tolerance)
{
    char text[64];
    std::snprintf(text, sizeof text, "the pixel is %06X, compared with %06X", pixel & 0xFFFFFF, expected & 0xFFFFFF);
    return testing::AssertionResult(colorDistance(pixel, expected) <= tolerance) << text;
}

uint32_t averageColor(const Frame& frame, const gpu::Rect& area)
{
    int64_t red = 0, green = 0, blue = 0, count = 0;
    // The area is clipped to the frame, and its bottom row and right column are exclusive.
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, frame.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, frame.width); ++x, ++count) {
            red += redOf(frame.at(x, y));
            green += greenOf(frame.at(x, y));
            blue += blueOf(frame.at(x, y));
        }
    }
    // Each mean is rounded down: one pixel of 0xFF0000 and one of 0x000000 give 255 / 2 = 127, so
    // 0x7F0000. The result has zero alpha, and an area without pixels gives 0, the same as black.
    return count ? uint32_t(red / count << 16 | green / count << 8 | blue / count) : 0;
}

int countColor(const Frame& frame, uint32_t color, int tolerance)
{
    return int(
        std::ranges::count_if(frame.pixels, [&](uint32_t pixel) { return colorDistance(pixel, color) <= tolerance; }));
}

int countDifferences(const Frame& a, const Frame& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height)
        return int(std::max(a.pixels.size(), b.pixels.size()));
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        count += colorDistance(a.pixels[i], b.pixels[i]) > tolerance;
    // The loop above may index both frames alike, because frames of unequal size have returned
    // already.
    return count;
}
