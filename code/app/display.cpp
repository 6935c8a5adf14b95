/*
 * Lists the graphics adapters and opens one of them for a video mode. main_Init3DDevices has to
 * come first, as it starts the library and fills brelk_Interface, through which main_PlaceWindow
 * closes and opens the device. The two share config_Applied.deviceNumber: the first resets a
 * number past the end of the list, the second passes it on as the adapter.
 */
#include "app/display.h"

#include "app/shell.h"
#include "app/system_survey.h"
#include "core/base/byte_writer.h"
#include "core/files/text_lookup.h"
#include "core/settings/config.h"
#include "core/settings/switches.h"
#include "graphics/brelk/interface_table.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"

#include <algorithm>

std::vector<VideoDevice> main_Devices;

namespace {

constexpr int kDefaultAlphaReference = 128;

// Its result is false in every case, so that a caller can report and fail in one statement.
bool refuseDevices(std::string_view reasonKey)
{
    platform::messageBox(text_Get("Vidtest", reasonKey), text_Get("Vidtest", "INIT3DHWDEVICELIST"),
                         platform::BoxButtons::Ok, platform::BoxIcon::Stop);
    return false;
}

VideoDevice describeAdapter(int adapter)
{
    GhwGuid words{};
    Ghw.GetAdapterGuid(adapter, words);
    std::array<std::byte, sizeof words> guid{};
    ByteWriter out(guid);
    for (std::uint32_t word : words)
        out.u32(word);
    return {Ghw.GetAdapterName(adapter), sys_FormatGuid(guid).c_str(), Ghw.GetAdapterCaps(adapter)};
}

} // namespace

bool main_Init3DDevices()
{
    // Keeps a second call from listing devices twice; after a failure the list stays empty.
    main_Devices.clear();
    if (Ghw.Init() != GhwResult::Ok)
        return refuseDevices("GHWINIT_ERR");
    brelk_GetInterface(brelk_Interface, kBrelkVersion);

    const int count = std::min(Ghw.GetAdapterCount(), kMaxVideoDevices);
    if (count <= 0)
        return refuseDevices("NO_3DCARDS");
    for (int adapter = 0; adapter < count; ++adapter)
        main_Devices.push_back(describeAdapter(adapter));
    // The "/2" switch sets number 1 before the adapters are counted. With one adapter, 1 >= 1
    // sends it back to 0.
    if (config_Applied.deviceNumber >= count)
        config_Applied.deviceNumber = 0;
    return true;
}

GhwSize main_ModeSize(int mode)
{
    switch (mode) {
    case kMode640x480: return {640, 480};
    case kMode800x600: return {800, 600};
    case kMode1024x768: return {1024, 768};
    case kMode1280x1024: return {1280, 1024};
    case kMode1600x1200: return {1600, 1200};
    default: return {mode, mode};
    }
}

bool main_PlaceWindow(int mode)
{
    const GhwInterface& library = brelk_Interface;
    // The device is closed and its message handler unhooked before the window changes size, so
    // that messages sent by the resizing do not reach a handler without a device.
    library.CloseDevice();
    sys_SetMessageHook(nullptr);

    const auto [width, height] = main_ModeSize(mode);
    platform::placeFullScreen(width, height);
    // The "/16" switch overrides the configured depth. An applied antialias mode of 0 means "not
    // chosen" and falls back to the stored setting.
    const GhwDisplayMode display{.adapter = config_Applied.deviceNumber,
                                 .width = width,
                                 .height = height,
                                 .bitsPerPixel = main_Switches.sixteenBits ? 16 : config_Applied.bitDepth,
                                 .multisampleType = config_Applied.antialiasMode ? config_Applied.antialiasMode
                                                                                 : config_Values.video.antialiasMode};
    // On failure the handler stays unhooked and hud2d_Screen keeps its former size.
    if (library.OpenDevice(sys_Block.mainWindow, display) != GhwResult::Ok)
        return false;

    library.SetClearDepth(kFarthestDepth);
    library.SetAlphaRef(kDefaultAlphaReference);
    sys_SetMessageHook(library.HandleWindowMessage);
    Ghw.SetGamma(config_Applied.gamma);

    sys_Block.windowed = false;
    hud2d_Screen = {.width = width, .height = height};
    hud2d_ResetClip(hud2d_Screen);
    return true;
}
