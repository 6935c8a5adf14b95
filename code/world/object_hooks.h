#pragma once

// The functions through which an item type gives its objects their behaviour.

#include "models/draw_functions.h"

struct Command;
struct FixedMatrix;
struct ModelObject;
struct NetStateContext;
struct PosAngles;
struct RenderModel;
struct WorldObject;

// Why a periodic hook is called.
enum class HookReason {
    Countdown = 0,
    Hit = 1, // Also a kill by a trigger or by the AI, with the health already at 0.
    Blast = 2,
    Knifed = 3,
    KilledByHost = 4,
    DoorToggle = 6,
    DoorOpen = 7,
    DoorClose = 8,
};

// The class's slow brain. It sets the object's next periodic countdown.
using PeriodicHook = void (*)(WorldObject& object, HookReason reason);
using InitHook = void (*)(WorldObject& object);
using ThinkFn = void (*)(WorldObject& object);

// Fills whichever of the two results is asked for, and returns the pose of the object's last aim if it keeps one.
using TargetQueryFn = const PosAngles* (*)(WorldObject& object, int mode, PosAngles* targetPose, WorldObject** target);

// False for a mode or part that the class does not handle.
using NetStateFn = bool (*)(NetStateContext& context);

using ControlRegisterFn = void (*)(WorldObject& object);

// True when the command was taken.
using CommandFn = bool (*)(const Command& command);
using MoveKeysFn = void (*)();

// False leaves the eye to the camera.
using EyePointFn = bool (*)(WorldObject& object, PosAngles& eye);

// The think of the controllers that do nothing.
void objctl_NoThink(WorldObject& object);

inline bool obj_IsWorkingThink(ThinkFn think)
{
    return think && think != objctl_NoThink;
}
