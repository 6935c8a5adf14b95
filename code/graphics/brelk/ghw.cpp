// The entries of Ghw that check their arguments and pass them on to the device or to an object.

#include "graphics/brelk/ghw.h"

#include "core/base/function_ref.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/front_end.h"
#include "graphics/brelk/log.h"

namespace {

// The lookup comes first, so for a name already taken init never runs and the flags passed here
// are dropped along with the size and pixels. The lambdas handed in capture their caller's
// arguments by reference, which holds because init is called before this function returns.
GTexture* findOrCreateTexture(std::string_view name, TextureFlags flags, FunctionRef<void(GTexture&)> init)
{
    if (GTexture* existing = GTexture::FindByName(name))
        return existing;
    auto* texture = new GTexture(name);
    // Nothing here looks at whether init managed to fill the texture: the new object goes to the
    // caller either way and ends with ReleaseTexture.
    init(*texture);
    texture->SetFlags(flags);
    return texture;
}

// The result has two levels. An empty optional means that no override is set, while an optional
// that holds null is a set override whose value is null. Slots that keep no texture, Stencil among
// them, give a null pointer, which callers have to test before they write.
std::optional<GTextureBase*>* textureOverride(MaterialOverride slot)
{
    switch (slot) {
    case MaterialOverride::Texture0: return &brelk_State.textureOverrides[0];
    case MaterialOverride::Texture1: return &brelk_State.textureOverrides[1];
    default: return nullptr;
    }
}

} // namespace

GhwResult GhwLibrary::Init()
{
    return brelk_Device.Create();
}

GhwResult GhwLibrary::Shutdown()
{
    return brelk_Device.ReleaseD3D();
}

int GhwLibrary::GetAdapterCount()
{
    return brelk_Device.adapterCount;
}

const char* GhwLibrary::GetAdapterName(int adapter)
{
    // Null also while `started` is false. Every accepted index gives the same description, because
    // it comes from the one kAdapterInfo.
    return brelk_Device.started && brelk_Device.hasAdapter(adapter) ? gpu::kAdapterInfo.description : nullptr;
}

GhwResult GhwLibrary::GetAdapterGuid(int adapter, GhwGuid& guid)
{
    // Not being started wins over a bad index, and guid is written only after both tests pass, so
    // on failure the caller's value stays as it was.
    if (!brelk_Device.started)
        return GhwResult::NotOpen;
    if (!brelk_Device.hasAdapter(adapter))
        return GhwResult::BadArgument;
    guid = gpu::kAdapterInfo.identifier;
    return GhwResult::Ok;
}

GhwCaps GhwLibrary::GetAdapterCaps(int adapter)
{
    return brelk_Device.CheckAAModes(adapter);
}

GhwCaps GhwLibrary::GetDeviceCaps()
{
    return brelk_Device.GetCaps();
}

GhwResult GhwLibrary::TestDisplayFormat(int adapter, int width, int height, int bitsPerPixel)
{
    if (!brelk_Device.started || !brelk_Device.hasAdapter(adapter))
        return GhwResult::Failed;
    return GhwDevice::TestDisplayFormats(gpu::kAdapterInfo, width, height, bitsPerPixel);
}

void GhwLibrary::Log(std::string_view text)
{
    brelk_Log(text);
}

void GhwLibrary::SetDeviceCallbacks(void (*release)(), void (*restore)())
{
    brelk_Device.beforeReset = release;
    brelk_Device.afterReset = restore;
}

bool GhwLibrary::HandleWindowMessage(const platform::Message&)
{
    return false;
}

gpu::Device* GhwLibrary::GetDevice()
{
    // Borrowed: brelk_Device keeps ownership, so the pointer must not be deleted or kept past the
    // closing of the device.
    return brelk_Device.device.get();
}

GhwResult GhwLibrary::SetMaterialOverride(MaterialOverride slot, GTextureBase* texture)
{
    // A null texture is stored like any other and then counts as a set override;
    // ClearMaterialOverride is the way to take it away. Stencil has no texture slot, so this
    // overload answers Failed for it, and the one taking a StencilMode has to be used.
    std::optional<GTextureBase*>* override = textureOverride(slot);
    if (!override)
        return GhwResult::Failed;
    *override = texture;
    return GhwResult::Ok;
}

GhwResult GhwLibrary::SetMaterialOverride(StencilMode mode)
{
    brelk_State.stencilOverride = mode;
    return GhwResult::Ok;
}

