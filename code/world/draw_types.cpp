/*
 * Poses models for the screen and for hit testing. The draw functions fill an array with one float
 * matrix per node, adjust single nodes such as a gun, a crown or bones, and pass it to
 * drawtype_DrawPart. The matrix functions do the like in fixed point for the collision model and
 * return one array that they all share, so a result holds only until the next such call. Control
 * registers and the texture variant are global too, and have to be set before the part that reads
 * them is drawn.
 */
#include "world/draw_types.h"

#include "audio/mixer.h"
#include "graphics/render_state.h"
#include "models/animmap.h"
#include "models/control_registers.h"
#include "models/model_object.h"
#include "world/camera.h"
#include "world/character_hooks.h"
#include "world/draw_support.h"
#include "world/game_link.h"
#include "world/node_matrices.h"
#include "world/object_store.h"
#include "world/tree_sway.h"

#include <algorithm>

namespace {

constexpr int kGunNode = 1;
constexpr int kMuzzleFlashNode = 2;
constexpr int kMuzzleFlashFrames = 3;

constexpr int kTreeStiffness = 4;
constexpr int kTreeLean = 3; // Units, in the strongest wash.

constexpr int kLoudestSpeech = 512;
constexpr int kCorpseFadeStart = 248;
constexpr int kCorpseFadeEnd = 62;
constexpr Fixed kFullyThere = 0xFFFF;

using NodeArray = std::array<Mat4, kMaxModelNodes>;

struct DrawTypeState {
    std::array<FixedMatrix, kMaxModelNodes> collisionNodes;
    int muzzleFlashFrame = 0;
} state;

std::span<FixedMatrix> fillCollisionNodes(const ModelObject& model, const FixedMatrix& matrix)
{
    // At least one node is filled even for a model that has none, so callers may always read the
    // first matrix.
    const std::size_t count = std::clamp<std::size_t>(model.collision.nodes.size(), 1, kMaxModelNodes);
    const std::span<FixedMatrix> nodes = std::span(state.collisionNodes).first(count);
    std::ranges::fill(nodes, matrix);
    return nodes;
}

// Nodes past the posed ones stay with the object.
const FixedMatrix* toCollisionNodes(const ModelObject& model, const WorldObject& object, std::span<const Mat4> posed)
{
    const std::span<FixedMatrix> nodes = fillCollisionNodes(model, obj_BuildMatrix(object));
    for (std::size_t node = 0; node < std::min(nodes.size(), posed.size()); ++node)
        nodes[node] = math_D3DToFixedMatrix(posed[node]);
    return nodes.data();
}

// A piece of a tower stands at its section's pivot, and turns about it.
Mat4 buildingMatrix(const RenderModel& part, const WorldObject& building)
{
    const Mat4 matrix = drawtype_ObjectMatrix(building);
    const int section = building.tower.section;
    if (section <= 0 || section >= part.nodeCount())
        return matrix;
    // In these float matrices the left factor acts first. A pivot at height 10 is moved to the
    // origin before placement, so a point at height 12 ends up 2 above the object.
    return math_MatrixMultiply(math_MatrixTranslation(part.nodes[section].pivot * -1), matrix);
}

const WorldObject* gunnerOf(WorldObject& gun)
{
    // The link must hold both ways. A user who has since left the gun is forgotten here, so even
    // drawing may change gun.user.
    if (gun.user && gun.user->mountedObject != &gun)
        gun.user = nullptr;
    return gun.user;
}

FixedMatrix aimedGunMatrix(const FixedMatrix& mount, const FixedVec3& pivot, const WorldObject& gun,
                           const WorldObject& gunner)
{
    const FixedMatrix aim =
        math_BuildObjectMatrix({pivot, gunner.pose.heading - gun.pose.heading, gunner.pose.pitch, 0});
    // In fixed point the right factor acts first, the reverse of the float matrices: the pivot
    // goes to the origin, the gun turns, returns to its pivot, and is then placed with the mount.
    return math_FixedMultiply(mount, math_FixedMultiply(aim, math_FixedTranslation(-pivot)));
}

void drawHeldWeapon(std::span<Mat4> bones, const WorldObject& character, int level)
{
    const ModelObject* weapon = character.weaponModel;
    if (!weapon || weapon->renderModels.empty() || std::ssize(bones) <= kHandBone)
        return;
    // The arm bones are moved in place, so this must follow the drawing of the body. Each is set
    // from its parent's matrix, so a parent in the list has to come before its child.
    for (int bone : kArmBones)
        drawtype_BoneMatrix(bones, character.model->renderModels.front(), bone);
    Mat4 grip = bones[kHandBone];
    math_MatrixSetTranslation(grip, math_TransformCoord(grip, kGripOffset));

    // A weapon with fewer detail levels than asked for uses its last: level 3 of a weapon with two
    // gives index 1.
    const RenderModel& part = weapon->renderModels[std::min<std::size_t>(level, weapon->renderModels.size() - 1)];
    drawtype_DrawPart(part, drawtype_FillNodes(part, grip));
}

Fixed mouthOpening(const WorldObject& character)
{
    if (&character != gamelink_Game().voiceSpeaker())
        return 0;
    // A level of 256 opens the mouth halfway, and anything from 512 up opens it fully. Only the
    // current voice speaker's mouth moves.
    return std::min(audiomgr_SpeechLevel(), kLoudestSpeech) * (kFixedOne / kLoudestSpeech);
}

// A corpse fades as its countdown runs out.
Fixed bodyPresence(const WorldObject& character)
{
    const int left = character.soldier.deathCountdown;
    if (!character.has(ObjectFlag::Dead) || left >= kCorpseFadeStart)
        return kFullyThere;
    // At 155 left, (155 - 62) / (248 - 62) = 93 / 186, so the body is half there. From 62 down it
    // stays at 0.
    return std::max(left - kCorpseFadeEnd, 0) * kFixedOne / (kCorpseFadeStart - kCorpseFadeEnd);
}

NodeArray restPose()
{
    NodeArray palette;
    palette.fill(math_MatrixIdentity());
    return palette;
}

void placePalette(std::span<Mat4> palette, const WorldObject& object, Angle heading, Angle pitch)
{
    const PosAngles pose{object.pose.position, heading, pitch, object.pose.roll};
    const Fixed scale = obj_Scale(object);
    const Mat4 placement = scale != 0 ? math_BuildObjectMatrixD3DScaled(pose, scale) : math_BuildObjectMatrixD3D(pose);
    // The bone's own pose acts first and the object's placement second; swapped, the bones would
    // turn about the world's origin.
    for (Mat4& node : palette)
        node = math_MatrixMultiply(node, placement);
}

} // namespace

