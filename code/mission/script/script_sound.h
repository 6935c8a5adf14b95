#pragma once

// The one sound that a script can play from a file, coming from an object.

#include <string_view>

struct WorldObject;

// Replaces the sound before it. The range is in whole units.
void wac_StartSound(std::string_view fileName, const WorldObject& source, int range);
void wac_StopSound();
bool wac_IsSoundPlaying();

// Whose mouth moves with the sound; null while none plays.
const WorldObject* wac_Speaker();
