#pragma once

// What the world asks of the simulation above it: blasts and the rounds in flight, the emplaced weapons that characters
// man, the power-ups that they touch, the definitions of weapons and ammunition, the gunship and its files, soldiers'
// bodies and think functions, the player's view weapon, and the computer's forces. The simulation fills these in at
// start-up; a call before that is a fault of the start-up order.

#include "core/base/fixed_matrix.h"

#include <cassert>
#include <span>
#include <string_view>

enum class AnimId : int;
enum class HeliWeapon : int;
struct AIBlock;
struct AIMessage;
struct AmmoDef;
struct EffectInstance;
struct ModelUserPoint;
struct PowerUpDef;
struct SoundSet;
struct SquadMember;
struct WeaponSlot;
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
    // Null for an unknown name. The think function of a power-up that waits to come back.
    PowerUpDef* (*findPowerUp)(std::string_view name) = nullptr;
    void (*powerUpRespawnThink)(WorldObject& object) = nullptr;

    // The definitions of weapons and ammunition: by index, and by name (-1 for none); the sound of a round that hits
    // the dirt.
    const AmmoDef* (*ammoDef)(int index) = nullptr;
    int (*findAmmo)(std::string_view name) = nullptr;
    SoundSet* (*dirtImpactSound)(int ammoIndex) = nullptr;
    int (*findWeapon)(std::string_view name) = nullptr;
    // What an owner holds: in the pool of a class of ammunition, and in a clip.
    int (*ammoPool)(int ammoClass, const WorldObject& owner) = nullptr;
    int (*clip)(int clipSlot, const WorldObject& owner) = nullptr;
    // A point of the weapon's model in the world; the direction may be null.
    PosAngles (*weaponPointWorld)(WorldObject& holder, const WeaponSlot* slot, const ModelUserPoint* point,
                                  FixedVec3* direction) = nullptr;

    // The gunship: whether an object is one, the rounds left of a kind of its weapons, and the character class that a
    // chosen class flies as in this mission.
    bool (*isGunship)(const WorldObject& object) = nullptr;
    int (*gunshipRoundsLeft)(const WorldObject& heli, HeliWeapon kind) = nullptr;
    int (*gunshipClass)(int chosenClass) = nullptr;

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

    // The item id of a character class in a climate.
    int (*characterItemId)(int characterClass, int climate) = nullptr;
    // Starts an animation of a soldier's body at once.
    void (*playBodyNow)(WorldObject& soldier, AnimId animation) = nullptr;
    // The player's view weapon: its matrix brought up to date, and the matrix that the player aims along.
    void (*updateViewWeaponMatrix)() = nullptr;
    FixedMatrix (*aimMatrix)() = nullptr;
    void (*releaseNavNodes)(WorldObject& character) = nullptr;
    // A message to a vehicle's or aircraft's mind, and the target that it must not take.
    void (*postAiMessage)(const AIMessage& message) = nullptr;
    void (*setNoTarget)(AIBlock& block, int value) = nullptr;

    // Think functions that the world sets and recognises by address: a soldier's two, and a vehicle's turret's; and
    // the end of a wreck part's effect, which does nothing.
    void (*soldierThink0)(WorldObject& soldier) = nullptr;
    void (*soldierThink1)(WorldObject& soldier) = nullptr;
    void (*turretThink)(WorldObject& vehicle) = nullptr;
    void (*nullPartHook)(EffectInstance* effect, void* holder) = nullptr;
};

extern SimulationLink simlink_Calls;

inline const SimulationLink& simlink_Sim()
{
    assert(simlink_Calls.queueBlast && simlink_Calls.updateAi && "the simulation fills in its calls at start-up");
    return simlink_Calls;
}
