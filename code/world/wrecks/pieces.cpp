/*
 * Throws the parts of a husk out as debris and flies them. wreck_LaunchPieces draws by chance
 * which parts leave, gives each a velocity bent by the wreck's motion and the last hit, and
 * returns the launched parts as a bit mask for the caller to hide on the husk. From then on each
 * piece runs by itself through wreck_UpdatePiece, which lets it fall, bounce while it has bounces
 * left, and finally land or disappear under water.
 */
#include "core/base/random.h"
#include "effects/debris.h"
#include "models/model_object.h"
#include "world/effects_link.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"
#include "world/wrecks/wreck_support.h"

namespace {

// Parts are bits of a 32-bit mask, so a higher part number could not be shifted into it.
constexpr int kMostParts = 32;
constexpr Fixed kLeastDriftSpeed = fixed_FromFloat(0.1);
constexpr Fixed kPieceClearance = kFixedOne / 64;
constexpr Fixed kAudibleBounce = kFixedOne / 16;
constexpr Fixed kBounceFriction = fixed_FromFloat(0.95);
constexpr float kUpwardShare = 1.25f;
constexpr int kLeastBouncesShare = 8; // A piece bounces at least an eighth of its type's most bounces.

// What bends the pieces' flight away from a random one.
struct Bias {
    FixedVec3 drift;
    FixedVec3 blow;
};

void show(const std::optional<StockEffectName>& effect, const FixedVec3& point)
{
    if (effect)
        obj_ShowEffect(*effect, point);
}

void play(const std::optional<GlobalSetName>& sound, const FixedVec3& point)
{
    if (sound)
        sound_PlayAt(snd_GlobalSets[*sound], point, nullptr);
}

void land(DebrisPiece& piece)
{
    // A reference into the piece, so everything that uses it has to come before the piece is
    // cleared below.
    const FixedVec3& position = piece.pose.position;
    wreck_Release(piece.trail);
    renderlink_Scene().addTerrainMark(position.x, position.y, kScorchImpact);
    show(piece.type->landingEffect, position);
    // Only the host queues the blast; the other machines show just the mark and the effect.
    if (net_Session.hosting)
        simlink_Sim().queueBlast(KillZone::DebrisBlast, position, nullptr);
    if (!piece.rests) {
        piece = {};
        return;
    }
    piece.velocity = {};
    piece.headingSpin = piece.pitchSpin = 0;
    // Without an update the piece stays where it landed, still drawn.
    piece.update = nullptr;
}

// A fall of -1000 with a restitution of 0.5 becomes a rise of 500, while the sideways speed keeps
// 95 percent. The sound is judged by the speed after the bounce, so the last small hops are
// silent.
void bounce(DebrisPiece& piece, Fixed ground)
{
    --piece.bouncesLeft;
    piece.headingSpin /= 2;
    piece.pitchSpin /= 2;
    FixedVec3& velocity = piece.velocity;
    velocity = {fixed_Mul(velocity.x, kBounceFriction), fixed_Mul(velocity.y, kBounceFriction),
                math_FloatToInt(float(-velocity.z) * piece.type->restitution)};
    piece.pose.position.z = ground;
    show(piece.type->bounceEffect, piece.pose.position);
    if (geo_Length(velocity) > kAudibleBounce)
        play(piece.type->bounceSound, piece.pose.position);
}

void wreck_UpdatePiece(DebrisPiece& piece)
{
    FixedVec3& position = piece.pose.position;
    if (wreck_Fall(position, piece.velocity)) {
        wreck_Release(piece.trail);
        show(piece.type->waterEffect, wreck_AtSurface(position));
        play(piece.type->waterSound, wreck_AtSurface(position));
    }
    piece.pose.heading += piece.headingSpin;
    piece.pose.pitch += piece.pitchSpin;

    // The clearance makes a piece land slightly above the terrain. A bounce puts it at exactly
    // this height, which the next test still counts as flying.
    const Fixed ground = terrain_GetHeight(position.x, position.y) + kPieceClearance;
    if (position.z >= ground) {
        if (piece.trail)
            fxlink_Effects().setEffectPosition(*piece.trail, position);
    } else if (wreck_IsUnderWater(position)) {
        piece = {};
    } else if (piece.bouncesLeft > 0) {
        bounce(piece, ground);
    } else {
        land(piece);
    }
}

Bias biasOf(const WorldObject& wreck)
{
    Bias bias;
    if (wreck.unit)
        bias.blow = math_NormalizeFixed(wreck.unit->lastHitVelocity);
    // The height is dropped, so a falling wreck does not drive its pieces down. Below a speed of
    // 0.1 the scatter alone decides.
    if (const FixedVec3 level{wreck.velocity.x, wreck.velocity.y, 0}; geo_Length(level) >= kLeastDriftSpeed)
        bias.drift = level + level;
    return bias;
}

FixedVec3 launchVelocity(const DebrisType& type, const Bias& bias)
{
    // The drift is added before the first normalising, so a slow wreck only nudges the random
    // direction while a fast one nearly sets it. The blow is added after it, with a weight that
    // does not depend on the wreck's speed. The second normalising makes the level speed exactly
    // the type's speed, whatever the bias was.
    const FixedVec3 scatter{math_RandC() - kFixedHalf, math_RandC() - kFixedHalf, 0};
    const FixedVec3 pushed =
        math_NormalizeFixed(scatter + bias.drift) + geo_Scaled(bias.blow, fixed_FromFloat(type.drift));
    FixedVec3 velocity = geo_Scaled(math_NormalizeFixed({pushed.x, pushed.y, 0}), fixed_FromFloat(type.speed));
    // The random number serves as a fraction: a type speed of 2 gives a rise from 0 to just under
    // 2.5.
    velocity.z = math_FloatToInt(type.speed * kUpwardShare * float(math_RandC()));
    return velocity;
}

void launch(WorldObject& wreck, int part, const DebrisType& type, const Bias& bias)
{
    ModelObject& husk = *wreck.huskModel;
    DebrisPiece& piece = fxlink_Effects().allocDebrisPiece();
    piece.model = &husk;
    piece.radius = husk.radius;
    piece.type = &type;
    piece.update = wreck_UpdatePiece;
    piece.pose = wreck.pose;
    piece.node = part;
    // The piece shares the whole husk model and hides all nodes but its own: for part 3 only bit 3
    // stays clear, giving 0xFFFFFFF7.
    piece.hiddenNodes = ~(1u << part);
    piece.velocity = launchVelocity(type, bias);
    piece.headingSpin = fxlink_Effects().debrisRandomAngle(type.leastSpin, type.mostSpin);
    piece.pitchSpin = fxlink_Effects().debrisRandomAngle(type.leastSpin, type.mostSpin);
    if (type.trail)
        wreck_Keep(piece.trail, fxlink_Effects().spawnEffectAt(nullptr, nullptr, wreck.pose.position,
                                                               ptcl_StockEffects[*type.trail]));
    // With 40 bounces the draw gives 1 to 40, and the floor of 40 / 8 raises it to at least 5.
    // With 0 bounces the inner maximum prevents a division by zero, and the piece bounces once.
    piece.bouncesLeft = std::max(math_RandC() % std::max(type.bounces, 1) + 1, type.bounces / kLeastBouncesShare);
    piece.bouncesAtLaunch = piece.bouncesLeft;
    piece.rests = type.rests;
    // Moves the piece from the wreck's centre to where the part sat on the turned husk.
    piece.pose.position += math_RotateVector(wreck.matrix, husk.collision.nodes[part].pivot);
}

} // namespace

std::uint32_t wreck_LaunchPieces(WorldObject& wreck)
{
    const Bias bias = biasOf(wreck);
    std::uint32_t launched = 0;
    // Node 0 is never thrown: it stays behind as the body of the husk.
    for (int part = 1; part < std::min<int>(wreck.huskModel->collision.nodes.size(), kMostParts); ++part) {
        const DebrisType& type =
            fxlink_Effects().debrisType(wreck.item && part < kHuskSubParts ? wreck.item->huskSubPartTypes[part] : 0);
        // A chance of 0.25 lets about a quarter of the parts go. A chance of 1 is tested apart and
        // uses up no random number.
        if (type.chance != 1 && fixed_FromFloat(type.chance) < math_RandC())
            continue;
        launch(wreck, part, type, bias);
        launched |= 1u << part;
    }
    return launched;
}
