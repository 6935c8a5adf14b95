// Where the player's eye and weapon are, and the weapon as the player sees it.

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/base/strings.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/render_state.h"
#include "graphics/viewport.h"
#include "models/model_cache.h"
#include "render/view_volume.h"
#include "weapons/ammo_pools.h"
#include "weapons/emplaced.h"
#include "weapons/weapon_def.h"
#include "world/camera.h"
#include "world/character_hooks.h"
#include "world/draw_support.h"
#include "world/geometry.h"
#include "world/model_points.h"
#include "world/object_store.h"
#include "world/player_options.h"
#include "world/render_link.h"

#include <algorithm>

namespace {

// Added to the holder's z when the weapon gives no usable model point.
constexpr Fixed kShoulderHeight = fixed_FromFloat(0.6);
constexpr double kAnglePerLowering = 1193046.4;
constexpr double kDropPerLowering = 65.536;
constexpr int kViewOffsetUnit = 256;
constexpr int kViewLagShift = 7;
// Limits on the lag after the shift, so x and y reach theirs at a raw lag of 1024 * 128 = 131072
// and z at 524288.
constexpr FixedVec3 kMaxViewLag{1024, 1024, 4096};

constexpr float kWeaponNearPlane = 0.05f;
constexpr int kMaxRigidWeaponNodes = 48;
constexpr int kFlashFrames = 3;

constexpr std::uint32_t kSightColor = 0xFF808080;
constexpr float kSightDepth = 0.1f;

// Muzzle flash n is node n + 1, and its picture is chosen by selector n.
constexpr ObjectFlag kFlashes[] = {ObjectFlag::PrimaryFlash, ObjectFlag::SecondaryFlash};
// Shared by both flashes and kept between draws. When both fire it steps twice in one draw, so
// from 0 they get pictures 1 and 2, and in the next draw 0 and 1.
int flashFrame = 0;

// A 1-based point of the weapon's model as its holder carries it, or else the holder's shoulder.
PosAngles heldWeaponPoint(WorldObject& holder, const WeaponDef* weapon, std::uint8_t WeaponDef::*point)
{
    const ModelObject* model = weapon ? weapon->thirdPersonModel : nullptr;
    // A point number of 0 or one past the model's last point falls back to the shoulder. With 4
    // points, 4 reads index 3 and 5 falls back.
    if (!model || weapon->*point < 1 || weapon->*point > model->points.size()) {
        PosAngles pose = holder.pose;
        pose.position.z += kShoulderHeight;
        return pose;
    }
    const FixedMatrix hand = objcls_GetBoneMatrix(holder, nullptr, Viewpoint::ThirdPerson);
    return model_GetNodeTransform(hand, nullptr, holder, model->points[weapon->*point - 1], *model);
}

// A "camera" point wins wherever it stands in the list. Without one the last "control" point is
// used, and the result is null when there is neither.
const ModelUserPoint* findDriversEye(const ModelObject& model)
{
    const ModelUserPoint* control = nullptr;
    for (const ModelUserPoint& point : model.points) {
        if (str_EqualNoCase(point.name, "camera"))
            return &point;
        if (str_EqualNoCase(point.name, "control"))
            control = &point;
    }
    return control;
}

// The item's model is preferred to the object's own. Without a usable point, eye keeps its old
// value and the result is false.
bool eyeInVehicle(WorldObject& vehicle, PosAngles& eye)
{
    const ModelObject* model = vehicle.item->model ? vehicle.item->model : vehicle.model;
    const ModelUserPoint* point = model ? findDriversEye(*model) : nullptr;
    if (point)
        eye = math_MatrixToAngles(model_GetAttachMatrix(obj_UpdateMatrix(vehicle), vehicle, *point, *model));
    return point != nullptr;
}

// Sums the weapon's own position, the recoil and the limited lag on each axis. Lowering is added
// to y and z alone, about 6554 for a lowering of 100.
FixedVec3 viewOffset(const WeaponDef& weapon, int lowering)
{
    const auto along = [&weapon](Fixed FixedVec3::*axis) {
        // A raw lag of 200000 shifts down to 1562, which is cut to 1024 on x and y but kept on z.
        const Fixed lag = std::clamp(cam_State.viewLag.*axis >> kViewLagShift, -(kMaxViewLag.*axis), kMaxViewLag.*axis);
        return weapon.viewPose.position.*axis * kViewOffsetUnit + player_State.recoil.*axis + lag;
    };
    const Fixed drop = math_FloatToInt(lowering * kDropPerLowering);
    return {along(&FixedVec3::x), along(&FixedVec3::y) + drop, along(&FixedVec3::z) + drop};
}

// Both models read their matrices from the start of the same array, so node n of the second is
// placed like node n of the first.
void drawModels(const WeaponDef& weapon, std::span<const Mat4> nodes)
{
    for (const ModelObject* model : {weapon.firstPersonModel, weapon.secondFirstPersonModel}) {
        if (model && model->nodeCount() > 0)
            drawtype_DrawPart(model->renderModels.front(), nodes.first(model->nodeCount()));
    }
}

void drawRigid(const WorldObject& player, const WeaponDef& weapon, std::span<Mat4> nodes)
{
    // Above the limit nothing is drawn at all. Weapons with an animPlayer do not come this way.
    if (weapon.firstPersonModel->nodeCount() > kMaxRigidWeaponNodes)
        return;
    for (int flash = 0; flash < std::ssize(kFlashes); ++flash) {
        // A flash that is not firing has its node marked by a zero in m[3][3]. This changes the
        // caller's array, which is filled afresh for each draw.
        if (player.has(kFlashes[flash]))
            gsys_PartVariants[flash] = flashFrame = (flashFrame + 1) % kFlashFrames;
        else
            nodes[flash + 1].m[3][3] = 0;
    }
    drawModels(weapon, nodes);
    // The selectors are global, so they go back to 0 before anything else is drawn with them.
    std::fill_n(gsys_PartVariants.begin(), std::size(kFlashes), 0);
}

// Lowering turns the weapon down and out of view while it is changed.
FixedMatrix viewWeaponMatrix(const WeaponDef& weapon, int lowering)
{
    const WorldObject& player = *player_State.object;
    FixedMatrix matrix = player.has(ObjectFlag::StaticMatrix) ? player.matrix : obj_BuildMatrix(player);
    const Angle lowered = math_FloatToInt(lowering * kAnglePerLowering);
    // The weapon's own angles come first, then the lowering, which turns pitch and roll by equal
    // and opposite amounts. With a lowering of 0 the second call has only zero angles.
    math_FixedFromAngles(matrix, weapon.viewPose.heading, weapon.viewPose.pitch, weapon.viewPose.roll);
    math_FixedFromAngles(matrix, 0, lowered, -lowered);
    // This has to follow both turns, so that the offset is taken along the turned axes. The eye
    // height is added last.
    matrix.translation = geo_Raised(math_TransformPoint(matrix, viewOffset(weapon, lowering)), player_State.eyeHeight);
    return matrix;
}

// One zoom value serves both scopes and sights, and the weapon's flag only decides whether it is
// reported.
int zoomWith(WeaponFlag optics)
{
    const WeaponDef* weapon = player_CurrentWeapon();
    return weapon && weapon->flags.has(optics) ? player_State.zoom : 0;
}

} // namespace