GhwResult GhwLibrary::ClearMaterialOverride(MaterialOverride slot)
{
    // Stencil is picked out first because textureOverride gives null for it and the call would end
    // in Failed. Clearing a slot that has no override is still Ok.
    if (slot == MaterialOverride::Stencil)
        brelk_State.stencilOverride.reset();
    else if (std::optional<GTextureBase*>* override = textureOverride(slot))
        override->reset();
    else
        return GhwResult::Failed;
    return GhwResult::Ok;
}

GTexture* GhwLibrary::CreateTexture(std::string_view name, Pixels pixels, int width, int height, TextureFlags flags)
{
    return findOrCreateTexture(name, flags,
                               [&](GTexture& texture) { texture.InitFromPixels(width, height, pixels, flags); });
}

GTexture* GhwLibrary::CreateTextureFromIndexed(std::string_view name, std::span<const std::uint8_t> indices,
                                               Pixels palette, int width, int height, TextureFlags flags)
{
    return findOrCreateTexture(
        name, flags, [&](GTexture& texture) { texture.InitFromIndexed(width, height, indices, palette, flags); });
}

GTexture* GhwLibrary::CreateTextureFromFile(std::string_view fileName, TextureFlags flags)
{
    // The file name doubles as the texture's name, so asking for the same name again returns the
    // existing texture without another InitFromFile.
    return findOrCreateTexture(fileName, flags, [&](GTexture& texture) { texture.InitFromFile(fileName, flags); });
}

GTexture* GhwLibrary::CreateTextureFromMemory(std::string_view name, ByteSpan file, TextureFlags flags)
{
    if (GTexture* existing = GTexture::FindByName(name))
        return existing;
    // Unlike findOrCreateTexture, this entry can give up on a new texture, so a unique_ptr holds
    // it. If InitFromMemory leaves no device texture, the object is destroyed on return and the
    // caller gets null; otherwise release hands ownership over.
    auto texture = std::make_unique<GTexture>(name);
    texture->InitFromMemory(file, flags);
    texture->SetFlags(flags);
    return texture->deviceTexture() ? texture.release() : nullptr;
}

GTexture* GhwLibrary::FindTexture(std::string_view name)
{
    return GTexture::FindByName(name);
}

GhwResult GhwLibrary::LoadTexturePixels(GTexture* texture, Pixels pixels)
{
    if (!GTexture::IsValid(texture))
        return GhwResult::UnknownObject;
    return brelk_ResultOf(texture->LoadPixels(pixels));
}

GhwResult GhwLibrary::GetTextureSize(const GTexture* texture, int& width, int& height)
{
    if (!GTexture::IsValid(texture))
        return GhwResult::UnknownObject;
    const GhwSize size = texture->GetSize();
    width = size.width;
    height = size.height;
    return GhwResult::Ok;
}

GhwResult GhwLibrary::GetTexturePixels(const GTexture* texture, std::span<std::uint32_t> pixels, int level)
{
    if (!GTexture::IsValid(texture))
        return GhwResult::UnknownObject;
    return brelk_ResultOf(texture->CopyPixels(pixels, level));
}

GhwResult GhwLibrary::ReleaseTexture(GTexture* texture)
{
    if (!GTexture::IsValid(texture))
        return GhwResult::UnknownObject;
    delete texture;
    return GhwResult::Ok;
}

std::int64_t GhwLibrary::GetTextureMemoryStats(TextureStat stat)
{
    switch (stat) {
    case TextureStat::BytesHeld: return GTexture::BytesHeld();
    case TextureStat::BytesUsedThisFrame: return GTexture::BytesUsedThisFrame();
    }
    // Reached only by a value outside the two enumerators, such as one cast from a number.
    return 0;
}

GMaterial* GhwLibrary::CreateMaterial(GTextureBase* texture, MaterialCode code)
{
    auto* material = new GMaterial({texture});
    material->SetCode(code);
    return material;
}

GMaterial* GhwLibrary::CreateDualMaterial(GTextureBase* first, GTextureBase* second, MaterialCode code, PairMode mode)
{
    auto* material = new GMaterial({first, second});
    material->SetDualCode(code, mode);
    return material;
}

GMaterial* GhwLibrary::CreateMaterialFromBlock(GTextureBase* texture, const MaterialBlock& block, MaterialCode code)
{
    return CreateDualMaterialFromBlock(texture, nullptr, block, code);
}

GMaterial* GhwLibrary::CreateDualMaterialFromBlock(GTextureBase* first, GTextureBase* second,
                                                   const MaterialBlock& block, MaterialCode code)
{
    return CreateDualMaterialFromBlockEx(first, second, block, gpu::PixelProgram::None, code);
}

