/*
 * Ties the volume and mouse sensitivity sliders, and the arrows beside them, to their settings. A
 * slider callback is either asked for its item count, when it takes its position from the setting,
 * or given a new position, which it stores and shows as text. An arrow moves the scrollbar through
 * option_Scroll and copies the resulting position into the same setting. The values change in
 * memory only; nothing here writes them to a file.
 */
#include "frontend/sliders.h"

#include "audio/music.h"
#include "core/base/format.h"
#include "core/settings/config.h"
#include "frontend/menu_frame.h"
#include "frontend/option_buttons.h"
#include "frontend/profiles.h"

namespace {

constexpr int kSliderItems = 255;
constexpr int kLoudestRotor = 255;

enum class Shown { AsItIs, Inverted };

int slide(MenuScrollbar& scrollbar, int position, int& setting, Shown shown = Shown::AsItIs)
{
    if (position == kMenuAskItemCount) {
        scrollbar.position = setting;
    } else {
        setting = position;
        // Only the text is inverted, while the setting keeps the raw position: for the rotor,
        // position 55 is stored as 55 and shown as 200.
        menu_SetText(scrollbar.barButton,
                     str_Format("%3i", shown == Shown::Inverted ? kLoudestRotor - position : position));
    }
    return kSliderItems;
}

// True when it moved the slider.
bool step(MenuButton& arrow, int parameter, int& setting)
{
    // Null means that no slider was moved, and the setting then stays as it is.
    const MenuScrollbar* bar = option_Scroll(arrow, parameter, option_Number(arrow));
    if (bar)
        setting = bar->position;
    return bar != nullptr;
}

// Music that was turned right down has never been started.
void applyMusicVolume()
{
    frontend_StartMusic();
    music_SetVolume(config_Values.musicVolume);
}

} // namespace

int MainVol_slider(MenuScrollbar& scrollbar, int position)
{
    return slide(scrollbar, position, config_Values.windowsVolume);
}

int FxVol_slider(MenuScrollbar& scrollbar, int position)
{
    return slide(scrollbar, position, config_Values.sfxLevel);
}

int MusVol_slider(MenuScrollbar& scrollbar, int position)
{
    const int items = slide(scrollbar, position, config_Values.musicVolume);
    // This also runs when only the item count is asked for, so the stored volume is applied even
    // before the slider is moved.
    applyMusicVolume();
    return items;
}

int DialVol_slider(MenuScrollbar& scrollbar, int position)
{
    return slide(scrollbar, position, config_Values.dialogueLevel);
}

int RotorVol_slider(MenuScrollbar& scrollbar, int position)
{
    return slide(scrollbar, position, config_Values.rotorVolume, Shown::Inverted);
}

int SMSense_slider(MenuScrollbar& scrollbar, int position)
{
    // The profile is looked up on each call, so the slider follows a change of the current player.
    return slide(scrollbar, position, profile_Current().controls.mouseSensitivity);
}

bool options_StepMainVolume(MenuButton& button, int parameter)
{
    return step(button, parameter, config_Values.windowsVolume);
}

bool options_StepEffectsVolume(MenuButton& button, int parameter)
{
    return step(button, parameter, config_Values.sfxLevel);
}

bool options_StepMusicVolume(MenuButton& button, int parameter)
{
    const bool moved = step(button, parameter, config_Values.musicVolume);
    // A call that moves nothing must neither start the music nor set its volume.
    if (moved)
        applyMusicVolume();
    return moved;
}

bool options_StepDialogueVolume(MenuButton& button, int parameter)
{
    return step(button, parameter, config_Values.dialogueLevel);
}

bool options_StepRotorVolume(MenuButton& button, int parameter)
{
    return step(button, parameter, config_Values.rotorVolume);
}

bool options_StepSensitivity(MenuButton& button, int parameter)
{
    return step(button, parameter, profile_Current().controls.mouseSensitivity);
}