bool player_GetEyePoint(WorldObject& object, PosAngles& eye)
{
    // An object with PlayerControl decides alone: if its model has no eye point the result is
    // false, and the held weapon is not tried.
    if (object.mountedObject && obj_HasAttribute(*object.mountedObject, ItemAttribute::PlayerControl))
        return eyeInVehicle(*object.mountedObject, eye);
    if (!renderlink_Scene().scopeViewAllowed())
        return false;
    eye = heldWeaponPoint(object, object.weaponSlot ? object.weaponSlot->weapon : nullptr, &WeaponDef::scopePoint);
    return true;
}

void weapon_GetLaunchPoint(PosAngles& launch, WorldObject& holder, const WeaponSlot* slot)
{
    // A mounted emplaced weapon comes before the held one, even when a slot is given.
    if (holder.mountedObject && obj_HasAttribute(*holder.mountedObject, ItemAttribute::EmplacedWeapon))
        launch = weapon_GetModelPointWorld(*holder.mountedObject, slot, nullptr);
    else if (slot)
        launch = heldWeaponPoint(holder, slot->weapon, &WeaponDef::launchPoint);
}

// Matrix and pose are stored together so that they agree, since the drawing reads the pose.
// Without a weapon both keep their last values.
void player_UpdateViewWeaponMatrix()
{
    const WeaponDef* weapon = player_CurrentWeapon();
    if (!weapon)
        return;
    const FixedMatrix matrix = viewWeaponMatrix(*weapon, player_State.weaponLowering);
    player_State.viewWeaponMatrix = matrix;
    player_State.viewWeaponPose = math_MatrixToAngles(matrix);
}

