#pragma once

// One weapon in the hands of its owner, with the state of its action machine.

#include <array>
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
    std::array<int, 2> viewSelectors{}; // Stepped by commands while the player looks through a scope.

    EffectInstance* effect = nullptr;
    WeaponAction effectAction = WeaponAction::Idle;
};

// A weapon has one place in its owner's table: category * kWeaponRanks + rank.
constexpr int kWeaponCategories = 12;
constexpr int kWeaponRanks = 7;
constexpr int kWeaponSlots = kWeaponCategories * kWeaponRanks;
using WeaponSlotTable = std::array<WeaponSlot, kWeaponSlots>;

// What a player carries for them: a pool for each class of ammunition, and the clips that weapons share.
constexpr int kAmmoClasses = 21;
constexpr int kSharedClips = 10;
using AmmoPools = std::array<int, kAmmoClasses>;
using SharedClips = std::array<int, kSharedClips>;
