/*
 * Keeps a fixed table of repeating sounds tied to objects and plays them as their countdowns, in
 * pumps, run out in emitter_Tick. The table stores plain pointers, so an object must be removed
 * here before it goes away.
 */
#include "world/timed_sounds.h"

#include "core/base/random.h"
#include "world/game_sound.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

struct TimedSoundEmitter {
    const WorldObject* object = nullptr; // Null in a free record.
    const SoundSet* sound = nullptr;
    int leastSeconds = 0;
    int mostSeconds = 0;
    int countdown = 0;
};

std::array<TimedSoundEmitter, 128> emitters;

} // namespace

void emitter_Add(int leastSeconds, int mostSeconds, const SoundSet* sound, const WorldObject& object)
{
    const auto free = std::ranges::find(emitters, nullptr, &TimedSoundEmitter::object);
    // The random first countdown, under a second, keeps emitters added together from sounding
    // together.
    if (free != emitters.end())
        *free = {&object, sound, leastSeconds, std::max(mostSeconds, 1), rand_Next() % kPumpsPerSecond};
}

void emitter_RemoveByObject(const WorldObject& object)
{
    for (TimedSoundEmitter& emitter : emitters) {
        if (emitter.object == &object)
            emitter = {};
    }
}

void emitter_RemoveByObjectSound(const WorldObject& object, const SoundSet* sound)
{
    for (TimedSoundEmitter& emitter : emitters) {
        if (emitter.object == &object && emitter.sound == sound)
            emitter = {};
    }
}

void emitter_Tick()
{
    for (TimedSoundEmitter& emitter : emitters) {
        // The countdown drops last in this test, so free records and those without a sound are
        // left alone.
        if (!emitter.object || !emitter.sound || --emitter.countdown > 0)
            continue;
        sound_PlayAt(emitter.sound, emitter.object->pose.position, emitter.object);
        // A range of 5 to 8 seconds gives 5, 6 or 7, as the upper end is excluded. An empty range
        // would otherwise take a remainder by zero.
        const int spread = emitter.mostSeconds - emitter.leastSeconds;
        emitter.countdown = (emitter.leastSeconds + (spread > 0 ? rand_Next() % spread : 0)) * kPumpsPerSecond;
    }
}

void emitter_Clear()
{
    emitters = {};
}
