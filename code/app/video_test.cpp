/*
 * Lets the player pick a graphics device, tries four resolutions on it and stores the modes that
 * passed together with quality presets drawn from the device's capabilities. vidtest_RunAsked
 * drives the sequence: the dialog sets config_Applied.deviceNumber, and the mode tests, presets
 * and results all depend on that number, so the choice has to come first. The configuration is
 * saved before the results are shown. The device's name and GUID are stored too, and
 * vidtest_DeviceChanged later compares them with the configured device.
 */
#include "app/video_test.h"

#include "app/display.h"
#include "app/shell.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "core/input/mouse.h"
#include "graphics/brelk/ghw.h"
#include "platform/files.h"

#include <algorithm>
#include <optional>

namespace {

// Must stay in ascending order: testModes takes the last mode that passes as the highest.
constexpr int kTestedModes[] = {kMode640x480, kMode800x600, kMode1024x768, kMode1280x1024};
constexpr int kTestedBitDepth = 32;
constexpr std::uint32_t kRoomyCardMemory = 100 << 20;

const char* text(std::string_view key)
{
    return text_Get("Vidtest", key);
}

bool hasShaders(const GhwCaps& caps)
{
    return caps.vertexShaders && caps.pixelShaders;
}

bool hasMultitexturing(const GhwCaps& caps)
{
    return caps.maxSimultaneousTextures > 1;
}

bool hasStreams(const GhwCaps& caps)
{
    return caps.vertexStreams;
}

// Shaders and hardware transform are not required, so a device can meet the requirements and still
// draw the NO_TNL remark in its report.
bool meetsRequirements(const GhwCaps& caps)
{
    return hasStreams(caps) && hasMultitexturing(caps);
}

// Valid only while config_Applied.deviceNumber is an index into main_Devices.
const VideoDevice& configuredDevice()
{
    return main_Devices[config_Applied.deviceNumber];
}

std::optional<int> recommendedDevice()
{
    // The strictest test goes over the whole list before a weaker one is tried, and streams
    // outrank multitexturing. If device 0 has just multitexturing and device 1 just streams, the
    // answer is 1. Among equals the earlier device wins.
    for (auto qualifies : {meetsRequirements, hasStreams, hasMultitexturing}) {
        const auto found = std::ranges::find_if(main_Devices, qualifies, &VideoDevice::caps);
        if (found != main_Devices.end())
            return int(found - main_Devices.begin());
    }
    return std::nullopt;
}

std::string dialogText(int selected)
{
    // Stays empty when the one device present is suitable, as there is nothing to choose between.
    std::string advice;
    if (const auto recommended = recommendedDevice(); !recommended)
        advice = text("NOTHING_SUITABLE");
    else if (main_Devices.size() > 1)
        advice = str_Format(text("RECOMMENDATION"), main_Devices[*recommended].name);

    std::string list;
    for (int i = 0; i < std::ssize(main_Devices); ++i)
        list += str_Format("  %s %i. %s\n", i == selected ? "(x)" : "( )", i + 1, main_Devices[i].name);
    return str_Format("%s\n\n%s\n%s%s\n\n%s%s", text("CHOOSE_CARD"), text("VIDEO_CARD_LIST"), list, advice,
                      text("INFORMATION"), vidtest_BuildReport(main_Devices[selected]));
}

// A numbered button selects its device and brings the box back.
std::optional<int> askForDevice()
{
    constexpr std::string_view kNumbers[kMaxVideoDevices] = {"1", "2", "3"};
    // Button indices double as device indices, with OK and Cancel behind them. Three devices give
    // OK 3 and Cancel 4; a single device gets no numbered button, so OK is 0 and Cancel 1. The
    // device count must not exceed kMaxVideoDevices, or the range copied from kNumbers would run
    // past its end.
    const int okButton = main_Devices.size() > 1 ? int(main_Devices.size()) : 0;
    const int cancelButton = okButton + 1;
    std::vector<std::string_view> buttons(kNumbers, kNumbers + okButton);
    buttons.insert(buttons.end(), {"OK", "Cancel"});

    // With no recommendation the first device is preselected, so the player can still go on with
    // an unsuitable card. The list must hold at least one device.
    for (int selected = recommendedDevice().value_or(0);;) {
        const int pressed = platform::showBox({dialogText(selected), text("SELECT_DEVICE"), buttons,
                                               platform::BoxIcon::None, okButton, cancelButton, okButton});
        if (pressed >= okButton)
            return pressed == okButton ? std::optional(selected) : std::nullopt;
        selected = pressed;
    }
}

bool modeWorks(int mode)
{
    const auto [width, height] = main_ModeSize(mode);
    const int adapter = config_Applied.deviceNumber;
    const GhwResult result = Ghw.TestDisplayFormat(adapter, width, height, kTestedBitDepth);
    // The library's answer is final unless the mode is not listed; then the mode is judged by
    // really opening it.
    if (result != GhwResult::ModeNotListed)
        return result == GhwResult::Ok;

    const GhwDisplayMode display{.adapter = adapter, .width = width, .height = height, .bitsPerPixel = kTestedBitDepth};
    if (Ghw.OpenDevice(sys_Block.mainWindow, display) != GhwResult::Ok)
        return false;
    // The hook goes in once a device is open, and the pumps around Present and CloseDevice let the
    // window handle the messages that these steps cause.
    sys_SetMessageHook(GhwLibrary::HandleWindowMessage);
    sys_PumpMessages();
    Ghw.Present();
    sys_PumpMessages();
    // Closed again before returning, so that the next mode can be opened and the caller finds the
    // device closed as it was.
    Ghw.CloseDevice();
    sys_PumpMessages();
    return true;
}

void testModes()
{
    // Cleared first, since passes are added bit by bit and those of an earlier test or another
    // device would otherwise remain. If no mode passes, both stay 0.
    config_Values.passedModes = 0;
    config_Values.highestPassedMode = 0;
    sys_SetMessageHook(nullptr);
    for (int mode : kTestedModes) {
        if (modeWorks(mode)) {
            config_Values.passedModes |= config_ModeBit(mode);
            config_Values.highestPassedMode = mode;
        }
    }
}

// The list's array ends with the call, but the names are string literals, so the returned pointer
// stays good. An index outside the list gives "Unknown".
const char* nameOf(int index, std::initializer_list<const char*> names)
{
    return index >= 0 && index < std::ssize(names) ? names.begin()[index] : "Unknown";
}

const char* modeName(int mode)
{
    // The names must follow the mode constants upwards from kMode320x240 without a gap, because
    // the difference is the index.
    return nameOf(mode - kMode320x240,
                  {"320x240", "400x300", "512x384", "640x480", "800x600", "1024x768", "1280x1024", "1600x1200"});
}

// The scales differ: textureRes counts down, 0 being "High", and waterQuality starts at 1, so 3 is
// "High" and 0 would come out as "Unknown". The order of the six has to suit the text that
// showResults fills in.
std::array<const char*, 6> levelNames(const VideoSettings& settings)
{
    const auto rising = {"Low", "Normal", "High"};
    return {nameOf(settings.terrainDetail, rising),
            nameOf(settings.objectDetail, rising),
            nameOf(settings.textureRes, {"High", "Normal", "Low"}),
            nameOf(settings.waterQuality - 1, rising),
            nameOf(settings.shadowQuality, {"Off", "Normal", "High"}),
            nameOf(settings.particleDensity, rising)};
}

void showResults(const GhwCaps& caps)
{
    const auto result = [](int mode) {
        return text(config_Values.passedModes & config_ModeBit(mode) ? "PASS" : "FAIL");
    };
    const auto detected = [](bool present) { return present ? "Detected" : "Not Detected"; };
    const auto now = levelNames(config_Values.video);
    const auto most = levelNames(config_Values.videoDefaults);
    // The layout comes from the text file, so the order of these 22 arguments is a contract with
    // it: four pairs of mode result and feature, then the current resolution with six levels, then
    // the highest passed one with six.
    const std::string report = str_Format(text("RESOLUTION_TEST_PASSED"),                                    //
                                          result(kMode640x480), detected(hasStreams(caps)),                  //
                                          result(kMode800x600), detected(caps.hardwareTransformAndLighting), //
                                          result(kMode1024x768), detected(hasMultitexturing(caps)),          //
                                          result(kMode1280x1024), detected(hasShaders(caps)),                //
                                          modeName(config_Values.gameRes),                                   //
                                          now[0], now[1], now[2], now[3], now[4], now[5],                    //
                                          modeName(config_Values.highestPassedMode),                         //
                                          most[0], most[1], most[2], most[3], most[4], most[5]);
    platform::messageBox(report, text("RESOLUTION_TEST_COMPLETE"));
}

} // namespace

