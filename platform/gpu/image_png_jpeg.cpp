#include "platform/gpu/image_formats.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace gpu {
namespace {

struct JpegErrors {
    jpeg_error_mgr manager; // First, so that libjpeg's pointer to it is one to the whole.
    std::jmp_buf escape;
};

[[noreturn]] void abandonJpeg(j_common_ptr decoder)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(decoder->err)->escape, 1);
}

// libjpeg only warns of damaged data, with a negative level, and would fill the rest of the picture with grey.
void onJpegMessage(j_common_ptr decoder, int level)
{
    if (level < 0)
        abandonJpeg(decoder);
}

// Errors jump back here, so nothing in this function may need a destructor.
bool readJpeg(jpeg_decompress_struct& decoder, JpegErrors& errors, FileBytes file, Image& image)
{
    if (setjmp(errors.escape))
        return false;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), file.size());
    jpeg_read_header(&decoder, TRUE);
    if (!isImageSize(decoder.image_width, decoder.image_height))
        return false;
    decoder.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&decoder);
    image = Image(int(decoder.output_width), int(decoder.output_height));
    while (decoder.output_scanline < decoder.output_height) {
        auto row = reinterpret_cast<JSAMPROW>(&image.at(0, int(decoder.output_scanline)));
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    return true;
}

} // namespace

std::optional<ImageFile> decodePng(FileBytes file)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size()))
        return std::nullopt;
    if (!isImageSize(png.width, png.height)) {
        png_image_free(&png);
        return std::nullopt;
    }
    ImageFile decoded{png.format & PNG_FORMAT_FLAG_ALPHA ? Format::A8R8G8B8 : Format::X8R8G8B8, {}};
    Image& image = decoded.levels.emplace_back(int(png.width), int(png.height));
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
        return std::nullopt;
    return decoded;
}

std::optional<ImageFile> decodeJpeg(FileBytes file)
{
    JpegErrors errors;
    jpeg_decompress_struct decoder{};
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = abandonJpeg;
    errors.manager.emit_message = onJpegMessage;

    ImageFile decoded{Format::X8R8G8B8, {Image()}};
    const bool read = readJpeg(decoder, errors, file, decoded.levels[0]);
    jpeg_destroy_decompress(&decoder);
    return read ? std::optional(std::move(decoded)) : std::nullopt;
}

} // namespace gpu
