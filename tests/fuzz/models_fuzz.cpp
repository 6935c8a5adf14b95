/*
 * Parses models, bone files and animation maps and then uses the result, since a file may parse
 * and still hold values that matter only later. An input that does not parse ends the model and
 * bones targets early.
 */
#include "core/files/scramble.h"
#include "models/animmap.h"
#include "models/model_file.h"
#include "models/occluders.h"
#include "tests/fuzz/harness.h"
#include "world/character_animation.h"
#include "world/world_object.h"

FUZZ_TARGET(model, "*.3di")
{
    ModelObject model;
    if (!gpm_Parse(model, input))
        return;
    OccluderPlaneList silhouette, backFaces;
    for (const Occluder& occluder : model.occluders)
        model_OccluderPlanes(occluder, Mat4::identity(), {}, silhouette, backFaces);
}

FUZZ_TARGET(bones, "failsafe.bad s_jump.bad s_run0.bad wpn_*.bad")
{
    const auto file = bonefile_Parse(input);
    if (!file)
        return;
    // The pool is made only after the file has parsed, so the early return leaves no pool to free.
    bone_InitPool(kMaxBones, 60, nullptr);
    BoneChannel channel;
    bone_SetChannel(channel, *file, BonesFlag::TakeFromFile, 0.9f);
    bone_StartBlend(channel, file.get(), 2, {});
    std::array<Mat4, kMaxBones> pose;
    for (int step = 0; step < 4; ++step) {
        animmap_StepBlend(channel);
        animmap_SampleMotion(channel.current);
        bone_UpdateCharacterSkeleton(channel, pose);
    }
    bone_FreePool();
}

static std::vector<Bytes> animationMapSeeds()
{
    const ByteSpan text =
        bytes_OfText("anim_idle s_jump failsafe.bad // two\r\nanim_reset s_jump\r\nanim_sit none\r\n");
    return {Bytes(text.begin(), text.end())};
}

FUZZ_TARGET(animationMap, animationMapSeeds)
{
    animmap_Init();
    animmap_Load(fuzzFile("input.adm", input), kPlainTextKey);
    WorldObject soldier;
    animmap_AttachCharacter(soldier);
    // The ids run from -1 to kAnimIdCount itself, which tries the values just outside 0 to
    // kAnimIdCount - 1 as well.
    for (int id = -1; id <= kAnimIdCount; ++id) {
        soldier.soldier.animation = AnimId(id);
        animmap_UpdateCharacter(*soldier.animPlayer, soldier);
    }
    animmap_Free();
}