bool vidtest_DeviceChanged()
{
    const VideoDevice& device = configuredDevice();
    // The device name is cut to what hw3dName can hold; otherwise a longer name would count as a
    // change on every comparison.
    return !str_EqualNoCase(config_Values.hw3dName, device.name.view().substr(0, config_Values.hw3dName.capacity())) ||
           !str_EqualNoCase(config_Values.hw3dGuid, device.guid);
}

bool vidtest_Run()
{
    // When the file exists the answer is true without a dialog, and the configuration is left as
    // it was.
    return platform::fileExists("_VIDTEST.TXT") || vidtest_RunAsked();
}

bool vidtest_RunAsked()
{
    if (!vidtest_DialogProc())
        return false;

    mouse_HideCursor();
    testModes();
    // A reference into main_Devices, which must not be rebuilt before showResults has used it.
    const GhwCaps& caps = configuredDevice().caps;
    config_Values.video = vid_GetBestDefaults(caps);
    config_Values.videoDefaults = vid_GetDefaults(caps);
    config_Save();
    mouse_ShowCursorOnce();
    showResults(caps);
    return true;
}

bool vidtest_DialogProc()
{
    const auto chosen = askForDevice();
    if (!chosen)
        return false;
    // Must precede the next two lines, as configuredDevice looks the device up by this number. A
    // cancelled dialog returns before anything is written.
    config_Applied.deviceNumber = *chosen;
    config_Values.hw3dName = configuredDevice().name.view();
    config_Values.hw3dGuid = configuredDevice().guid;
    platform::messageBox(text("PREPARE_FOR_RESTEST"), text("RESOLUTION_TEST"));
    return true;
}

