#pragma once

// One weapon in the hands of its owner, with the state of its action machine.

#include <cstdint>

struct EffectInstance;
struct WeaponDef;
struct WorldObject;

enum class WeaponAction { Idle, EmptyIdle, Fire, Recoil, Reload, Empty, SwitchTo, SwitchFrom, SwitchRank };
constexpr int kWeaponActionCount = 9;

struct WeaponSlot {
    WeaponDef* weapon = nullptr; // Null in an empty slot.
    WorldObject* owner = nullptr;

    WeaponAction currentAction = WeaponAction::Idle;
    WeaponAction requestedAction = WeaponAction::Idle;
    WeaponAction previousAction = WeaponAction::Idle;
    int timer = 0; // Pumps left of the running action; 0 before its first call.

    int clip = 0; // For weapons that do not share a clip.
    int burstCounter = 0;
    int switchOffset = 0; // From -900, out of view, to 0.
    std::uint8_t shotCountdown = 0;

    EffectInstance* effect = nullptr;
    WeaponAction effectAction = WeaponAction::Idle;
};
