// The gunship's mission flown by someone who knows only what his screen shows him.

#include "app/game_state.h"
#include "core/base/format.h"
#include "mission/cinematic/cinematic.h"
#include "mission/game_loop.h"
#include "net/round_results.h"
#include "render/environment/env_transitions.h"
#include "sample/content/maps.h"
#include "tests/support/match.h"
#include "tests/support/scenario.h"
#include "tests/support/world_fixture.h"
#include "weapons/gunship/farp_menu.h"
#include "weapons/gunship/gunnery.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/stations.h"
#include "weapons/rounds.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/terrain/terrain_query.h"
#include "world/world_object.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using sample::highland::kRedBase;

enum Group { kConvoy = 4, kDepot, kHelicopters, kLaunchers };

constexpr int kEnemyTeam = 2;
constexpr int kTicksPerPump = 4;
constexpr int kWatchPumps = 4;
constexpr int kSlidePumps = 3 * kPumpsPerSecond;
constexpr int kMostReturns = 2;         // To the pad, in one mission.
constexpr double kHalfViewDegrees = 35; // What he takes in through the canopy, either side of the nose.
constexpr double kCruiseHeight = 22;    // Units over the ground.
constexpr double kAimedDegrees = 4;     // Near enough to the nose to lock on.
constexpr double kLockRange = 200;      // He fires from within this, and backs off inside the least range.
// On a screen of 768 lines, a vehicle of 3 units stands some 6 lines tall at 250 units at the game's field of view.
constexpr double kScreenLines = 768;
constexpr double kScreenAspect = kScreenLines / 1024;
constexpr double kVehicleHeight = 3;
constexpr double kLeastLinesTall = 6;
constexpr double kLeastRange = 120;

double toDegrees(Angle angle)
{
    return angle * (360.0 / 4294967296.0);
}

Fixed flatDistance(const FixedVec3& a, const FixedVec3& b)
{
    return geo_Length(FixedVec3{a.x - b.x, a.y - b.y, 0});
}

bool isAlive(const WorldObject& object)
{
    return object.inUse() && object.health > 0 && !object.has(ObjectFlag::Dead);
}

struct PilotRecord {
    std::optional<int> firstSighting;
    std::optional<int> firstHit;
    std::optional<int> death;
    int lowestHealth = INT16_MAX;
    int hits = 0;
};

// He flies with the keys of the README: Shift and Ctrl for height, Q and E to turn, the arrows to tilt forward and
// back, 1 to 5 for a weapon, V to lock on, the left button to fire and H for flares. He notices a target once it stands
// inside the canopy's view, in plain sight and nearer than the haze, and turns to it only after a person's reaction
// time; his turn ends a few degrees off. When he is hit he drops flares and sinks, and when he is badly hurt or out of
// missiles he flies back to the pad.
class GunshipPilot {
public:
    GunshipPilot(Scenario& game, unsigned seed) : game(game), me(*player_State.object), random(seed) {}

    bool isPlaying() const { return me.health > 0 && !gameloop_State.gameOver && !ended && !cine_IsPlaying(); }

