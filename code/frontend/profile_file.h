#pragma once

// The file in which profiles are kept. The default key bindings come in a file of the same kind.

#include "core/base/bytes.h"
#include "frontend/profiles.h"

// Reads as many records as there are profiles to fill, and puts right any value that the game could not use.
// False, with the profiles untouched, for a file of another kind or version or one that is too short. `sound` tells
// whether every value was as the game writes it.
bool profile_ReadFile(ByteSpan file, std::span<Profile> profiles, bool* sound = nullptr);

Bytes profile_WriteFile(std::span<const Profile> profiles);
