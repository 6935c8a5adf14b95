/*
 * Picks the character that a searchlight or a fish is likeliest to notice. Both entry points hand
 * their own scoring function to one search, which runs it over the character store and keeps the
 * highest score. Either scorer starts from nearness and straightness, rejects what is out of reach
 * or hidden, then weights the rest by how conspicuous it is. The winner's score is finally scaled
 * by the hunter's alertness.
 */
#include "world/target_scoring.h"

#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/segment_collision.h"
#include "world/unit_state.h"

namespace {

// Windows are in 256ths of a turn.
constexpr int kBeamWindow = 16;
constexpr int kBeamRange = 1000;
constexpr int kFishRange = 100;
// Weight for a candidate that is firing in a beam, or is in the water near a fish.
constexpr Fixed kConspicuous = fixed_FromUnits(6);
constexpr Fixed kOutOfWater = kFixedOne / 256;
constexpr int kGreenAlertDivisor = 4;   // A hunter at ease scores what it sees at a quarter.
constexpr int kReferenceDistance = 100; // Units; nearer than this a candidate scores above 1.0 for nearness.

// Keeps the top 8 bits of the angle's size, so a quarter turn to either side gives 64.
int in256ths(Angle angle)
{
    return int(geo_AngleSize(angle) >> 24);
}

// 0 outside the window or the range.
Fixed placeScore(const WorldObject& hunter, const WorldObject& candidate, int window, int range)
{
    const int offAxis = in256ths(geo_Bearing(hunter.pose.position, candidate.pose.position) - hunter.pose.heading);
    const int distance = fixed_ToUnits(math_ApproxDistPoints(hunter.pose.position, candidate.pose.position));
    if (offAxis > window || distance >= range)
        return 0;
    // Nearness times straightness. At 50 units and 4 off axis in a window of 16 this is 2.0 * 0.75
    // = 1.5. The floor of 1 avoids dividing by zero when both stand on the same spot.
    return fixed_Mul(fixed_FromUnits(kReferenceDistance) / std::max(distance, 1),
                     fixed_FromUnits(window - offAxis) / window);
}

Fixed scoreInBeam(const WorldObject& light, const WorldObject& candidate)
{
    if (candidate.team == light.team || candidate.has(ObjectFlag::Dead))
        return 0;
    const FixedVec3& from = light.pose.position;
    const FixedVec3& to = candidate.pose.position;
    const Fixed score = placeScore(light, candidate, kBeamWindow, kBeamRange);
    // The sight line is traced last, so candidates that the sums already rule out do not cost a
    // trace.
    if (score == 0 || in256ths(geo_Elevation(from, to) - light.pose.pitch) > kBeamWindow ||
        !collide_IsClear(collide_SegmentObject(light, from, candidate, to)))
        return 0;
    const Fixed multiplier = candidate.has(ObjectFlag::Firing) ? kConspicuous : kFixedOne;
    // Characters not controlled by a player count double: 2 at rest and 12 when firing, against 1
    // and 6.
    return fixed_Mul(score, candidate.has(ObjectFlag::PlayerControlled) ? multiplier : 2 * multiplier);
}

Fixed scoreAsPrey(const WorldObject& fish, const WorldObject& candidate)
{
    if (candidate.pose.position.z > env_Settings.waterHeight + kFixedOne)
        return 0;
    // The window is at least 1 because placeScore divides by it.
    const Fixed score = placeScore(fish, candidate, std::max(fish.unit->viewHalfAngle >> 9, 1), kFishRange);
    if (score == 0 ||
        collide_SegmentObject(fish, prnh_EyePoint(fish), candidate, candidate.pose.position) < kSightClear)
        return 0;
    return fixed_Mul(score, candidate.has(ObjectFlag::InWater) ? kConspicuous : kOutOfWater);
}

bool isIgnored(const WorldObject& character)
{
    return !character.inUse() || character.team == 0 ||
           (&character == player_State.object && gameloop_State.flags.has(GameFlag::PlayerIgnored));
}

// On a tie the earlier character stays. If nobody scores above 0 the target remains null.
// Alertness is applied after the choice, so it changes the score but not who wins.
ScoredTarget findBest(const WorldObject& hunter, Fixed (*scoreOf)(const WorldObject&, const WorldObject&))
{
    ScoredTarget best;
    for (WorldObject& character : obj_Store.characters)
        if (const Fixed score = isIgnored(character) ? 0 : scoreOf(hunter, character); score > best.score)
            best = {&character, score};
    best.score = fixed_Mul(best.score, hunter.unit->alertness);
    if (hunter.unit->alert == AlertLevel::Green)
        best.score /= kGreenAlertDivisor;
    return best;
}

} // namespace

ScoredTarget slgt_FindTarget(const WorldObject& light)
{
    return findBest(light, scoreInBeam);
}

ScoredTarget prnh_FindPrey(const WorldObject& fish)
{
    return findBest(fish, scoreAsPrey);
}

FixedVec3 prnh_EyePoint(const WorldObject& fish)
{
    return geo_Raised(fish.pose.position, kFixedOne);
}