    // From the pad as its prompt says: I opens the arming point, Space starts the engine, Shift lifts off.
    bool leavePad()
    {
        game.setFrameTime(100);
        if (!game.waitUntil([this] { return me.gunship.heliFlags.has(HeliFlag::OnGround); }))
            return false;
        pad = me.pose.position;
        game.press('I');
        if (!game.waitUntil([] { return farp_Menu.open; }, 30'000))
            return false;
        game.wait(500);
        game.press(VirtualKey::Space);
        while (isPlaying() && me.gunship.rotorSpeed < kGunshipRotorSpeed)
            step(1);
        return isPlaying();
    }

    // Back to the pad when he is badly hurt or has no missile left for what remains: he sets down there to be
    // repaired, and with I and Space takes a new load.
    void rearmIfNeeded(bool groundTargetsLeft)
    {
        const bool unarmed = groundTargetsLeft && heli_RoundsLeft(me, HeliWeapon::Hellfire) == 0;
        if ((!isHurt() && !unarmed) || returns >= kMostReturns)
            return;
        ++returns;
        const int giveUp = now + 90 * kPumpsPerSecond;
        while (now < giveUp && isPlaying() && flatDistance(me.pose.position, pad) > units(3)) {
            const bool over = flatDistance(me.pose.position, pad) < units(30);
            steer(geo_Bearing(me.pose.position, pad), over ? 0.05 : 1);
            step(1);
        }
        release();
        hold(VirtualKey::Control, true);
        while (now < giveUp && isPlaying() && !me.gunship.heliFlags.has(HeliFlag::OnGround))
            step(1);
        hold(VirtualKey::Control, false);
        step(kPumpsPerSecond);
        press('I');
        for (int pumps = 0; pumps < 20 * kPumpsPerSecond && isPlaying() && !farp_Menu.open; ++pumps)
            step(1);
        step(kPumpsPerSecond);
        press(VirtualKey::Space);
        while (now < giveUp && isPlaying() && me.gunship.rotorSpeed < kGunshipRotorSpeed)
            step(1);
    }

    // Toward the point, at cruising height; he stops to fight whatever he notices on the way.
    void flyTo(const FixedVec3& goal, int seconds)
    {
        const int giveUp = now + seconds * kPumpsPerSecond;
        while (now < giveUp && isPlaying() && flatDistance(me.pose.position, goal) > units(25)) {
            rearmIfNeeded(true);
            if (WorldObject* target = noticedTarget()) {
                fight(*target);
                continue;
            }
            steer(geo_Bearing(me.pose.position, goal), 1);
            step(1);
        }
    }

    // Circles over the point, looking for what he has been sent to destroy.
    void search(const FixedVec3& around, int group, int seconds)
    {
        const int giveUp = now + seconds * kPumpsPerSecond;
        while (now < giveUp && isPlaying() && groupAlive(group)) {
            rearmIfNeeded(groupAlive(kConvoy) || groupAlive(kDepot));
            if (WorldObject* target = noticedTarget()) {
                fight(*target);
                continue;
            }
            if (flatDistance(me.pose.position, around) > units(120))
                steer(geo_Bearing(me.pose.position, around), 1);
            else
                steer(me.pose.heading + angle_FromDegrees(20), 0.5);
            step(1);
        }
    }

    PilotRecord record;
    int now = 0;

private:
    static bool groupAlive(int group)
    {
        for (WorldObject& item : obj_Store.items)
            if (item.group == group && item.team == kEnemyTeam && isAlive(item))
                return true;
        return false;
    }

    bool canSee(WorldObject& other) const
    {
        const FixedVec3 eye = me.pose.position;
        const FixedVec3 way = obj_GetTargetPoint(other) - eye;
        const Fixed distance = geo_Length(way);
        if (distance >= env_State.viewDistance.current)
            return false;
        const double halfAcross = fixed_ToFloat(env_State.fieldOfView.current) / 2;
        const double focalLines = kScreenLines / 2 / std::tan(halfAcross * kPi / 180) / kScreenAspect;
        if (kVehicleHeight * focalLines / fixed_ToFloat(distance) < kLeastLinesTall)
            return false;
        const double across = toDegrees(Angle(geo_Bearing({}, way) - me.pose.heading));
        return std::abs(across) < kHalfViewDegrees && los_ObjectToObject(me, other);
    }

    void watch()
    {
        for (WorldObject& other : obj_Store.items) {
            if (other.team != kEnemyTeam || other.group < kConvoy || other.group > kLaunchers)
                continue;
            if (isAlive(other) && canSee(other)) {
                if (noticedAt.try_emplace(&other, now + reactionPumps()).second && !record.firstSighting)
                    record.firstSighting = now;
            } else if (!isAlive(other)) {
                noticedAt.erase(&other);
            }
        }
    }

    // The nearest that he has taken in. Once noticed, he keeps a target in mind while he turns away from it.
    WorldObject* noticedTarget() const
    {
        WorldObject* nearest = nullptr;
        Fixed least = INT32_MAX;
        for (const auto& [target, when] : noticedAt) {
            const Fixed distance = geo_Length(target->pose.position - me.pose.position);
            if (when <= now && isAlive(*target) && !isChased(target) && distance < least) {
                nearest = const_cast<WorldObject*>(target);
                least = distance;
            }
        }
        return nearest;
    }

    // Turns to it, closes to the range at which it can be locked, locks on and fires.
    void fight(WorldObject& target)
    {
        const Angle off = aimError();
        for (int pumps = 0; pumps < 20 * kPumpsPerSecond && isPlaying() && isAlive(target) && !isHurt(); ++pumps) {
            const Angle bearing = geo_Bearing(me.pose.position, target.pose.position) + off;
            const double error = std::abs(toDegrees(Angle(bearing - me.pose.heading)));
            const Fixed distance = flatDistance(me.pose.position, target.pose.position);
            const bool far = distance > units(kLockRange);
            steer(bearing, far ? 1 : distance < units(kLeastRange) ? -0.3 : 0);
            step(1);
            if (!far && error < kAimedDegrees + std::abs(toDegrees(off)))
                break;
        }
        if (!isPlaying() || !isAlive(target) || isHurt())
            return;
        chooseWeaponFor(target);
        // The lock steps on past a target that a missile of his already flies at.
        for (int presses = 0; presses < 3 && (presses == 0 || isChased(heli_LockedTarget(me))); ++presses)
            press('V');
        WorldObject* locked = heli_LockedTarget(me);
        const bool missile = heli_SelectedWeapon(me) != HeliWeapon::Cannon;
        if (locked && !isChased(locked)) {
            game.buttonDown();
            step(missile ? 3 : kPumpsPerSecond);
            game.buttonUp();
        }
        // He sees his missile leave before he turns to the next target, and keeps his height meanwhile.
        for (int pumps = 0; pumps < kPumpsPerSecond / 2 && isPlaying(); ++pumps) {
            steer(me.pose.heading, 0);
            step(1);
        }
    }

    // Badly enough to break off, while the pad can still make him whole.
    bool isHurt() const { return me.health < me.item->hp * 2 / 5 && returns < kMostReturns; }

    // One of his missiles is on its way to it.
    bool isChased(const WorldObject* target) const
    {
        if (!target)
            return false;
        for (WorldObject& round : rounds_GetTable())
            if (round.inUse() && round.owner == &me && round.round.guidance.target == target)
                return true;
        return false;
    }

    void chooseWeaponFor(const WorldObject& target)
    {
        const bool aircraft = target.group == kHelicopters;
        HeliWeapon wanted = aircraft ? HeliWeapon::Stinger : HeliWeapon::Hellfire;
        if (heli_RoundsLeft(me, wanted) == 0)
            wanted = HeliWeapon::Cannon;
        const char key = wanted == HeliWeapon::Stinger    ? '3'
                         : wanted == HeliWeapon::Hellfire ? '4'
                         : wanted == HeliWeapon::Hydra    ? '2'
                                                          : '1';
        if (heli_SelectedWeapon(me) != wanted)
            press(key);
    }

    // Holds the keys that turn him toward the heading, keep his height and tilt him to the speed wanted: 1 ahead at
    // full, 0 hovering, below 0 backing off.
    void steer(Angle heading, double speed)
    {
        const double turn = toDegrees(Angle(heading - me.pose.heading));
        hold('Q', turn > 2);
        hold('E', turn < -2);
        const double height =
            fixed_ToFloat(me.pose.position.z - terrain_GetHeight(me.pose.position.x, me.pose.position.y));
        const bool shaken = lastHit >= 0 && now - lastHit < kPumpsPerSecond;
        const double wantedHeight = shaken ? kCruiseHeight - 8 : kCruiseHeight;
        hold(VirtualKey::Shift, height < wantedHeight - 2);
        hold(VirtualKey::Control, height > wantedHeight + 3);
        const double forward = forwardSpeed();
        const double wantedSpeed = speed * 0.9;
        hold(VirtualKey::Up, forward < wantedSpeed - 0.1 && std::abs(turn) < 45);
        hold(VirtualKey::Down, forward > wantedSpeed + 0.1);
        // Holding off to fight, he slides from side to side rather than hang still in the enemy's sights.
        const bool sliding = speed <= 0;
        const bool leftward = now / kSlidePumps % 2 == 0;
        hold(VirtualKey::Left, sliding && leftward);
        hold(VirtualKey::Right, sliding && !leftward);
    }

    // Units a pump along the nose.
    double forwardSpeed() const
    {
        const double heading = me.pose.heading * (2 * kPi / 4294967296.0);
        return fixed_ToFloat(me.velocity.x) * std::cos(heading) + fixed_ToFloat(me.velocity.y) * std::sin(heading);
    }

    void release()
    {
        while (!held.empty())
            hold(*held.begin(), false);
    }

    void hold(int key, bool down)
    {
        if (down == held.contains(key))
            return;
        if (down) {
            game.keyDown(key);
            held.insert(key);
        } else {
            game.keyUp(key);
            held.erase(key);
        }
    }

    void press(int key)
    {
        game.keyDown(key);
        step(2);
        game.keyUp(key);
        step(2);
    }

    // As the main loop runs a pass of one pump, but without drawing the frame.
    void step(int pumps)
    {
        while (pumps-- > 0 && !ended) {
            const int health = me.health;
            state_Loop.pumpsDue = 1;
            state_Loop.firstPump = true;
            state_Loop.lastPump = true;
            for (int tick = 0; tick < kTicksPerPump && !ended; ++tick) {
                if (state_Loop.subStepCounter % kTicksPerPump == 0) {
                    ended = gameloop_Pump();
                    state_Loop.firstPump = false;
                }
                gameloop_Tick();
                ++state_Loop.subStepCounter;
            }
            ++now;
            record.lowestHealth = std::min<int>(record.lowestHealth, me.health);
            if (me.health < health) {
                ++record.hits;
                if (!record.firstHit)
                    record.firstHit = now;
                if (me.health > 0 && (lastHit < 0 || now - lastHit > kPumpsPerSecond))
                    evade();
                lastHit = now;
            }
            if (me.health <= 0 && !record.death)
                record.death = now;
            if (now % kWatchPumps == 0)
                watch();
        }
    }

    void evade()
    {
        game.keyDown('H');
        game.keyUp('H');
    }

    Angle aimError()
    {
        std::uniform_real_distribution<double> off(-3, 3);
        return angle_FromDegrees(off(random));
    }

    int reactionPumps()
    {
        std::uniform_real_distribution<double> slowness(1, 1.5);
        return int(std::ceil(0.7 * slowness(random) * kPumpsPerSecond));
    }

    Scenario& game;
    WorldObject& me;
    std::mt19937 random;
    std::set<int> held;
    bool ended = false;
    int lastHit = -1;
    FixedVec3 pad;
    int returns = 0;
    std::map<const WorldObject*, int> noticedAt;
};

struct Outcome {
    bool won = false;
    PilotRecord record;
    int convoy = 0, depot = 0, helicopters = 0;
};

int countAlive(int group)
{
    int alive = 0;
    for (WorldObject& item : obj_Store.items)
        alive += item.group == group && item.team == kEnemyTeam && isAlive(item);
    return alive;
}

FixedVec3 near(double east, double north)
{
    return at(kRedBase.x + east, kRedBase.y + north, 0);
}

// East along the road to the convoy, on to the depot, and then after the helicopters that guard it.
Outcome flyGunshipStrike(Scenario& game, unsigned seed)
{
    EXPECT_TRUE(game.startMission("gunship.bms"));
    GunshipPilot pilot(game, seed);
    if (pilot.leavePad()) {
        pilot.flyTo(near(-200, 0), 60);
        pilot.search(near(-110, 0), kConvoy, 120);
        pilot.flyTo(near(-60, 20), 60);
        pilot.search(near(10, 20), kDepot, 120);
        pilot.search(near(110, 0), kHelicopters, 180);
    }
    // The results reach him once the fly-by is over.
    game.setFrameTime(500);
    (void)game.waitUntil([] { return client_Results.winningTeam != 0; }, 90'000);
    return {client_Results.winningTeam == 1, pilot.record, countAlive(kConvoy), countAlive(kDepot),
            countAlive(kHelicopters)};
}

std::string seconds(const std::optional<int>& pumps, const std::optional<int>& from)
{
    return pumps && from ? str_Format("%.1f s", double(*pumps - *from) / kPumpsPerSecond) : std::string("never");
}

void describe(unsigned seed, const Outcome& outcome)
{
    const PilotRecord& record = outcome.record;
    std::printf("seed %2u: %s; first hit %s after his first sighting, killed %s after it; %i hits, lowest health %i; "
                "left %i trucks, %i tanks, %i helicopters\n",
                seed, outcome.won ? "won " : "lost", seconds(record.firstHit, record.firstSighting).c_str(),
                seconds(record.death, record.firstHit).c_str(), record.hits, record.lowestHealth, outcome.convoy,
                outcome.depot, outcome.helicopters);
}

} // namespace

TEST(GunshipStrike, APilotWhoActsOnlyOnWhatHeSeesWinsMostTimes)
{
    constexpr unsigned kSeeds = 10;
    int wins = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Machine machine(str_Format("seed%u", seed), {});
        const Outcome outcome = machine.run([seed](Scenario& game) { return flyGunshipStrike(game, seed); });
        wins += outcome.won;
        describe(seed, outcome);
    }
    EXPECT_GE(wins, 7) << "of " << kSeeds;
}
