/*
 * Shares particle pictures between definitions and packs them into page textures, one blend mode
 * to a page. Binding a definition gives each of its frames a counted graphic, which has no size or
 * page yet. Building the pages then measures the graphics, places them widest first, copies their
 * pixels, trims the page and makes its texture and material. Graphics hold plain pointers to their
 * pages, so releasing the pages also clears those pointers, and building starts with that release.
 */
#include "effects/particles/graphics_cache.h"

#include "core/base/strings.h"
#include "effects/particle_pictures.h"
#include "effects/particles/particle_manager.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>
#include <bit>

namespace {

// Divided by the page's side wherever it is used, as insets are fractions like the picture's
// edges.
constexpr float kInsetTexels = 2.5f;
// With this scale, neighbours that differ by 16 in height tilt the normal by 2 against its fixed
// third part of 2, which is 45 degrees.
constexpr float kBumpHeightScale = 0.125f;
// The pictures are packed on a whole page, but the texture ends this many texels past the last of them: enough that
// the filter, at the smallest of the page's three levels, still finds the empty texels it would find on a whole page.
constexpr int kPageMargin = 16;

// Isn't reset when pages are rebuilt, so a new page of the same blend gets a new name.
int pageTexturesMade = 0;

// A single frame keeps its name as given. With more, frame 3 of `Smoke.tga` becomes `smoke_03.tga`
// and frame 12 `smoke_12.tga`.
std::string frameName(const ParticleDefGraphic& graphic, int frame)
{
    if (graphic.flipFrames == 1)
        return std::string(graphic.picture);
    const std::string name = str_Lower(graphic.picture);
    return str_Format(frame < 10 ? "%s_0%d.tga" : "%s_%d.tga", name.substr(0, name.find(".tga")), frame);
}

// The last reference destroys the graphic, so the caller must not use it afterwards.
void dropReference(ParticleManager& manager, ParticleGraphic& graphic)
{
    if (--graphic.references == 0)
        ptcllist_Remove(manager.graphics, ptcllist_Find(manager.graphics, &graphic));
}

bool loadPicture(const ParticleManager& manager, const ParticleGraphic& graphic, PtclPicture& picture, bool sizeOnly)
{
    // Folder and file name are joined as they are, so the folder has to end in its own separator.
    return ptcl_LoadGraphic(picture, str_Format("%s%s", manager.textureFolder, graphic.fileName), sizeOnly);
}

void copyToPage(const ParticleManager& manager, const ParticleGraphic& graphic, std::span<std::uint32_t> page)
{
    PtclPicture picture;
    // The file is read anew here, and its size must still be the one the place was made for. If
    // not, the place stays blank rather than the copy running over its neighbours.
    if (!loadPicture(manager, graphic, picture, false) || picture.image.width != graphic.width ||
        picture.image.height != graphic.height)
        return;
    // Holds only while the edges are fractions of the whole page, so the copy must come before
    // `trimPage` rescales them.
    const int left = int(graphic.left * kParticlePageSize);
    const int top = int(graphic.top * kParticlePageSize);
    const std::span<const std::uint32_t> pixels = ptclpic_Lock(picture);
    for (int y = 0; y < graphic.height; ++y)
        std::ranges::copy(pixels.subspan(y * graphic.width, graphic.width),
                          &page[(top + y) * kParticlePageSize + left]);
    ptclpic_Unlock(picture);
}

// Those that an empty page can hold, the widest first.
std::vector<ParticleGraphic*> graphicsToPack(const ParticleManager& manager)
{
    // Anything that could not fit on an empty page must stay out, or the loop in
    // `ptclmgr_BuildPages` would never run out of waiting graphics.
    const auto fits = [](int side) { return side > 0 && side <= kParticlePageSize; };
    std::vector<ParticleGraphic*> graphics;
    for (const auto& graphic : manager.graphics) {
        if (ptclmgr_LoadGraphic(manager, *graphic) && fits(graphic->width) && fits(graphic->height))
            graphics.push_back(graphic.get());
    }
    // Equal widths keep their order in the manager's list.
    std::ranges::stable_sort(graphics, std::greater(), &ParticleGraphic::width);
    return graphics;
}

// A power of two, so that places given as fractions of the page scale exactly and every texel is sampled where it
// would be on a whole page.
int sideFor(int texelsInUse)
{
    // 100 texels in use need 116 and get 128; 120 need 136 and get 256, if the whole page is that
    // large.
    return std::min(int(std::bit_ceil(unsigned(texelsInUse + kPageMargin))), kParticlePageSize);
}

// Ends the page's texture past its last picture, and gives the pictures their places on what is left.
std::vector<std::uint32_t> trimPage(ParticlePage& page, std::span<ParticleGraphic* const> packed,
                                    std::span<const std::uint32_t> whole)
{
    // Searched from the right, so the distance to the far end is the number of columns up to and
    // including the last used one.
    const auto lastUsed = std::find_if(page.skyline.rbegin(), page.skyline.rend(), [](int rows) { return rows > 0; });
    page.width = sideFor(int(std::distance(lastUsed, page.skyline.rend())));
    page.height = sideFor(std::ranges::max(page.skyline));
    // On a page cut to half its width, an edge at 0.25 moves to 0.5 and still meets the same
    // texel.
    const float across = float(kParticlePageSize) / float(page.width);
    const float down = float(kParticlePageSize) / float(page.height);
    for (ParticleGraphic* graphic : packed) {
        graphic->left *= across;
        graphic->right *= across;
        graphic->top *= down;
        graphic->bottom *= down;
        graphic->inset = kInsetTexels / float(page.width);
        graphic->insetDown = kInsetTexels / float(page.height);
    }
    std::vector<std::uint32_t> pixels(std::size_t(page.width) * std::size_t(page.height));
    // Rows are a whole page apart in the source but only the trimmed width apart in the result.
    for (int y = 0; y < page.height; ++y)
        std::copy_n(&whole[std::size_t(y) * kParticlePageSize], page.width, &pixels[std::size_t(y) * page.width]);
    return pixels;
}

// Makes one page, and takes what went onto it off the list.
void fillPage(ParticleManager& manager, std::vector<ParticleGraphic*>& waiting)
{
    ParticlePage& page = ptcllist_Append(manager.pages, std::make_unique<ParticlePage>());
    // The first graphic waiting decides the blend; those of other blends wait for a later page.
    page.blend = waiting.front()->blend;
    std::vector<std::uint32_t> pixels(kParticlePageSize * kParticlePageSize);
    std::vector<ParticleGraphic*> packed;
    // Goes on after a graphic that didn't fit, since a narrower or lower one may still find room.
    for (ParticleGraphic* graphic : waiting) {
        if (ptclpage_PlaceGraphic(page, *graphic)) {
            copyToPage(manager, *graphic, pixels);
            packed.push_back(graphic);
        }
    }
    // Relies on the page pointers having been cleared before packing: a stale one would drop its
    // graphic from the list unpacked.
    std::erase_if(waiting, [](const ParticleGraphic* graphic) { return graphic->page != nullptr; });
    std::vector<std::uint32_t> trimmed = trimPage(page, packed, pixels);
    ptclpage_CreateTexture(page, trimmed);
}

BlendSetup blendSetupFor(ParticleBlend blend)
{
    using enum gpu::Blend;
    switch (blend) {
    case ParticleBlend::Additive: return {One, One, true};
    case ParticleBlend::Premult: return {One, InverseSourceAlpha, true};
    // `Mod2x` adds source times destination to itself, so a source of one half leaves the
    // background as it was.
    case ParticleBlend::Mod: return {DestColor, Zero, true};
    case ParticleBlend::Mod2x: return {DestColor, SourceColor, true};
    case ParticleBlend::BumpAdd: return {SourceAlpha, One, true};
    default: return {SourceAlpha, InverseSourceAlpha, true};
    }
}

// For bump pictures the diffuse colour is the light's direction, and the particle's own colour is added as specular.
GMaterial* createMaterial(GTexture* texture, ParticleBlend blend)
{
    using enum gpu::TextureOp;
    using enum gpu::TextureArg;
    constexpr StageOperation kTinted{Modulate, Texture, Diffuse};
    constexpr StageOperation kLit{DotProduct3, Texture, Diffuse};

    MaterialBlock block;
    block.blend = blendSetupFor(blend);
    if (!ptcl_IsBump(blend)) {
        block.stages[0] = {.alpha = kTinted, .color = kTinted};
        return Ghw.CreateMaterialFromBlock(texture, block, APPLYFOG);
    }
    block.stageCount = 2;
    block.stages[0] = {.alpha = kLit, .color = kLit};
    // The second stage passes on the lit colour of the first and takes only its alpha from the
    // picture, tinted by the diffuse alpha.
    block.stages[1] = {.alpha = kTinted, .color = {SelectArg2, Texture, Current}};
    return Ghw.CreateDualMaterialFromBlock(texture, texture, block, APPLYSPECULAR);
}

} // namespace

