#pragma once

// Reads TGA, PCX and DDS files into memory, for the texture loaders and for everything that looks at pixels itself.
// A failed load leaves the record without pixels.

#include "core/base/bytes.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "core/base/function_ref.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum class ImageResult {
    Ok = 0,
    Missing = 1,
    NoMemory = 2,
    NotEightBits = 3,
    Damaged = 4,
};

enum class ImageFlag : std::uint32_t {
    Transparent = 0x1, // Index 0 occurs
    PowerOfTwo = 0x10,
};

// The masks, logarithms and flags are filled by image_SetInfo, which only the PCX readers run.
struct ImageInfo {
    FixedText<9> name;
    Flags<ImageFlag> flags;
    std::uint32_t widthMask = 0;
    std::uint32_t heightMask = 0;
    int width = 0;
    int height = 0;
    int log2Width = 0;
    int log2Height = 0;
};

struct ImageData : ImageInfo {
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, top row first
    Bytes fileData;                    // What image_LoadDDS fills in place of pixels
};

struct ImageData8 : ImageInfo {
    std::vector<std::uint8_t> pixels;         // Top row first
    std::array<std::uint32_t, 256> palette{}; // 0x00RRGGBB
};

// A new record is empty already, and frees its pixels when it goes; these are for records that are used again.
void image_Init(ImageData& image);
void image_Init8(ImageData8& image);
void image_Free(ImageData& image);
void image_Free8(ImageData8& image);

// Transparent black pixels. False when the size is none that a picture can have.
bool image_Alloc(ImageData& image, int width, int height);

// The file's first row always becomes the bottom one, whatever its origin bit says.
ImageResult image_LoadTGA(ImageData& image, std::string_view fileName);
ImageResult image_DecodeTGA(ImageData& image, ByteSpan file);
ImageResult image_LoadPCX(ImageData& image, std::string_view fileName);
ImageResult image_LoadPCX8(ImageData8& image, std::string_view fileName);
// Decodes a PCX picture a band of rows at a time, top first, so that one bound for the device is never held whole:
// `begin` hears its size, then `takeBand` gets each band's first row and pixels, rows `width` apart. A damaged file
// stops the bands, and the receiver should drop those it was given.
ImageResult image_ReadPCXBands(std::string_view fileName, int bandRows, FunctionRef<void(int width, int height)> begin,
                               FunctionRef<void(int top, std::span<const std::uint32_t> pixels)> takeBand);
ImageResult image_LoadDDS(ImageData& image, std::string_view fileName);

// The top level of a DDS file as pixels. Needs an open device.
ImageResult image_UnpackDDS(ImageData& image, std::string_view fileName);

void image_SetInfo(ImageInfo& image, std::string_view fileName);
void image_SetInfo8(ImageData8& image, std::string_view fileName);
