/*
 * Steps the video options, drives the gamma slider and changes the display mode. Most buttons move
 * a value in config_Values.video between a fixed end and the limit held in
 * config_Values.videoDefaults, while resolution and antialiasing also skip values that are not
 * usable. A stepped resolution is only stored until frontend_ApplyVideoMode places the window,
 * falling back to lower modes if that fails. Gamma differs in that it reaches the device at once.
 */
#include "frontend/video_options.h"

#include "app/display.h"
#include "app/video_test.h"
#include "audio/audio.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/menu_frame.h"
#include "frontend/option_buttons.h"
#include "graphics/brelk/ghw.h"
#include "platform/clock.h"

#include <cmath>

namespace {

constexpr int kNoAntialiasing = 1;
constexpr int kMostAntialiasSteps = 16;
constexpr int kLowestBitDepth = 16;
constexpr int kCoarsestTextures = 2;
constexpr int kLowestWaterQuality = 1;

constexpr float kLowestGamma = 0.5f;
constexpr float kGammaStepsPerUnit = 10;
constexpr int kGammaSteps = 15;

// For the sound device to fall silent, and then to close.
constexpr std::uint32_t kAudioSettleMilliseconds = 500;

VideoSettings& video()
{
    return config_Values.video;
}

const VideoSettings& limits()
{
    return config_Values.videoDefaults;
}

// The setting stays as it is when no usable value turns up.
template <typename IsUsable>
void stepToUsable(MenuButton& button, int& setting, int lowest, int highest, int mostSteps, IsUsable isUsable)
{
    // Steps a copy, so that rejected values never reach the setting. The limit on steps ends the
    // search even if nothing is usable. With a step of 1 from mode 1, and mode 2 unusable, the
    // loop passes over 2 and stores 3.
    int candidate = setting;
    for (int steps = 0; steps < mostSteps; ++steps) {
        option_Step(button, button.parameter, candidate, lowest, highest);
        if (isUsable(candidate)) {
            setting = candidate;
            return;
        }
    }
}

void setGamma(int position)
{
    // Position 0 gives 0.5, position 5 gives 1.0 and position 15 gives 2.0. Gamma_slider does the
    // reverse, so both must use the same constants.
    const float gamma = kLowestGamma + float(position) / kGammaStepsPerUnit;
    if (gamma == config_Values.gamma)
        return;
    config_Values.gamma = config_Applied.gamma = gamma;
    Ghw.SetGamma(gamma);
}

void markModeFailed(int mode)
{
    // The lowest mode is never marked as failed, so there is always one left to fall back to.
    if (mode <= kMode640x480 || mode > kMode1600x1200)
        return;
    config_Values.passedModes &= ~config_ModeBit(mode);
    config_Applied.usableModes[std::size_t(mode)] = false;
    // Only the top of the passed range moves down; the failure of a lower mode leaves it alone.
    if (config_Values.highestPassedMode == mode)
        --config_Values.highestPassedMode;
}

// The chosen mode gets a second chance before the lower ones are tried.
void placeWindowOrFallBack()
{
    // A reference, so that falling back also changes the configured resolution.
    int& mode = config_Values.gameRes;
    if (main_PlaceWindow(mode))
        return;
    // Each failed mode is marked before the next lower one is tried. At 640x480 the loop ends
    // whether or not the window could be placed.
    for (; !main_PlaceWindow(mode) && mode > kMode640x480; --mode)
        markModeFailed(mode);
}

void closeDevices()
{
    frontend_StopMenus();
    audio_StopAll();
    frontend_StopMusic();
    platform::sleep(kAudioSettleMilliseconds);
    audio_Shutdown();
    platform::sleep(kAudioSettleMilliseconds);
    Ghw.CloseDevice();
    mouse_ShowCursor();
}

} // namespace

void frontend_ApplyVideoMode()
{
    frontend_StopMenus();
    // CB_FSAntiAlias offers no antialiasing from this mode upwards, so a choice made at a lower
    // resolution has to be dropped here, in the applied settings as well as the stored ones.
    if (config_Values.gameRes >= kMode1280x1024)
        video().antialiasMode = config_Applied.antialiasMode = kNoAntialiasing;
    placeWindowOrFallBack();
    frontend_ReenterMenus();
}

