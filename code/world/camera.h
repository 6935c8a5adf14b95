#pragma once

// The camera that follows one object: through its eyes, from behind, or from a spot that it flies past.

#include "core/base/fixed_matrix.h"

struct WorldObject;

enum class CameraMode {
    FirstPerson = 0,
    Chase = 1,
    Still = 2, // Stays wherever it was.
    FlyBy = 3,
};

struct CameraState {
    CameraMode mode = CameraMode::FirstPerson;
    WorldObject* followed = nullptr;
    PosAngles pose;

    FixedVec3 flyBySpot;
    Angle chaseHeading = 0; // Added to the followed object's angles.
    Angle chasePitch = 0;
    Fixed chaseDistance = 0;

    FixedVec3 smoothedPosition;
    Angle smoothedHeading = 0;
    FixedVec3 viewLag; // How far the first-person weapon trails the player's changes of speed.
};
extern CameraState cam_State;

// These outlast a reset.
struct CameraOptions {
    CameraMode startMode = CameraMode::FirstPerson; // The profile's view switch.
    bool keepFlyBySpot = false;
};
extern CameraOptions cam_Options;

void cam_Clear();
void cam_SetTarget(WorldObject* object, CameraMode mode);
void cam_ResetDistance();

// Follows the local player afresh.
void cam_Reset();

// Once a pump.
void cam_Smooth();

// Once for each drawn frame.
void cam_Update();

// Puts the ears where the cinematic, the outside view or the player is.
void cam_UpdateListener();
