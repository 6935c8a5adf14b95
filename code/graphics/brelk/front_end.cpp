// The life of the device, the frame, and the current values.

#include "graphics/brelk/front_end.h"

#include "core/base/fixed.h"
#include "core/base/format.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/immediate.h"
#include "graphics/brelk/log.h"
#include "platform/window.h"

#include <algorithm>
#include <cmath>
#include <utility>

GhwPen brelk_Pen;

namespace {

using gpu::RenderState;
using gpu::StageState;

// A material's place in this table is also its place in frontEnd.stdMaterials, so a new row is
// created and found without further changes.
constexpr struct {
    StdMaterial id;
    MaterialCode code;
    StencilMode stencil = StencilMode::Ignore;
} kStdMaterials[] = {
    {StdMaterial::Opaque, kFlatOpaque | NATIVE2X},
    {StdMaterial::Blended, kFlatBlended},
    {StdMaterial::Multiply, COLOR_ITERATED | ASRC_ITERATED | AFUNC_MULTIPLY},
    {StdMaterial::MultiplyDouble, COLOR_ITERATED | ASRC_ITERATED | AFUNC_MULTIPLYDBL},
    {StdMaterial::BlendedOnTop, ASRC_ITERATED | AFUNC_BLEND | NOCHECKDEPTH},
    {StdMaterial::Additive, COLOR_ITERATED | ASRC_ITERATED | AFUNC_ADD},
    {StdMaterial::StencilMark, COLOR_ITERATED | AFUNC_DEST, StencilMode::Raise},
};

// Written after each opening or reset of the device. Depth and stencil stay enabled for good:
// ApplyState switches them off in effect by choosing a comparison that passes everything.
constexpr struct {
    RenderState state;
    gpu::StateValue value;
} kDefaultRenderStates[] = {
    {RenderState::Dither, true},
    {RenderState::SpecularEnable, false},
    {RenderState::Ambient, 0x88888888},
    {RenderState::ColorVertex, true},
    {RenderState::Clipping, true},
    {RenderState::Lighting, false},
    {RenderState::DepthEnable, true},
    {RenderState::DepthFunc, gpu::Compare::LessEqual},
    {RenderState::StencilEnable, true},
    {RenderState::CullMode, gpu::Cull::None},
    {RenderState::SoftwareVertexProcessing, false},
};

// Stands for the set with the stage's own number.
constexpr std::uint32_t kOwnCoordSet = 0xFFFFFFFF;

// SetTexCoordMode looks a mode up here. A mode without a row would be remembered but leave the
// device as it was.
constexpr struct {
    TexCoordMode mode;
    std::uint32_t source;
    gpu::CoordTransform transform;
} kTexCoordSetups[] = {
    {TexCoordMode::Own, kOwnCoordSet, gpu::CoordTransform::Off},
    {TexCoordMode::Set0, 0, gpu::CoordTransform::Off},
    {TexCoordMode::Set1, 1, gpu::CoordTransform::Off},
    {TexCoordMode::Set2, 2, gpu::CoordTransform::Off},
    {TexCoordMode::Set3, 3, gpu::CoordTransform::Off},
    {TexCoordMode::OwnTransformed2, kOwnCoordSet, gpu::CoordTransform::Two},
    {TexCoordMode::OwnTransformed3, kOwnCoordSet, gpu::CoordTransform::Three},
    {TexCoordMode::CameraPosition2, gpu::kCoordCameraPosition, gpu::CoordTransform::Two},
    {TexCoordMode::CameraPosition3, gpu::kCoordCameraPosition, gpu::CoordTransform::Three},
    {TexCoordMode::CameraPositionProjected, gpu::kCoordCameraPosition, gpu::CoordTransform::ThreeProjected},
    {TexCoordMode::Reflection2, gpu::kCoordCameraReflection, gpu::CoordTransform::Two},
    {TexCoordMode::Reflection3, gpu::kCoordCameraReflection, gpu::CoordTransform::Three},
    {TexCoordMode::ReflectionProjected, gpu::kCoordCameraReflection, gpu::CoordTransform::ThreeProjected},
};

// The defaults describe no fog at all, which is what the normal and thin sets hold until
// SetFogRange is called.
struct GhwFogSet {
    gpu::FogMode tableMode = gpu::FogMode::None;
    gpu::FogMode vertexMode = gpu::FogMode::None;
    bool byRange = false;
    float start = 0;
    float end = 0;
    float density = 0;
};

// Stands in for ranges that cannot be computed. The start and end differ by 1, so linear fog has
// no division by zero, and nothing nearer than 1000 is fogged.
constexpr GhwFogSet kDistantFog{.vertexMode = gpu::FogMode::Linear, .start = 1000, .end = 1001};

// The modes last set, so that setting them again costs nothing. They hold only until the device is reset or reopened.
struct RememberedModes {
    std::optional<GhwFogMode> fog;
    std::array<std::optional<TexCoordMode>, gpu::kTextureStages> texCoords;
};

// Values that must outlast the device. A reset loses what the device was told, and
// setDefaultStates sends the alpha reference and the gamma ramp again from here.
struct FrontEnd {
    platform::Window* window = nullptr;
    bool inScene = false;
    std::array<GMaterial*, std::size(kStdMaterials)> stdMaterials{};
    int alphaRef = 0;
    float clearDepth = 0;
    std::uint32_t clearColor = 0;
    std::uint32_t fogColor = 0;
    GhwFogSet normalFog;
    GhwFogSet thinFog;
    RememberedModes modes;
    // Empty until SetGamma is called; until then the device keeps the ramp it has.
    std::optional<gpu::GammaRamp> gammaRamp;
};

FrontEnd frontEnd;

void createStdMaterials()
{
    for (std::size_t i = 0; i < std::size(kStdMaterials); ++i) {
        frontEnd.stdMaterials[i] = Ghw.CreateMaterial(nullptr, kStdMaterials[i].code);
        frontEnd.stdMaterials[i]->SetStencilMode(kStdMaterials[i].stencil);
    }
}

// Images and fonts go first, or they would keep pointers to what is destroyed after them.
void destroyMaterialsAndTextures()
{
    GImage::DestroyAll();
    // The font objects stay and keep their metrics, but they draw nothing until they are
    // initialised again.
    GObject::ForEach<GFont>([](GFont& font) { font.ReleasePages(); });
    GMaterial::DestroyAll();
    GTexture::DestroyAll();
    // These pointers would dangle after DestroyAll. GetStdMaterial returns null until
    // createStdMaterials runs again.
    frontEnd.stdMaterials = {};
}

// Puts a new or freshly reset device into the state the rest of the code counts on, and forgets
// what was known about the old one.
void setDefaultStates(gpu::Device& device)
{
    constexpr int kMaxAnisotropy = 2;
    for (const auto& [state, value] : kDefaultRenderStates)
        device.setRenderState(state, value);
    for (const int stage : {0, 1}) {
        // The filters set here hold until the next ApplyState, which writes its own because
        // reapply is set below.
        device.setStageState(stage, StageState::MinFilter, gpu::Filter::Linear);
        device.setStageState(stage, StageState::MagFilter, gpu::Filter::Linear);
        device.setStageState(stage, StageState::MaxMipLevel, 0);
        device.setStageState(stage, StageState::CoordIndex, stage);
        device.setStageState(stage, StageState::MipFilter, gpu::Filter::Point);
        device.setStageState(stage, StageState::MaxAnisotropy, kMaxAnisotropy);
        device.setStageState(stage, StageState::MipBias, 0.0f);
    }
    Ghw.SetAlphaRef(frontEnd.alphaRef);
    if (frontEnd.gammaRamp)
        device.setGammaRamp(*frontEnd.gammaRamp);
    // If the old modes were still remembered, SetFogMode and SetTexCoordMode would take a repeated
    // mode for one already set and skip the write.
    frontEnd.modes = {};
    frontEnd.inScene = false;
    brelk_State.reapply = true;
}

// Gives up the immediate rings before the reset and makes them again once it has succeeded. After
// a failure the rings are gone and no states have been written, so another reset has to succeed
// before drawing.
GhwResult resetDevice()
{
    brelk_ReleaseImmediateRings();
    frontEnd.modes = {};
    if (brelk_Device.Reset() != GhwResult::Ok)
        return GhwResult::Failed;
    brelk_CreateImmediateRings();
    setDefaultStates(*brelk_Device.device);
    return GhwResult::Ok;
}

void placeWindow()
{
    const gpu::PresentParameters& picture = brelk_Device.parameters;
    if (picture.windowed)
        platform::placeWindowed(picture.width, picture.height);
    else
        platform::placeFullScreen(picture.width, picture.height);
}

// Leaves the colour to the state image, because ApplyState compares against it and would not
// notice a direct write. Setting the colour again also undoes the grey or black that useVertexFog
// may have put there.
void writeFog(gpu::Device& device, const GhwFogSet& fog)
{
    device.setRenderState(RenderState::FogTableMode, fog.tableMode);
    device.setRenderState(RenderState::FogVertexMode, fog.vertexMode);
    device.setRenderState(RenderState::FogStart, fog.start);
    device.setRenderState(RenderState::FogEnd, fog.end);
    device.setRenderState(RenderState::FogDensity, fog.density);
    device.setRenderState(RenderState::RangeFog, fog.byRange);
    brelk_State.wanted.fogColor = frontEnd.fogColor;
}

// Switches off both kinds of computed fog, so that the amount comes with the vertices and just the
// colour is chosen here. Start, end and density keep their old values on the device.
void useVertexFog(gpu::Device& device, std::uint32_t color)
{
    device.setRenderState(RenderState::FogTableMode, gpu::FogMode::None);
    device.setRenderState(RenderState::FogVertexMode, gpu::FogMode::None);
    brelk_State.wanted.fogColor = color;
}

// Linear fog is computed at the vertices from start to end. Exponential fog ignores start: an end
// of 100 gives a density of about 4.16 / 100 = 0.0416. The caller must rule out an end of 0 for
// it, as SetFogRange does.
GhwFogSet fogBetween(float start, float end, FogKind kind)
{
    if (kind != FogKind::Exponential)
        return {.vertexMode = gpu::FogMode::Linear, .byRange = true, .start = start, .end = end};

    // At the end distance 1/64 of the colour is left.
    GhwFogSet fog{.density = std::log(64.0f) / end};
    (Ghw.GetDeviceCaps().tableFog ? fog.tableMode : fog.vertexMode) = gpu::FogMode::Exponential;
    return fog;
}

// Entry i is 65535 * (i / last) ^ gamma, so gamma 1 is a straight line and gamma 2 gives the
// middle about a quarter of the full level. The ends stay at 0 and 65535.
gpu::GammaRamp gammaRamp(double gamma)
{
    constexpr double kTopLevel = 65535;
    gpu::GammaRamp ramp;
    const double brightest = std::pow(double(ramp.size() - 1), gamma);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] =
            std::uint16_t(math_FloatToInt(std::min(std::pow(double(i), gamma) * kTopLevel / brightest, kTopLevel)));
    return ramp;
}

} // namespace