// Worked out anew with a lowering of 0 and not stored, so the stored matrix keeps the real
// lowering. Without a weapon the last stored matrix is returned, lowered or not.
FixedMatrix player_GetAimMatrix()
{
    const WeaponDef* weapon = player_CurrentWeapon();
    if (!weapon)
        return player_State.viewWeaponMatrix;
    return viewWeaponMatrix(*weapon, 0);
}

void player_DrawViewWeapon()
{
    player_DrawFirstPersonWeapon(1);
}

void player_DrawFirstPersonWeapon(float scaleY)
{
    const WeaponDef* weapon = player_CurrentWeapon();
    if (!weapon || !weapon->firstPersonModel || weapon->firstPersonModel->renderModels.empty())
        return;
    // Runs before the option is checked, so that the matrix stays current even when the weapon is
    // not drawn.
    player_UpdateViewWeaponMatrix();
    if (!profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels))
        return;

    WorldObject& player = *player_State.object;
    // Set for the weapon alone and put back at the end, so a return added in between must restore
    // it too.
    gsys_SetNearPlane(kWeaponNearPlane);
    const ViewVolume& view = renderlink_Scene().viewVolume();
    gsys_SetViewportNear(view.clip.x1, view.clip.y1, view.clipWidth, view.clipHeight);
    gsys_SetCameraEx(view.viewMatrix, weapon->renderFov, 1, scaleY);
    renderlink_Scene().lightObject(player);

    const Mat4 placement = math_BuildObjectMatrixD3D(player_State.viewWeaponPose);
    std::array<Mat4, kMaxModelNodes> nodes;
    // A rigid weapon uses this one placement for all its nodes, while an animated one has its
    // matrices built from it.
    nodes.fill(placement);
    if (weapon->animPlayer) {
        objcls_BuildViewModelMatrices(nodes, placement, weapon->firstPersonModel->renderModels.front(), player);
        drawModels(*weapon, nodes);
    } else {
        drawRigid(player, *weapon, nodes);
    }
    gsys_SetNearPlane(kDefaultNearPlane);
}

void player_DrawScopeOverlay()
{
    const WeaponDef* weapon = player_CurrentWeapon();
    if (!weapon)
        return;
    // Each sight is a copy, because the conversion to the screen overwrites its corners and the
    // definition must keep its own for the next draw.
    for (WeaponSight sight : std::span(weapon->sights).first(weapon->sightCount)) {
        if (!sight.material)
            continue;
        hud2d_ToScreen(hud2d_Screen, sight.left, sight.top);
        hud2d_ToScreen(hud2d_Screen, sight.right, sight.bottom);
        Ghw.SetMaterial(sight.material, kOverlayFlags);
        Ghw.SetDrawColor(kSightColor);
        Ghw.SetDrawDepth(kSightDepth);
        Ghw.DrawQuad({0, 0, 1, 1}, {float(sight.left), float(sight.top), float(sight.right), float(sight.bottom)});
    }
}

bool player_IsWeaponVisible(const WorldObject* holder)
{
    if (!holder)
        return true;
    // For anyone but the local player the weapon itself is not looked at, only whether the holder
    // is mounted or dead.
    if (holder != player_State.object)
        return !holder->mountedObject && !holder->has(ObjectFlag::Dead);
    const WeaponDef* weapon = player_CurrentWeapon();
    if (!weapon || !weapon->firstPersonModel)
        return false;
    // Ammunition matters only to weapons with NoClipsNoDraw, which vanish when their pool is at 0.
    return !weapon->flags.has(WeaponFlag::NoClipsNoDraw) || weapon_GetAmmoPool(weapon->ammoClass, *holder) != 0;
}

int player_GetScopeZoom()
{
    return zoomWith(WeaponFlag::Scoped);
}

int player_GetSightZoom()
{
    return zoomWith(WeaponFlag::Sighted);
}
