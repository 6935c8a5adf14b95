/*
 * Answers the buttons that lead from screen to screen. The menus call each function with
 * kMenuRefresh to update a button and with another parameter when it is pressed, so each tells the
 * two apart before acting. Going back rereads the stored settings, accepting stores them and
 * applies a changed video mode, and leaving pushes a null state and ends the menus.
 */
#include "frontend/general_callbacks.h"

#include "app/display.h"
#include "app/game_state.h"
#include "app/shell.h"
#include "app/video_test.h"
#include "audio/music.h"
#include "core/base/format.h"
#include "core/files/text_table.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/screens.h"
#include "frontend/profiles.h"
#include "frontend/video_options.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "platform/files.h"

namespace {

constexpr int kShowSplash = 1;
constexpr std::string_view kExitScreen = "Splash";

// Compares the configuration with what is in use now, not with what it held before, so choosing
// another mode and then the first one again causes no change.
bool videoModeChanged()
{
    return main_ModeSize(config_Values.gameRes) != GhwSize{hud2d_Screen.width, hud2d_Screen.height} ||
           config_Values.video.bitDepth != config_Applied.bitDepth ||
           config_Values.video.antialiasMode != config_Applied.antialiasMode;
}

// The addresses are kept with the front end's texts.
void choosePageForExit(std::string_view choice)
{
    // The choice is also the key of the address in the texts. Other choices leave the pending page
    // as it is.
    if (!str_EqualNoCase(choice, "GOTO_WEB1") && !str_EqualNoCase(choice, "GOTO_WEB2"))
        return;
    if (const char* address = textmgr_Find(frontend_State.texts, "Web", choice))
        frontend_State.pendingWebPage = address;
}

} // namespace

bool change_screen(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh)
        state_SwitchWithMenu(parameter == 1 ? button.param1 : button.param2);
    return true;
}

bool menus_Back(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    config_Load();
    // config_Values has just been read anew, so what depends on the device is worked out again,
    // and gamma and music volume are passed on, since reading them alone would change neither the
    // picture nor the sound.
    menu_Library.halveColors = Ghw.GetDeviceCaps().doublesColors;
    config_Values.videoDefaults = vid_GetDefaults();
    Ghw.SetGamma(config_Values.gamma);
    music_SetVolume(config_Values.musicVolume);
    profile_LoadPlayers();
    return menus_BackNR(button, parameter);
}

bool menus_BackNR(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh)
        state_Back(button.param1);
    return false;
}

bool menus_accept(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    const MenuName target = button.param1; // A change of mode destroys the button.
    config_Save();
    profile_Write();
    if (videoModeChanged()) {
        // Noted as applied so that the next accept finds no difference. The resolution needs no
        // note, as it is compared with the screen's real size.
        config_Applied.bitDepth = config_Values.video.bitDepth;
        config_Applied.antialiasMode = config_Values.video.antialiasMode;
        frontend_ApplyVideoMode();
    }
    state_Back(target);
    return false;
}

bool menus_exit(MenuButton& button, int parameter)
{
    // PARAM1 has two uses here: "DISABLE" greys the button out, and on leaving it may choose a web
    // page.
    if (parameter == kMenuRefresh) {
        if (str_EqualNoCase(button.param1, "DISABLE"))
            button.state = MenuState::Disabled;
    } else if (parameter == kShowSplash && menu_HasScreen(kExitScreen)) {
        state_SwitchWithMenu(kExitScreen);
    } else {
        // A menu file cut short may lack the screen that asks first. The switch names the damaged file, and the
        // player still leaves.
        if (parameter == kShowSplash)
            state_SwitchWithMenu(kExitScreen);
        frontend_State.quitMenu = true;
        state_Push(nullptr);
        choosePageForExit(button.param1);
    }
    return false;
}

bool update_game(MenuButton&, int parameter)
{
    if (parameter != kMenuRefresh)
        frontend_RunUpdater();
    return false;
}

void frontend_RunUpdater()
{
    // The wait below pumps window messages, so another press can arrive here while the updater is
    // still running.
    if (frontend_State.updaterRunning)
        return;
    frontend_State.updaterRunning = true;
    // Windows handles have no more than 32 significant bits, so the narrowing loses nothing.
    const auto windowHandle = std::uint32_t(reinterpret_cast<std::uintptr_t>(sys_Block.mainWindow));
    const std::string arguments[] = {platform::resolvePath("./Dravel.exe"), str_Format("%lu", windowHandle), "/force",
                                     "/log"};
    frontend_RunProgram(arguments, true, nullptr, "$$TMPEXE.$$");
    // The program is ending, so the flag stays set and there is no window left to restore.
    if (sys_Block.windowDestroyed)
        return;
    frontend_State.updaterRunning = false;
    platform::restoreWindow();
}
