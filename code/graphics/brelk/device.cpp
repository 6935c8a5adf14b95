/*
 * Owns the one device and the order in which it is opened, reset and closed. Create has to come
 * before CreateDevice, which picks the first working combination of formats, opens the device,
 * records what the adapter can do and then furnishes it with surfaces and states. Reset reuses the
 * stored parameters and furnishes again, since the cubes, targets and states do not survive it.
 * TestDisplayFormats uses the same format tables, together with rules for known cards, and needs
 * no open device.
 */
#include "graphics/brelk/device.h"

#include "core/base/format.h"
#include "graphics/brelk/cube_target.h"
#include "graphics/brelk/log.h"
#include "graphics/brelk/target.h"

#include <algorithm>

GhwDevice brelk_Device;

namespace {

using enum gpu::Format;

// One row of the tables below. They are searched from the top and the first row that works is
// taken, so their order is the order of preference.
struct DisplayCombination {
    gpu::Format display;
    gpu::Format backBuffer;
    gpu::Format depth;
    int stencilBits;

    // A window's back buffer has to match the display's format, so rows that add alpha are left to
    // full screen.
    bool usableInWindow() const { return backBuffer == display; }
};

// clang-format off
constexpr DisplayCombination k32BitCombinations[] = {
    {X8R8G8B8, A8R8G8B8, D24S8, 8},
    {X8R8G8B8, X8R8G8B8, D24S8, 8},
    {X8R8G8B8, A8R8G8B8, D24X4S4, 4},
    {X8R8G8B8, X8R8G8B8, D24X4S4, 4},
    {X8R8G8B8, A8R8G8B8, D32, 0},
    {X8R8G8B8, X8R8G8B8, D32, 0},
    {X8R8G8B8, A8R8G8B8, D24X8, 0},
    {X8R8G8B8, X8R8G8B8, D24X8, 0},
    {X8R8G8B8, A8R8G8B8, D16, 0},
    {X8R8G8B8, X8R8G8B8, D16, 0},
    {X8R8G8B8, A8R8G8B8, D15S1, 1},
    {X8R8G8B8, X8R8G8B8, D15S1, 1},
};

// Also the fallback when no 32 bit row works.
constexpr DisplayCombination k16BitCombinations[] = {
    {R5G6B5, R5G6B5, D16, 0},
    {R5G6B5, R5G6B5, D15S1, 1},
    {X1R5G5B5, A1R5G5B5, D16, 0},
    {X1R5G5B5, X1R5G5B5, D16, 0},
    {X1R5G5B5, A1R5G5B5, D15S1, 1},
    {X1R5G5B5, X1R5G5B5, D15S1, 1},
    {X4R4G4B4, A4R4G4B4, D16, 0},
    {X4R4G4B4, X4R4G4B4, D16, 0},
    {X4R4G4B4, A4R4G4B4, D15S1, 1},
    {X4R4G4B4, X4R4G4B4, D15S1, 1},
};
// clang-format on

constexpr GhwSize kRuledSizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

// Short names that keep the rule table readable. A mode that is not listed is merely unknown, not
// refused.
constexpr GhwResult kAllowed = GhwResult::Ok;
constexpr GhwResult kRefused = GhwResult::Failed;
constexpr GhwResult kNotListed = GhwResult::ModeNotListed;

// What is known of a range of cards at each of kRuledSizes, in any colour depth.
struct ModeRule {
    std::uint32_t vendor;
    // Both ends of the range are included.
    std::uint32_t firstDevice;
    std::uint32_t lastDevice;
    // In the order of kRuledSizes, so the two tables must change together.
    GhwResult verdicts[std::size(kRuledSizes)];
};

constexpr ModeRule kModeRules[] = {
    {kVendorNvidia, 0x0028, 0x00A0, {kAllowed, kAllowed, kAllowed, kRefused, kRefused}},
    {kVendorNvidia, 0x0100, 0x0103, {kAllowed, kAllowed, kAllowed, kRefused, kRefused}},
    {kVendorNvidia, 0x0110, 0x0153, {kAllowed, kAllowed, kAllowed, kNotListed, kNotListed}},
    {kVendorNvidia, 0x0200, 0x0200, {kAllowed, kAllowed, kAllowed, kAllowed, kAllowed}},
    {kVendor3dfx, 0x0001, 0x0001, {kAllowed, kRefused, kRefused, kRefused, kRefused}},
    {kVendor3dfx, 0x0002, 0x0002, {kAllowed, kAllowed, kRefused, kRefused, kRefused}},
    {kVendor3dfx, 0x0003, 0x0003, {kAllowed, kRefused, kRefused, kRefused, kRefused}},
    {kVendor3dfx, 0x0005, 0x0005, {kAllowed, kAllowed, kRefused, kRefused, kRefused}},
};

// The position of the size in kRuledSizes picks the verdict: 1024 by 768 is at 2, which for the
// 3dfx device 0x0002 is a refusal. A size or card without a rule comes back as not listed.
GhwResult verdictOfRules(const gpu::AdapterInfo& adapter, GhwSize size)
{
    const GhwSize* ruled = std::find(std::begin(kRuledSizes), std::end(kRuledSizes), size);
    if (ruled == std::end(kRuledSizes))
        return kNotListed;
    for (const ModeRule& rule : kModeRules) {
        if (rule.vendor == adapter.vendorId && adapter.deviceId >= rule.firstDevice &&
            adapter.deviceId <= rule.lastDevice)
            return rule.verdicts[ruled - kRuledSizes];
    }
    return kNotListed;
}

// Null when no row works. Each row tried is logged, so the log ends with the one that was chosen.
const DisplayCombination* firstWorking(std::span<const DisplayCombination> table, bool windowed)
{
    for (const DisplayCombination& row : table) {
        if (windowed && !row.usableInWindow())
            continue;
        brelk_Log(str_Format("Testing display format:   %s  %s  %s\n", GhwDevice::FormatName(row.display),
                             GhwDevice::FormatName(row.backBuffer), GhwDevice::FormatName(row.depth)));
        if (gpu::supportsDisplayFormats(row.display, row.backBuffer) && gpu::supportsDepthFormat(row.depth))
            return &row;
    }
    return nullptr;
}

const DisplayCombination* chooseCombination(int bitsPerPixel, bool windowed)
{
    // Any depth but 16 tries the 32 bit table first and may end in 16 bits. A request for 16 never
    // ends in 32.
    const DisplayCombination* chosen = bitsPerPixel == 16 ? nullptr : firstWorking(k32BitCombinations, windowed);
    if (!chosen)
        chosen = firstWorking(k16BitCombinations, windowed);
    brelk_Log(chosen ? "Found valid display combination\n" : "Unable to find any valid display combinations\n");
    return chosen;
}

int chooseSamples(int wanted)
{
    // The lower limit keeps out bit 1, which stands for any number of samples, and the upper one
    // keeps the shift within the 32 bits. With bits 1, 2 and 4 set, a wish for 4 is granted, while
    // 3 gives 0 and not the nearest number.
    const int samples = wanted >= 2 && wanted < 32 && (GhwDevice::MultisampleTypes() >> wanted & 1) ? wanted : 0;
    brelk_Log(str_Format("MST: %ld\n", samples));
    return samples;
}

void describeAdapter(GhwDevice& ghw)
{
    const gpu::AdapterInfo& adapter = gpu::kAdapterInfo;
    ghw.textureMemory = gpu::kAdapterCaps.textureMemory;
    brelk_Log(str_Format("Approx Tex Mem: %ld\n", ghw.textureMemory));
    ghw.readsDxt3 = gpu::supportsTextureFormat(Dxt3);
    ghw.identifier = adapter.identifier;
    ghw.card = GhwDevice::IdentifyVideoCard(adapter);

    // The version is four fields of 16 bits, highest first: 0x0004000D000A0001 is logged as
    // 4.13.10.1.
    const auto part = [&](int shift) { return std::uint16_t(adapter.driverVersion >> shift); };
    brelk_Log(str_Format("Driver version: %ld.%ld.%ld.%ld", part(48), part(32), part(16), part(0)));
    brelk_Log(adapter.certifiedDriver ? "\nWHQL certified driver\n" : "\nnon-WHQL certified driver\n");
    brelk_Log(kLogGuid);
    brelk_Log(kLogBreak);
}

// Has to run while the device is still there, before it is reset or closed.
void releaseSurfaces()
{
    GTarget::ReleaseAll();
    GEnvCube::ReleaseAll();
}

// A new or reset device has none of the library's surfaces and states.
void furnishDevice()
{
    GEnvCube::RecreateAll();
    GTarget::RecreateAll();
    GObject::ForEach<GFont>([](GFont& font) { font.OnDeviceReset(); });
    // The device starts with its own defaults, so what the library remembers of its state no
    // longer holds and everything is sent again.
    GMaterial::ResetDeviceState();
    brelk_State.reapply = true;
}

} // namespace

