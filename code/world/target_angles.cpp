/*
 * Moves the target into the observer's axes, then takes distances and angles from the local
 * coordinates.
 */
#include "world/target_angles.h"

#include <algorithm>
#include <cmath>

namespace {

std::int64_t squareInUnits(Fixed value)
{
    // Dropping 8 bits first gives 256ths, whose square is in 65536ths: 3 units become 768, then
    // 589824, then 9.
    const std::int64_t coarse = value >> 8;
    return coarse * coarse >> kFixedShift;
}

Fixed wholeRoot(std::int64_t square)
{
    // The cap keeps the whole units within what a Fixed can hold.
    return fixed_FromUnits(std::min(math_FloatToInt(std::sqrt(double(square)) + 0.5), int(INT16_MAX)));
}

} // namespace

TargetAngles ordnance_AnglesToTarget(const FixedMatrix& from, const FixedVec3& target)
{
    const FixedVec3 local = math_TransformPointInverse(math_FixedInvertRigid(from), target);
    const std::int64_t levelSquare = squareInUnits(local.x) + squareInUnits(local.y);
    const Fixed level = wholeRoot(levelSquare);
    return {level, wholeRoot(levelSquare + squareInUnits(local.z)), math_Atan2(local.y, local.x),
            math_Atan2(local.z, level)};
}
