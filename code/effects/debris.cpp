/*
 * Moves, lists and draws loose pieces of models, kept in one fixed pool of 128 slots. debris_Spawn
 * fills a slot with a single tumbling node, while other callers may take a slot from
 * debris_AllocPiece and give it their own update and draw functions. debris_TickAll runs the
 * updates, debris_CollectVisible then lists what the scene can project, and debris_DrawAll draws
 * from that list, so collecting must come before drawing. A null model marks a free slot
 * throughout.
 */
#include "effects/debris.h"

#include "core/base/bounded_list.h"
#include "core/base/random.h"
#include "core/base/strings.h"
#include "models/control_registers.h"
#include "models/model_object.h"
#include "render/draw_lists.h"
#include "world/draw_support.h"
#include "world/env_settings.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/terrain/terrain_query.h"
#include "world/timed_sounds.h"

#include <algorithm>
#include <bit>

namespace {

// clang-format off
constexpr DebrisType kTypes[] = {
    {"HULL",      1.0f,  0,     0,    0,    1.0f, 1,  0,     {}, {}, {}, {}, {}, {}, false},
    {"WHEEL",     0.3f,  0,     3.5f, 14,   0.5f, 48, 0.45f, {{"Effect_VexpM"}},   {{"Effect_DustBounceF"}}, {{"IMP_DEBMED_LAND"}}, {{"Effect_SmlSplash"}},   {{"IMP_DEBMED_WATER"}}, {{"Effect_BurnScar"}}, true},
    {"CHUNK_S",   0.5f,  0.75f, 2.5f, 16,   1.0f, 12, 0.35f, {{"Effect_VexpS"}},   {{"Effect_DustBounceS"}}, {{"IMP_DEBSML_LAND"}}, {{"Effect_SmlSplash"}},   {{"IMP_DEBSML_WATER"}}, {}, false},
    {"CHUNK_M",   0.4f,  0.5f,  1.5f, 4,    1.0f, 6,  0.25f, {{"Effect_VexpM"}},   {{"Effect_DustBounceS"}}, {{"IMP_DEBMED_LAND"}}, {{"Effect_MedSplash"}},   {{"IMP_DEBMED_WATER"}}, {}, false},
    {"CHUNK_L",   0.15f, 0.25f, 0.5f, 1.5f, 1.0f, 1,  0.1f,  {{"Effect_VexpL"}},   {{"Effect_DustBounceF"}}, {{"IMP_DEBLRG_LAND"}}, {{"Effect_LargeSplash"}}, {{"IMP_DEBLRG_WATER"}}, {}, true},
    {"ROCK_S",    0.2f,  0.5f,  1.5f, 4,    1.0f, 12, 0.2f,  {{"Effect_PDust_S"}}, {{"Effect_DustBounce"}},  {{"IMP_DEBSML_LAND"}}, {{"Effect_SmlSplash"}},   {{"IMP_DEBSML_WATER"}}, {}, false},
    {"ROCK_M",    0.1f,  0.25f, 1.5f, 3,    1.0f, 6,  0.15f, {{"Effect_PDust_M"}}, {{"Effect_DustBounce"}},  {{"IMP_DEBMED_LAND"}}, {{"Effect_MedSplash"}},   {{"IMP_DEBMED_WATER"}}, {}, false},
    {"ROCK_L",    0.05f, 0.1f,  0.5f, 1.5f, 1.0f, 2,  0.1f,  {{"Effect_PDust_L"}}, {{"Effect_DustBounce"}},  {{"IMP_DEBLRG_LAND"}}, {{"Effect_LargeSplash"}}, {{"IMP_DEBLRG_WATER"}}, {}, true},
    {"CHUNKNP_M", 0.4f,  0.5f,  1.5f, 4,    1.0f, 6,  0.25f, {},                   {{"Effect_DustBounceS"}}, {{"IMP_DEBMED_LAND"}}, {{"Effect_MedSplash"}},   {{"IMP_DEBMED_WATER"}}, {}, false},
    {"CHUNKSF_M", 0.4f,  0.5f,  1.5f, 4,    1.0f, 6,  0.25f, {{"Effect_VexpSL"}},  {{"Effect_DustBounceS"}}, {{"IMP_DEBMED_LAND"}}, {{"Effect_MedSplash"}},   {{"IMP_DEBMED_WATER"}}, {}, false},
};
// clang-format on

constexpr std::size_t kMostPieces = 128;
// A full turn of 360 degrees comes to 4,294,967,040, only 256 short of 2^32.
constexpr double kAnglesPerDegree = 11930464;
constexpr Fixed kDebrisGravity = 0x14E;
constexpr Fixed kGroundClearance = 0x666;
constexpr int kDebrisImpactKind = 7;

struct DebrisDrawEntry {
    const DebrisPiece* piece = nullptr;
    Fixed projectedSize = 0;
};

// The visible entries point into pieces, so a slot emptied or reused after collecting changes what
// its entry shows.
struct Debris {
    std::array<DebrisPiece, kMostPieces> pieces;
    std::size_t cursor = 0;
    BoundedList<DebrisDrawEntry, kMostPieces> visible;
} debris;

void debris_Update(DebrisPiece& piece)
{
    // Gravity is taken off before the move, so a piece starting at rest drops 334, then 668, then
    // 1002 raw units.
    piece.velocity.z -= kDebrisGravity;
    const FixedVec3 position = piece.matrix.translation + piece.velocity;
    // Both copies must agree: debris_Draw places the piece by its matrix, but
    // debris_CollectVisible tests the pose.
    piece.pose.position = piece.matrix.translation = position;
    piece.pose.heading += piece.headingSpin;
    piece.pose.pitch += piece.pitchSpin;
    math_FixedFromAngles(piece.matrix, piece.headingSpin, piece.pitchSpin, piece.rollSpin);

    if (position.z >= terrain_GetHeight(position.x, position.y) + kGroundClearance)
        return;
    // A piece that comes down below the water level leaves no mark on the terrain.
    if (position.z >= env_Settings.waterHeight)
        renderlink_Scene().addTerrainMark(position.x, position.y, kDebrisImpactKind);
    // Emptying the slot nulls the model, which ends the piece for all later passes.
    piece = {};
}

constexpr int kNoNode = -1;

// The nodes' matrices, such that the piece turns about the origin of the given node, if any.
std::span<Mat4> placeNodes(const RenderModel& part, const FixedMatrix& matrix, int centreNode)
{
    Mat4 world = math_FixedToD3DMatrix(matrix);
    // Moving the pivot to the origin before applying the world matrix makes the node turn in
    // place. An index beyond this detail level's nodes falls back to the model's own origin.
    if (centreNode != kNoNode && centreNode < part.nodeCount())
        world = math_MatrixMultiply(math_MatrixTranslation(-part.nodes[centreNode].pivot), world);
    return drawtype_FillNodes(part, world);
}

void drawUnhiddenNodes(const DebrisPiece& piece, int detailLevel)
{
    const RenderModel& part = piece.model->renderModels[detailLevel];
    // The lowest clear bit is the first node still shown, so a mask of 0b0111 gives node 3. With
    // nothing hidden the whole model turns about its own origin.
    const int firstShown = piece.hiddenNodes != 0 ? std::countr_one(piece.hiddenNodes) : kNoNode;
    const std::span<Mat4> nodes = placeNodes(part, math_BuildObjectMatrix(piece.pose), firstShown);
    drawtype_HideNodes(nodes, piece.hiddenNodes);
    drawtype_DrawPart(part, nodes);
}

void debris_Draw(const DebrisPiece& piece, int detailLevel)
{
    const RenderModel& part = piece.model->renderModels[detailLevel];
    // Node 0 turns about the model's origin, not about its own pivot.
    const std::span<Mat4> nodes = placeNodes(part, piece.matrix, piece.node != 0 ? piece.node : kNoNode);
    for (int node = 0; node < std::ssize(nodes); ++node) {
        // Each other node is hidden through a span of one with mask 1, so the node number is not
        // bound by the width of a mask.
        if (node != piece.node)
            drawtype_HideNodes(nodes.subspan(node, 1), 1);
    }
    drawtype_DrawPart(part, nodes);
}

// Level 0 is used for the largest sizes. With thresholds of 100 and 40 and three levels, a size of
// 60 gives level 1, and a size of exactly 100 does too. The loop stops at the last level, whatever
// the size.
int detailLevel(const ModelObject& model, Fixed size)
{
    int level = 0;
    while (level + 1 < std::ssize(model.renderModels) && size <= model.detailThresholds[level])
        ++level;
    return level;
}

} // namespace

