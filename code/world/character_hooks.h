#pragma once

// How soldiers and players come into the world, and where their bones, hands and eyes are.

#include "core/base/maths.h"

#include <span>

enum class SoldierMode;
struct ModelUserPoint;
struct PlayerSlot;
struct RenderModel;
struct WorldObject;

// Creates a seat's character at a spawn point. It stays inactive until its player enters the game. Null when there is
// no room, or the class names no item.
WorldObject* obj_SpawnFromRecord(PlayerSlot& seat, int appearance, int characterClass);

// Gives a character the animation map that its item names, if any.
void obj_AttachAnimation(WorldObject& character);

void objtype_OrgInit(WorldObject& soldier);
void objtype_PlyrInit(WorldObject& player);
const PosAngles* objtype_OrgQueryTarget(WorldObject& soldier, int mode, PosAngles* targetPose, WorldObject** target);

SoldierMode obj_GetStateWord(const WorldObject& character);

// The bone that holds the weapon, the bones that lead to it, and where in it the weapon sits.
constexpr int kHandBone = 16;
constexpr int kArmBones[] = {1, 2, 3, 5, 9, kHandBone};
constexpr Vec3 kGripOffset{-0.025f, -0.05f, 0};

// Poses the nodes of a character's model in the world: the legs along the body's heading, the head along the view, and
// the rest between. There must be room for kMaxModelNodes; the result is those filled, none without a model.
std::span<Mat4> objcls_EvalBoneMatrices(std::span<Mat4> nodes, const WorldObject& character, Mat4* spine = nullptr);

// Makes a node's matrix turn about its pivot, which its parent carries.
void objcls_ApplyNodePivot(std::span<Mat4> nodes, const RenderModel& model, int node);

// The same for the first-person model of the weapon that a character holds, placed by a matrix.
std::span<Mat4> objcls_BuildViewModelMatrices(std::span<Mat4> nodes, const Mat4& placement, const RenderModel& model,
                                              const WorldObject& holder);

enum class Viewpoint { ThirdPerson, FirstPerson };

// Where the character's weapon is and where it points. The point, if any, is one of the weapon's model.
FixedMatrix objcls_GetBoneMatrix(WorldObject& character, const ModelUserPoint* point, Viewpoint viewpoint);

enum class AimReach { ToTerrain, Far };

// What the weapon points at, up to 750 units away.
FixedVec3 objcls_GetViewTarget(WorldObject& character, AimReach reach, Viewpoint viewpoint);