// Opens no device. A second call changes nothing and reports AlreadyExists.
GhwResult GhwDevice::Create()
{
    if (started)
        return GhwResult::AlreadyExists;
    started = true;
    adapterCount = gpu::kAdapterCount;
    DetectSystem();
    return GhwResult::Ok;
}

// Ends only the started state, which CreateDevice asks for. An open device is closed by Destroy.
GhwResult GhwDevice::ReleaseD3D()
{
    if (!started)
        return GhwResult::NotOpen;
    started = false;
    return GhwResult::Ok;
}

GhwResult GhwDevice::CreateDevice(const GhwDisplayMode& mode)
{
    constexpr int kWidestWithSoftwareTransform = 1024;
    if (device)
        return GhwResult::AlreadyExists;
    if (!started)
        return GhwResult::NoDriver;
    if (!hasAdapter(mode.adapter))
        return GhwResult::BadArgument;

    // A window has to live with the desktop's depth, whatever the mode asks for.
    const int bitsPerPixel = mode.windowed ? gpu::kDesktopBitsPerPixel : mode.bitsPerPixel;
    brelk_Log(str_Format("CreateDevice:  device:%ld   %ldx%ld  %s  %s  %ldbpp  aa%ld\n", mode.adapter, mode.width,
                         mode.height, mode.depthBuffer ? "Z" : "NoZ", mode.windowed ? "Windowed" : "Fullscreen",
                         bitsPerPixel, mode.multisampleType));
    // Without hardware transform a full-screen mode may be 1024 wide but not 1280. Windows are not
    // limited.
    if (!mode.windowed && mode.width > kWidestWithSoftwareTransform && !gpu::kAdapterCaps.hardwareTransformAndLighting)
        return GhwResult::Failed;
    const DisplayCombination* combination = chooseCombination(bitsPerPixel, mode.windowed);
    if (!combination)
        return GhwResult::Failed;

    // Kept in the member because Reset opens with the same values again.
    parameters = {
        .width = mode.width,
        .height = mode.height,
        .backBufferFormat = combination->backBuffer,
        .depthFormat = combination->depth,
        .samples = chooseSamples(mode.multisampleType),
        .windowed = mode.windowed,
    };
    device = gpu::Device::create(parameters);
    if (!device) {
        brelk_Log(str_Format("Failed to initialize...  (%8X)\n", GhwResult::Failed));
        return GhwResult::Failed;
    }
    // Set only once the device exists, so a failed attempt leaves the previous adapter and stencil
    // depth in place.
    adapter = mode.adapter;
    stencilBits = combination->stencilBits;
    describeAdapter(*this);
    furnishDevice();
    return GhwResult::Ok;
}