// Also discards the materials, textures and images left from before, so pointers to them must not
// be used afterwards. When the device cannot be created, the window on record and the existing
// objects are left alone.
GhwResult GhwLibrary::OpenDevice(platform::Window* window, const GhwDisplayMode& mode)
{
    if (!window)
        return GhwResult::NotAWindow;
    if (const GhwResult result = brelk_Device.CreateDevice(mode); result != GhwResult::Ok)
        return result;
    frontEnd.window = window;
    placeWindow();
    brelk_CreateImmediateRings();
    destroyMaterialsAndTextures();

    const GhwCaps caps = GetDeviceCaps();
    // The limits of the new device have to be in place before the standard materials are created.
    GTexture::SetMaxSize(caps.maxTextureWidth, caps.maxTextureHeight);
    GMaterial::SetMaxTextures(caps.maxSimultaneousTextures);
    createStdMaterials();
    setDefaultStates(*GetDevice());
    brelk_State.wanted.cull = gpu::Cull::None;
    return GhwResult::Ok;
}

GhwResult GhwLibrary::CloseDevice()
{
    // Runs first, so that the leak report below lists what is left after the library has cleared
    // up its own materials and textures.
    destroyMaterialsAndTextures();
    brelk_ReleaseImmediateRings();
    GObject::ReportLeaks();
    brelk_Device.Destroy();
    return GhwResult::Ok;
}

