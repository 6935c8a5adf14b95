#pragma once

// The world's looping sounds. An object keeps a loop alive by starting it again and again; the six loudest are heard.

#include "core/base/fixed.h"

struct SoundSet;
struct WorldObject;

constexpr int kFullEmitterVolume = 0xFFFF;

// A pitch or volume of 0 ends the loop.
struct SoundEmitterRequest {
    WorldObject* object = nullptr;
    const SoundSet* set = nullptr;
    FixedVec3 position;
    FixedVec3 velocity; // Per pump.
    int key = 0;        // Tells one object's loops apart.
    int linger = 0;     // Pumps that it goes on without being started again.
    Fixed pitch = kFixedOne;
    int volume = kFullEmitterVolume;
};

void sound_StartEmitter(const SoundEmitterRequest& request);
void sound_StartObjectSound(WorldObject& object, const SoundSet* set, const FixedVec3& position, int key, int linger,
                            Fixed pitch, int volume, const FixedVec3& velocity = {});

// The first loop sound of the object's item. An object that has none, or is at rest, falls silent altogether.
void sound_StartClassLoop(WorldObject& object, int key, Fixed pitch);

void sound_DropObjectSounds(const WorldObject& object);

void sound_InitLoops();
void sound_ResetLoopClock();

// Once in every pass of the main loop.
void sound_UpdateLoops(std::uint32_t pumpCounter);

// Stops every channel. The emitters remain, and sound again at the next update.
void sound_StopAll();
void sound_StopEmitters();

Fixed sound_ApplyDoppler(Fixed pitch, const FixedVec3& listener, const FixedVec3& listenerVelocity,
                         const FixedVec3& source, const FixedVec3& sourceVelocity);
