#pragma once

// The soldier's skeleton, shared by his models and his animations. He is built standing with his rifle level, and his
// origin is between his hips.

#include "sample/kit/animation.h"

#include <array>

namespace sample::soldier {

// The game knows these numbers: which bones follow the aim, which hand holds the weapon, what a hit has struck.
enum Bone {
    Pelvis,
    Waist,
    Chest,
    RightCollar,
    LeftCollar,
    RightArm,
    LeftArm,
    RightThigh,
    LeftThigh,
    RightForearm,
    LeftForearm,
    RightCalf,
    LeftCalf,
    Neck,
    Head,
    LeftHand,
    RightHand,
    RightFoot,
    LeftFoot,
    BoneCount,
};

constexpr std::array<Bone, BoneCount> kParents = {
    Pelvis,  Pelvis,     Waist,     Chest, Chest, RightCollar, LeftCollar,   Pelvis,    Pelvis,   RightArm,
    LeftArm, RightThigh, LeftThigh, Chest, Neck,  LeftForearm, RightForearm, RightCalf, LeftCalf,
};

constexpr float kHipHeight = 0.98f;
constexpr float kAnkleHeight = 0.09f;

// Degrees of heading, pitch and roll.
using Angles = Vec3;

// Feet are placed from the ground below the origin, hands from the point between the shoulders.
struct Pose {
    float hipHeight = kHipHeight;
    Angles pelvis;
    Angles chest;
    Angles head;
    Angles rifle;
    Vec3 rightHand{0.22f, -0.11f, -0.14f};
    Vec3 leftHand{0.45f, -0.06f, -0.12f};
    Vec3 rightFoot{0, -0.11f, kAnkleHeight};
    Vec3 leftFoot{0, 0.11f, kAnkleHeight};
    Angles rightSole;
    Angles leftSole;
    Vec3 rightKnee = kForward; // Which way it bends.
    Vec3 leftKnee = kForward;
};

Pose blend(const Pose& from, const Pose& to, float amount);

// Where each bone turns in the model as it is built.
const std::array<Vec3, BoneCount>& pivots();

// The bones' turns and the two heights.
AnimationFrame solve(const Pose& pose);

} // namespace sample::soldier
