#pragma once

// Makes bones files from a function of time, in game axes. Bone n drives node n of a skinned mesh.

#include "models/bonefile.h"
#include "sample/kit/rotation.h"

#include <functional>
#include <vector>

namespace sample {

// A frame lasts two pumps, so a character that looks for events every second pump sees each frame's once.
constexpr int kAnimationFrameRate = 30;
constexpr float kSecondsPerFrame = 2 * kPumpMilliseconds / 1000.0f;

struct AnimationFrame {
    std::vector<Quat> turns;  // Of each bone from how the mesh was built, whatever its parent does.
    std::vector<Vec3> shifts; // None, or one for each bone. The first bone cannot be shifted.
    MotionRecord motion;
};

enum class Playback { Once, Loop };

// Asks for frames 0 to frameCount, with the time running from 0 to 1.
BonesFile animate(int frameCount, Playback playback, const std::function<AnimationFrame(float time)>& frameAt);

// Where the elbow or knee of a limb goes when its end reaches for a target, bending toward `outward`.
Vec3 middleJoint(Vec3 root, Vec3 target, float upperLength, float lowerLength, Vec3 outward);

} // namespace sample
