#pragma once

// One frame of the menus, and the music and sounds that go with them.

#include <string_view>

struct SoundLibrary;

// Draws and presents the frame. Nonzero when the device made it skip the frame.
int frontend_BeginFrame();

// Pumps the window's messages and updates the menus. True when the program is to quit.
bool frontend_EndFrame();

void frontend_StartMusic();
void frontend_StopMusic();
bool frontend_IsMusicOn();

void frontend_PlayMenuSound(std::string_view setName, SoundLibrary& library);

// For texts that are typed into: gives the keys back to the buttons.
void frontend_EndTextEntry();
