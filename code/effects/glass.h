#pragma once

// Windows that break. Certain building models mark their panes with named points; a shot near one, or a blast that
// reaches it, leaves broken glass there and throws splinters out.

#include "core/base/fixed.h"

#include <string_view>

struct RayHit;
struct WorldObject;

inline constexpr std::string_view kGlassMaterials[] = {"GLASS1", "GLASS2", "GLASS3", "GLASS4"};

// The number of panes that the hit fell on, broken before or not.
int scar_ApplyHitGlass(std::string_view material, WorldObject& object, const RayHit& hit, const FixedVec3& point,
                       int kind);

void scar_ApplyGlassBlast(WorldObject& object, const FixedVec3& centre, Fixed radius, std::string_view material);