bool CB_Vidretest(MenuButton&, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    // The test runs with the menus, sound and graphics device closed. The resolution is validated
    // before the window is placed, because placeWindowOrFallBack starts from it, and the menus
    // come back only once window and sound are set up.
    closeDevices();
    vidtest_RunAsked();
    config_ValidateGameRes();
    placeWindowOrFallBack();
    audio_Init();
    frontend_ReenterMenus();
    mouse_HideCursor();
    config_ClampValues();
    return false;
}

bool CB_Resolution(MenuButton& button, int parameter)
{
    // The range must stay within usableModes, as the check indexes that array with each candidate.
    if (parameter != kMenuRefresh)
        stepToUsable(button, config_Values.gameRes, 0, kVideoModeSlots - 1, kVideoModeSlots,
                     [](int mode) { return config_Applied.usableModes[std::size_t(mode)]; });
    button.value = config_Values.gameRes;
    return true;
}

bool CB_FSAntiAlias(MenuButton& button, int parameter)
{
    const std::uint32_t supported = Ghw.GetDeviceCaps().multisampleTypes;
    const bool available = supported != 0 && config_Values.gameRes < kMode1280x1024;
    // Bit n of the mask stands for mode n: a mask with bits 2 and 4 set allows modes 2 and 4. Mode
    // 1, no antialiasing, is accepted whatever the mask says.
    if (available && parameter != kMenuRefresh)
        stepToUsable(button, video().antialiasMode, kNoAntialiasing, limits().antialiasMode, kMostAntialiasSteps,
                     [supported](int mode) { return mode == kNoAntialiasing || (supported >> mode & 1) != 0; });
    option_Enable(button, available);
    // When unavailable, the button shows no antialiasing but the stored choice is left alone.
    button.value = available ? video().antialiasMode : kNoAntialiasing;
    return available;
}

bool CB_BitDepth(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, video().bitDepth, kLowestBitDepth, limits().bitDepth);
}

bool CB_TerrainDetail(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, video().terrainDetail, 0, limits().terrainDetail);
}

bool CB_ObjectDetail(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, video().objectDetail, 0, limits().objectDetail);
}

bool CB_TextureQuality(MenuButton& button, int parameter)
{
    // Here the limit is the lower bound, unlike in the other options, because larger numbers mean
    // coarser textures.
    return option_Step(button, parameter, video().textureRes, limits().textureRes, kCoarsestTextures);
}

bool CB_WaterQuality(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, video().waterQuality, kLowestWaterQuality, limits().waterQuality);
}

bool CB_ShadowQuality(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, video().shadowQuality, 0, limits().shadowQuality);
}

bool CB_ParticleDensity(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, video().particleDensity, 0, limits().particleDensity);
}

int Gamma_slider(MenuScrollbar& scrollbar, int position)
{
    if (position != kMenuAskItemCount) {
        setGamma(position);
        return kGammaSteps;
    }
    // Without full-screen gamma the slider is disabled and reports no items.
    scrollbar.disabled = !Ghw.GetDeviceCaps().fullScreenGamma;
    if (scrollbar.disabled)
        return 0;

    // Rounded, or a tenth that a float holds a little short would lose a step at every visit.
    scrollbar.position = math_FloatToInt(std::round((config_Values.gamma - kLowestGamma) * kGammaStepsPerUnit));
    return kGammaSteps;
}

bool CB_Gamma(MenuButton& button, int parameter)
{
    option_Enable(button, Ghw.GetDeviceCaps().fullScreenGamma);
    // The bar is null when nothing was scrolled, and the gamma then stays as it is. Otherwise the
    // new position goes through the same conversion as a drag of the slider.
    if (const MenuScrollbar* bar = option_Scroll(button, parameter, option_Number(button)))
        setGamma(bar->position);
    return true;
}
