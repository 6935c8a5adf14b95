#pragma once

// The rings that rotors stir on water.

#include "core/base/fixed.h"
#include "graphics/user_vertices.h"

#include <span>

struct WakeMark {
    Fixed x = 0;
    Fixed y = 0;
    int age = 0;
    float strength = 0;
    float alpha = 0;
};

std::span<const WakeMark> wake_Marks();

// The strength is 0..1. A mark fades in and out within half a second.
void wake_Add(Fixed x, Fixed y, float strength);
void wake_TickMarks();
void wake_DrawAll();

void wake_LoadTextures();
void wake_Free();

// The disc mesh and the ring.
void wake_ReleaseDeviceObjects();
void wake_RestoreDeviceObjects();
