#pragma once

// The cinematics of single-player missions, as the rest of the game sees them. One plays on its own clock, a tick for
// each object update, while the world goes on behind it.

#include "core/base/fixed_matrix.h"

struct Command;

void cine_CreateRenderTarget();
void cine_ReleaseRenderTarget();

// Starts the mission's opening cinematic, if it has one.
void cine_StartMission();
void cine_ResetFrameCount();
void cine_Shutdown();

// After a won mission.
void cine_StartEpilogue();

void cine_Update();

// Also ends a cinematic whose last event is over.
bool cine_IsPlaying();

// Whether the view comes from one of the cinematic's own cameras.
bool cine_HasCamera();
PosAngles cine_GetCameraPos();

// Races to the end of the cinematic.
void cine_SetDialogSkip();

// True when the cinematic swallows the command.
bool cine_FilterCommand(const Command& command);

// A frame: the first before the scene is begun, the second in place of the world view, the third on top of it.
void cine_Render3D();
void cine_RenderView();
void cine_Draw2D();
