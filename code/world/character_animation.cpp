/*
 * Ties characters to animation players and switches models to skeletal drawing. A player taken on
 * attach is stored in the object and stays there until release gives it back.
 */
#include "world/character_animation.h"

#include "models/model_object.h"
#include "world/behaviour_tables.h"
#include "world/world_object.h"

namespace {

constexpr std::uint32_t kBoneDrawCode = drawtype_Code("bone");
constexpr std::uint32_t kRigidBodyDrawCode = drawtype_Code("bfst");

} // namespace

void animmap_AttachCharacter(WorldObject& object)
{
    // If no player is to be had, the object and its queued animation stay untouched.
    if (AnimPlayer* player = animmap_TakePlayer(object)) {
        object.animPlayer = player;
        object.soldier.queuedAnimation = AnimId::Reset;
    }
}

void animmap_ReleaseCharacter(WorldObject& object)
{
    if (!animmap_IsReady() || !object.animPlayer)
        return;
    animmap_DropPlayer(*object.animPlayer);
    object.animPlayer = nullptr;
}

AnimMotion animmap_UpdateCharacter(AnimPlayer& player, WorldObject& object)
{
    return animmap_StepPlayer(player, object.soldier.animation, object.soldier.queuedAnimation);
}

void animmap_SetBoneControllers(ModelObject* model)
{
    if (!animmap_IsReady() || !model)
        return;
    for (std::size_t level = 0; level < kMaxDetailLevels; ++level) {
        std::uint32_t& code = model->drawCodes[level];
        if (level < model->renderModels.size() && code != kRigidBodyDrawCode)
            code = kBoneDrawCode;
        model->drawFunctions[level] = drawtype_Bind(code).draw;
    }
    // Read after the loop, since the code of level 0 may just have changed. Levels without a
    // render model keep their code but are bound again too.
    model->nodeMatrixFunction = drawtype_GetMatrixFn(model->drawCodes[0]);
}
