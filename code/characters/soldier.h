#pragma once

// The thinks of the three kinds of soldier, and the lift that carries them. Soldiers move by their animations.

#include "core/base/fixed.h"
#include "models/anim_id.h"
#include "world/object_hooks.h"

#include <algorithm>
#include <cstdint>
#include <optional>

enum class SoldierKind {
    Squad,       // "org0": follows routes and its squad's goals.
    Independent, // "org1": decides for itself, and may come back to life.
    Player,      // "org2": steered by its input bits.
};

void org_ControlOrg0(WorldObject& soldier);
void org_ControlOrg1(WorldObject& soldier);
void org_ControlOrg2(WorldObject& soldier);

// The frame counter as this soldier counts it, so that not all of them do their slow work in the same pump.
std::uint32_t org_Phase(const WorldObject& soldier, SoldierKind kind);

// The place on a rope or a seat that the soldier holds on to, or is on his way to.
std::optional<FixedVec3> org_HoldPoint(const WorldObject& soldier, SoldierKind kind);

constexpr bool anim_IsAmong(AnimId animation, std::initializer_list<AnimId> list)
{
    return std::ranges::find(list, animation) != list.end();
}

// Plays what a decision has asked for at once, or queues it behind an animation that has to finish first.
void org_RequestAnimation(WorldObject& soldier, SoldierKind kind, AnimId requested);

// A lift rises for as long as a player stands on it.
void lift_Periodic(WorldObject& lift, HookReason reason);
void lift_Think(WorldObject& lift);