void drawtype_GnrcDraw(const RenderModel& part, int, WorldObject& object, int)
{
    gamelink_Game().selectLightSlot(object);
    if (object.item && object.item->setControlRegisters)
        object.item->setControlRegisters(object);
    const TextureFrameScope frame(part);
    drawtype_DrawPart(part, drawtype_FillNodes(part, drawtype_ObjectMatrix(object)));
}

const FixedMatrix* drawtype_GnrcMatrix(const ModelObject& model, WorldObject& object)
{
    return fillCollisionNodes(model, obj_UpdateMatrix(object)).data();
}

void drawtype_BldgDraw(const RenderModel& part, int, WorldObject& object, int)
{
    const TextureFrameScope frame(part);
    const std::span<Mat4> nodes = drawtype_FillNodes(part, buildingMatrix(part, object));
    // Two masks are joined: nodes hidden on the object itself, and those that the drawing pass has
    // found out of view.
    drawtype_HideNodes(nodes, object.hiddenNodes | drawtype_HiddenNodes);
    drawtype_DrawPart(part, nodes);
}

const FixedMatrix* drawtype_BldgMatrix(const ModelObject& model, WorldObject& object)
{
    const std::span<FixedMatrix> nodes = fillCollisionNodes(model, obj_UpdateMatrix(object));
    // Node 0 is left out, so it keeps its place for hits even when its bit is set. The drawing
    // pass's mask is not used either, since a hit need not come from the camera's side.
    for (std::size_t node = 1; node < nodes.size(); ++node)
        if (std::uint64_t(object.hiddenNodes) >> node & 1)
            nodes[node] = kHiddenNodeMatrix;
    return nodes.data();
}

