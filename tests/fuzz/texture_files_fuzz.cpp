/*
 * Hands each input to the image decoder straight from memory.
 */
#include "platform/gpu/image.h"
#include "tests/fuzz/harness.h"

FUZZ_TARGET(texture_files, "*.dds *.tga *.png *.jpg")
{
    gpu::decodeImageFile(input);
}
