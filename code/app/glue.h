#pragma once

// Small services of the main program that tie several parts of the game together.

#include "core/base/fixed.h"

enum class AimReach;
enum class Viewpoint;
struct Command;
struct HudInfo;
struct PosAngles;
struct WorldObject;

// Offers a command to the arming-point menu, the wingman menu and the cinematics. True when one of them takes it.
bool glue_TestInputHandlers(const Command& command);

// Sets the control registers that depend on an object's place and on its turret, before its model is drawn.
void glue_SelectLightSlot(const WorldObject& object);

// A hook for tracing an object, which records nothing.
void glue_TraceStub2(const WorldObject& object, void* block);

// Has the server write its punt records when the error log is on.
void errlog_Shutdown();

// What the HUD asks of an object. The last calls its class's target query, and gives null when there is none.
void glue_DrawItemInfo(HudInfo& info, WorldObject& player);
FixedVec3 glue_GetObjectViewPoint(WorldObject& object, AimReach reach, Viewpoint viewpoint);
const PosAngles* glue_CallHudHook(WorldObject& object, int mode, PosAngles* targetPose, WorldObject** target);
