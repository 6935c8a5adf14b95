#pragma once

// The record of every thing in the world: persons, vehicles, buildings, power-ups, markers and rounds in flight.
// It is plain data; `object = {}` empties it and a copy is a new object. Times count pumps.

#include "core/base/fixed_matrix.h"
#include "core/base/fixed_text.h"
#include "world/kinds/class_state.h"
#include "world/kinds/emplaced_state.h"
#include "world/kinds/gunship_state.h"
#include "world/kinds/powerup_state.h"
#include "world/kinds/round_state.h"
#include "world/kinds/soldier_state.h"
#include "world/kinds/vehicle_state.h"
#include "world/kinds/wreck_state.h"
#include "world/object_flags.h"
#include "world/object_hooks.h"
#include "world/turn_rates.h"
#include "world/zone_ref.h"

#include <cstdint>
#include <span>
#include <type_traits>

struct AIBlock;
struct AnimPlayer;
struct EffectInstance;
struct ItemDef;
struct ModelObject;
struct ScarListHead;
struct UnitState;

// What data files and timers take a second to be.
constexpr int kPumpsPerSecond = 62;

// The speed that a falling thing gains each pump.
constexpr Fixed kGravity = 167;

// The sub-item slot of an object that the mission placed as a wreck.
constexpr std::uint8_t kStartsDead = 255;

struct WorldObject {
    bool inUse() const { return itemIndex != 0; }
    bool has(ObjectFlags mask) const { return flags.has(mask); }

    // Whether the object's class keeps its loop sound running.
    bool classLoopActive() const { return lift.motion != LiftMotion::Sinking || wantedSpeed != 0; }

    // What it is.
    int itemIndex = 0; // 0 in a free slot, -1 for a flare.
    ObjectFlags flags;
    ItemDef* item = nullptr;
    Fixed radius = 0; // Around the position; nothing of the object lies outside it.

    // Where it is and how it moves.
    PosAngles pose;
    PosAngles previous;
    FixedVec3 velocity;
    TurnRates turnRates;
    FixedMatrix matrix; // See obj_UpdateMatrix.
    Fixed scale = 0;    // 0 leaves it to the item.
    Angle desiredHeading = 0;
    Angle desiredPitch = 0;
    Fixed speed = 0; // Along the heading: per pump for vehicles, per 64 pumps for trains and creatures.
    Fixed wantedSpeed = 0;
    InputBits input;
    std::int8_t bounceCount = 0;
    bool bounceReversed = false;

    // What runs it.
    ThinkFn think = nullptr;
    ThinkFn subStepThink = nullptr; // Every 4 ms, in place of the think; characters only.
    PeriodicHook periodicHook = nullptr;
    int periodicCountdown = 0; // For a round, the life it has left.
    int removalCountdown = 0;
    bool inList = false;
    UnitState* unit = nullptr;
    AIBlock* aiBlock = nullptr;

    // Who it is to the mission.
    int id = 0;
    std::int16_t group = 0; // Index of its SideRecord; 0 for none.
    std::uint8_t team = 0;
    std::uint8_t linkId = 0; // Shared by a vehicle and its turrets, whose rounds pass through each other.
    std::uint8_t missionByte = 0;
    std::int16_t missionValue = 0; // The kind of its icon on the map.
    FixedText<32> name;

    // Who it is to the server.
    std::uint32_t networkPlayerId = 0;
    std::int8_t seat = 0; // -1 after deletion.
    int side = 0;         // Its seat's side.
    int appearance = 0;
    int kindValue = 0; // A player's character class.

    // Its condition.
    std::int16_t health = 0;
    std::int16_t secondCondition = 0; // Stamina or mana.
    int holdWord = 0;                 // While nonzero it takes no damage and picks up no flag.
    std::uint32_t lostParts = 0;      // Bit n: part n is broken off.
    std::uint32_t hiddenNodes = 0;
    int destructionTime = 0; // The game tick; 0 until it is destroyed.
    int destroyDelay = 0;

    // How sensors see it; the signatures are ranges in whole units.
    std::uint16_t heatSignature = 0;
    std::uint16_t radarSignature = 0;
    int targetedByCount = 0;

    // Its ties to other objects.
    WorldObject* owner = nullptr;         // Who fired, dropped or sent it.
    WorldObject* killer = nullptr;        // Who damaged it last.
    WorldObject* supportObject = nullptr; // What it stands on, or the parent of a sub-item.
    WorldObject* carriedObject = nullptr;
    WorldObject* mountedObject = nullptr; // The vehicle or gun it uses, whose user it is.
    WorldObject* user = nullptr;
    std::uint8_t seatPoint = 0; // 1-based point of the mounted object's model.
    std::uint8_t subItemSlot = 0;
    std::span<WorldObject* const> neighbours; // Items and decorations; one may have been deleted since.
    IndoorRefs indoorRefs{};

    // Its weapon.
    WeaponSlot* weaponSlot = nullptr;
    int currentWeapon = 0;           // Index into the weapon table; on a pick-up, the weapon it gives.
    std::int16_t weaponCategory = 0; // On a gunship, the selected kind.
    ModelObject* weaponModel = nullptr;

    // How it is drawn.
    ModelObject* model = nullptr;
    ModelObject* huskModel = nullptr;
    ModelObject* secondHuskModel = nullptr;
    AnimPlayer* animPlayer = nullptr;
    EffectInstance* attachedEffect = nullptr;
    FixedVec3 centre;         // Of the scaled model's box, in model space.
    Fixed boundingRadius = 0; // Around the centre.
    std::uint16_t lightHandle = 0;
    std::uint16_t shadowCaster = 0;
    std::uint8_t occlusionRecheck = 0;
    ScarListHead* scars = nullptr;
    int scarStamp = 0;

    // What only one kind of object uses.
    SoldierState soldier;
    RoundState round;
    VehicleState vehicle;
    GunshipState gunship;
    EmplacedState emplaced;
    PowerUpState powerUp;
    LiftState lift;
    MarkerState marker;
    BuildingState building;
    TowerState tower;
    CreatureState creature;
    SearchlightState searchlight;
    WreckState wreck;
    ClassState classState;
};

static_assert(std::is_trivially_copyable_v<WorldObject>);
