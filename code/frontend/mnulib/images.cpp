/*
 * Loads, counts and frees menu images. An image starts as NotLoaded and on first use becomes
 * either a texture, read from its file, or a callback image, whose onInit runs instead.
 * menu_AcquireImage and menu_ReleaseImage keep the count of users, while the keep mark holds a
 * texture across a change of screens even when its count falls to zero.
 */
#include "frontend/mnulib/images.h"

#include "frontend/mnulib/trace.h"
#include "graphics/brelk/ghw.h"
#include "graphics/image_file.h"

#include <utility>

namespace {

using PictureReader = ImageResult (*)(ImageData&, std::string_view);

// Null for the file of an image that a callback draws.
PictureReader readerFor(std::string_view lowerCaseName)
{
    if (lowerCaseName.find(".tga") != std::string_view::npos)
        return image_LoadTGA;
    return lowerCaseName.find(".pcx") != std::string_view::npos ? image_LoadPCX : nullptr;
}

bool loadPicture(MenuImage& image, PictureReader read)
{
    ImageData picture;
    if (read(picture, image.file) != ImageResult::Ok) {
        menu_Trace("ERROR - [IMAGE] primative %s could not be loaded.", image.name);
        return false;
    }
    image.width = picture.width;
    image.height = picture.height;
    image.image = Ghw.CreateImage();
    Ghw.InitImageFrames(image.image, picture.pixels, picture.width, picture.height, picture.height / image.cells,
                        image.drawMode, {TextureFlag::NoMipmaps, TextureFlag::NeedsAlpha});
    image.state = MenuImageState::Texture;
    return true;
}

} // namespace

bool menu_LoadImage(MenuImage& image)
{
    if (image.state != MenuImageState::NotLoaded)
        return true;
    // The match in readerFor is case-sensitive, so the name is lowered first.
    image.file = str_Lower(image.file);
    if (const PictureReader read = readerFor(image.file))
        return loadPicture(image, read);
    // Set before the callback runs, so that a load of the same image from inside it returns at
    // once.
    image.state = MenuImageState::Callback;
    if (image.onInit.function)
        image.onInit.function(image, image.file, image.initData);
    return true;
}

void menu_FreeImage(MenuImage& image)
{
    // The state is reset first, so a second call destroys nothing twice.
    const MenuImageState state = std::exchange(image.state, MenuImageState::NotLoaded);
    if (state == MenuImageState::Texture)
        Ghw.DestroyImage(std::exchange(image.image, nullptr));
    else if (state == MenuImageState::Callback && image.onUninit.function)
        image.onUninit.function(image);
    image.references = 0;
}

MenuImage* menu_AcquireImage(std::string_view name)
{
    MenuImage* image = menu_FindImage(name);
    if (!image)
        return nullptr;
    if (!menu_LoadImage(*image)) {
        menu_Trace("ERROR - [IMAGE] primative (%s) did not load correctly.", name);
        return nullptr;
    }
    ++image->references;
    return image;
}

void menu_ReleaseImage(std::string_view name)
{
    MenuImage* image = menu_FindImage(name);
    if (!image || image->references == 0)
        return;
    // A callback image goes at the first release, whatever its count. A texture acquired twice
    // goes from 2 to 1 to 0 and is freed at 0, unless it is marked to be kept.
    if (image->state == MenuImageState::Callback || (--image->references == 0 && !image->keep))
        menu_FreeImage(*image);
}

void menu_KeepImages()
{
    for (MenuImage* image : menu_Primitives.images)
        if (image->state == MenuImageState::Texture && image->references > 0)
            image->keep = true;
}

void menu_FreeKeptImages()
{
    // The exchange clears every mark, also on images that are still in use.
    for (MenuImage* image : menu_Primitives.images)
        if (std::exchange(image->keep, false) && image->references == 0)
            menu_FreeImage(*image);
}

void menu_CreateButtonImage(MenuButton& button)
{
    if (button.image && button.image->name == button.name.view())
        menu_FreeImage(*button.image); // The lobby has been open before.
    else
        button.image = &menu_Primitives.images.add({.name = button.name, .drawMode = kTexturedOpaque | kIgnoreDepth});
    button.image->width = str_ToInt(button.param1);
    button.image->height = str_ToInt(button.param2);
    button.image->image = Ghw.CreateImage();
    // Already marked as loaded, because there is no file for menu_LoadImage to read.
    button.image->state = MenuImageState::Texture;
    // The size may have changed, so the next draw must work out the hit area again.
    button.laidOut = false;
}
