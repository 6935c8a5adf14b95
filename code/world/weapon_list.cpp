/*
 * Replaces the whole list, stopping at its last entry or the first empty name.
 */
#include "world/weapon_list.h"

#include <algorithm>

void profile_SetWeaponList(WeaponList& list, std::span<const std::string_view> names)
{
    list = {};
    for (std::size_t i = 0; i < std::min(list.size(), names.size()) && !names[i].empty(); ++i)
        list[i] = {true, names[i]};
}
