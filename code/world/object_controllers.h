#pragma once

// The thinks that move trains, creatures, searchlights and falling things.

struct WorldObject;

void objctl_EnvsThink(WorldObject& object);
void objctl_CargThink(WorldObject& object);
void objctl_LocoThink(WorldObject& object);
void objctl_SlgtThink(WorldObject& object);
void objctl_SgulThink(WorldObject& object);
void objctl_PrnhThink(WorldObject& object);
void objctl_ParaThink(WorldObject& object);
void objctl_PengThink(WorldObject& object);
void objctl_TowrThink(WorldObject& object);
void objctl_GenxThink(WorldObject& object);
void objctl_UpfxThink(WorldObject& object);
