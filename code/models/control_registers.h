#pragma once

// The named inputs of model animation. Game code writes a door's opening or a rotor's turn here just before it draws
// the model; model files, weapon actions and menus name the registers by text and resolve them once, when they load.

#include "core/base/fixed.h"

#include <array>
#include <cstdint>
#include <string_view>

enum class ControlRegister : std::uint8_t {
    LodFrac,
    LodFadeIn,
    LodFadeOut,
    AudioBeat,
    HudHealth,
    HudMana,
    HudCompass,
    WpnTrigger,
    WpnHammer,
    Flicker,
    Swing,
    Talk,
    Death,
    OrgGunPitch,
    Door00, // The other fifteen doors follow.
    Door15 = Door00 + 15,
    UplIntensity,
    ParticleAlpha,
    ParticleRgb,
    HeloRearGear,
    HeloGearDoors,
    HeloGear,
    HeloGearB,
    HeloBayDoors,
    HeloPCanopy,
    HeloCPCanopy,
    HeloRotor,
    HeloTailRotor,
    HeloPilotYaw,
    HeloPilotPitch,
    HeloCPilotYaw,
    HeloCPilotPitch,
    HeloGunYaw,
    HeloGunPitch,
    EweapGunYaw,
    EweapGunPitch,
    TracerScale,
    VehicleWheels,
    VehicleSteering,
    VehicleGunYaw,
    VehicleGunPitch,
    ObjectDestroy, // The five later stages follow.
    ObjectDestroy05 = ObjectDestroy + 5,
    VehicleSpecial1,
    VehicleSpecial2,
};

constexpr int kControlRegisterCount = int(ControlRegister::VehicleSpecial2) + 1;

// For the runs of doors and destruction stages: ControlRegister::Door00 + 3.
constexpr ControlRegister operator+(ControlRegister first, int steps)
{
    return ControlRegister(int(first) + steps);
}

// 0 is the rest state and 1.0 the full state. A value lasts until it is written again, across missions too.
struct ControlRegisterValues {
    std::array<Fixed, kControlRegisterCount> values{};

    Fixed& operator[](ControlRegister name) { return values[std::size_t(name)]; }
};

extern ControlRegisterValues ctrlreg_Values;

// An unknown name gives the first register.
ControlRegister ctrlreg_FindByName(std::string_view name);

std::string_view ctrlreg_Name(ControlRegister name);

// Deliberately keeps every value: the action ramps write theirs in the pump, and the render must still see them.
void ctrlreg_ResetValues();
