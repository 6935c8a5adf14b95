/*
 * Plays keyed bone animations and turns them into one matrix per bone. bone_SetChannel starts an
 * animation, bone_StartBlend adds a second to fade into, and bone_StepPlayback moves the time of
 * either but leaves the blend weight alone. bone_UpdateCharacterSkeleton evaluates the channel
 * into a pool that all channels share and builds the matrices from it. The pool must be set up
 * first, since its size limits how many bones are evaluated and its step rate sets the playback
 * speed.
 */
#include "models/bone.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Where an animation that does not loop comes to rest, just inside its last frame.
constexpr float kHoldTime = 0.99999f;
// Keeps the low 16 bits, so Stopped is never carried in from a file or a caller and a new playback
// always starts out running.
constexpr std::uint32_t kPlaybackFlagMask = 0xFFFF;

// Indexed by bone number. An evaluation replaces only the entries of bones that have a pose at
// that time.
struct BonePool {
    std::vector<Mat3> rotations;
    std::vector<Vec3> translations;
    float stepsPerSecond = 1;
    BoneWrapCallback onWrap = nullptr;
} pool;

struct BonePose {
    Quat rotation;
    std::optional<Vec3> translation;
};

int bonesInPool(const BonesFile& file)
{
    return int(std::min(file.bones.size(), pool.rotations.size()));
}

BonePlayback startPlayback(const BonesFile& file, Flags<BonesFlag> flags, float time)
{
    const std::uint32_t bits = flags.has(BonesFlag::TakeFromFile) ? file.flags.bits : flags.bits;
    // A file of 60 frames at 30 per second, stepped 60 times a second, gets 30 / 60 / 60 = 1/120,
    // so it runs for 120 steps or two seconds.
    const float rate = float(file.framesPerSecond) / pool.stepsPerSecond / float(file.frameCount);
    return {&file, time, rate, Flags<BonesFlag>(bits & kPlaybackFlagMask)};
}

Vec3 translationAt(const BonesFile& file, int bone, float position)
{
    const int boneCount = int(file.bones.size());
    const int lastFrame = int(file.translations.size()) / boneCount - 1;
    const auto atFrame = [&](int frame) {
        // The clamp repeats the last frame when the table has no extra one to interpolate toward.
        // Position 2.25 mixes three quarters of frame 2 with a quarter of frame 3.
        return file.translations[std::clamp(frame, 0, lastFrame) * boneCount + bone];
    };
    const int frame = math_FloatToInt(position);
    const float fraction = position - float(frame);
    return fraction * atFrame(frame + 1) + (1 - fraction) * atFrame(frame);
}

// Nothing when the bone's keys end before that time.
std::optional<BonePose> poseAt(const BonesFile& file, int bone, float time)
{
    const BoneTrack& track = file.bones[bone].track;
    const float position = float(file.frameCount) * time;
    const int frame = std::max(math_FloatToInt(position), 0);

    // With durations 4 and 6, position 5 passes the first segment, which ends at 4, and lies (5 -
    // 4) / 6 of the way from key 1 to key 2. A segment of zero length is always passed over, so
    // the division below never meets a zero.
    int start = 0;
    for (std::size_t segment = 0; segment < track.durations.size(); start += track.durations[segment++]) {
        if (start + track.durations[segment] <= frame)
            continue;
        const float fraction = (position - float(start)) / track.durations[segment];
        BonePose pose{math_QuatSlerp(track.keys[segment], track.keys[segment + 1], fraction), std::nullopt};
        if (!file.translations.empty())
            pose.translation = translationAt(file, bone, position);
        return pose;
    }
    return std::nullopt;
}

void storePose(int bone, const BonePose& pose)
{
    pool.rotations[bone] = math_QuatToMatrix(pose.rotation);
    if (pose.translation)
        pool.translations[bone] = *pose.translation;
}

BonePose blendPoses(const BonePose& from, const BonePose& to, float weight)
{
    // A translation that only one side has is used whole: value_or makes both terms the same when
    // only the second has it.
    BonePose blend{math_QuatSlerp(from.rotation, to.rotation, weight), from.translation};
    if (to.translation)
        blend.translation = (1 - weight) * from.translation.value_or(*to.translation) + weight * *to.translation;
    return blend;
}

} // namespace

void bone_InitPool(int capacity, float stepsPerSecond, BoneWrapCallback onWrap)
{
    pool = {std::vector<Mat3>(capacity, math_QuatToMatrix(Quat{})), std::vector<Vec3>(capacity), stepsPerSecond,
            onWrap};
}

