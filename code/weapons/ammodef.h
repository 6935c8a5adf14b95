#pragma once

// The ammunition definitions.

#include "core/base/fixed.h"
#include "core/base/flags.h"

#include <cstdint>
#include <string_view>

struct SoundSet;

void ammodef_Free();

enum class ImpactKind : std::uint8_t;

enum class AmmoFlag : std::uint32_t {
    NoCollide = 0x200,
    NoGravity = 0x400,
    M406He = 0x20000,
    FGrenade = 0x80000,
    TGrenade = 0x100000,
};

struct AmmoDef {
    Flags<AmmoFlag> flags;
    int velocity = -1; // Units a second.
    int penetration = 0;
    int maxAge = -1; // Pumps.
    Fixed bulletMass = -1;
    int secondaryEffect = 0;
    std::uint8_t secondaryAnim = 0;
    ImpactKind impactKind{}; // "kz_physics"
};

// 0 when there is none.
int ammodef_FindByName(std::string_view name);
SoundSet* ammodef_GetDirtImpactSound(int index);

void ammodef_Load(std::string_view fileName);

// Null outside the table.
const AmmoDef* ammodef_Get(int index);

std::uint32_t ammodef_ComputeCRC(int index);
