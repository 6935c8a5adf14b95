#pragma once

// The wash of rotors. Each helicopter keeps one zone, a cylinder below its rotor, which raises dust or spray, rings the
// water, bends trees and blows particles about. A zone that is no longer updated dies down.

#include "core/base/fixed_matrix.h"

struct WorldObject;

// 0 for none.
using WindZoneHandle = std::uint16_t;

void windzone_Clear();

// 0 when the table is full.
WindZoneHandle windzone_Add(const WorldObject& owner, Fixed innerRadius, Fixed outerRadius, Fixed strength);

// The height is the length of the wash. Ignored unless the zone is the owner's.
void windzone_Update(WindZoneHandle handle, const WorldObject& owner, const FixedMatrix& rotor, Fixed height,
                     Fixed strength);
void windzone_Tick();

struct WashAtPoint {
    WindZoneHandle zone = 0;
    Fixed falloff = 0;   // 1 on the axis and 0 at the zone's reach.
    FixedVec3 direction; // Away from the axis; zero on it.
};
WashAtPoint windzone_QueryBox(const FixedVec3& point);

void windzone_ApplyToParticle(WindZoneHandle handle, FixedVec3& position, FixedVec3& velocity);

// Returns the magnitude. Only the parts of the push that the zone has something to say about are written.
Fixed windzone_ForceAtPoint(WindZoneHandle handle, const FixedVec3& point, FixedVec3& push);

// The zone that a particle born at the point belongs to.
WindZoneHandle windzone_FindNearest(const FixedVec3& point);

// The nearest zone whose rotor hangs above the point.
WindZoneHandle windzone_FindInRange(const FixedVec3& point, Fixed range);
