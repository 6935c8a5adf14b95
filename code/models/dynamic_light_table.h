#pragma once

// The light records, shared by the module's two halves: the table, and its drawing.

#include "core/base/maths.h"
#include "models/dynamic_lights.h"

struct DynLight {
    Flags<DynLightFlag> flags;
    FixedVec3 position;
    FixedVec3 boxMin;
    FixedVec3 boxMax;
    Fixed radius = 0;
    Vec3 color;
    float intensity = 0;
    DynLightKind kind = DynLightKind::Steady;
    int life = 0;
    int initialLife = 0;
    const ColorWave* colorWave = nullptr;

    bool shines() const { return flags.has(DynLightFlag::InUse) && !flags.has(DynLightFlag::Off); }
};

// Every slot that has been used since the last reset.
std::span<const DynLight> dynlight_Slots();

// Null for a handle that names no slot in use.
DynLight* dynlight_Find(DynLightHandle light);

// With its intensity and its colour animation.
Vec3 dynlight_CurrentColor(const DynLight& light);

// Never 0.
float dynlight_RadiusInUnits(const DynLight& light);

// Undoes the level's terrain colour.
Vec3 dynlight_TerrainColorScale();

constexpr Vec3 dynlight_Tint(Vec3 color, Vec3 tint)
{
    return {color.x * tint.x, color.y * tint.y, color.z * tint.z};
}
