/*
 * Plays the game in a person's place: it sets the heading and pitch of the player's object and
 * presses keys. The public loops decide what to do next, while game time moves only in pass(),
 * which counts pumps in now, records hits and regularly calls watch(). watch() notes in noticedAt
 * from when each visible enemy may be acted on, and noticedEnemy() chooses from those notes. As
 * pass() may itself make him take cover, he can be lying or dead after any step that takes time.
 */
#include "tests/support/human_player.h"

#include "mission/game_loop.h"
#include "render/environment/env_transitions.h"
#include "weapons/ammo_pools.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/object_store.h"

#include <cmath>

namespace {

constexpr int kTicksPerPump = 4;
constexpr int kWatchPumps = 4;                    // How often he takes in the scene.
constexpr int kStridePumps = 24;                  // Walking, between two looks at where he is going.
constexpr int kSteadyPumps = 8;                   // From turning to the first shot.
constexpr int kShakenPumps = 3 * kPumpsPerSecond; // After the last hit he stays down that long.
constexpr int kLookAroundDegrees = 70;
constexpr double kSteadiest = 0.25;   // Of his first aim's error, after a few bursts at one man.
constexpr int kPatienceSeconds = 180; // On the way to one point.
constexpr double kScreenLines = 768;
constexpr double kScreenAspect = kScreenLines / 1024;
constexpr double kManHeight = 1.8; // Units.

// A full turn is 2 to the power of 32, so 1073741824 gives 90 degrees.
double toDegrees(Angle angle)
{
    return angle * (360.0 / 4294967296.0);
}

FixedVec3 flat(const FixedVec3& point)
{
    return {point.x, point.y, 0};
}

} // namespace

// Binds to the player's object at once, so the mission must already be running and that object
// must outlive this one.
HumanPlayer::HumanPlayer(Scenario& game, HumanTraits traits)
    : game(game), traits(traits), me(*player_State.object), random(traits.seed)
{
}

bool HumanPlayer::isPlaying() const
{
    return me.health > 0 && !gameloop_State.gameOver;
}

bool HumanPlayer::canSee(WorldObject& other) const
{
    const FixedVec3 way = obj_GetTargetPoint(other) - geo_Raised(me.pose.position, player_State.eyeHeight);
    const Fixed distance = geo_Length(way);
    if (distance >= env_State.viewDistance.current)
        return false;
    // The field of view is measured across, and the upward half follows from the screen's shape.
    // With 90 degrees across, halfUp is about 36.9 degrees and focalLines is 512, so a man of 1.8
    // units is 24 lines tall at 38.4 units.
    const double halfAcross = fixed_ToFloat(env_State.fieldOfView.current) / 2;
    const double halfUp = std::atan(std::tan(halfAcross * kPi / 180) * kScreenAspect) * 180 / kPi;
    const double focalLines = kScreenLines / 2 / std::tan(halfUp * kPi / 180);
    if (kManHeight * focalLines / fixed_ToFloat(distance) < traits.leastLinesTall)
        return false;
    // Subtracted as angles before the change to degrees, so that the difference wraps at a full
    // turn.
    const double across = toDegrees(Angle(geo_Bearing({}, way) - me.pose.heading));
    const double up = toDegrees(Angle(math_Atan2(way.z, geo_Length(flat(way))) - me.pose.pitch));
    return std::abs(across) < halfAcross && std::abs(up) < halfUp && los_ObjectToObject(me, other);
}

bool HumanPlayer::walkTo(const FixedVec3& goal)
{
    // The limit covers the whole way, fights included.
    const int giveUp = now + kPatienceSeconds * kPumpsPerSecond;
    for (int bursts = 0; now < giveUp && isPlaying();) {
        bool closingIn = false;
        if (WorldObject* enemy = noticedEnemy()) {
            fight(*enemy);
            // Bursts are counted over the whole walk, not for each enemy. The 6th, 12th and so on
            // fall through to a stride that goes on although an enemy is noticed.
            closingIn = ++bursts % 6 == 0; // He closes in on one whom he keeps missing.
            if (!closingIn)
                continue;
        } else if (lastHit >= 0 && now - lastHit < kShakenPumps) {
            lookAround();
            continue;
        }
        if (lying)
            getUp();
        // Only the distance on the ground counts, so the height of the goal does not matter.
        if (geo_Length(flat(me.pose.position) - flat(goal)) < kFixedOne * 2)
            return true;
        me.pose.heading = me.desiredHeading = geo_Bearing(me.pose.position, goal);
        me.pose.pitch = me.desiredPitch = 0;
        game.keyDown('W');
        // pass() raises record.hits, so a changed count means that he was hit during this stride.
        // That ends it, even when he is closing in.
        const int hits = record.hits;
        for (int pumps = 0;
             pumps < kStridePumps && isPlaying() && (closingIn || !noticedEnemy()) && record.hits == hits; ++pumps)
            pass(1);
        // Reached however the stride ends; a key left down would keep him walking through the next
        // fight.
        game.keyUp('W');
        pass(1);
    }
    return false;
}

// Noticed enemies come before the target. The time is looked at only between bursts, so the last
// one may run past the end.
void HumanPlayer::destroy(WorldObject& target, int seconds)
{
    const int end = now + seconds * kPumpsPerSecond;
    while (now < end && isPlaying() && target.health > 0 && !target.has(ObjectFlag::Dead)) {
        if (WorldObject* enemy = noticedEnemy()) {
            fight(*enemy);
            continue;
        }
        aimAt(target);
        pass(kSteadyPumps);
        fireBurst();
    }
}

