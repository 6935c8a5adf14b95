/*
 * Works out where a character's body nodes and weapon are in the world, and what the weapon points
 * at. objcls_EvalBoneMatrices turns each node by the skeleton's animation and by one of four body
 * frames, then hangs the nodes on their parents. objcls_GetBoneMatrix builds on that for the
 * weapon in third person, on the weapon's own model in first person, and on the gun itself when
 * the character mans an emplaced weapon. objcls_GetViewTarget follows the resulting matrix forward
 * to find the point aimed at.
 */
#include "world/character_hooks.h"

#include "characters/player.h"
#include "models/animmap.h"
#include "models/model_object.h"
#include "weapons/weapon_def.h"
#include "world/draw_types.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/sim_link.h"

#include <algorithm>

namespace {

constexpr int kWaistBone = 1;
constexpr int kHeadBone = 14;
constexpr int kUpperBodyBones[] = {2, 3, 4, 5, 6, 9, 10, 13, 15, 16};
constexpr Fixed kAimReach = fixed_FromUnits(750);

using NodeArray = std::array<Mat4, kMaxModelNodes>;

// The body twists between the legs and the head.
struct BodyFrames {
    Mat4 head;
    Mat4 upperBody;
    Mat4 waist;
    Mat4 legs;

    // Nodes that are not listed, such as 0, 7, 8, 11, 12 and those above 16, follow the legs.
    const Mat4& of(int node) const
    {
        if (node == kHeadBone)
            return head;
        if (node == kWaistBone)
            return waist;
        return std::ranges::find(kUpperBodyBones, node) != std::end(kUpperBodyBones) ? upperBody : legs;
    }
};

// The four frames share position and roll, and differ in heading and pitch. With the legs 40
// degrees off the view, the upper body stands 10 degrees off it and the waist 20. With no lean, a
// view pitch of 40 degrees and a tilt of 22.5, the waist pitches 10 + 11.25 = 21.25 degrees.
BodyFrames bodyFrames(const WorldObject& character)
{
    const PosAngles& view = character.pose;
    const SoldierState& body = character.soldier;
    const auto frame = [&view](Angle heading, Angle pitch) {
        return math_BuildObjectMatrixD3D({view.position, heading, pitch, view.roll});
    };
    // The upper body keeps a quarter of the legs' twist away from the view and the waist half; the waist bends a
    // quarter of the way from the lean to the view's pitch, and takes half of a hit's tilt.
    constexpr Angle kUpperBodyTwistShare = 4;
    constexpr Angle kWaistTwistShare = 2;
    constexpr Angle kWaistPitchShare = 4;
    constexpr Angle kWaistTiltShare = 2;
    const Angle twist = body.bodyHeading - view.heading;
    const Angle waistPitch =
        body.bodyLean + (view.pitch - body.bodyLean) / kWaistPitchShare + body.bodyTilt / kWaistTiltShare;
    return {.head = frame(view.heading, view.pitch),
            .upperBody = frame(view.heading + twist / kUpperBodyTwistShare, view.pitch),
            .waist = frame(view.heading + twist / kWaistTwistShare, waistPitch),
            .legs = frame(body.bodyHeading, body.bodyLean)};
}

// Zeroed axes shrink a node to a single point, so nothing of it shows. objcls_ApplyNodePivot then
// moves that point to the node's joint.
Mat4 collapsedNode()
{
    Mat4 matrix = math_MatrixIdentity();
    for (int row = 0; row < 3; ++row)
        matrix.setRow(row, {});
    return matrix;
}

const WeaponDef* heldWeapon(const WorldObject& holder)
{
    return holder.weaponSlot ? holder.weaponSlot->weapon : nullptr;
}

FixedMatrix handMatrix(const WorldObject& character)
{
    // This matrix supplies the direction, which follows the view and not the hand's animation. The
    // bones below replace just the translation.
    FixedMatrix matrix =
        math_BuildObjectMatrix({character.pose.position, character.pose.heading, character.pose.pitch, 0});
    NodeArray storage;
    const std::span<Mat4> nodes = objcls_EvalBoneMatrices(storage, character);
    // Also covers a character without a model, for whom no nodes come back, so character.model can
    // be used below.
    if (std::ssize(nodes) <= kHandBone)
        return matrix;
    for (int bone : kArmBones)
        drawtype_BoneMatrix(nodes, character.model->renderModels.front(), bone);
    matrix.translation = math_D3DToFixedVector(math_TransformCoord(nodes[kHandBone], kGripOffset));
    return matrix;
}

FixedMatrix viewWeaponMatrix(const WorldObject& character, const ModelUserPoint* point)
{
    const WeaponDef* weapon = heldWeapon(character);
    const ModelObject* model = weapon ? weapon->firstPersonModel : nullptr;
    if (!model || model->renderModels.empty())
        return obj_BuildMatrix(character);

    // Must run before player_State.viewWeaponMatrix is used, or the weapon would be placed by an
    // outdated matrix.
    simlink_Sim().updateViewWeaponMatrix();
    const FixedMatrix& view = player_State.viewWeaponMatrix;
    if (!point || point->node <= 0 || point->node >= model->nodeCount())
        return simlink_Sim().aimMatrix();
    NodeArray nodes;
    objcls_BuildViewModelMatrices(nodes, math_FixedToD3DMatrix(view), model->renderModels.front(), character);
    return math_D3DToFixedMatrix(nodes[point->node]);
}

} // namespace

