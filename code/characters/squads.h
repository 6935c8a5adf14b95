#pragma once

// Squads, whose behaviour gives each member a goal. The one behaviour is a formation in file. Every soldier is a
// member, but no mission puts one into a squad.

#include "models/anim_id.h"

#include <memory>
#include <vector>

struct Squad;
struct SquadMember;
struct WorldObject;

class SquadGoal {
public:
    explicit SquadGoal(SquadMember& owner) : member(owner) {}
    virtual ~SquadGoal() = default;

    // May change the member's animation. True when the goal is finished.
    virtual bool update() = 0;

    // For debugging.
    virtual void draw() const {}

protected:
    SquadMember& member;
};

class SquadBehaviour {
public:
    explicit SquadBehaviour(Squad& owner) : squad(owner) {}
    virtual ~SquadBehaviour() = default;

    virtual void think() = 0;

protected:
    Squad& squad;
};

struct SquadMember {
    WorldObject* object = nullptr;
    Squad* squad = nullptr;
    std::unique_ptr<SquadGoal> goal;
    bool ignoresCrowding = false; // Its paths may lead over the nodes that others have claimed.
    int index = 0;                // In its squad.
    int rank = 0;                 // 0 once it has its place in the formation.
    AnimId animation{};           // What the current decision asks for.
};

struct Squad {
    int id = 0;
    std::vector<SquadMember*> members; // The first leads.
    std::unique_ptr<SquadBehaviour> behaviour;
};

// Null for a character without a unit state.
SquadMember* squad_CreateMember(WorldObject& character);
void squad_DeleteMember(WorldObject& character);
void squad_DeleteAllMembers();

// Leaves two empty squads.
void squad_ResetSquads();

// Once for each decision. True when a goal has set the animation.
bool squad_UpdateMember(WorldObject& character, AnimId& animation);

void squad_SetMemberGoal(SquadMember& member, std::unique_ptr<SquadGoal> goal);
std::unique_ptr<SquadGoal> squad_TakeMemberGoal(SquadMember& member);
void squad_ClearGoals(Squad& squad);

// False when it is not this squad's.
bool squad_RemoveMember(Squad& squad, SquadMember& member);

void squad_ReleaseBehaviour(Squad& squad);
void squad_RunBehaviour(Squad& squad);

// Brings the members that have a place in the formation to the front, and returns how many they are.
int squad_SortByRank(Squad& squad);
void squad_OrderByDistance(Squad& squad);
