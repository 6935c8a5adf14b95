#pragma once

// The weapons that a player takes into a mission, by name.

#include "core/base/fixed_text.h"

#include <array>
#include <span>
#include <string_view>

constexpr int kWeaponListEntries = 25;

struct WeaponListEntry {
    bool enabled = false;
    FixedText<32> name;
};

using WeaponList = std::array<WeaponListEntry, kWeaponListEntries>;

// What a new profile, and a seat whose player sent none, starts with.
inline constexpr std::string_view kDefaultWeaponList[] = {
    "WPN_CAR15", "WPN_CAR15BURST", "WPN_colt45", "WPN_M21", "WPN_GRENADEFB", "WPN_KNIFE", "WPN_AK47BURST",
};

// Enables the names in order, up to the first empty one, and clears the rest.
void profile_SetWeaponList(WeaponList& list, std::span<const std::string_view> names);
