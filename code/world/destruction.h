#pragma once

// The steps that the destructible classes have in common. The host decides that something is destroyed and reports it;
// a client only replays what it is told.

#include "world/object_store.h"
#include "world/stock_effects.h"

// The countdowns that periodic hooks ask for.
constexpr int kIdleInterval = 1920;
constexpr int kDeadInterval = 1024;
constexpr int kNeverAgain = 0x1000000;

// For a kill report that names no part.
constexpr int kNoPart = -1;

constexpr ObjectFlags kDestroyed{ObjectFlag::Dead, ObjectFlag::Husk};

enum class LifeStage {
    Alive,
    Dying,      // Out of health, and nothing has been done about it.
    Unreported, // Dead, with the last step still to come.
    Settled,
};

LifeStage obj_LifeStage(const WorldObject& object);

// Takes the bullet marks off, and sets the flags.
void obj_MarkDestroyed(WorldObject& object, ObjectFlags flags);

// The time is stamped once; the restart stamps it anew.
void obj_StampDestruction(WorldObject& object);
void obj_RestartDestruction(WorldObject& object);
int obj_PumpsSinceDestruction(const WorldObject& object);

// Tells the clients, with the part that was hit last.
void obj_ReportKill(WorldObject& object);

void obj_PlayDeathSound(const WorldObject& object);
void obj_PlayAmbientSound(const WorldObject& object);

// Five to eight seconds.
int obj_AmbientInterval();

// The item's "particledeath", if it has one.
void obj_SpawnDeathEffect(const WorldObject& object, const FixedVec3& position, WorldObject* parent = nullptr);

void obj_ShowEffect(StockEffectName effect, const FixedVec3& position, WorldObject* parent = nullptr);

// Blows up a little above the object, to its killer's credit.
void obj_Explode(WorldObject& object, int size);

// The two blasts of a falling building, which between them strike persons and things.
void obj_QueueCollapseBlasts(WorldObject& building);

// The ground about the object is painted again, for its shadow has changed.
void obj_RepaintGround(const WorldObject& object);
