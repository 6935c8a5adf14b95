/*
 * Switches drawing between the back buffer and off-screen targets. Init only checks what the
 * device can do; make creates the texture and depth buffer when deviceTexture is first asked for
 * them. Select records the current destination and Deselect returns to it, unless SaveRenderTarget
 * has set savedForPass, which then takes over that role until RestoreRenderTarget. Around a device
 * reset, ReleaseAll empties every live target and RecreateAll runs Init on them again.
 */
#include "graphics/brelk/target.h"

#include "core/base/format.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/log.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace {

// Set between Ghw.SaveRenderTarget and Ghw.RestoreRenderTarget.
std::optional<DrawDestination> savedForPass;

void setDepthTesting(bool on)
{
    brelk_Device.device->setRenderState(gpu::RenderState::DepthEnable, on);
}

gpu::Format targetColorFormat()
{
    const gpu::Format backBuffer = brelk_Device.parameters.backBufferFormat;
    // The alpha format is chosen when the back buffer is X8R8G8B8 or the device supports it for
    // textures; otherwise the target shares the back buffer's format.
    const bool fullColor = backBuffer == gpu::Format::X8R8G8B8 || gpu::supportsTextureFormat(gpu::Format::A8R8G8B8);
    return fullColor ? gpu::Format::A8R8G8B8 : backBuffer;
}

GhwResult logSelectFailure(std::string_view call, GhwResult result)
{
    brelk_Log(str_Format("GTarget::Select()   Error calling %s()   (%08x)\n", call, result));
    return result;
}

// The depth formats that go with a colour format, in the order they are tried.
std::span<const gpu::Format> depthFormatsFor(gpu::Format colorFormat)
{
    using enum gpu::Format;
    static constexpr std::array kDeepFormats{D24S8, D24X8, D32, D16};
    static constexpr std::array kShallowFormats{D16, D15S1};
    // Any colour format other than A8R8G8B8 gets the 16-bit depth formats.
    return colorFormat == A8R8G8B8 ? std::span<const gpu::Format>(kDeepFormats) : kShallowFormats;
}

} // namespace

DrawDestination DrawDestination::Current()
{
    return {brelk_Device.device->renderTarget(), brelk_Device.device->viewport()};
}

bool DrawDestination::Restore() const
{
    return brelk_Device.device->setRenderTarget(target) && brelk_Device.device->setViewport(viewport);
}

std::unique_ptr<gpu::DepthBuffer> brelk_CreateDepthBuffer(int width, int height, gpu::Format colorFormat)
{
    for (const gpu::Format format : depthFormatsFor(colorFormat)) {
        if (auto buffer = brelk_Device.device->createDepthBuffer(width, height, format))
            return buffer;
    }
    return nullptr;
}

GhwResult GTarget::Init()
{
    // Init can be repeated on a target that already holds something. If a check below fails,
    // wanted stays false and deviceTexture answers null.
    Release();
    const gpu::Format format = targetColorFormat();
    const bool fits = columns > 0 && rows > 0 && columns <= gpu::kAdapterCaps.maxTextureWidth &&
                      rows <= gpu::kAdapterCaps.maxTextureHeight;
    if (!brelk_Device.device || !fits || !gpu::supportsTextureFormat(format))
        return GhwResult::NoTargetTexture;
    if (withDepth && std::ranges::none_of(depthFormatsFor(format), gpu::supportsDepthFormat))
        return GhwResult::NoDepthFormat;
    wanted = true;
    return GhwResult::Ok;
}

bool GTarget::make() const
{
    if (!made) {
        // Set before the attempt, so that a failure is not tried again at every use; only Release,
        // which Init also calls, clears it.
        made = true;
        const gpu::Format format = targetColorFormat();
        texture = brelk_Device.device->createTargetTexture(columns, rows, format);
        if (texture && withDepth)
            depth = brelk_CreateDepthBuffer(columns, rows, format);
    }
    return texture != nullptr;
}

gpu::Texture* GTarget::deviceTexture() const
{
    return wanted && make() ? texture.get() : nullptr;
}

void GTarget::Release()
{
    wanted = made = false;
    previous.reset();
    texture.reset();
    depth.reset();
}

