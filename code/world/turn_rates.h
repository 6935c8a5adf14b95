#pragma once

#include "core/base/fixed.h"

// The change of an object's three angles per pump.
struct TurnRates {
    Angle heading = 0;
    Angle pitch = 0;
    Angle roll = 0;
};
