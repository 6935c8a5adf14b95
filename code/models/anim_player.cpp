// Stepping the players, and posing models from them.

#include "models/anim_map_record.h"
#include "models/animmap.h"
#include "models/model_object.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kCrossFadeSteps = 8;
constexpr Fixed kHeadroom = 0x2000;

// One value for all players: each animmap_StepPlayer overwrites it, so it has to be read before
// the next character is stepped.
Flags<AnimEvent> lastEvents;

// Returns the slot at the head and moves the head on, for every player of the map. With a ring of
// A and B, one player gets A and the next gets B. A ring of one gives the same slot each time.
const AnimSlot& takeTurn(AnimPlayer& player, AnimId id)
{
    AnimSlot*& head = player.map->head(id);
    return *std::exchange(head, head->next);
}

void followRequest(AnimPlayer& player, AnimId requested)
{
    // Without this, a request that stays the same would start a new cross-fade and use up a turn
    // at every pump.
    if (requested == player.currentId)
        return;
    player.currentId = requested;
    player.currentSlot = &takeTurn(player, requested);
    bone_StartBlend(player.channel, player.currentSlot->bones, kCrossFadeSteps, BonesFlag::TakeFromFile);
}

// A queued animation makes the playing one stop at its end, and is asked for once that has stopped.
void followQueue(BoneChannel& channel, AnimId& animation, AnimId& queuedAnimation)
{
    // Reset marks an empty queue, so the default animation itself cannot be queued.
    if (queuedAnimation == AnimId::Reset)
        return;
    // During a cross-fade the incoming animation is the one whose end counts.
    BonePlayback& playing = channel.next.file ? channel.next : channel.current;
    if (playing.flags.has(BonesFlag::Stopped)) {
        animation = std::exchange(queuedAnimation, AnimId::Reset);
        playing.flags = playing.file->flags;
    } else {
        playing.flags = {};
    }
}

// A weight of 0 gives `from` and 1 gives `to`; 2 and 6 at 0.25 give 3. Events cannot be mixed and
// come from `to`, so a cross-fade reports those of the incoming animation.
MotionRecord mixMotion(const MotionRecord& from, const MotionRecord& to, float weight)
{
    const auto mix = [weight](float a, float b) { return (1 - weight) * a + weight * b; };
    return {mix(from.sideways, to.sideways), to.events, mix(from.forward, to.forward),
            mix(from.stepHeight, to.stepHeight), mix(from.bodyHeight, to.bodyHeight)};
}

struct Joint {
    int parent;
    Vec3 pivot;
};

// Works in two passes: the bones first write their rotations into the palette by node number, then
// each node is joined to its parent. `shifts` uses the same node numbers, so the palette must not
// be larger than kMaxBones. A parent must stand before its children in `nodes`, because its
// finished matrix is read. If the model has more nodes than the palette, the second pass is left
// out.
template <typename Node, typename JointOf>
int buildPalette(const AnimPlayer& player, std::span<Mat4> palette, const std::vector<Node>& nodes, JointOf jointOf)
{
    std::array<Mat4, kMaxBones> pose;
    std::array<Vec3, kMaxBones> shifts{};
    const int posed = bone_UpdateCharacterSkeleton(player.channel, pose);
    const std::vector<BoneRecord>& bones = player.currentSlot->bones->bones;
    const int boneCount = std::min(posed, int(bones.size()));
    for (int bone = 0; bone < boneCount; ++bone) {
        const std::size_t node = bones[bone].node;
        if (node >= palette.size())
            continue;
        palette[node] = bone_ToNodeRotation(pose[bone]);
        shifts[node] = pose[bone].row(3);
        shifts[node].x = -shifts[node].x;
    }

    for (std::size_t node = 0; node < nodes.size() && nodes.size() <= palette.size(); ++node) {
        const Joint joint = jointOf(nodes[node]);
        Mat4 matrix = math_MatrixMultiply(math_MatrixTranslation(-joint.pivot), palette[node]);
        // The pivot was subtracted before the rotation and comes back here as the parent places
        // it, so the node turns about its joint. The root takes neither a shift nor its pivot
        // back.
        if (node > 0)
            matrix.setRow(3, matrix.row(3) + shifts[node] + math_TransformCoord(palette[joint.parent], joint.pivot));
        palette[node] = matrix;
    }
    return boneCount;
}

} // namespace

bool animmap_HasAnim(const AnimPlayer* player, AnimId id)
{
    return player && player->map->head(id) != player->map->defaultSlot();
}

