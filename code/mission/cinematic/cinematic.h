#pragma once

// Cinematics.

#include "core/base/fixed_matrix.h"

void cine_Update();
bool cine_IsPlaying();
PosAngles cine_GetCameraPos();

void cine_CreateRenderTarget();
void cine_ReleaseRenderTarget();
void cine_StartMission();
void cine_Shutdown();
void cine_ResetFrameCount();
void cine_SetDialogSkip();
void cine_Render3D();
void cine_RenderView();
void cine_Draw2D();

struct Command;

// True when a running cinematic swallows the command.
bool cine_FilterCommand(const Command& command);

// After a won single-player mission.
void cine_StartEpilogue();