GhwResult GTarget::Select(std::uint32_t clearColor, float clearDepth)
{
    if (!deviceTexture()) {
        brelk_Log("GTarget::Select()   m_pTex is NULL\n");
        return GhwResult::Failed;
    }
    gpu::Device& device = *brelk_Device.device;
    const DrawDestination current = DrawDestination::Current();
    // Selecting a target that is already selected must not record the target itself as the place
    // to go back to. During a saved pass nothing is recorded, because RestoreRenderTarget does the
    // going back.
    if (!savedForPass && current.target.texture != texture.get())
        previous = current;
    if (!device.setRenderTarget({.texture = texture.get(), .depth = depth.get()}))
        return logSelectFailure("SetRenderTarget", GhwResult::TargetSwitchFailed);
    if (!device.setViewport({0, 0, columns, rows, current.viewport.minZ, current.viewport.maxZ}))
        return logSelectFailure("SetViewport", GhwResult::ViewportFailed);

    if (!depth)
        setDepthTesting(false);
    // The colour is kept when the caller passes kKeepTargetColor, but an existing depth buffer is
    // cleared at every selection.
    const gpu::ClearFlags planes =
        (clearColor != kKeepTargetColor ? gpu::kClearTarget : 0) | (depth ? gpu::kClearDepth : 0);
    if (planes != 0)
        device.clear(planes, clearColor, clearDepth);
    return GhwResult::Ok;
}

GhwResult GTarget::Deselect()
{
    // Looks at the flags instead of calling deviceTexture, which would create the texture just to
    // leave it.
    if (!wanted || (made && !texture))
        return GhwResult::Failed;
    // The destination and the depth testing are left to RestoreRenderTarget.
    if (savedForPass)
        return GhwResult::Ok;
    // The exchange empties previous even if Restore fails, so each recorded destination is used
    // once, and a second Deselect in a row gives TargetRestoreFailed.
    if (!previous || !std::exchange(previous, std::nullopt)->Restore())
        return GhwResult::TargetRestoreFailed;
    if (!depth)
        setDepthTesting(true);
    return GhwResult::Ok;
}

void GTarget::ReleaseAll()
{
    // A destination saved before the reset must not be restored after it.
    savedForPass.reset();
    ForEach<GTarget>([](GTarget& target) { target.Release(); });
}

void GTarget::RecreateAll()
{
    ForEach<GTarget>([](GTarget& target) { target.Init(); });
}

GTarget* GhwLibrary::CreateTarget(int width, int height)
{
    return CreateTargetEx(width, height, true);
}

GTarget* GhwLibrary::CreateTargetEx(int width, int height, bool withDepth)
{
    auto* target = new GTarget(width, height, withDepth);
    // The caller gets an object even when Init fails; the failure shows later, when Select answers
    // Failed.
    target->Init();
    return target;
}

GhwResult GhwLibrary::ReleaseTarget(GTarget* target)
{
    // The registry is searched by address, so null or an already deleted target ends here and is
    // not deleted again.
    if (!GObject::IsLive(target))
        return GhwResult::Failed;
    delete target;
    return GhwResult::Ok;
}

GhwResult GhwLibrary::SelectTarget(GTarget* target, std::uint32_t clearColor, float clearDepth)
{
    return target ? target->Select(clearColor, clearDepth) : GhwResult::Failed;
}

GhwResult GhwLibrary::DeselectTarget(GTarget* target)
{
    return target ? target->Deselect() : GhwResult::Failed;
}

void GhwLibrary::SetTargetTexture(const GTarget* target, int stage)
{
    if (brelk_Device.device)
        brelk_Device.device->setTexture(stage, target ? target->deviceTexture() : nullptr);
}

void GhwLibrary::SaveRenderTarget()
{
    if (brelk_Device.device)
        savedForPass = DrawDestination::Current();
}

void GhwLibrary::RestoreRenderTarget()
{
    // With nothing saved, the call still turns depth testing on.
    if (!brelk_Device.device || (savedForPass && !savedForPass->Restore()))
        return;
    setDepthTesting(true);
    savedForPass.reset();
}
