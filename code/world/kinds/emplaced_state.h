#pragma once

// What a mounted gun keeps beyond the members that every object has.

#include "world/weapon_slot.h"

#include <cstdint>

struct SoundSet;

struct EmplacedState {
    WeaponSlot slot;
    WeaponSlot* savedSlot = nullptr; // What the local player held before manning it.
    int ammunition = 0;              // -1 never runs out.

    // The upper halves of the gun's angles less its user's.
    std::uint16_t relativeYaw = 0;
    std::uint16_t relativePitch = 0;

    SoundSet* sound = nullptr;

    // 1-based model points; the carrier point is one of the support object's.
    std::uint8_t cameraPoint = 0;
    std::uint8_t useGunPoint = 0;
    std::uint8_t carrierPoint = 0;
};
