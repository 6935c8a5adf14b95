#pragma once

// The thinks of sound emitters, trains, falling things and staged destructions. Creatures and searchlights keep theirs
// with their hooks.

struct WorldObject;

void objctl_EnvsThink(WorldObject& object);
void objctl_CargThink(WorldObject& object);
void objctl_LocoThink(WorldObject& object);
void objctl_ParaThink(WorldObject& object);
void objctl_GenxThink(WorldObject& object);
void objctl_UpfxThink(WorldObject& object);

// A crane's jib once its base is gone.
void objctl_CraneFall(WorldObject& jib);

// A piece of a tower topples, and then lies while the dust runs along it.
void objctl_TowrThink(WorldObject& piece);
void objctl_TowrLie(WorldObject& piece);