void HumanPlayer::stand(int seconds)
{
    const int end = now + seconds * kPumpsPerSecond;
    while (now < end && isPlaying()) {
        if (WorldObject* enemy = noticedEnemy())
            fight(*enemy);
        else
            pass(kWatchPumps);
    }
}

// Returns the nearest enemy whose reaction time is over, or null. One seen at pump 40 with a
// reaction of 10 pumps is not returned before pump 50. The map holds const pointers to objects
// that watch() reached as non-const ones, which is why the cast is allowed.
WorldObject* HumanPlayer::noticedEnemy() const
{
    WorldObject* nearest = nullptr;
    Fixed least = INT32_MAX;
    for (const auto& [enemy, when] : noticedAt) {
        const Fixed distance = geo_Length(enemy->pose.position - me.pose.position);
        if (when <= now && distance < least) {
            nearest = const_cast<WorldObject*>(enemy);
            least = distance;
        }
    }
    return nearest;
}

void HumanPlayer::fight(WorldObject& enemy)
{
    // He sees where his rounds go, and each burst at the same man lands nearer.
    burstsAtTarget = &enemy == lastTarget ? burstsAtTarget + 1 : 0;
    lastTarget = &enemy;
    aimAt(enemy);
    pass(kSteadyPumps);
    // He may have been killed while he steadied his aim.
    if (isPlaying())
        fireBurst();
}

void HumanPlayer::fireBurst()
{
    game.buttonDown();
    pass(int(traits.burstSeconds * kPumpsPerSecond));
    game.buttonUp();
    pass(1);
    if (me.weaponSlot && weapon_ClipCount(*me.weaponSlot, me) == 0) {
        game.keyDown('M');
        pass(4);
        game.keyUp('M');
    }
}

// Hit by someone he has not seen: he turns a little at a time until he finds him.
void HumanPlayer::lookAround()
{
    // Each call turns 70 degrees and then waits a reaction time, so the sixth call in a row
    // completes the circle.
    me.pose.heading = me.desiredHeading = me.pose.heading + angle_FromDegrees(kLookAroundDegrees);
    me.pose.pitch = me.desiredPitch = 0;
    pass(reactionPumps());
}

// Called from inside pass() and passes time itself, so the outer pass() lasts longer than its
// caller asked for.
void HumanPlayer::takeCover()
{
    game.keyDown('Z');
    pass(2);
    game.keyUp('Z');
    lying = true;
}

// lying stays true until the end, so a hit on the way up does not start takeCover() again.
void HumanPlayer::getUp()
{
    game.keyDown('C');
    pass(2);
    game.keyUp('C');
    pass(kPumpsPerSecond / 2);
    lying = false;
}

// Uses the same eye and target point as canSee(). The errors across and up are drawn separately.
void HumanPlayer::aimAt(WorldObject& target)
{
    const FixedVec3 way = obj_GetTargetPoint(target) - geo_Raised(me.pose.position, player_State.eyeHeight);
    me.pose.heading = me.desiredHeading = geo_Bearing({}, way) + aimError();
    me.pose.pitch = me.desiredPitch = math_Atan2(way.z, geo_Length(flat(way))) + aimError();
}

void HumanPlayer::pass(int pumps)
{
    while (pumps-- > 0 && game.running()) {
        // Health is compared once per pump, so several wounds within one pump count as one hit.
        const int health = me.health;
        gameloop_Pump();
        for (int tick = 0; tick < kTicksPerPump; ++tick)
            gameloop_Tick();
        ++now;
        record.lowestHealth = std::min<int>(record.lowestHealth, me.health);
        if (me.health < health) {
            ++record.hits;
            lastHit = now;
            if (!record.firstHit)
                record.firstHit = now;
            if (!lying && me.health > 0 && traits.takesCover)
                takeCover();
        }
        if (me.health <= 0 && !record.death)
            record.death = now;
        // The scene is looked at on every fourth pump, so a sighting can be noted up to three
        // pumps late.
        if (now % kWatchPumps == 0)
            watch();
    }
}

void HumanPlayer::watch()
{
    for (WorldObject& other : obj_Store.characters) {
        if (!other.inUse() || other.team != traits.enemyTeam)
            continue;
        if (other.health > 0 && !other.has(ObjectFlag::Dead) && canSee(other)) {
            // try_emplace leaves an existing entry alone, so looking again does not restart the
            // reaction time. firstSighting is the moment he came into view, before the reaction.
            if (noticedAt.try_emplace(&other, now + reactionPumps()).second && !record.firstSighting)
                record.firstSighting = now;
        } else {
            // An enemy who goes out of sight is forgotten, and coming back costs a new reaction
            // time.
            noticedAt.erase(&other);
        }
    }
}

// The limit halves with each further burst at the same man, down to a quarter: 3 degrees become
// 1.5, then 0.75, and stay there.
Angle HumanPlayer::aimError()
{
    const double widest = traits.aimErrorDegrees * std::max(std::pow(0.5, burstsAtTarget), kSteadiest);
    std::uniform_real_distribution<double> off(-widest, widest);
    return angle_FromDegrees(off(random));
}

// With the default 0.6 seconds this gives 0.6 to 0.9 seconds, rounded up to whole pumps.
int HumanPlayer::reactionPumps()
{
    std::uniform_real_distribution<double> slowness(1, 1.5);
    return int(std::ceil(traits.leastReactionSeconds * slowness(random) * kPumpsPerSecond));
}
