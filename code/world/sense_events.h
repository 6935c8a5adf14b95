#pragma once

// Things that sensors can pick up although they are in no object array, such as flares.

#include "core/base/fixed.h"

#include <span>

struct WorldObject;

struct SenseEvent {
    WorldObject* owner = nullptr; // Null once it has ended.
    Fixed radius = 0;
    FixedVec3 position;
    int life = 0; // Pumps.
};

// Without an event, starts one in place of the oldest. With one, renews it, or ends it for a life of 0. Null when the
// event has ended or gone to somebody else.
SenseEvent* event_Add(WorldObject& object, SenseEvent* event, int life);

std::span<SenseEvent> event_All();

// The rounds call these: once a pump, and at a mission's start.
void event_AgeAll();
void event_Clear();
