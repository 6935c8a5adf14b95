#pragma once

// One particle picture in memory, on its way from a TGA file to a texture page.

#include "graphics/image_file.h"

#include <optional>
#include <span>

enum class PtclPictureState { Empty, SizeOnly, Loaded };

struct PtclPicture {
    PtclPictureState state = PtclPictureState::Empty;
    ImageData image;
    bool locked = false;
    FixedText<257> name; // Of a loose file; empty for a picture from an archive.
};

struct PtclPictureInfo {
    PtclPictureState state = PtclPictureState::Empty;
    int width = 0;
    int height = 0;
    FixedText<257> name;
};

// Takes the loose file at the path if there is one, and otherwise what the file layer has under the path's last part.
// The second way loads the pixels even when only the size is asked for.
bool ptcl_LoadGraphic(PtclPicture& picture, std::string_view path, bool sizeOnly);

// 0xAARRGGBB, the top row first.
std::span<const std::uint32_t> ptclpic_Lock(PtclPicture& picture);
void ptclpic_Unlock(PtclPicture& picture);

std::optional<PtclPictureInfo> ptclpic_GetInfo(const PtclPicture& picture);