std::string vidtest_BuildReport(const VideoDevice& device)
{
    const GhwCaps& caps = device.caps;
    const struct {
        std::string_view key;
        bool applies;
    } remarks[] = {
        {"HAS_SHADERS", hasShaders(caps)},
        {"NO_MULTITEXTURES", !hasMultitexturing(caps)},
        {"NO_DIRECTX8", !hasStreams(caps)},
        {"NO_TNL", !caps.hardwareTransformAndLighting},
        {"RUNNING_WIN2K", caps.isWindows2000},
        {"NO_WHQL", !caps.certifiedDriver},
        {"MEETS_REQUIREMENTS", meetsRequirements(caps)},
    };
    std::string report = str_Format("\r\n%s:\r\n\r\n", device.name);
    // Several remarks can apply at once. They are joined without a separator, so any line breaks
    // must come from the texts themselves.
    for (const auto& [key, applies] : remarks)
        if (applies)
            report += text(key);
    return report;
}

VideoSettings vid_GetBestDefaults(const GhwCaps& caps)
{
    if (!caps.hardwareTransformAndLighting)
        return {.textureRes = 2, .waterQuality = 1, .antialiasMode = 1, .bitDepth = 16, .rotorwash = 1, .grouping = 1};

    // Starts from the most the card can do and lowers it. Known memory below 100 MB takes textures
    // down a step: 64 MB gives 1, 128 MB gives 0, and a size of 0 counts as unknown and also gives
    // 0.
    VideoSettings settings = vid_GetDefaults(caps);
    settings.terrainDetail = hasShaders(caps) ? 2 : 1;
    // The library learns the card's memory only from an open device.
    settings.textureRes = caps.textureMemory != 0 && caps.textureMemory < kRoomyCardMemory ? 1 : 0;
    settings.antialiasMode = 1;
    return settings;
}

// Hardware transform sets the general level and shaders lift the water one further: with both,
// detail is 2 and water 3; without shaders water is 2; without hardware transform both are 1.
VideoSettings vid_GetDefaults(const GhwCaps& caps)
{
    const bool capable = caps.hardwareTransformAndLighting;
    const int detail = capable ? 2 : 1;
    return {.terrainDetail = detail,
            .objectDetail = detail,
            .textureRes = capable ? 0 : 1,
            .waterQuality = capable && hasShaders(caps) ? 3 : detail,
            .shadowQuality = detail,
            .particleDensity = detail,
            .antialiasMode = 4,
            .bitDepth = 32,
            .foliage = capable,
            .rotorwash = 1,
            .grouping = !capable};
}

VideoSettings vid_GetDefaults()
{
    return vid_GetDefaults(Ghw.GetAdapterCaps(config_Applied.deviceNumber));
}