// Drops the pieces, the cursor and the visible list together, so no entry outlives its piece, and
// clears the emitters that debris_TickAll drives.
void debris_Reset()
{
    debris = {};
    emitter_Clear();
}

// Case does not matter. An unknown name cannot be told from "HULL", whose index is also 0.
int debris_FindType(std::string_view name)
{
    const auto type = std::ranges::find_if(kTypes, [&](const DebrisType& t) { return str_EqualNoCase(t.name, name); });
    return type != std::end(kTypes) ? int(type - kTypes) : 0;
}

// The index must be from 0 to 9, as the results of debris_FindType are; it is not checked here.
const DebrisType& debris_GetType(int index)
{
    return kTypes[index];
}

std::span<DebrisPiece> debris_Pieces()
{
    return debris.pieces;
}

// The cursor goes round the pool without looking for free slots, so the 129th call takes the first
// slot again even if its piece is still flying. The slot counts as free until the caller sets a
// model.
DebrisPiece& debris_AllocPiece()
{
    DebrisPiece& piece = debris.pieces[debris.cursor];
    debris.cursor = (debris.cursor + 1) % kMostPieces;
    return piece = {};
}

// The piece keeps a pointer to the model, which must outlive it. Without the update function it
// would hang still, and without the draw function it would show the whole model instead of one
// node.
void debris_Spawn(ModelObject& model, int node, const FixedVec3& velocity, const PosAngles& pose)
{
    const auto spin = [] { return debris_RandomAngle(1.5f, 3); };
    debris_AllocPiece() = {.model = &model,
                           .pose = pose,
                           .velocity = velocity,
                           .headingSpin = spin(),
                           .pitchSpin = spin(),
                           .rollSpin = spin(),
                           .matrix = math_BuildObjectMatrix(pose),
                           .node = node,
                           .radius = model.radius,
                           .update = debris_Update,
                           .draw = debris_Draw};
}