GhwResult GhwLibrary::ResetDevice(platform::Window* window, int width, int height)
{
    frontEnd.window = window;
    // The size is stored before the reset and stays even if that fails, so a later reset by
    // CheckDevice uses it too.
    brelk_Device.parameters.width = width;
    brelk_Device.parameters.height = height;
    const GhwResult result = resetDevice();
    if (result == GhwResult::Ok)
        placeWindow();
    return result;
}

// Meant to be called repeatedly while the device is not ready, since this is where a device that
// needs a reset gets one.
GhwResult GhwLibrary::CheckDevice()
{
    if (!GetDevice())
        return GhwResult::NotOpen;
    switch (GetDevice()->status()) {
    case gpu::DeviceStatus::Ready: return GhwResult::Ok;
    case gpu::DeviceStatus::Lost: return GhwResult::DeviceLost;
    // The call that resets returns Failed even if the reset worked. The next call returns Ok once
    // the device reports that it is ready.
    case gpu::DeviceStatus::NeedsReset: resetDevice(); break;
    }
    return GhwResult::Failed;
}

GhwResult GhwLibrary::DestroyAllObjects()
{
    brelk_Log("Call to: Ghw.DestroyAllObjects\n");
    // Reported before anything is destroyed, so the list shows what was alive at the time of the
    // call.
    GObject::ReportLeaks();
    destroyMaterialsAndTextures();
    // The standard materials are new objects now, so pointers obtained earlier from GetStdMaterial
    // must be fetched again.
    createStdMaterials();
    return GhwResult::Ok;
}

