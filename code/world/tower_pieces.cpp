/*
 * Moves a broken tower section from its fall until it lies still. While falling, objctl_TowrThink
 * turns the piece, moves its foot and then checks whether the top has reached the ground. If both
 * ends are down, lieDown lays the piece flat and hands over to objctl_TowrLie, which spreads dust
 * along the upper half and then ends the thinking. The state in piece.tower carries the ground
 * contacts from one think to the next.
 */
#include "world/object_controllers.h"

#include "models/model_object.h"
#include "world/destruction.h"
#include "world/geometry.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Angle kYawRate = 0x1000000;
constexpr Angle kTiltAcceleration = 0x1000000;
constexpr Fixed kPieceGravity = kFixedHalf;
constexpr Fixed kRestingHeight = kFixedOne / 4;
constexpr Fixed kDustSpacing = fixed_FromUnits(4);
constexpr int kLastMaskedNode = 31; // The hidden-node mask has a bit for nodes 0 to 31.
// A piece that lands on its foot keeps a quarter of its sideways speed; one that lands bounces back up at an eighth
// of its fall, and on its top spins back at a fifth of its spin.
constexpr int kFootLandingDrag = 4;
constexpr Fixed kReboundDivisor = -8;
constexpr Angle kSpinReboundDivisor = -5;

// Adds up the heights of the node boxes from the piece's own section upwards, leaving out hidden
// nodes. With section 2, last node 4 and node 3 hidden, nodes 2 and 4 count.
Fixed lengthOf(const WorldObject& piece)
{
    const std::vector<CollisionNode>& parts = piece.model->collision.nodes;
    const int last = std::min({int(piece.item->huskSubPartCount), int(parts.size()) - 1, kLastMaskedNode});
    Fixed length = 0;
    for (int part = piece.tower.section; part <= last; ++part)
        if (!(piece.hiddenNodes >> part & 1))
            length += parts[part].box.max.z - parts[part].box.min.z;
    return length;
}

FixedVec3 restingPointUnder(const FixedVec3& point)
{
    return {point.x, point.y, terrain_GetHeight(point.x, point.y) + kRestingHeight};
}

FixedVec3 pointOnAxis(const WorldObject& piece, Fixed height)
{
    return math_TransformPoint(obj_BuildMatrix(piece), {0, 0, height});
}

void slowDown(WorldObject& piece, int divisor)
{
    piece.velocity.x /= divisor;
    piece.velocity.y /= divisor;
}

// Uses the contacts stored by the previous think, so it must run before they are updated.
void topple(WorldObject& piece)
{
    TowerState& state = piece.tower;
    piece.pose.heading += state.spinsBackwards ? -kYawRate : kYawRate;
    if (!state.topDown) {
        // The pull is towards lying flat at a quarter turn, from either side of it. A negative
        // pitch reads as a large unsigned one, so that piece keeps falling the way it leans.
        state.tiltRate += std::uint32_t(piece.pose.pitch) <= kQuarterTurn ? kTiltAcceleration : -kTiltAcceleration;
        piece.pose.pitch += state.spinRate + state.tiltRate;
    }
    // Ground contact halves the sideways speed at every think and stops further sinking, but lets
    // a rebound rise.
    if (state.footDown || state.topDown) {
        slowDown(piece, 2);
        piece.velocity.z = std::max(piece.velocity.z, 0);
    }
}

// True when the foot is on the ground.
bool moveFoot(WorldObject& piece)
{
    FixedVec3& foot = piece.pose.position;
    const FixedVec3 ground = restingPointUnder(foot);
    // A piece with no vertical speed that touched down last time stays on the ground, even if the
    // ground falls away beneath it.
    const bool stopped = piece.velocity.z == 0 && (piece.tower.footDown || piece.tower.topDown);
    if (foot.z + piece.velocity.z > ground.z && !stopped) {
        foot += piece.velocity;
        piece.velocity.z -= kPieceGravity;
        return false;
    }
    foot = ground;
    // The count is shared with bounceOnTop, so a piece rebounds once in all, from whichever end
    // lands first. A fall of 4.0 becomes a rise of 0.5.
    if (piece.bounceCount == 0) {
        slowDown(piece, kFootLandingDrag);
        piece.velocity.z /= kReboundDivisor;
        ++piece.bounceCount;
    }
    // The stored contact is from the previous think, so dust appears at touchdown and not while
    // the foot rests.
    if (!piece.tower.footDown)
        obj_SpawnDeathEffect(piece, foot);
    return true;
}

void bounceOnTop(WorldObject& piece)
{
    TowerState& state = piece.tower;
    state.footDown = false;
    // The first landing on the top rebounds and is not recorded as contact; after a bounce the top
    // stays down, which holds the pitch in topple.
    state.topDown = piece.bounceCount != 0;
    if (state.topDown)
        return;
    slowDown(piece, 2);
    piece.velocity.z /= kReboundDivisor;
    state.spinRate /= kSpinReboundDivisor;
    ++piece.bounceCount;
}

// A pitch tips the piece's top backwards, so its heading points from the top to the foot.
void lieDown(WorldObject& piece, const FixedVec3& top, Fixed length)
{
    piece.pose.heading = geo_Bearing(top, piece.pose.position);
    // With both ends level the elevation is 0 and the pitch a full quarter turn. The pose must be
    // set before the dust below, whose points are worked out from it.
    piece.pose.pitch = kQuarterTurn - geo_Elevation(piece.pose.position, top);
    piece.tower.tiltRate = 0;
    piece.tower.length = length;
    // Dust goes down the lower half at once, and objctl_TowrLie carries on upwards from the same
    // height. A length of 12 gives 6 and 2 here, then 6 and 10 there.
    piece.tower.dustHeight = length / 2;
    for (Fixed height = length / 2; height >= 0; height -= kDustSpacing)
        obj_SpawnDeathEffect(piece, pointOnAxis(piece, height), &piece);
    piece.think = objctl_TowrLie;
    piece.subStepThink = nullptr;
}

} // namespace

void objctl_TowrThink(WorldObject& piece)
{
    if (!piece.item || !piece.model || !piece.has(ObjectFlag::BrokenSection))
        return;
    const Fixed length = lengthOf(piece);
    topple(piece);
    const bool footDown = moveFoot(piece);

    // Found after the turn and the move, since both change where the top is.
    const FixedVec3 top = pointOnAxis(piece, length);
    const FixedVec3 ground = restingPointUnder(top);
    if (top.z > ground.z) {
        piece.tower.footDown = footDown;
        piece.tower.topDown = false;
        return;
    }
    obj_SpawnDeathEffect(piece, ground);
    if (footDown)
        lieDown(piece, ground, length);
    else
        bounceOnTop(piece);
}

void objctl_TowrLie(WorldObject& piece)
{
    // The matrix is brought up to date with the final pose before it is marked static.
    const FixedMatrix& matrix = obj_UpdateMatrix(piece);
    piece.flags.set(ObjectFlag::StaticMatrix);
    TowerState& state = piece.tower;
    if (state.dustHeight < state.length) {
        obj_SpawnDeathEffect(piece, math_TransformPoint(matrix, {0, 0, state.dustHeight}), &piece);
        state.dustHeight += kDustSpacing;
        return;
    }
    obj_SpawnDeathEffect(piece, piece.pose.position, &piece);
    piece.think = nullptr;
    piece.subStepThink = nullptr;
}
