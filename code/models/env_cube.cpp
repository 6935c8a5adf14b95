/*
 * Creates, fills and releases the cube maps in gsys_EnvCubes. Creation must come first, because
 * the fills write into existing cubes; on devices with hardware transform and lighting it goes on
 * to fill all three. After that, the scene can be drawn into the environment cube a face at a
 * time, while the other two are refilled from formulas and the sun's direction.
 */
#include "models/env_cube.h"

#include "core/base/maths.h"
#include "graphics/gsys.h"
#include "graphics/scene_lights.h"

EnvCubes gsys_EnvCubes;

namespace {

constexpr int kSmallCubeEdge = 64;
constexpr Vec3 kDown{0, -1, 0};
constexpr std::uint32_t kHighlight = 0xFFF080;

std::unique_ptr<GEnvCube> createCube(int edge)
{
    auto cube = std::make_unique<GEnvCube>(edge);
    cube->Init();
    cube->SetFlags(TextureFlag::Clamp);
    return cube;
}

void fillSkyLight(GEnvCube& cube)
{
    const CubeLight lights[] = {
        {kDown, 0x4080FF, 0.15f, 1},
        {-normalize(math_FixedToD3DVector(gsys_GetSunDirection())), 0xFFF0A0, 1.5f, 8},
    };
    cube.FillLighting(lights);
}

} // namespace

void gsys_CreateEnvCubes()
{
    gsys_EnvCubes = {createCube(GEnvCube::kDefaultEdge), createCube(kSmallCubeEdge), createCube(kSmallCubeEdge)};
    if (gsys_Caps.hardwareTransformAndLighting)
        gsys_RenderEnvCube();
    gsys_RefillEnvCubes();
}

void gsys_ReleaseEnvCubes()
{
    gsys_EnvCubes = {};
}

void gsys_RefillEnvCubes()
{
    // The cubes are made and released together, so testing one pointer also covers the sky light
    // used below.
    if (!gsys_Caps.hardwareTransformAndLighting || !gsys_EnvCubes.normalisation)
        return;
    gsys_EnvCubes.normalisation->FillNormalisation();
    fillSkyLight(*gsys_EnvCubes.skyLight);
}

void gsys_RenderEnvCube(Vec3 eye, GEnvCube::FaceRenderer render)
{
    // Without cubes, this call does nothing.
    if (gsys_EnvCubes.environment)
        gsys_EnvCubes.environment->RenderNextFace(eye, render);
}

void gsys_RenderEnvCube()
{
    const CubeLight lights[] = {
        {kDown, 0x4040FF, 0.3f, 2},
        {-kDown, 0xFFC000, 0.25f, 3},
        {normalize(Vec3{-0.15f, -1, -0.2f}), kHighlight, 1.25f, 50},
        {normalize(Vec3{-0.5f, -1, -0.65f}), kHighlight, 1, 60},
        {normalize(Vec3{-0.45f, -1, 0.5f}), kHighlight, 1, 60},
    };
    if (gsys_EnvCubes.environment)
        gsys_EnvCubes.environment->FillLighting(lights);
}
