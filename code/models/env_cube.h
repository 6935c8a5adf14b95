#pragma once

// The three cube maps that models and the ground look things up in.

#include "graphics/brelk/cube_target.h"

#include <memory>

// Null outside a mission or a menu with models.
struct EnvCubes {
    std::unique_ptr<GEnvCube> environment; // A made-up sky until the scene has been drawn into it.
    std::unique_ptr<GEnvCube> skyLight;
    std::unique_ptr<GEnvCube> normalisation; // Each texel is the direction through it.
};

extern EnvCubes gsys_EnvCubes;

void gsys_CreateEnvCubes();
void gsys_ReleaseEnvCubes();

// After a device reset. The environment cube is left for the scene to draw again.
void gsys_RefillEnvCubes();

// Draws the next face of the environment cube from a point in device axes.
void gsys_RenderEnvCube(platform::Vec3 eye, GEnvCube::FaceRenderer render);

// Fills all of it with the made-up sky.
void gsys_RenderEnvCube();
