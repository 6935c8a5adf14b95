/*
 * Fills heli_Constants from p7ctrl.cfg by passing its lines to a parser, which looks up the first
 * word in a table of member pointers and stores the second word after conversion. A setting that
 * the file does not name keeps the value it had.
 */
#include "core/files/def_reader.h"
#include "weapons/gunship/flight_model.h"

FlightConstants heli_Constants;

namespace {

enum class Unit { Height, Seconds, Percent };

using C = FlightConstants;

constexpr struct {
    std::string_view key;
    Unit unit;
    int C::*value;
} kKeys[] = {
    {"PRTX_LOW_ALT", Unit::Height, &C::lowAltitude},
    {"PRTX_MED_ALT", Unit::Height, &C::mediumAltitude},
    {"PRTX_HIGH_ALT", Unit::Height, &C::highAltitude},
    {"RotorSpinUpTime", Unit::Seconds, &C::spinUpSeconds},
    {"RotorSpinDnTime", Unit::Seconds, &C::spinDownSeconds},
    {"medloopfadeinstart", Unit::Percent, &C::mediumFadeInStart},
    {"medloopfadeinend", Unit::Percent, &C::mediumFadeInEnd},
    {"medloopfadeoutstart", Unit::Percent, &C::mediumFadeOutStart},
    {"medloopfadeoutend", Unit::Percent, &C::mediumFadeOutEnd},
    {"medlooppitchstart", Unit::Percent, &C::mediumRiseStart},
    {"medlooppitchend", Unit::Percent, &C::mediumRiseEnd},
    {"medlooppitchstartp", Unit::Percent, &C::mediumLowPitch},
    {"medlooppitchendp", Unit::Percent, &C::mediumHighPitch},
    {"crsloopfadeinstart", Unit::Percent, &C::cruiseFadeInStart},
    {"crsloopfadeinend", Unit::Percent, &C::cruiseFadeInEnd},
    {"crslooppitchstartp", Unit::Percent, &C::cruiseLowPitch},
    {"crslooppitchendp", Unit::Percent, &C::cruiseHighPitch},
};

int convert(double number, Unit unit)
{
    // Heights become Fixed, which lets obeyCollectiveCommand divide them by kHeightPerCollective.
    // A percentage is made whole before kPercent scales it, so a fraction of a percent is lost.
    if (unit == Unit::Height)
        return fixed_FromFloat(number);
    return math_FloatToInt(number) * (unit == Unit::Percent ? kPercent : 1);
}

} // namespace

void heli_LoadControlConfig()
{
    file_ReadLines("p7ctrl.cfg", heli_ParseControlKey);
}

int heli_ParseControlKey(const DefTokens* line, int)
{
    // A null line or an unknown key matches nothing and leaves the constants alone.
    for (const auto& [key, unit, value] : kKeys)
        if (line && line->is(0, key))
            heli_Constants.*value = convert(line->asFloat(1), unit);
    return 0;
}
