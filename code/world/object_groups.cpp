/*
 * Loads the member models of an object that stands for a group, burns it down and draws it. The
 * host burns the group when its health has run out and tells the clients, while a client burns its
 * copy only on the host's word. Drawing moves and bends the crown node by the group's current
 * sway.
 */
#include "world/object_groups.h"

#include "models/model_cache.h"
#include "world/destruction.h"
#include "world/draw_support.h"
#include "world/draw_types.h"
#include "world/net_link.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/tree_sway.h"

namespace {

constexpr int kLiveInterval = 64;
constexpr int kBurnImpact = 8;
constexpr int kGroupStiffness = 16;
constexpr float kShiftPerAngle = 1.0f / 1024;

void burnDown(WorldObject& group)
{
    obj_MarkDestroyed(group, kDestroyed);
    obj_PlayDeathSound(group);
    // A destruction time that is already set keeps the group from being stamped and the ground
    // from being marked again.
    if (group.destructionTime != 0)
        return;
    obj_StampDestruction(group);
    renderlink_Scene().addTerrainMark(group.pose.position.x, group.pose.position.y, kBurnImpact);
}

} // namespace

void objtype_TgrpInit(WorldObject& group)
{
    // The object's own model goes before its item's. With neither, the members stay as they are.
    const ModelObject* model = group.model ? group.model : group.item ? group.item->model : nullptr;
    if (!model)
        return;
    auto& members = group.classState.groupModels;
    for (std::size_t i = 0; i < std::min(model->points.size(), members.size()); ++i) {
        const std::string_view name = model->points[i].name;
        // The model's name ends at the first space, so "oak 2" loads "oak". Without a space the
        // whole name counts.
        members[i] = model_LoadCached(name.substr(0, name.find(' ')));
    }
}

void objtype_TgrpPeriodic(WorldObject& group, HookReason reason)
{
    if (!net_Session.hosting) {
        if (reason == HookReason::KilledByHost)
            burnDown(group);
        return;
    }
    if (obj_LifeStage(group) == LifeStage::Dying) {
        group.health = 0;
        netlink_Server().broadcastObjectKilled(group, kNoPart);
        burnDown(group);
    }
    group.periodicCountdown = group.has(ObjectFlag::Dead) ? kDeadInterval : kLiveInterval;
}

void drawtype_TgrpDraw(const RenderModel& part, int, WorldObject& group, int)
{
    const std::span<Mat4> nodes = drawtype_FillNodes(part, math_BuildObjectMatrixD3D(group.pose));
    // A part with too few nodes has no crown to index, and is drawn unbent.
    if (const auto sway = sway_Sample(group, kGroupStiffness); sway && part.nodeCount() > kCrownNode) {
        Mat4& crown = nodes[kCrownNode];
        const Vec3 shift = Vec3{float(sway->aboutX), float(sway->aboutY), float(sway->aboutZ)} * kShiftPerAngle;
        math_MatrixSetTranslation(crown, math_MatrixGetTranslation(crown) + shift);
        crown = math_MatrixMultiply(sway_BendMatrix(*sway, part.nodes[kCrownNode].pivot), crown);
    }
    drawtype_DrawPart(part, nodes);
}

const FixedMatrix* drawtype_TgrpMatrix(const ModelObject& model, WorldObject& group)
{
    return drawtype_TreeMatrix(model, group);
}