GMaterial* GhwLibrary::CreateDualMaterialFromBlockEx(GTextureBase* first, GTextureBase* second,
                                                     const MaterialBlock& block, gpu::PixelProgram program,
                                                     MaterialCode code)
{
    return CreateQuadMaterialFromBlock({first, second}, block, program, code);
}

// The other block entries end here. CreateMaterialFromBlock adds a null second texture,
// CreateDualMaterialFromBlock adds PixelProgram::None, and the Ex form puts its two textures into
// a StageTextures, so a change here reaches all four.
GMaterial* GhwLibrary::CreateQuadMaterialFromBlock(const StageTextures& textures, const MaterialBlock& block,
                                                   gpu::PixelProgram program, MaterialCode code)
{
    auto* material = new GMaterial(textures);
    material->SetBlock(block, code);
    material->SetShader(program);
    return material;
}

GhwResult GhwLibrary::SetMaterial(const GMaterial* material, MaterialCode extraFlags)
{
    // Only null is turned away, without the IsValid test that ReleaseMaterial makes, so the
    // material still has to be alive.
    if (!material)
        return GhwResult::UnknownObject;
    material->Apply(extraFlags);
    return GhwResult::Ok;
}

GhwResult GhwLibrary::ReleaseMaterial(GMaterial* material)
{
    if (!GMaterial::IsValid(material))
        return GhwResult::UnknownObject;
    // The pen keeps a bare pointer to its material. It is cleared before the delete, or the pen
    // would go on pointing to a destroyed object. Copies of the pointer that the caller holds are
    // not touched.
    if (brelk_Pen.material == material)
        brelk_Pen.material = nullptr;
    delete material;
    return GhwResult::Ok;
}

GImage* GhwLibrary::CreateImage()
{
    return new GImage;
}

GhwResult GhwLibrary::DestroyImage(GImage* image)
{
    // The pointer is tested before it is deleted, so one that GObject no longer counts as live is
    // answered with Failed.
    if (!GObject::IsLive(image))
        return GhwResult::Failed;
    delete image;
    return GhwResult::Ok;
}

GhwResult GhwLibrary::InitImage(GImage* image, Pixels pixels, int width, int height, MaterialCode code,
                                TextureFlags flags)
{
    return image ? image->BuildTiles(pixels, width, height, code, flags) : GhwResult::Failed;
}

GhwResult GhwLibrary::InitImageFrames(GImage* image, Pixels pixels, int width, int height, int frameHeight,
                                      MaterialCode code, TextureFlags flags)
{
    return image ? image->InitFrames(pixels, width, height, frameHeight, code, flags) : GhwResult::Failed;
}

GhwResult GhwLibrary::DrawImage(const GImage* image, const GhwRect& rect, std::uint32_t color)
{
    return image ? image->DrawStretched(rect, color) : GhwResult::Failed;
}

GhwResult GhwLibrary::DrawImageFrame(const GImage* image, const GhwRect& rect, std::uint32_t color, int frame)
{
    return image ? image->DrawFrame(rect, color, frame) : GhwResult::Failed;
}

GhwResult GhwLibrary::DrawImageClipped(const GImage* image, const GhwQuad& quad, std::uint32_t color, int frame)
{
    return image ? image->DrawClipped(quad, color, frame) : GhwResult::Failed;
}

GFont* GhwLibrary::CreateFont()
{
    return new GFont;
}

void GhwLibrary::DestroyFont(GFont* font)
{
    // With no result to return, a pointer that is not live is passed over silently, where
    // DestroyImage would say Failed.
    if (GObject::IsLive(font))
        delete font;
}

GhwResult GhwLibrary::LoadFont(GFont* font, ByteSpan file)
{
    return font ? font->InitFromMemory(file) : GhwResult::Failed;
}

void GhwLibrary::ReleaseFontPages(GFont* font)
{
    if (font)
        font->ReleasePages();
}

GhwResult GhwLibrary::DrawText(const GFont* font, float x, float y, std::uint32_t color, std::string_view text,
                               float scaleX, float scaleY, TextFlags flags)
{
    return font ? font->DrawText(x, y, color, text, scaleX, scaleY, flags) : GhwResult::Failed;
}

GhwSize GhwLibrary::MeasureText(const GFont* font, std::string_view text)
{
    // Without a font the size is a default GhwSize, so the caller gets no separate sign that the
    // font was null.
    return font ? font->MeasureText(text) : GhwSize{};
}

GhwSize GhwLibrary::MeasureChar(const GFont* font, char character)
{
    return font ? font->MeasureChar(character) : GhwSize{};
}
