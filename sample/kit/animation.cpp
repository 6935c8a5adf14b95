/*
 * Samples a pose function into the tracks of a bones file, and works out where the middle joint of
 * a two-part limb goes. Sampling comes first and sets the number of bones; names, nodes and
 * durations are filled in after it. Axes are reordered on the way into the file.
 */
#include "sample/kit/animation.h"

#include "core/base/format.h"

#include <algorithm>
#include <cmath>

namespace sample {

BonesFile animate(int frameCount, Playback playback, const std::function<AnimationFrame(float)>& frameAt)
{
    BonesFile file;
    file.framesPerSecond = kAnimationFrameRate;
    file.frameCount = std::uint32_t(frameCount);
    file.flags.set(BonesFlag::Loop, playback == Playback::Loop);

    // A bones file's axes are the game's y, z and x.
    for (int index = 0; index <= frameCount; ++index) {
        // Both ends are sampled: 30 frames take 31 poses, at 0, 1/30 and so on to 1. The frame
        // count must be above zero.
        const AnimationFrame frame = frameAt(float(index) / float(frameCount));
        // Keeps the keys gathered so far, provided that each pose has the same number of turns.
        file.bones.resize(frame.turns.size());
        for (std::size_t bone = 0; bone < file.bones.size(); ++bone) {
            const Quat& key = frame.turns[bone];
            file.bones[bone].track.keys.push_back({key.y, key.z, key.x, key.w});
        }
        for (const Vec3& shift : frame.shifts)
            file.translations.push_back({shift.y, shift.z, shift.x});
        file.motion.push_back(frame.motion);
    }
    file.flags.set(BonesFlag::Translations, !file.translations.empty());

    for (std::size_t index = 0; index < file.bones.size(); ++index) {
        BoneRecord& bone = file.bones[index];
        bone.name = str_Format("BONE%02i", index);
        bone.node = std::uint8_t(index);
        bone.base = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        // One duration for each gap between keys, hence one fewer than the keys.
        bone.track.durations.assign(file.frameCount, 1);
    }
    return file;
}

Vec3 middleJoint(Vec3 root, Vec3 target, float upperLength, float lowerLength, Vec3 outward)
{
    const Vec3 along = normalize(target - root);
    // Stopping just short of full stretch leaves the joint a slight bend.
    const float reach = std::min(length(target - root), (upperLength + lowerLength) * 0.999f);
    // The law of cosines gives how far along the line the joint lies. Lengths 3 and 4 with a
    // target 5 away give (25 + 9 - 16) / 10 = 1.8, and a bend of 2.4 to the side.
    const float advance = (reach * reach + upperLength * upperLength - lowerLength * lowerLength) / (2 * reach);
    // A target too near for the two lengths would make this negative, so it is held at zero.
    const float bend = std::sqrt(std::max(upperLength * upperLength - advance * advance, 0.0f));
    // Only the part of `outward` square to the limb counts, so it must not be parallel to it.
    return root + along * advance + normalize(outward - along * dot(outward, along)) * bend;
}

} // namespace sample