void drawtype_EwpnDraw(const RenderModel& part, int, WorldObject& object, int)
{
    const WorldObject* gunner = gunnerOf(object);
    const FixedMatrix mount = obj_BuildMatrix(object);
    const std::span<Mat4> nodes = drawtype_FillNodes(part, math_FixedToD3DMatrix(mount));
    if (gunner && part.nodeCount() > kGunNode) {
        const FixedVec3 pivot = math_D3DToFixedVector(part.nodes[kGunNode].pivot);
        nodes[kGunNode] = math_FixedToD3DMatrix(aimedGunMatrix(mount, pivot, object, *gunner));
        // The flash rides on the barrel and takes the same matrix, without a pivot of its own.
        if (part.nodeCount() > kMuzzleFlashNode)
            nodes[kMuzzleFlashNode] = nodes[kGunNode];
    }

    if (gunner && gunner->has(ObjectFlag::PrimaryFlash)) {
        // The frames run 1, 2, 3, 1 and so on, for 3 % 3 + 1 is 1. The counter is shared, so
        // several firing guns advance it together.
        state.muzzleFlashFrame = state.muzzleFlashFrame % kMuzzleFlashFrames + 1;
        gsys_PartVariants[0] = state.muzzleFlashFrame;
    } else {
        drawtype_HideNodes(nodes, 1u << kMuzzleFlashNode);
    }
    drawtype_DrawPart(part, nodes);
    // The variant is global; left set, it would carry over to parts drawn later.
    gsys_PartVariants[0] = 0;
}

const FixedMatrix* drawtype_EwpnMatrix(const ModelObject& model, WorldObject& object)
{
    const std::span<FixedMatrix> nodes = fillCollisionNodes(model, obj_BuildMatrix(object));
    // More than one filled node means that the model really has them, so reading the collision
    // node's pivot stays in range.
    if (const WorldObject* gunner = gunnerOf(object); gunner && nodes.size() > kGunNode) {
        nodes[kGunNode] = aimedGunMatrix(nodes[0], model.collision.nodes[kGunNode].pivot, object, *gunner);
        if (nodes.size() > kMuzzleFlashNode)
            nodes[kMuzzleFlashNode] = nodes[kGunNode];
    }
    return nodes.data();
}

void drawtype_Pwp0Draw(const RenderModel& part, int, WorldObject& object, int)
{
    drawtype_DrawPart(part, drawtype_FillNodes(part, drawtype_ObjectMatrix(object)));
}

void drawtype_OrgDraw(const RenderModel& part, int, WorldObject& object, int level)
{
    // In first person the followed character is not drawn at all, nor is the weapon in its hands.
    const bool seenFromInside = &object == cam_State.followed && cam_State.mode == CameraMode::FirstPerson;
    if (seenFromInside || !object.animPlayer)
        return;
    // Starting from identity matters because the part may have more nodes than the bones that get
    // posed, and all of them are drawn.
    NodeArray storage = restPose();
    const std::span<Mat4> bones = objcls_EvalBoneMatrices(storage, object);
    if (bones.empty())
        return;
    drawtype_OrgSetCtrlRegs(object);
    drawtype_DrawPart(part, std::span(storage).first(part.nodeCount()));
    drawHeldWeapon(bones, object, level);
}

