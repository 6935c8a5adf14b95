#pragma once

// What the reader of "weapon.def" needs of the weapon table, and nobody else should.

#include "weapons/weapon_def.h"

// The record of that name or else a free one, emptied and named. Null when the table is full, and for "null".
WeaponDef* weapon_OpenRecord(std::string_view name);

// Nothing for a name that is none of the nine.
std::optional<WeaponAction> weapon_ActionByName(std::string_view name);

// Completes a weapon with its animations, the actions that it left out and its pick-up item. A weapon that cannot have
// all its actions is dropped.
void weapon_BindAnims(WeaponDef& weapon, std::string_view animMapName);

void weapon_EnableReports();
void weapon_ReportDefError(std::string_view weaponName, std::string_view item, std::string_view parameter,
                           std::string_view message);