GMaterial* GhwLibrary::GetStdMaterial(StdMaterial id)
{
    for (std::size_t i = 0; i < std::size(kStdMaterials); ++i) {
        if (kStdMaterials[i].id == id)
            return frontEnd.stdMaterials[i];
    }
    return nullptr;
}

void GhwLibrary::SetGamma(float gamma)
{
    // Beyond this range the ramp would be all black or all white.
    constexpr float kLeastGamma = 0.01f;
    constexpr float kGreatestGamma = 100;
    brelk_Log(str_Format("Setting Gamma to %f\n", gamma));
    // Values out of range count as 1, and so does a NaN, which fails both comparisons. The ramp is
    // kept even without a device and is sent when one is opened.
    frontEnd.gammaRamp = gammaRamp(gamma >= kLeastGamma && gamma <= kGreatestGamma ? gamma : 1);
    if (GetDevice())
        GetDevice()->setGammaRamp(*frontEnd.gammaRamp);
}

GhwResult GhwLibrary::BeginScene()
{
    if (!GetDevice())
        return GhwResult::Failed;
    // A second call without EndScene changes nothing, so the rings are not restarted in the middle
    // of a scene.
    if (frontEnd.inScene)
        return GhwResult::AlreadyInScene;
    if (!GetDevice()->beginScene())
        return GhwResult::Failed;
    frontEnd.inScene = true;
    brelk_State.reapply = true;
    brelk_RestartImmediateRings();
    return GhwResult::Ok;
}

GhwResult GhwLibrary::EndScene()
{
    gpu::Device* device = GetDevice();
    // Cleared even when the device is gone, or a later BeginScene would report that it is already
    // in a scene.
    frontEnd.inScene = false;
    if (!device)
        return GhwResult::NotOpen;
    // Unbinds textures, buffers and the pixel program, so that none of them stays in use by the
    // device after the scene.
    device->setTexture(0, nullptr);
    device->setTexture(1, nullptr);
    device->setVertexBuffer(nullptr, 0);
    device->setIndexBuffer(nullptr, 0);
    device->setPixelProgram(gpu::PixelProgram::None);
    return brelk_ResultOf(device->endScene());
}