// The same file under two blends makes two graphics, because a page has just one blend. Each call
// adds a reference that has to be dropped again.
ParticleGraphic& ptclmgr_GetGraphic(ParticleManager& manager, std::string_view fileName, ParticleBlend blend)
{
    for (const auto& graphic : manager.graphics) {
        if (graphic->blend == blend && str_EqualNoCase(graphic->fileName, fileName)) {
            ++graphic->references;
            return *graphic;
        }
    }
    const ParticleGraphic graphic{.fileName = fileName, .blend = blend, .references = 1};
    return ptcllist_Append(manager.graphics, std::make_unique<ParticleGraphic>(graphic));
}

// Reads the size only. On failure the graphic keeps the width and height it had.
bool ptclmgr_LoadGraphic(const ParticleManager& manager, ParticleGraphic& graphic)
{
    PtclPicture picture;
    if (!loadPicture(manager, graphic, picture, true))
        return false;
    // There is always something to dereference, as a successful load never leaves the picture
    // empty.
    const PtclPictureInfo info = *ptclpic_GetInfo(picture);
    graphic.width = info.width;
    graphic.height = info.height;
    return true;
}

void particledef_BindGraphics(ParticleDef& definition)
{
    for (ParticleDefGraphic& graphic : std::span(definition.graphics).first(definition.graphicCount)) {
        for (int i = 0; i < graphic.flipFrames; ++i) {
            // The old reference goes first, so a graphic that only this frame held is destroyed
            // and made anew, without a page until the pages are next built.
            if (graphic.frames[i])
                dropReference(definition.manager, *graphic.frames[i]);
            graphic.frames[i] = &ptclmgr_GetGraphic(definition.manager, frameName(graphic, i + 1), graphic.blend);
        }
    }
}

