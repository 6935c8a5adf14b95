#pragma once

// Sounds that an object repeats at random intervals, such as the crackle of a burning wreck.

struct SoundSet;
struct WorldObject;

// A full table drops it.
void emitter_Add(int leastSeconds, int mostSeconds, const SoundSet* sound, const WorldObject& object);
void emitter_RemoveByObject(const WorldObject& object);
void emitter_RemoveByObjectSound(const WorldObject& object, const SoundSet* sound);
void emitter_Tick();
void emitter_Clear();