GhwResult GhwLibrary::Present()
{
    // Counts the frame and resets the statistics even if there is no device or presenting fails.
    ++brelk_Device.frame;
    GTexture::ResetFrameStats();
    brelk_State.reapply = true;
    return brelk_ResultOf(GetDevice() && GetDevice()->present());
}

// The program has one window, so there is no other to choose.
GhwResult GhwLibrary::SetPresentWindow(platform::Window* window)
{
    return !window || window == frontEnd.window ? GhwResult::Ok : GhwResult::NotAWindow;
}

GhwRect GhwLibrary::GetViewport()
{
    if (!GetDevice())
        return {};
    const gpu::Viewport view = GetDevice()->viewport();
    // The device gives a position and a size, the result holds two corners: x 10 with width 100
    // becomes 10 to 110.
    return {view.x, view.y, view.x + view.width, view.y + view.height};
}

// Clears the target and depth as asked, but the stencil each time the device has one, whatever the
// flags say.
GhwResult GhwLibrary::Clear(const GhwRect* area, ClearFlags flags)
{
    if (!GetDevice())
        return GhwResult::NotOpen;
    const gpu::ClearFlags planes = (flags.has(ClearFlag::Target) ? gpu::kClearTarget : 0) |
                                   (flags.has(ClearFlag::Depth) ? gpu::kClearDepth : 0) |
                                   (brelk_Device.stencilBits != 0 ? gpu::kClearStencil : 0);
    const gpu::Rect rect = area ? gpu::Rect{area->x1, area->y1, area->x2, area->y2} : gpu::Rect{};

    brelk_State.wanted.stencil = StencilMode::Zero;
    // Sends all pending state changes, not just the stencil mode. The return to Ignore further
    // down is merely noted and reaches the device with the next ApplyState.
    brelk_Device.ApplyState();
    const bool cleared =
        GetDevice()->clear(planes, frontEnd.clearColor, frontEnd.clearDepth, 0, area ? &rect : nullptr);
    brelk_State.wanted.stencil = StencilMode::Ignore;
    return brelk_ResultOf(cleared);
}

GhwResult GhwLibrary::TakeSnapshot(const GhwRect* area, std::span<std::uint32_t> pixels)
{
    if (pixels.empty() || !GetDevice())
        return GhwResult::Failed;
    brelk_Log("Taking Snapshot\n");
    const gpu::Image picture = GetDevice()->readRenderTarget();
    const GhwRect wanted = area ? *area : GhwRect{0, 0, GetViewport().width(), GetViewport().height()};
    const gpu::Format format = brelk_Device.parameters.backBufferFormat;
    // For other back buffer formats the top byte is dropped from each pixel.
    const std::uint32_t channels =
        format == gpu::Format::A8R8G8B8 || format == gpu::Format::X8R8G8B8 ? 0xFFFFFFFF : 0x00FFFFFF;

    // Pixels are packed without gaps. An area from x = -5 to 10 gives ten pixels a row, not
    // fifteen, and copying stops when the span is full. One copied pixel is enough for success.
    std::size_t copied = 0;
    for (int y = std::max(wanted.y1, 0); y < std::min(wanted.y2, picture.height); ++y) {
        for (int x = std::max(wanted.x1, 0); x < std::min(wanted.x2, picture.width) && copied < pixels.size(); ++x)
            pixels[copied++] = picture.at(x, y) & channels;
    }
    return brelk_ResultOf(copied > 0);
}

void GhwLibrary::SetClearColor(std::uint32_t color)
{
    frontEnd.clearColor = color;
}

void GhwLibrary::SetClearDepth(float depth)
{
    frontEnd.clearDepth = depth;
}

void GhwLibrary::SetDrawColor(std::uint32_t color)
{
    brelk_Pen.color = color;
}

