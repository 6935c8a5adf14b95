#pragma once

// Explosions that objects set off, and what else objects need to deal and take damage.

#include "world/object_store.h"

// The last damage dealt. The rounds fill it before they call the victim's hook.
struct LastHit {
    PosAngles pose;
    FixedVec3 velocity;
    TurnRates turnRates;
    int damage = 0;
    int part = 0;
    WorldObject* round = nullptr;
    WorldObject* attacker = nullptr;
    WorldObject* target = nullptr;
};
LastHit& dmg_GetLastHit();

// The owner may be null. Only the first of these throws its fragments in single player alone.
void explosion_AtPoint(WorldObject* owner, const PosAngles& point, int fragments);
void explosion_Spawn(WorldObject* owner, const PosAngles& point, int fragments); // Without a blast.
void explosion_Claymore(WorldObject* owner, const PosAngles& point);

// Where something loud or harmful happened. Only the host keeps these, and a full list takes no more.
struct DamageBox {
    std::uint32_t kind = 0;
    int value = 0;
    FixedVec3 min;
    FixedVec3 max;
    WorldObject* source = nullptr;
    int life = 0; // Pumps; timed boxes only.
};

enum class DamageList { First, Second, Timed };

// A kind with this bit makes a box a timed one.
constexpr std::uint32_t kLingeringDamage = 0x4;

void damage_AddVolume(const FixedVec3& centre, Fixed halfSize, int value = 0, std::uint32_t kind = 0,
                      DamageList list = DamageList::First, WorldObject* source = nullptr);
void damage_AddTimedBox(const FixedVec3& centre, Fixed halfSize, int value, std::uint32_t kind, WorldObject* source,
                        int life);
std::span<const DamageBox> damage_Boxes(DamageList list);
void damage_ClearVolumes();
void damage_ClearVolumes2();
void damage_ClearTimedBoxes();
void damage_TickTimedBoxes();

// The sound of a pane that is about to break.
void obj_PlayBreakSound(WorldObject& object, int part, const FixedVec3& point);

void obj_RemoveMarks(WorldObject& object);

enum class DeathKind { Bullet = 1, Grenade = 2, Fire = 3, Spikes = 4, Drowning = 5 };

// The direction counts quarter turns: from ahead, the right, behind, the left.
AnimId obj_PickDeathAnim(int hitPart, int direction, DeathKind kind);

// Whether somebody, or a moving vehicle, is in plain view in front of a mine.
bool obj_Cly2Detect(WorldObject& mine);
