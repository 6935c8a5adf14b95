/*
 * Holds the shared table of animation inputs and translates between register names and their
 * numbers. A name's position in the list is its register's number, so DOOR_03 at position 17 is
 * Door00 + 3. A new register must go in at the same place in the list and in the enum, because the
 * assertion compares only their lengths, not their order.
 */
#include "models/control_registers.h"

#include "core/base/strings.h"

ControlRegisterValues ctrlreg_Values;

namespace {

// clang-format off
constexpr std::string_view kNames[] = {
    "LOD_FRAC", "LOD_FADE_IN", "LOD_FADE_OUT", "AUDIO_BEAT", "HUD_HEALTH", "HUD_MANA", "HUD_COMPASS", "WPN_TRIGGER",
    "WPN_HAMMER", "FLICKER", "SWING", "TALK", "DEATH", "ORG_GUNPITCH", "DOOR_00", "DOOR_01", "DOOR_02", "DOOR_03",
    "DOOR_04", "DOOR_05", "DOOR_06", "DOOR_07", "DOOR_08", "DOOR_09", "DOOR_10", "DOOR_11", "DOOR_12", "DOOR_13",
    "DOOR_14", "DOOR_15", "UPL_INTENSITY", "PARTICLE_ALPHA", "PARTICLE_RGB", "HELO_REAR_GEAR", "HELO_GEARDOORS",
    "HELO_GEAR", "HELO_GEARB", "HELO_BAYDOORS", "HELO_PCANOPY", "HELO_CPCANOPY", "HELO_ROTOR", "HELO_TAILROTOR",
    "HELO_PILOTYAW", "HELO_PILOTPITCH", "HELO_CPILOTYAW", "HELO_CPILOTPITCH", "HELO_GUNYAW", "HELO_GUNPITCH",
    "EWEAP_GUNYAW", "EWEAP_GUNPITCH", "TRACER_SCALE", "VEHICLE_WHEELS", "VEHICLE_STEERING", "VEHICLE_GUNYAW",
    "VEHICLE_GUNPITCH", "OBJECT_DESTROY", "OBJECT_DESTROY01", "OBJECT_DESTROY02", "OBJECT_DESTROY03",
    "OBJECT_DESTROY04", "OBJECT_DESTROY05", "VEHICLE_SPECIAL1", "VEHICLE_SPECIAL2",
};
// clang-format on
static_assert(std::size(kNames) == kControlRegisterCount);

} // namespace

ControlRegister ctrlreg_FindByName(std::string_view name)
{
    for (int index = 0; index < kControlRegisterCount; ++index) {
        if (str_EqualNoCase(kNames[index], name))
            return ControlRegister(index);
    }
    // The result alone cannot tell an unknown name from LOD_FRAC itself.
    return ControlRegister::LodFrac;
}

std::string_view ctrlreg_Name(ControlRegister name)
{
    // The number is used directly as an index, so it must be below kControlRegisterCount.
    return kNames[int(name)];
}

void ctrlreg_ResetValues() {}
