#pragma once

// Where a point lies as seen from a missile, a turret or a sensor.

#include "core/base/fixed_matrix.h"

// In the observer's own axes. The distances are rounded to whole units.
struct TargetAngles {
    Fixed levelDistance = 0;
    Fixed distance = 0;
    Angle heading = 0;
    Angle pitch = 0;
};

TargetAngles ordnance_AnglesToTarget(const FixedMatrix& from, const FixedVec3& target);