void GhwLibrary::SetDrawDepth(float depth)
{
    brelk_Pen.depth = depth;
}

// Returns the previous material, so that a caller can put it back afterwards.
GMaterial* GhwLibrary::SetDrawMaterial(GMaterial* material)
{
    return std::exchange(brelk_Pen.material, material);
}

void GhwLibrary::SetTextureFactor(std::uint32_t color)
{
    // Leaves the wanted state alone: a material picks the value up when it is applied, so one
    // applied earlier keeps its old factor.
    brelk_State.textureFactor = color;
}

void GhwLibrary::SetCullMode(bool cullClockwise)
{
    brelk_State.cullClockwise = cullClockwise;
}

// The sign chooses the direction of the test: 128 lets alpha above 128 pass, -128 lets alpha up to
// 128 pass. The reference is kept without a device too, for setDefaultStates to send.
void GhwLibrary::SetAlphaRef(int reference)
{
    frontEnd.alphaRef = reference;
    if (gpu::Device* device = GetDevice()) {
        device->setRenderState(RenderState::AlphaFunc, reference < 0 ? gpu::Compare::LessEqual : gpu::Compare::Greater);
        device->setRenderState(RenderState::AlphaRef, fixed_Abs(reference));
    }
}

void GhwLibrary::SetTexCoordMode(int stage, TexCoordMode mode, const platform::Mat4* matrix)
{
    gpu::Device* device = GetDevice();
    if (!device || stage < 0 || stage >= gpu::kTextureStages)
        return;
    // Comes before the check for a repeated mode, because the matrix may change while the mode
    // stays the same.
    if (matrix)
        device->setTextureTransform(stage, *matrix);
    // An empty entry equals no mode, so the first call after a reset always gets through to the
    // device.
    if (std::exchange(frontEnd.modes.texCoords[stage], mode) == mode)
        return;
    for (const auto& setup : kTexCoordSetups) {
        if (setup.mode != mode)
            continue;
        device->setStageState(stage, StageState::CoordIndex,
                              setup.source == kOwnCoordSet ? std::uint32_t(stage) : setup.source);
        device->setStageState(stage, StageState::CoordTransform, setup.transform);
    }
}

void GhwLibrary::SetFogColor(std::uint32_t color)
{
    // Kept apart from the wanted state because the grey and black vertex fog modes overwrite that
    // one, and writeFog needs the real colour to restore it.
    frontEnd.fogColor = color;
    brelk_State.wanted.fogColor = color;
}

// Prepares both fog sets but sends nothing. They reach the device when SetFogMode next switches to
// one of them; repeating the current mode does not send them.
void GhwLibrary::SetFogRange(float start, float end, FogKind kind)
{
    constexpr float kThinFogReach = 3;
    const bool degenerate = start == end || (kind == FogKind::Exponential && end == 0);
    frontEnd.normalFog = degenerate ? kDistantFog : fogBetween(start, end, kind);
    // Thin fog has its end three times as far away: 10 to 100 becomes 10 to 300, and for
    // exponential fog the density falls to a third.
    frontEnd.thinFog = degenerate ? kDistantFog : fogBetween(start, kThinFogReach * end, kind);
}

void GhwLibrary::SetFogMode(GhwFogMode mode)
{
    gpu::Device* device = GetDevice();
    // The device is checked first, so a mode asked for without one is not remembered as set.
    if (!device || std::exchange(frontEnd.modes.fog, mode) == mode)
        return;
    switch (mode) {
    case GhwFogMode::Normal: writeFog(*device, frontEnd.normalFog); break;
    case GhwFogMode::Thin: writeFog(*device, frontEnd.thinFog); break;
    case GhwFogMode::VertexGrey: useVertexFog(*device, 0xFF7F7F7F); break;
    case GhwFogMode::VertexBlack: useVertexFog(*device, 0xFF000000); break;
    case GhwFogMode::VertexColored: useVertexFog(*device, frontEnd.fogColor); break;
    default: break;
    }
}
