#pragma once

// Cinematics.

#include "core/base/fixed_matrix.h"

void cine_Update();
bool cine_IsPlaying();
PosAngles cine_GetCameraPos();
