#pragma once

// A mission's spoken dialogue: named runs of lines, each with its sound and subtitle.

#include "audio/audio.h"

#include <string_view>

// The line about to be spoken. The start callback decides how it sounds.
struct DialogPlay {
    int level = 0; // The sound's own; 0 means full volume.
    Pan pan = Pan::Ahead;
    int volume = 0;
    std::uint32_t pitch = kNormalPitch;
};

// False drops the line.
using DialogStartFn = bool (*)(DialogPlay& play);
using DialogTextFn = void (*)(std::string_view text);

bool dlg_LoadDialogFile(std::string_view fileName);
void dlg_SetUpdateRate(int updatesPerSecond);
void dlg_SetPlayFn(DialogStartFn start);
void dlg_SetTextFn(DialogTextFn showText);

bool dlg_QueueByName(std::string_view name);
void dlg_ServiceQueue();
void dlg_Clear();
void dlg_Free();

void dlg_Update(bool frameDrawn);

// Starts a line at once, in that voice.
void dlg_PlayForObject(int voice, std::string_view name, int line);
