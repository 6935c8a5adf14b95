#pragma once

// An aircraft's end: it tumbles down, strikes the ground and settles there, or sinks.

struct EffectInstance;
struct WorldObject;

// One that is not falling blows up where it is.
void crash_Start(WorldObject& aircraft, bool falling);

// Its thinks from then on.
// For a vehicle that a saved game brings back destroyed, with a pilot who does not know it yet.
void crash_Resume(WorldObject& wreck);

void crash_FallStep(WorldObject& wreck);
void crash_SettleStep(WorldObject& wreck);

// An effect's end callback. The argument is the address of the pointer that holds the effect.
void ai_NullPartHook(EffectInstance* effect, void* holder);
