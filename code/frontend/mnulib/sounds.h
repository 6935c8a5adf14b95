#pragma once

// The menus' sounds. The library only names them; the front end's callback plays them.

#include "frontend/mnulib/primitives.h"

struct SoundLibrary;

// What a SOUND block names: the sound library, and its sets.
struct MenuSounds {
    MenuName file;
    MenuName start;
    MenuName newScreen;
    MenuName buttonDown;
    MenuName buttonHoverIn;
    MenuName buttonHoverOut;
};

extern MenuSounds menu_Sounds;

using MenuSoundCallback = void (*)(std::string_view setName, SoundLibrary& library);
void menu_SetSoundCallback(MenuSoundCallback callback);

bool menu_LoadSoundLibrary();
void menu_FreeSoundLibrary();

void menu_PlaySound(std::string_view name);
void menu_PlayStartSound();
void menu_PlayNewScreenSound();

// A button's own sound, or the standard one when it has none. "NO_SOUND" is silence.
void menu_PlayButtonSound(std::string_view own, std::string_view standard);