std::span<Mat4> objcls_EvalBoneMatrices(std::span<Mat4> nodes, const WorldObject& character, Mat4* spine)
{
    const BodyFrames frames = bodyFrames(character);
    // Handed out before the model is checked, so the caller gets the spine even when no nodes are
    // returned.
    if (spine)
        *spine = frames.upperBody;
    if (!character.model || character.model->renderModels.empty())
        return {};
    const RenderModel& model = character.model->renderModels.front();

    // The skeleton writes its bones into the same array that the loop below turns into world
    // matrices. Nodes beyond its count are left unturned and just take their frame.
    const int bones = character.animPlayer ? bone_UpdateCharacterSkeleton(character.animPlayer->channel, nodes) : 0;
    const std::uint64_t missing = character.lostParts | character.hiddenNodes;
    nodes = nodes.first(model.nodeCount());
    for (int node = 0; node < model.nodeCount(); ++node) {
        const Mat4 turn = missing >> node & 1 ? collapsedNode()
                          : node < bones      ? bone_ToNodeRotation(nodes[node])
                                              : math_MatrixIdentity();
        nodes[node] = math_MatrixMultiply(turn, frames.of(node));
    }
    // The first node past the skeleton is worn on the head.
    if (bones > kHeadBone && bones < model.nodeCount())
        nodes[bones] = nodes[kHeadBone];
    // Goes up in index order because a node reads its parent's finished matrix, so parents must
    // come before their children in the model.
    for (int node = 0; node < model.nodeCount(); ++node)
        objcls_ApplyNodePivot(nodes, model, node);
    return nodes;
}

void objcls_ApplyNodePivot(std::span<Mat4> nodes, const RenderModel& model, int node)
{
    const ModelNode& record = model.nodes[node];
    Mat4& matrix = nodes[node];
    const Vec3 joint =
        node == 0 ? math_MatrixGetTranslation(matrix) : math_TransformCoord(nodes[record.parent], record.pivot);
    // Chosen so that the pivot lands on the joint. With pivot (1,0,0), a joint at (6,0,0) and a
    // half turn about z, the turned pivot is (-1,0,0) and the translation (7,0,0), and their sum
    // is the joint again. Node 0 has no parent and uses its own translation as the joint.
    math_MatrixSetTranslation(matrix, joint - math_TransformNormal(matrix, record.pivot));
}

std::span<Mat4> objcls_BuildViewModelMatrices(std::span<Mat4> nodes, const Mat4& placement, const RenderModel& model,
                                              const WorldObject& holder)
{
    // Without an animation the nodes stay at identity, and the model is simply placed as it was
    // built.
    std::ranges::fill(nodes, math_MatrixIdentity());
    if (const WeaponDef* weapon = heldWeapon(holder); weapon && weapon->animPlayer)
        animmap_BuildBonePalette(*weapon->animPlayer, nodes, model);
    nodes = nodes.first(model.nodeCount());
    for (Mat4& node : nodes)
        node = math_MatrixMultiply(node, placement);
    return nodes;
}

FixedMatrix objcls_GetBoneMatrix(WorldObject& character, const ModelUserPoint* point, Viewpoint viewpoint)
{
    // A manned gun decides the matrix for both viewpoints.
    if (WorldObject* gun = character.mountedObject; gun && obj_HasAttribute(*gun, ItemAttribute::EmplacedWeapon))
        return math_BuildObjectMatrix(simlink_Sim().weaponPointWorld(*gun, nullptr, point, nullptr));
    return viewpoint == Viewpoint::FirstPerson ? viewWeaponMatrix(character, point) : handMatrix(character);
}

FixedVec3 objcls_GetViewTarget(WorldObject& character, AimReach reach, Viewpoint viewpoint)
{
    const FixedMatrix eye = objcls_GetBoneMatrix(character, nullptr, viewpoint);
    const FixedVec3 far = math_TransformPoint(eye, {kAimReach, 0, 0});
    FixedVec3 ground;
    // AimReach::Far skips the trace. Otherwise ground is used only when the line is blocked, which
    // is when lineOfSight is expected to have filled it.
    return reach == AimReach::Far || renderlink_Scene().lineOfSight(eye.translation, far, &ground) ? far : ground;
}
