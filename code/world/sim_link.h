#pragma once

// What the world asks of the simulation above it: blasts and the rounds in flight, the emplaced weapons that characters
// man, the power-ups that they touch, the gunship's files, and the computer's forces. The simulation fills these in at
// start-up; a call before that is a fault of the start-up order.

#include "core/base/fixed_matrix.h"

#include <cassert>
#include <span>

struct SquadMember;
struct WorldObject;

enum class KillZone {
    None = 0,
    M406He = 1,
    Knife = 2,
    Lawr = 3,
    Bite = 4,
    Satchel = 5,
    Medic = 6,
    RadiusBlast = 7,
    C4 = 8,
    OrganicBlast = 9,
    ItemBlast = 10,
    DecorationBlast = 11,
    Bullets = 12,
    DebrisBlast = 13,
    Slash = 14,
};

struct SimulationLink {
    // The blast waits until the rounds have moved.
    void (*queueBlast)(KillZone kind, const FixedVec3& position, WorldObject* owner) = nullptr;
    // Once a pump each: the rounds move, and then their impacts set off blasts.
    void (*updateRounds)() = nullptr;
    void (*processImpacts)() = nullptr;
    // Explosions ask for fragments, and get none.
    int (*spawnFragment)(const PosAngles& launch, WorldObject* owner, int speed) = nullptr;
    std::span<WorldObject> (*roundTable)() = nullptr;
    WorldObject* (*findRound)(int id) = nullptr;
    bool (*isAirFlare)(const WorldObject* object) = nullptr;

    bool (*attachToGun)(WorldObject& user, WorldObject& gun) = nullptr;
    bool (*detachFromGun)(WorldObject& user, WorldObject& gun) = nullptr;
    void (*placeGunUser)(WorldObject& user, WorldObject& gun) = nullptr;
    void (*gunCameraView)(PosAngles& view, WorldObject& user) = nullptr;

    void (*touchPowerUp)(WorldObject& toucher, WorldObject& powerUp) = nullptr;

    // At a mission's start, after the item types are enabled: the gunship's controls file, then the arming point's
    // model.
    void (*loadGunshipControls)() = nullptr;
    void (*loadArmingPoint)() = nullptr;

    // The computer's forces: their brains, run once a pump, and the squads that soldiers belong to.
    void (*updateAi)() = nullptr;
    void (*forgetObject)(WorldObject& object) = nullptr;
    SquadMember* (*createSquadMember)(WorldObject& character) = nullptr;
    void (*deleteSquadMember)(WorldObject& character) = nullptr;
    void (*deleteAllSquadMembers)() = nullptr;
    void (*resetSquads)() = nullptr;
};

extern SimulationLink simlink_Calls;

inline const SimulationLink& simlink_Sim()
{
    assert(simlink_Calls.queueBlast && simlink_Calls.updateAi && "the simulation fills in its calls at start-up");
    return simlink_Calls;
}
