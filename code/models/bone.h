#pragma once

// Plays bones files and evaluates skeletons. A channel holds one animation, or two while one fades into the other.

#include "models/bonefile.h"

#include <span>

struct AnimPlayer;

struct BonePlayback {
    const BonesFile* file = nullptr;
    float time = 0; // From 0 to 1 over the animation.
    float rate = 0; // Added to the time by each step.
    Flags<BonesFlag> flags;
};

struct BoneChannel {
    BonePlayback current;
    BonePlayback next; // Has a file only during a cross-fade.
    int stepsLeft = 0;
    float blendWeight = 0;
    float blendStep = 0;
    const BonesFile* skeleton = nullptr; // Whose bone records shape the pose; null for the current file's.
    int eventEntry = 0;
    AnimPlayer* owner = nullptr;
};

// Told when a looping animation has passed its end. True when it started another.
using BoneWrapCallback = bool (*)(BoneChannel& channel, float wrappedTime);

// All evaluation goes through one scratch pool, so one skeleton is used up before the next is evaluated.
void bone_InitPool(int capacity, float stepsPerSecond, BoneWrapCallback onWrap);
void bone_FreePool();

void bone_InitChannel(BoneChannel& channel, AnimPlayer* owner);

// Sets the skeleton file and returns the one before.
const BonesFile* bone_SetChannelField(BoneChannel& channel, const BonesFile* skeleton);

// Starts the current animation. A running cross-fade goes on.
void bone_SetChannel(BoneChannel& channel, const BonesFile& file, Flags<BonesFlag> flags, float time);
void bone_StartBlend(BoneChannel& channel, const BonesFile* file, int steps, Flags<BonesFlag> flags);

// Advances one of the channel's two animations by a step.
void bone_StepPlayback(BoneChannel& channel, BonePlayback& playback);

// These two write the pool.
void bone_EvalAtTime(const BonesFile& file, float time);
void bone_EvalSkeleton(const BonePlayback& current, const BonePlayback& next, float weight);

// Writes a matrix for each bone of the channel's skeleton and returns their number. Each rotation is relative to the
// model, not to the bone's parent.
int bone_UpdateCharacterSkeleton(const BoneChannel& channel, std::span<Mat4> out);

// Takes one of those matrices to the axes of model nodes, leaving out its translation.
Mat4 bone_ToNodeRotation(const Mat4& boneMatrix);