void ptclmgr_BuildPages(ParticleManager& manager)
{
    ptclmgr_ReleaseGraphics(manager);
    std::vector<ParticleGraphic*> waiting = graphicsToPack(manager);
    // Ends because the first graphic waiting always fits the empty page made for its blend.
    while (!waiting.empty())
        fillPage(manager, waiting);
}

void ptclmgr_ReleaseGraphics(ParticleManager& manager)
{
    for (const auto& page : manager.pages)
        ptclpage_Destroy(*page);
    ptcllist_Clear(manager.pages);
    // The pages are gone by now, and these pointers would dangle.
    for (const auto& graphic : manager.graphics)
        graphic->page = nullptr;
}

// The skyline holds the first free row of each column. A picture rests on the highest column
// beneath it, and the place with the lowest such row wins, the leftmost on a tie. With columns at
// 32, 32, 0, 0, a picture two wide goes to column 2, row 0. Returns false, with nothing changed,
// for another blend or when there is no room.
bool ptclpage_PlaceGraphic(ParticlePage& page, ParticleGraphic& graphic)
{
    if (graphic.blend != page.blend)
        return false;
    int left = 0;
    // Stays at the page's height if no place is found, which makes the height test below refuse
    // the picture.
    int top = kParticlePageSize;
    for (int x = 0; x + graphic.width <= kParticlePageSize; ++x) {
        const int firstFreeRow = std::ranges::max(std::span(page.skyline).subspan(x, graphic.width));
        if (firstFreeRow < top) {
            left = x;
            top = firstFreeRow;
        }
    }
    if (top + graphic.height > kParticlePageSize)
        return false;

    // Every column beneath rises to the picture's bottom, so gaps under it are lost: 8 rows laid
    // over columns at 32 and 10 put both at 40.
    std::fill_n(&page.skyline[left], graphic.width, top + graphic.height);
    graphic.page = &page;
    graphic.left = float(left) / kParticlePageSize;
    graphic.top = float(top) / kParticlePageSize;
    graphic.right = float(left + graphic.width) / kParticlePageSize;
    graphic.bottom = float(top + graphic.height) / kParticlePageSize;
    graphic.inset = graphic.insetDown = kInsetTexels / kParticlePageSize;
    return true;
}

