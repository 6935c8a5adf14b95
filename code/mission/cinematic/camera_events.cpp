/*
 * Moves the cinematic cameras and objects along paths and dissolves between two cameras. The
 * constructors queue events, and the update functions turn an event's progress into a place or a
 * blend, which they store in the event or in cine_State. Camera moves write to the camera slots,
 * and an edit fade chooses which slots the primary and secondary views show. The fields of view
 * come from the newest move of a view's camera, so they are looked up again when a move starts and
 * when a fade passes its middle.
 */
#include "mission/cinematic/camera_events.h"

#include "app/game_state.h"
#include "graphics/brelk/ghw.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Fixed kFollowDepth = fixed_FromUnits(4);
// Stands in as the age of a move that hasn't started, so that a started one can replace it.
constexpr int kOldestMove = 4096;

// A dissolve draws the world twice; the main loop is told to expect that.
constexpr float kDissolveCost = 1.66f;
// The reciprocal of the cost, 1 / 1.66, so that the end of a dissolve undoes its start.
constexpr float kDissolveRelief = 0.6024096f;

std::int32_t between(std::int32_t from, std::int32_t to, double part)
{
    // The difference is taken in double, where two far-apart 32-bit values can't overflow.
    return math_FloatToInt(from + (double(to) - from) * part);
}

std::int32_t blend(std::int32_t from, std::int32_t to, double part)
{
    return math_FloatToInt(to * part + from * (1 - part));
}

std::int32_t alongCurve(const CinePath& path, std::int32_t from, std::int32_t to, std::int32_t now, double p)
{
    switch (path.curve) {
    case CineCurve::Linear: return between(from, to, p);
    // The factor is close to a quarter turn in radians, so the sine runs from 0 to 1. Halfway from
    // 0 to 1000 this gives 707, where the ease-in below gives 250.
    case CineCurve::EaseOut: return blend(from, to, std::sin(p * 1.5708));
    case CineCurve::EaseIn: return blend(from, to, p * p);
    case CineCurve::Shaped: {
        // The control point of a quadratic Bezier curve, set as a share of the way. A shape of 0.5
        // gives a straight, even move.
        const double control = from + (double(to) - from) * path.shape;
        return math_FloatToInt(from * (1 - p) * (1 - p) + control * 2 * p * (1 - p) + to * p * p);
    }
    }
    return now;
}

void turnBetween(CineCameraRecord& place, const CineCameraRecord& from, const CineCameraRecord& to, double progress)
{
    // Angles are blended as plain numbers and evenly, whatever the path's curve, with no search
    // for the shorter way round.
    for (const auto angle : {&PosAngles::heading, &PosAngles::pitch, &PosAngles::roll})
        place.*angle = between(from.*angle, to.*angle, progress);
}

void followPath(CineCameraRecord& place, const CinePath& path, double progress)
{
    for (const auto axis : {&FixedVec3::x, &FixedVec3::y, &FixedVec3::z})
        place.position.*axis =
            alongCurve(path, path.from.position.*axis, path.to.position.*axis, place.position.*axis, progress);
    turnBetween(place, path.from, path.to, progress);
}

void face(CineCameraRecord& place, const FixedVec3& point)
{
    const FixedVec3 offset = point - place.position;
    place.heading = math_Atan2(offset.y, offset.x);
    const SinCos turn = math_SinCosFast(place.heading);
    // Projecting the offset on the heading gives its level length: for (3, 4) that is 3 * 0.6 + 4
    // * 0.8 = 5. The heading must therefore be set first.
    place.pitch = math_Atan2(offset.z, math_MulRotation(offset.x, turn.cos) + math_MulRotation(offset.y, turn.sin));
    place.roll = 0;
}

void creepBelow(Fixed& height, Fixed objectHeight)
{
    // Heads for 4 units below the object by a sixteenth of the gap, with the gap capped at one
    // unit, so a step is at most 1/16 unit.
    height += std::clamp(objectHeight - height - kFollowDepth, -kFixedOne, kFixedOne) >> 4;
}

} // namespace

CineMoveCamera& cine_NewMoveCamera(int start, int duration, const CinePath& path)
{
    auto& move = cine_NewEvent<CineMoveCamera>(start, duration);
    move.path = path;
    move.current = path.from;
    return move;
}

void cine_MoveCameraStart()
{
    cine_RefreshFieldsOfView();
}

void cine_MoveCameraUpdate(CineMoveCamera& move)
{
    // The ends of the path itself are shifted, so the small steps add up from update to update.
    if (move.followsHeight && move.lookAt) {
        creepBelow(move.path.from.position.z, move.lookAt->pose.position.z);
        creepBelow(move.path.to.position.z, move.lookAt->pose.position.z);
    }
    followPath(move.current, move.path, move.progress);
    // Comes after the path, because it needs the new position and replaces the angles the path
    // gave.
    if (move.lookAt)
        face(move.current, move.lookAt->pose.position);
    cine_State.cameras[move.path.camera] = move.current;
}

