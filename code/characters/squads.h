#pragma once

// Squads and their formations.

struct SquadMember;
struct WorldObject;

SquadMember* squad_CreateMember(WorldObject& character);
void squad_DeleteMember(WorldObject& character);
void squad_DeleteAllMembers();
void squad_ResetSquads();
