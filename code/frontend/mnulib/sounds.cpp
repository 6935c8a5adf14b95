/*
 * Keeps the sound names, the library and the front end's play callback together, and passes
 * requests on by name. Without a callback, or with an empty name, nothing is played.
 */
#include "frontend/mnulib/sounds.h"

#include "audio/sound_library.h"

MenuSounds menu_Sounds;

namespace {

struct SoundState {
    MenuSoundCallback play = nullptr;
    SoundLibrary library;
};

SoundState sounds;

} // namespace

void menu_SetSoundCallback(MenuSoundCallback callback)
{
    sounds.play = callback;
}

bool menu_LoadSoundLibrary()
{
    return !menu_Sounds.file.empty() && sndtrig_LoadLibrary(menu_Sounds.file, sounds.library);
}

void menu_FreeSoundLibrary()
{
    sndtrig_FreeLibrary(sounds.library);
    // Forgetting the names as well silences later requests for the standard sounds, since
    // menu_PlaySound ignores empty names.
    menu_Sounds = {};
}

void menu_PlaySound(std::string_view name)
{
    if (sounds.play && !name.empty())
        sounds.play(name, sounds.library);
}

void menu_PlayStartSound()
{
    menu_PlaySound(menu_Sounds.start);
}

void menu_PlayNewScreenSound()
{
    menu_PlaySound(menu_Sounds.newScreen);
}

void menu_PlayButtonSound(std::string_view own, std::string_view standard)
{
    if (!str_EqualNoCase(own, "NO_SOUND"))
        menu_PlaySound(own.empty() ? standard : own);
}
