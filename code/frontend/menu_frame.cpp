/*
 * Draws and updates one frame of the menus, and keeps the menu music from being opened twice. The
 * lobby page is redrawn into its image before the scene begins, so menu_Render shows the new
 * pixels. Messages are pumped before the page's title is checked and the menus updated.
 */
#include "frontend/menu_frame.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "audio/music.h"
#include "audio/sound_library.h"
#include "core/settings/config.h"
#include "frontend/lobby_page.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/text_entry.h"
#include "graphics/brelk/ghw.h"

#include <utility>

namespace {

constexpr float kMenuClearDepth = 0.999f;

bool musicOn = false;

} // namespace

int frontend_BeginFrame()
{
    if (const GhwResult device = Ghw.CheckDevice(); device != GhwResult::Ok)
        return int(device);
    Ghw.SetClearDepth(kMenuClearDepth);
    Ghw.SetClearColor(0);
    Ghw.Clear(nullptr, kClearAll);
    // A failed draw keeps its count for the next frame; three counted repaints take three
    // successful draws.
    if (lobby_Page.repaintCount != 0 && lobby_RenderPage())
        --lobby_Page.repaintCount;
    if (const GhwResult scene = Ghw.BeginScene(); scene != GhwResult::Ok)
        return int(scene);
    menu_Render();
    Ghw.EndScene();
    return int(Ghw.Present());
}

bool frontend_EndFrame()
{
    sys_PumpMessages();
    // Cleared before the call, so a load reported during lobby_CheckPage is kept for the next
    // frame.
    if (std::exchange(lobby_Page.checkTitle, false))
        lobby_CheckPage();
    menu_Update();
    if (sys_Block.windowDestroyed)
        state_Push(nullptr);
    return sys_Block.windowDestroyed;
}

void frontend_StartMusic()
{
    if (musicOn || config_Values.musicVolume <= 0)
        return;
    music_Open("mpdmmn.SBF", "mpdmmn.BIN", "zqlmusic");
    music_SetVolume(config_Values.musicVolume);
    musicOn = true;
}

void frontend_StopMusic()
{
    music_Close();
    musicOn = false;
}

bool frontend_IsMusicOn()
{
    return musicOn;
}

void frontend_PlayMenuSound(std::string_view setName, SoundLibrary& library)
{
    sndtrig_PlaySetByName(setName, {.volume = config_Values.sfxLevel}, library);
}

void frontend_EndTextEntry()
{
    menu_SetKeyCapture(false);
}