const FixedMatrix* drawtype_OrgMatrix(const ModelObject& model, WorldObject& object)
{
    NodeArray storage;
    // Only the returned span is read, so the storage needs no rest pose; nodes beyond it take the
    // object's matrix.
    return toCollisionNodes(model, object, objcls_EvalBoneMatrices(storage, object));
}

void drawtype_BoneMatrix(std::span<Mat4> bones, const RenderModel& model, int bone)
{
    const ModelNode& node = model.nodes[bone];
    const Vec3 fromParent = node.pivot - model.nodes[node.parent].pivot;
    // The bone keeps its own rotation. Only its position changes, to where the parent's matrix
    // carries the offset between the two pivots.
    math_MatrixSetTranslation(bones[bone], math_TransformCoord(bones[node.parent], fromParent));
}

void drawtype_OrgSetCtrlRegs(WorldObject& character)
{
    constexpr Angle kAlmostStraightUp = 0x3FFFFFC0;
    ctrlreg_Values[ControlRegister::Talk] = mouthOpening(character);
    ctrlreg_Values[ControlRegister::Death] = bodyPresence(character);
    // Shifts the pitch into 0 to 0xFFFF: level gives 0x7FFF, and kAlmostStraightUp gives
    // 0x7FFFFF80 >> 15 = 0xFFFF. The sum still fits in a signed 32-bit value.
    ctrlreg_Values[ControlRegister::OrgGunPitch] = (character.pose.pitch + kAlmostStraightUp) >> 15;
}

void drawtype_BfstDraw(const RenderModel& part, int, WorldObject& object, int)
{
    NodeArray palette = restPose();
    if (object.animPlayer)
        animmap_BuildBonePalette(*object.animPlayer, palette, part);
    const std::span<Mat4> nodes = std::span(palette).first(part.nodeCount());
    // The drawn body follows its own heading and lean, while drawtype_BfstMatrix places the hit
    // nodes by the object's heading without any lean.
    placePalette(nodes, object, object.soldier.bodyHeading, object.soldier.bodyLean);
    drawtype_DrawPart(part, nodes);
}

const FixedMatrix* drawtype_BfstMatrix(const ModelObject& model, WorldObject& object)
{
    NodeArray palette = restPose();
    if (object.animPlayer)
        animmap_BuildBonePaletteEx(*object.animPlayer, palette, model.collision);
    const std::span<Mat4> nodes = std::span(palette).first(std::min(model.collision.nodes.size(), palette.size()));
    placePalette(nodes, object, object.pose.heading, 0);
    return toCollisionNodes(model, object, nodes);
}

void drawtype_TreeDraw(const RenderModel& part, int, WorldObject& object, int)
{
    gamelink_Game().selectLightSlot(object);
    const TextureFrameScope frame(part);
    const std::span<Mat4> nodes = drawtype_FillNodes(part, drawtype_ObjectMatrix(object));
    // Without a sway, or without a crown node, the tree is drawn rigid.
    if (const auto sway = sway_Sample(object, kTreeStiffness); sway && part.nodeCount() > kCrownNode) {
        Mat4& crown = nodes[kCrownNode];
        crown = math_MatrixMultiply(sway_BendMatrix(*sway, part.nodes[kCrownNode].pivot), crown);
        // The crown is first bent about its pivot and placed, then shifted along the sway in world
        // axes: half the full strength moves it 1.5 units.
        const Vec3 lean = math_FixedToD3DVector(sway->direction) * fixed_ToFloat(sway->strength * kTreeLean);
        math_MatrixSetTranslation(crown, math_MatrixGetTranslation(crown) + lean);
    }
    drawtype_DrawPart(part, nodes);
}

const FixedMatrix* drawtype_TreeMatrix(const ModelObject& model, WorldObject& object)
{
    // Hits are tested against the tree at rest, whatever its crown is doing on screen. The matrix
    // is also stored, and drawtype_ObjectMatrix returns it for objects flagged StaticMatrix.
    object.matrix = obj_BuildMatrix(object);
    return fillCollisionNodes(model, object.matrix).data();
}