// Draws from 0 to 99 hundredths of the upper limit, then raises low results to the lower one. For
// 1.5 and 3 degrees, a draw of 80 gives 2.4, while 40 gives 1.2 and becomes 1.5; the upper limit
// itself is not reached.
Angle debris_RandomAngle(float leastDegrees, float mostDegrees)
{
    const Angle drawn = math_FloatToInt(rand_Next() % 100 * 0.01 * math_FloatToInt(mostDegrees * kAnglesPerDegree));
    return std::max(drawn, math_FloatToInt(leastDegrees * kAnglesPerDegree));
}

std::optional<FixedVec3> debris_GetAttachPoint(WorldObject& object, const ModelObject& model, std::string_view name,
                                               int n)
{
    for (const ModelUserPoint& point : model.points) {
        // The count goes down only on a matching name, so n = 1 passes over the first match and
        // returns the second.
        if (str_EqualNoCase(point.name, name) && n-- == 0)
            return math_TransformPoint(obj_UpdateMatrix(object), point.position);
    }
    return std::nullopt;
}

void debris_TickAll()
{
    for (DebrisPiece& piece : debris.pieces) {
        // A piece without an update function stays in the pool unmoved.
        if (piece.model && piece.update)
            piece.update(piece);
    }
    emitter_Tick();
}

void debris_CollectVisible()
{
    // The list is rebuilt on each call and has as many places as the pool, so it can take every
    // piece.
    debris.visible.clear();
    for (const DebrisPiece& piece : debris.pieces) {
        if (!piece.model)
            continue;
        if (const std::optional<Fixed> size = renderlink_Scene().projectSphere(piece.pose.position, piece.radius))
            debris.visible.add({&piece, *size});
    }
}

void debris_DrawAll()
{
    ctrlreg_ResetValues();
    for (const auto& [piece, projectedSize] : debris.visible) {
        // The detail setting scales the size before both tests, so a lower setting brings coarser
        // models and also drops small pieces sooner.
        const Fixed size = math_FloatToInt(double(projectedSize) * renderlink_Scene().detailSetting());
        if (size > kInvisibleRadius && piece->model && !piece->model->renderModels.empty())
            (piece->draw ? piece->draw : drawUnhiddenNodes)(*piece, detailLevel(*piece->model, size));
    }
}