const AnimSlot& animmap_NextSlot(const AnimPlayer& player, AnimId id)
{
    return *player.map->head(id);
}

void animmap_PlayAnim(AnimPlayer& player, AnimId id)
{
    // The default, None and numbers out of range are ignored. The caller's requested animation
    // must be set to the same number, or the next animmap_StepPlayer fades back to the old
    // request.
    if (AnimMap::indexOf(id) == 0)
        return;
    player.currentId = id;
    player.currentSlot = &takeTurn(player, id);
    player.channel.next = {};
    bone_SetChannel(player.channel, *player.currentSlot->bones, BonesFlag::TakeFromFile, 0);
}

void animmap_StepBlend(BoneChannel& channel)
{
    bone_StepPlayback(channel, channel.current);
    if (!channel.next.file)
        return;
    bone_StepPlayback(channel, channel.next);
    channel.blendWeight += channel.blendStep;
    // When the last step is done, the incoming playback becomes the current one, and the empty
    // `next` tells the other functions that no cross-fade runs.
    if (--channel.stepsLeft < 1)
        channel.current = std::exchange(channel.next, {});
}

bool animmap_WrapChannel(BoneChannel& channel, float wrappedTime)
{
    AnimPlayer* player = channel.owner;
    if (!player)
        return false;
    const AnimSlot& slot = takeTurn(*player, player->currentId);
    // The turn came back to the same file, as in a ring of one, so the channel simply plays on.
    if (&slot == player->currentSlot)
        return false;
    player->currentSlot = &slot;
    bone_SetChannel(channel, *slot.bones, BonesFlag::TakeFromFile, wrappedTime);
    return true;
}

MotionRecord animmap_SampleMotion(const BonePlayback& playback)
{
    const BonesFile& file = *playback.file;
    // Playback time is a fraction of the file: 0.5 of 36 frames with 8 frames to a record gives
    // 2.25, a quarter of the way from record 2 to record 3.
    const float position = playback.time * float(file.frameCount) / float(file.framesPerMotionRecord);
    const int index = math_FloatToInt(position);
    // Past the end the last record repeats. The file must have at least one record, or the clamp
    // has no valid range.
    const auto record = [&file](int at) { return file.motion[std::clamp(at, 0, int(file.motion.size()) - 1)]; };

    const MotionRecord motion = mixMotion(record(index), record(index + 1), position - float(index));
    // A stopped animation no longer moves the character or raises events, but it still holds its
    // heights.
    if (playback.flags.has(BonesFlag::Stopped))
        return {0, {}, 0, motion.stepHeight, motion.bodyHeight};
    return motion;
}

AnimMotion animmap_StepPlayer(AnimPlayer& player, AnimId& animation, AnimId& queuedAnimation)
{
    BoneChannel& channel = player.channel;
    followRequest(player, animation);
    followQueue(channel, animation, queuedAnimation);
    animmap_StepBlend(channel);

    MotionRecord sample = animmap_SampleMotion(channel.current);
    if (channel.next.file)
        sample = mixMotion(sample, animmap_SampleMotion(channel.next), channel.blendWeight);
    lastEvents = sample.events;

    AnimMotion motion;
    motion.forward = fixed_FromFloat(sample.forward / 2);
    motion.sideways = fixed_FromFloat(sample.sideways / 2);
    motion.stepHeight = fixed_FromFloat(sample.stepHeight);
    motion.bodyHeight = fixed_FromFloat(sample.bodyHeight) + kHeadroom;
    // Zero means that no height is known yet, so a fresh player does not jump by its whole step
    // height. Heights of 3 and then 5 give 0 and then 2.
    motion.up = player.previousStepHeight != 0 ? motion.stepHeight - player.previousStepHeight : 0;
    player.previousStepHeight = motion.stepHeight;
    return motion;
}

Flags<AnimEvent> animmap_LastEvents()
{
    return lastEvents;
}

int animmap_BuildBonePalette(const AnimPlayer& player, std::span<Mat4> palette, const RenderModel& model)
{
    return buildPalette(player, palette, model.nodes, [](const ModelNode& node) {
        return Joint{node.parent, node.pivot};
    });
}

int animmap_BuildBonePaletteEx(const AnimPlayer& player, std::span<Mat4> palette, const CollisionModel& model)
{
    return buildPalette(player, palette, model.nodes, [](const CollisionNode& node) {
        return Joint{node.parent, math_FixedToD3DVector(node.pivot)};
    });
}
