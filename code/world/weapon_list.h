#pragma once

// The weapons that a player takes into a mission, by name.

#include "core/base/fixed_text.h"

#include <array>

constexpr int kWeaponListEntries = 25;

struct WeaponListEntry {
    bool enabled = false;
    FixedText<32> name;
};

using WeaponList = std::array<WeaponListEntry, kWeaponListEntries>;
