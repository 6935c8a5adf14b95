#pragma once

// The vertex and pixel programs of model materials, and the constant registers that they read.

#include "platform/gpu/types.h"

// Vertex-program registers. A matrix takes four, and is stored transposed.
namespace ShaderRegister {
enum : int {
    WorldViewProjection = 0,
    World = 4,
    GroundColorB = 8,
    SkyColorB = 9,
    Numbers = 10,
    GroundColorA = 11,
    SkyColorA = 12,
    UnlitColor = 13,
    ObjectAxes = 14,
    SunColor = 15,
    SunDirection = 16,
    Eye = 17,
    Fog = 20,
    PointLight = 21,
    PointColor = 22,
    PointAttenuation = 23,
    BoneIndexScale = 25,
    BonePalette = 32,
};
}

constexpr int kPixelSunColorRegister = 4;
constexpr int kPixelAmbientRegister = 5;

// The device compiles a program when it is first drawn with, so these only say which ones materials may use.
void gpm_CreateVertexShaders();
void gpm_CreatePixelShaders();
void model_DeleteVertexShaders();
void gpm_DeleteShaders();

// The program, or None while its set does not exist.
gpu::VertexProgram gpm_VertexShader(gpu::VertexProgram program);
gpu::PixelProgram gpm_PixelShader(gpu::PixelProgram program);
