/*
 * Shows films by handing over to an external player, and serves the menu buttons that concern
 * them. frontend_PlayMovie finds the player and the film, stops the menus, closes the graphics
 * device, waits for the process and then applies the video mode again. The buttons either toggle a
 * setting in the profile, or start a film or the credits when pressed.
 */
#include "frontend/movies.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "app/startup.h"
#include "core/base/format.h"
#include "frontend/front_end.h"
#include "frontend/option_buttons.h"
#include "frontend/profiles.h"
#include "frontend/video_options.h"
#include "graphics/brelk/ghw.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

constexpr std::string_view kMoviePlayer = "binkplay.exe";
constexpr std::string_view kEndingMovie = "zqlWIN.BIK";
constexpr std::uint32_t kPlayerPollMilliseconds = 500;

// In the game's folder, or else in the setup folder.
std::optional<std::string> locate(std::string_view fileName)
{
    for (const std::string& folder : {std::string("."), main_SetupFolder()})
        if (const std::string path = str_Format("%s\\%s", folder, fileName); platform::fileExists(path))
            return platform::resolvePath(path);
    return std::nullopt;
}

void runPlayer(std::span<const std::string> arguments)
{
    const std::optional<platform::Process> player = platform::startProcess(arguments);
    // When the player does not start, the game's window is never hidden.
    if (!player)
        return;
    platform::showWindow(false);
    // Half a second passes before the first poll. Messages are pumped between polls so that the
    // hidden window still gets them, and its destruction ends the wait even if the player is still
    // running.
    do {
        platform::sleep(kPlayerPollMilliseconds);
        sys_PumpMessages();
    } while (!sys_Block.windowDestroyed && !platform::pollProcess(*player));
    platform::showWindow(true);
    platform::restoreWindow();
}

bool playIfAvailable(MenuButton& button, int parameter, std::string_view movie, bool available)
{
    // Set before the film plays, because playing it destroys the menus that the button belongs to.
    option_Enable(button, available);
    if (available && parameter != kMenuRefresh)
        frontend_PlayMovie(movie);
    return false;
}

} // namespace

void frontend_PlayMovie(std::string_view fileName)
{
    const std::optional<std::string> player = locate(kMoviePlayer);
    const std::optional<std::string> movie = locate(fileName);
    // Both files are looked for before the menus or the device are touched, so a missing one
    // leaves the game as it was.
    if (!player || !movie)
        return;
    frontend_StopMenus();
    Ghw.CloseDevice();
    const std::string arguments[] = {*player, *movie, "/R", "/D8", "/C"};
    runPlayer(arguments);
    if (!sys_Block.windowDestroyed)
        frontend_ApplyVideoMode();
}

bool playintro(MenuButton& button, int parameter)
{
    return option_Toggle(button, parameter, profile_Current().playIntro);
}

bool playcredits(MenuButton& button, int parameter)
{
    return option_Toggle(button, parameter, profile_Current().playCredits);
}

bool playintronow(MenuButton& button, int parameter)
{
    return playIfAvailable(button, parameter, kIntroMovie, frontend_State.introAvailable);
}

bool playendingnow(MenuButton& button, int parameter)
{
    return playIfAvailable(button, parameter, kEndingMovie, profile_Current().allCampaignsOpen);
}

bool playcreditsnow(MenuButton&, int parameter)
{
    if (parameter != kMenuRefresh)
        state_SwitchWithMenu("Credits");
    return false;
}