void ptclpage_CreateTexture(ParticlePage& page, std::span<std::uint32_t> pixels)
{
    page.textureName = str_Format("ParticlePage&%d%d", page.blend, pageTexturesMade++);
    // Overwrites the caller's pixels, and needs the trimmed sides to be powers of two.
    if (ptcl_IsBump(page.blend))
        ptclpage_MakeNormalMap(pixels, page.width, page.height, kBumpHeightScale);
    page.texture = Ghw.CreateTexture(page.textureName, pixels, page.width, page.height,
                                     {TextureFlag::ThreeMipmaps, TextureFlag::NeedsAlpha});
    page.material = createMaterial(page.texture, page.blend);
}

// Leaves the material alone; `ptclpage_Destroy` releases that after the texture.
void ptclpage_ReleaseTexture(ParticlePage& page)
{
    Ghw.ReleaseTexture(page.texture);
    page.texture = nullptr;
}

void ptclpage_Destroy(ParticlePage& page)
{
    // The library may have destroyed all its objects since, and put others in their places.
    if (Ghw.FindTexture(page.textureName) != page.texture)
        return;
    ptclpage_ReleaseTexture(page);
    Ghw.ReleaseMaterial(page.material);
    page.material = nullptr;
}

void ptclpage_MakeNormalMap(std::span<std::uint32_t> pixels, int width, int height, float scale)
{
    // The normals are written over the heights, so the neighbours have to be read from a copy.
    const std::vector<std::uint32_t> source(pixels.begin(), pixels.end());
    const auto heightAt = [&](int x, int y) {
        // The lowest byte is the height. The masks wrap around the edges, so column -1 of 256
        // reads column 255; this works for powers of two only.
        return float(source[(y & (height - 1)) * width + (x & (width - 1))] & 0xFF);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const platform::Vec3 normal{-scale * (heightAt(x + 1, y) - heightAt(x - 1, y)),
                                        -scale * (heightAt(x, y - 1) - heightAt(x, y + 1)), 2};
            std::uint32_t& pixel = pixels[y * width + x];
            // The picture's alpha is kept, as the material still draws with it.
            pixel = (pixel & 0xFF000000) | ptcl_VectorAsColor(normalize(normal));
        }
    }
}

std::uint32_t ptcl_VectorAsColor(platform::Vec3 vector)
{
    // Maps -1 to 0 and 1 to 255. The clamp keeps a component slightly out of range from spilling
    // into the next channel.
    const auto channel = [](float value) { return std::clamp(math_FloatToInt((value + 1) * 127.5f), 0, 255); };
    return channel(vector.x) << 16 | channel(vector.y) << 8 | channel(vector.z);
}