GhwResult GhwDevice::Reset()
{
    if (!device)
        return GhwResult::Failed;
    brelk_Log("Resetting device....\n");
    // The hook runs while the surfaces still exist, so the game can let go of its own first. Its
    // counterpart runs only after a successful reset, when the library's surfaces are back.
    if (beforeReset)
        beforeReset();
    releaseSurfaces();
    // On failure the surfaces stay released, and cubes ignore drawing until a later reset
    // recreates them.
    if (!device->reset(parameters))
        return GhwResult::Failed;
    furnishDevice();
    if (afterReset)
        afterReset();
    return GhwResult::Ok;
}

void GhwDevice::Destroy()
{
    brelk_Log("Destroying device....\n");
    // The surfaces belong to the device and go first. The library stays started, so CreateDevice
    // can be called again.
    releaseSurfaces();
    device.reset();
}

GhwResult GhwDevice::TestDisplayFormats(const gpu::AdapterInfo& adapter, int width, int height, int bitsPerPixel)
{
    // A refusal by the rules is final and saves the format tests. Otherwise the formats must work
    // too, and the verdict, Ok or ModeNotListed, is passed on.
    const GhwResult verdict = verdictOfRules(adapter, {width, height});
    if (verdict == kRefused)
        return verdict;
    // Passes false for a full-screen mode, which also admits the rows with alpha. The size plays
    // no part here, only in the rules.
    const bool works =
        bitsPerPixel == 32 ? firstWorking(k32BitCombinations, false) : firstWorking(k16BitCombinations, false);
    return works ? verdict : GhwResult::Failed;
}
