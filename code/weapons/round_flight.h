#pragma once

// One pump of one round.

#include "world/object_sieve.h"

// Where the things are that rounds can hit. It is worked out when first needed, and again after a hit has let an
// object's own code run.
class FlightTargets {
public:
    struct Sieves {
        ObjectSieve decorations;
        ObjectSieve items;
        ObjectSieve characters;
    };

    const Sieves& sieves();
    void forget() { current = false; }

private:
    bool current = false;
};

void rounds_Think(WorldObject& round, FlightTargets& targets);
