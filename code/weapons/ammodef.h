#pragma once

// The ammunition definitions.

#include <cstdint>
#include <string_view>

struct SoundSet;

void ammodef_Free();

enum class ImpactKind : std::uint8_t;

struct AmmoDef {
    ImpactKind impactKind{}; // "kz_physics"
};

// 0 when there is none.
int ammodef_FindByName(std::string_view name);
SoundSet* ammodef_GetDirtImpactSound(int index);

void ammodef_Load(std::string_view fileName);
