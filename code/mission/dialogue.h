#pragma once

// A mission's spoken dialogue: named runs of lines, each with its sound and subtitle.

#include "world/game_sound.h"

#include <string_view>

// Also opens the sound library of the same name. A failure leaves no dialogue.
bool dlg_LoadDialogFile(std::string_view fileName);
void dlg_SetUpdateRate(int updatesPerSecond);
void dlg_SetPlayFn(DialogStartFn start);
void dlg_SetTextFn(DialogTextFn showText);

// False for an unknown name and when the queue is full.
bool dlg_QueueByName(std::string_view name);
bool dlg_RemoveQueued(std::string_view name);

// By the number in the name "dlg001".
bool dlg_IsActive(int number);
bool dlg_HasFinished(int number);

// Every pump. A line's time starts to run only when a frame has shown it.
void dlg_Update(bool frameDrawn);

// For a client: starts at once the line that the host reports, in that voice if the library has it.
void dlg_PlayForObject(int voice, std::string_view name, int line);

// Unloads the sounds of the lines that have ended.
void dlg_ServiceQueue();

// Forgets what is queued and what has been said.
void dlg_Clear();
void dlg_Free();
