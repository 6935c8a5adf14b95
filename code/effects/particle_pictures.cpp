/*
 * Loads one particle picture, either in full or only its size, and gives access to its pixels. A
 * loose file goes first; only when there is none is the last part of the path looked up through
 * the image layer.
 */
#include "effects/particle_pictures.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"

namespace {

bool readSize(ImageData& image, ByteSpan file)
{
    // A TGA header holds the width and then the height here, 16 bits each.
    constexpr std::size_t kSizeOffset = 12;
    ByteReader in(file);
    in.skip(kSizeOffset);
    image.width = in.u16();
    image.height = in.u16();
    return in.ok();
}

bool loadLoose(PtclPicture& picture, std::string_view path, ByteSpan file, bool sizeOnly)
{
    if (sizeOnly ? !readSize(picture.image, file) : image_DecodeTGA(picture.image, file) != ImageResult::Ok) {
        errlog_Write(str_Format("Picture file %s is damaged", path));
        // A damaged loose file leaves the picture empty and fails the load, without trying the
        // other source.
        picture = {};
        return false;
    }
    picture.name = path;
    picture.state = sizeOnly ? PtclPictureState::SizeOnly : PtclPictureState::Loaded;
    return true;
}

} // namespace

bool ptcl_LoadGraphic(PtclPicture& picture, std::string_view path, bool sizeOnly)
{
    picture = {};
    if (const HeapBytes file = file_LoadLoose(path))
        return loadLoose(picture, path, file.bytes(), sizeOnly);

    const std::size_t separator = path.rfind('\\');
    // A path without a backslash has no second source; `a\b.tga` is looked up as `b.tga`.
    if (separator == path.npos || image_LoadTGA(picture.image, path.substr(separator + 1)) != ImageResult::Ok)
        return false;
    picture.state = PtclPictureState::Loaded;
    return true;
}

std::span<const std::uint32_t> ptclpic_Lock(PtclPicture& picture)
{
    picture.locked = true;
    // The view refers to the picture's own pixels, so loading into the picture again invalidates
    // it.
    return picture.image.pixels;
}

void ptclpic_Unlock(PtclPicture& picture)
{
    picture.locked = false;
}

std::optional<PtclPictureInfo> ptclpic_GetInfo(const PtclPicture& picture)
{
    if (picture.state == PtclPictureState::Empty)
        return std::nullopt;
    return PtclPictureInfo{picture.state, picture.image.width, picture.image.height, picture.name};
}