void cine_NewLookaheadCamera(int start, int duration, const CinePath& path)
{
    // A start before 0 is cut off and remembered: a start of -30 with a duration of 100 becomes a
    // start of 0, a duration of 70 and 30 clipped ticks.
    const int clipped = start < 0 ? -start : 0;
    auto& ahead = cine_NewEvent<CineLookaheadCamera>(start + clipped, duration - clipped);
    ahead.path = path;
    ahead.current = path.from;
    ahead.clippedTicks = clipped;
    ahead.generated = true;
}

void cine_LookaheadCameraUpdate(CineLookaheadCamera& ahead)
{
    // Puts the clipped part back, so the camera joins its path midway: 30 clipped ticks of 100
    // give 0.3 at tick 0 and 1 at tick 70.
    if (ahead.clippedTicks != 0)
        ahead.progress = float(ahead.clippedTicks + cine_State.tick) / float(ahead.duration + ahead.clippedTicks);
    followPath(ahead.current, ahead.path, ahead.progress);
    cine_State.lookaheads[ahead.path.camera] = {.place = ahead.current, .moved = true};
}

void cine_NewEditFade(int start, int duration, int fromCamera, int toCamera)
{
    auto& fade = cine_NewEvent<CineEditFade>(start, duration);
    fade.fromCamera = fromCamera;
    fade.toCamera = toCamera;
}

void cine_EditFadeStart(CineEditFade& fade)
{
    // Gives the first update something to compare with when it looks for the crossing of the
    // middle.
    fade.previousProgress = fade.progress;
    if (cine_State.active)
        state_AdjustFrameTime(kDissolveCost);
}

// The stronger of the two views is always the one drawn at full size.
void cine_EditFadeUpdate(CineEditFade& fade)
{
    const bool firstHalf = fade.progress < 0.5f;
    if (firstHalf != (fade.previousProgress < 0.5f))
        cine_RefreshFieldsOfView();
    cine_State.primary.camera = firstHalf ? fade.fromCamera : fade.toCamera;
    cine_State.secondary.camera = firstHalf ? fade.toCamera : fade.fromCamera;
    cine_State.dissolve.on = true;
    // The weaker view's share, which rises to a half and falls again: progress 0.3 gives 0.3 and
    // 0.8 gives 0.2.
    cine_State.dissolve.blend = firstHalf ? fade.progress : 1 - fade.progress;
    fade.previousProgress = fade.progress;
}

void cine_EditFadeDraw()
{
    Ghw.SetMaterial(cine_State.dissolve.material, kIgnoreDepth);
    Ghw.SetTargetTexture(cine_State.dissolve.target, 0);
    Ghw.SetDrawColor(cine_WithOpacity(kCinePictureColour, cine_State.dissolve.blend));
    Ghw.DrawQuad(kWholeTexture, cine_State.picture);
    // Puts the opaque material back for whatever is drawn next.
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
}

void cine_EditFadeEnd(const CineEditFade& fade)
{
    // Settles on the target camera even if no update ran in the second half.
    cine_State.primary.camera = fade.toCamera;
    cine_State.dissolve.on = false;
    if (cine_State.active)
        state_AdjustFrameTime(kDissolveRelief);
}

void cine_MoveObjectUpdate(CineMoveObject& move)
{
    // The path is given its two ends and takes the defaults of CinePath for the rest.
    followPath(move.current, {.from = move.from, .to = move.to}, move.progress);
}

const CineMoveCamera* cine_FindNewestCameraMove(int camera)
{
    const CineMoveCamera* newest = nullptr;
    int newestAge = kOldestMove;
    for (const auto& event : cine_State.events) {
        if (event->type() != CineType::MoveCamera)
            continue;
        const auto& move = static_cast<const CineMoveCamera&>(*event);
        const int age = cine_State.tick - move.start;
        // The first move found for the camera is taken even if it lies ahead, then gives way to
        // started ones. At tick 100, starts of 150, 20 and 80 met in that order end with 80, whose
        // age of 20 is the smallest.
        if (move.path.camera == camera && (!newest || (age >= 0 && age < newestAge))) {
            newest = &move;
            newestAge = age < 0 ? kOldestMove : age;
        }
    }
    return newest;
}

void cine_RefreshFieldsOfView()
{
    for (CineView* view : {&cine_State.primary, &cine_State.secondary}) {
        const CineMoveCamera* move = cine_FindNewestCameraMove(view->camera);
        // A camera without a move gets the standard field of view.
        view->fieldOfView = move ? move->path.fieldOfView : kCineFieldOfView;
    }
}
