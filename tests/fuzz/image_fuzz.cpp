/*
 * Runs each input through the TGA and PCX readers and checks that reading a PCX in bands agrees
 * with reading it whole. A disagreement calls std::abort, so it ends the run as a crash would; the
 * other readers are run without a check on their results.
 */
#include "graphics/image_file.h"
#include "graphics/indexed_image.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "tests/fuzz/harness.h"
#include "tests/support/bytes.h"

#include <cstdlib>

namespace {

std::vector<Bytes> pictureSeeds()
{
    sample::Picture picture(7, 5, 0x80204060);
    picture.disc({3, 2}, 2, 0xFFF0C020);
    std::vector<Bytes> seeds = {
        sample::writeTga(picture),
        sample::writePcx(picture),
        sample::writePcx(sample::toIndexed(picture)),
        hex("00 00 0A 0000 0000 00 0000 0000 0200 0200 18 00  81 010203  01 040506 070809"),
        hex("00 01 01 0000 0200 18 0000 0000 0200 0100 08 00  010203 040506  01 00"),
        bytesOf("BM") + Bytes(16) + hex("04000000 02000000 0100 0400") + Bytes(16) + hex("02000000") + Bytes(16),
    };
    // The normal maps that lie beside the models' pictures are read as pictures too.
    for (Bytes& normals : fuzzSampleFiles("*.mdt"))
        seeds.push_back(std::move(normals));
    return seeds;
}

} // namespace

FUZZ_TARGET(pictures, pictureSeeds)
{
    const std::string_view file = fuzzFile("input.img", input);
    ImageData image;
    ImageData8 indexed;
    // The same image is passed on to the PCX loader, so the TGA pixels are not compared with
    // anything.
    image_LoadTGA(image, file);
    const ImageResult whole = image_LoadPCX(image, file);
    image_LoadPCX8(indexed, file);
    pcx_LoadImage(file);

    // Read a few rows at a time, the picture comes out as it does whole, and a failure gives the same answer.
    constexpr int kBandRows = 3;
    std::vector<std::uint32_t> bands;
    int width = 0;
    int height = 0;
    const ImageResult banded = image_ReadPCXBands(
        file, kBandRows,
        [&](int pictureWidth, int pictureHeight) {
            width = pictureWidth;
            height = pictureHeight;
        },
        [&](int top, std::span<const std::uint32_t> pixels) {
            // Bands must follow each other without gaps: at width 7, a first band of 3 rows leaves
            // 21 pixels, so the next top must be 3. The size callback has to come first, since the
            // remainder by a width of 0 is undefined.
            if (top * std::size_t(width) != bands.size() || pixels.size() % std::size_t(width) != 0 ||
                pixels.size() > kBandRows * std::size_t(width))
                std::abort();
            bands.insert(bands.end(), pixels.begin(), pixels.end());
        });
    // Pixels and size are compared only after Ok; on failure the two results just have to be
    // equal.
    if (banded != whole ||
        (whole == ImageResult::Ok && (bands != image.pixels || image.width != width || image.height != height)))
        std::abort();
}