void bone_FreePool()
{
    pool = {};
}

void bone_InitChannel(BoneChannel& channel, AnimPlayer* owner)
{
    channel = {};
    channel.owner = owner;
}

const BonesFile* bone_SetChannelField(BoneChannel& channel, const BonesFile* skeleton)
{
    return std::exchange(channel.skeleton, skeleton);
}

void bone_SetChannel(BoneChannel& channel, const BonesFile& file, Flags<BonesFlag> flags, float time)
{
    channel.current = startPlayback(file, flags, time);
    // Finds the event entry for the starting time: time 0.5 of 40 frames, with 4 frames per entry,
    // gives entry 5.
    channel.eventEntry = math_FloatToInt(time * float(file.frameCount) / float(file.framesPerEventEntry));
}

void bone_StartBlend(BoneChannel& channel, const BonesFile* file, int steps, Flags<BonesFlag> flags)
{
    if (!file)
        return;
    channel.next = startPlayback(*file, flags, 0);
    channel.stepsLeft = steps;
    channel.blendWeight = 0;
    // Twenty steps give 0.05 for each; zero or fewer count as one, which avoids dividing by zero.
    channel.blendStep = 1.0f / float(std::max(steps, 1));
    channel.eventEntry = 0;
}

void bone_StepPlayback(BoneChannel& channel, BonePlayback& playback)
{
    if (playback.flags.has(BonesFlag::Stopped))
        return;
    playback.time += playback.rate;
    if (playback.time < 1)
        return;
    if (!playback.flags.has(BonesFlag::Loop)) {
        playback.flags.set(BonesFlag::Stopped);
        // A time of 1 would lie past the last segment, where poseAt finds no pose.
        playback.time = kHoldTime;
        return;
    }
    // Keeps the overshoot, so 1.02 becomes 0.02 and the loop does not drift.
    playback.time -= std::floor(playback.time);
    // Comes last because the callback may start another animation on this channel, and a later
    // write to the time would spoil that one.
    if (pool.onWrap)
        pool.onWrap(channel, playback.time);
}

void bone_EvalAtTime(const BonesFile& file, float time)
{
    for (int bone = 0; bone < bonesInPool(file); ++bone) {
        if (const auto pose = poseAt(file, bone, time))
            storePose(bone, *pose);
    }
}

void bone_EvalSkeleton(const BonePlayback& current, const BonePlayback& next, float weight)
{
    // Bones are paired by number, not by name, so both files must list them in the same order.
    const int boneCount = std::min(bonesInPool(*current.file), bonesInPool(*next.file));
    for (int bone = 0; bone < boneCount; ++bone) {
        const auto from = poseAt(*current.file, bone, current.time);
        const auto to = poseAt(*next.file, bone, next.time);
        if (from && to)
            storePose(bone, blendPoses(*from, *to, weight));
    }
}

int bone_UpdateCharacterSkeleton(const BoneChannel& channel, std::span<Mat4> out)
{
    if (!channel.current.file)
        return 0;
    if (channel.next.file)
        bone_EvalSkeleton(channel.current, channel.next, channel.blendWeight);
    else
        bone_EvalAtTime(*channel.current.file, channel.current.time);

    const BonesFile& skeleton = channel.skeleton ? *channel.skeleton : *channel.current.file;
    const int boneCount = std::min(bonesInPool(skeleton), int(out.size()));
    for (int bone = 0; bone < boneCount; ++bone) {
        // The transpose of a rotation is its inverse. Undoing the base first leaves only the
        // change from the built model, so a bone posed exactly at its base gets the identity.
        const Mat3 fromBase = math_Mat3Transpose(skeleton.bones[bone].base);
        out[bone] = math_Mat3ToMat4(math_Mat3Multiply(fromBase, pool.rotations[bone]));
        if (skeleton.flags.has(BonesFlag::Translations))
            out[bone].setRow(3, pool.translations[bone]);
    }
    return boneCount;
}

Mat4 bone_ToNodeRotation(const Mat4& boneMatrix)
{
    constexpr float kAxisSigns[] = {1, -1, -1};
    Mat4 rotation = Mat4::identity();
    for (int row = 0; row < 3; ++row) {
        // Transposes the rotation and turns the second and third axes round. Two flips cancel, so
        // element [1][2] is plain [2][1], while [0][1] is minus [1][0]; the result is still a
        // proper rotation.
        for (int column = 0; column < 3; ++column)
            rotation.m[row][column] = kAxisSigns[row] * kAxisSigns[column] * boneMatrix.m[column][row];
    }
    return rotation;
}
