#pragma once

// The pilot's side of the gunship: commands become the frame's controls, which the flight model then reads.

#include "core/input/command_queue.h"
#include "weapons/gunship/gunnery.h"
#include "world/weapon_slot.h"

using HeliControls = FrameControls;

// The low four bits of the controls' command word.
enum class CollectiveCommand : std::uint32_t {
    None = 0,
    FirstNotch = 1, // The notches run from none to seven tenths.
    LastNotch = 8,
    FastUp = 9,
    FastDown = 10,
    Down = 11,
    Up = 12,
    LowAltitude = 13,
    MediumAltitude = 14,
    HighAltitude = 15,
};
constexpr std::uint32_t kCollectiveCommandMask = 0xF;

// Its other bits.
enum class PilotCommand : std::uint32_t { FreeLook = 0x10, CollectiveAxis = 0x100, Climb = 0x200 };

// The bits of the request word.
enum class PilotRequest : std::uint32_t { Engine = 0x10, Gear = 0x20, BayDoors = 0x40, Jettison = 0x80 };

constexpr std::int16_t kCheatHealth = 16384;

// What only the local player's gunship has.
struct PilotState {
    std::int16_t collectiveTrim = 0; // Stands in for a throttle, and lasts from frame to frame.
    WeaponSlot mainSlot;
    WeaponSlot flareSlot;

    HeliAim aim; // The last one taken.
    FixedVec3 aimPoint;

    std::array<WorldObject*, 3> lockRing{}; // The latest targets, which the next lock passes over.
    int lockRingNext = 0;

    std::uint32_t firstAutoFlares = 0; // Frames; 0 while no missile is coming.
    std::uint32_t lastAutoFlares = 0;

    std::uint16_t collisionDamage = 0; // What a client has yet to tell the host.
};

extern PilotState heli_Pilot;

bool heli_HandleInput(const Command& command);

// Forward for a positive direction, backward for a negative one.
void heli_CycleWeapon(WorldObject& heli, int direction);

// By the number of its key, for the local player.
void heli_SelectWeapon(int number);

// Puts the local gunship's current weapon into the main slot.
void heli_BindMainSlot(WorldObject& heli);
