/*
 * Decides which objects a sensor picks up and which of them matter most. sensor_Scan lets
 * rankCandidates test and score the object arrays without regard to sight, then traces lines of
 * sight down the resulting shortlist until the caller's list is full. sensor_Detect is the test
 * for one object, shared by the scan and by sensor_TestObject, while sensor_Score turns a detected
 * object into a number of which the higher is the better.
 */
#include "world/line_of_sight.h"

#include "core/base/random.h"
#include "world/destruction.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/sense_events.h"
#include "world/sim_link.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

bool sensor_PlayerHidden = false;

namespace {

constexpr int kPumpsTheDeadAreSeen = 128;
constexpr Fixed kAlwaysSensedDistance = fixed_FromUnits(5);
constexpr std::uint32_t kFlankAngle = angle_FromDegrees(80);
constexpr int kMissileFavour = 16;    // A missile ranks as if it were so many times nearer.
constexpr int kFiringConspicuity = 6; // A target that is firing stands out so many times more.
constexpr int kSoldierFavour = 4;     // Soldiers first: a soldier ranks as if so many times nearer.
constexpr int kVehicleFavour = 4;     // Vehicles first: a vehicle ranks as if so many times nearer.
// The angle off the axis is the larger of heading and pitch plus 5/16 of the smaller.
constexpr std::uint64_t kSmallerAngleShare = 5;
constexpr std::uint64_t kSmallerAngleShareDivisor = 16;
constexpr int kAngleOffShift = 12; // A heat seeker scores one less for each 4096 of angle off its axis.

// A player's flare fools a seeker fully when launched below the first height, and not at all above the second.
constexpr Fixed kFlareFullHeight = 365517;
constexpr Fixed kFlareUselessHeight = 752535;
constexpr double kFlareFadePerHeight = 2.7358508e-6;

// The percentage of searches in which an enemy's flare fools a player's seeker, by the number of players.
constexpr int kFlareChances[] = {10, 10, 50, 80};

// From 0 to 100.
int percentRoll()
{
    return (math_Rand() >> 2) % 101;
}

std::uint32_t angleOffAxis(const TargetAngles& angles)
{
    // Approximates the combined angle without a square root: 40 degrees of heading and 16 of pitch
    // give 40 + 5 = 45. The product is 64-bit because five times a large angle overflows 32 bits.
    const std::uint32_t heading = geo_AngleSize(angles.heading);
    const std::uint32_t pitch = geo_AngleSize(angles.pitch);
    return std::max(heading, pitch) +
           std::uint32_t(std::uint64_t(std::min(heading, pitch)) * kSmallerAngleShare / kSmallerAngleShareDivisor);
}

bool diedLongAgo(const WorldObject& object)
{
    return obj_PumpsSinceDestruction(object) > kPumpsTheDeadAreSeen;
}

bool hasUnitFlag(const WorldObject* object, UnitFlag flag)
{
    return object && object->unit && object->unit->flags.has(flag);
}

bool isExempt(const SensorRecord& sensor, const WorldObject& candidate)
{
    const WorldObject* owner = sensor.owner;
    if (&candidate == owner)
        return true;
    // A null owner or mounted object matches no candidate, so neither pointer needs a test of its
    // own.
    if (owner && sensor.flags.has(SensorFlag::SkipOwnersOwner) &&
        (&candidate == owner->owner || &candidate == owner->mountedObject))
        return true;
    return &candidate == player_State.object &&
           (sensor_PlayerHidden || gameloop_State.flags.has(GameFlag::PlayerIgnored));
}

bool isEnemy(const SensorRecord& sensor, const WorldObject& candidate)
{
    // A candidate of team 0 is nobody's enemy by team; it can pass only through one of the two
    // flags.
    if (sensor.flags.has(SensorFlag::AnyTeam) || (candidate.team != 0 && candidate.team != sensor.team))
        return true;
    return sensor.flags.has(SensorFlag::HeedHostileToAll) &&
           (hasUnitFlag(&candidate, UnitFlag::HostileToAll) || hasUnitFlag(sensor.owner, UnitFlag::HostileToAll));
}

bool isWorthSensing(const SensorRecord& sensor, const WorldObject& candidate)
{
    if (!candidate.inUse() || candidate.has({ObjectFlag::Inactive, ObjectFlag::NotTarget}))
        return false;
    // Something just destroyed stays eligible for 128 pumps. Health is asked as well as the flag,
    // so an object at 0 health that is not flagged dead follows the same rule.
    if ((candidate.has(ObjectFlag::Dead) || candidate.health <= 0) && diedLongAgo(candidate))
        return false;
    return isEnemy(sensor, candidate);
}

bool showsOnSensor(const SensorRecord& sensor, const WorldObject& candidate, const TargetAngles& angles)
{
    const Fixed distance = angles.distance;
    const std::uint32_t angleOff = angleOffAxis(angles);
    // The range is inclusive but the signature is not: a signature of 300 shows at 299 whole units
    // and no longer at 300, and one of 0 never shows.
    const auto showsBy = [&](SensorFlag kind, std::uint32_t halfAngle, Fixed range, int signature) {
        return sensor.flags.has(kind) && angleOff <= halfAngle && distance <= range &&
               fixed_ToUnits(distance) < signature;
    };
    if (showsBy(SensorFlag::Heat, sensor.heatHalfAngle, sensor.heatRange, candidate.heatSignature) ||
        showsBy(SensorFlag::Radar, sensor.radarHalfAngle, sensor.radarRange, candidate.radarSignature))
        return true;
    if (sensor.flags.has(SensorFlag::Visual) && distance <= sensor.visualRange &&
        (!sensor.flags.has(SensorFlag::VisualCone) || angleOff <= sensor.visualHalfAngle))
        return true;
    // Whatever has the sensor's owner as its target shows here at any range and angle. In a scan,
    // sensor_Score still turns away those that are not missiles.
    return sensor.ranking == SensorRanking::MissilesOnly && sensor.owner && candidate.unit &&
           candidate.unit->target == sensor.owner;
}

FixedVec3 eyeOf(const SensorRecord& sensor)
{
    WorldObject* owner = sensor.owner;
    if (!owner)
        return sensor.pose.position;
    return owner->item && owner->item->lookPoint != 0 ? obj_GetLookPoint(*owner) : obj_GetTargetPoint(*owner);
}

bool isPlayer(const WorldObject* object)
{
    return object && object->has(ObjectFlag::PlayerControlled);
}

int conspicuousness(const SensorRecord& sensor, const WorldObject& candidate, Fixed distance, std::uint32_t angleOff)
{
    const std::int64_t halfAngle = sensor.visualHalfAngle;
    // A whole number: 4 at 25 units, 1 at 100 and 0 beyond that. The lower limit of 1 keeps a
    // distance of 0 from dividing by zero.
    const std::int64_t nearness = fixed_FromUnits(100) / std::max(distance, 1);
    const std::int64_t weight =
        halfAngle != 0 ? std::max<std::int64_t>(halfAngle - angleOff, 0) * kFixedOne / halfAngle : angleOff;
    // With a cone, the weight falls from 1.0 on the axis to 0 at the edge. At 25 units and halfway
    // to the edge this gives 4 * 0.5 = 2, or 12 for a target that is firing; anything but a player
    // then counts double, so 24.
    const std::int64_t score =
        (nearness * weight >> kFixedShift) * (candidate.has(ObjectFlag::Firing) ? kFiringConspicuity : 1);
    return int(isPlayer(&candidate) ? score : 2 * score);
}

// Nothing for a flare that the seeker sees through.
std::optional<int> apparentHeat(const SensorRecord& sensor, const WorldObject& candidate)
{
    const int heat = candidate.heatSignature;
    if (!simlink_Sim().isAirFlare(&candidate))
        return heat;
    if (isPlayer(candidate.owner)) {
        const FixedVec3& launcher = candidate.owner->pose.position;
        // It is the launching player's present height that counts, not the flare's, and over water
        // it is measured from the surface if that lies above the ground.
        const Fixed height = launcher.z - std::max(terrain_GetHeight(launcher.x, launcher.y), env_Settings.waterHeight);
        if (height > kFlareUselessHeight)
            return std::nullopt;
        return height > kFlareFullHeight ? int(heat * kFlareFadePerHeight * (kFlareUselessHeight - height)) : heat;
    }
    if (sensor.owner && isPlayer(sensor.owner->owner)) {
        const int players = std::max(netlink_Server().countPlayers(), 0);
        // A chance of 50 lets the flare work on rolls 0 to 49. From four players on there is no
        // entry in the table, so no roll is made and the flare keeps its full heat.
        if (players < std::ssize(kFlareChances) && percentRoll() >= kFlareChances[players])
            return std::nullopt;
    }
    return heat;
}

int heldInRange(std::int64_t score)
{
    // Distances and angles count as negative scores and may have been doubled twice, so only the
    // lower end can leave the range of an int.
    return int(std::max<std::int64_t>(score, INT32_MIN));
}

// The best candidates so far, in order; among equals the first found leads.
class Shortlist {
public:
    struct Entry {
        int score;
        WorldObject* object;
    };

    void add(int score, WorldObject& object)
    {
        std::size_t place = count;
        for (; place > 0 && entries[place - 1].score < score; --place)
            entries[place] = entries[place - 1];
        entries[place] = {score, &object};
        // The last slot is a spare. When the list is full, the loop above shifts the worst entry
        // into it, or the newcomer lands there itself, and the cap on count drops it. At most
        // kMaxSensorHits - 1 entries are therefore kept.
        count = std::min(count + 1, entries.size() - 1);
    }

    std::span<const Entry> best() const { return std::span(entries).first(count); }

private:
    std::array<Entry, kMaxSensorHits> entries;
    std::size_t count = 0;
};

// Lines of sight are costly, so they are left for the few that rank best.
Shortlist rankCandidates(SensorRecord sensor, const FixedVec3& eye)
{
    // The record was passed by value, so setting the flag here does not reach the caller's sensor.
    sensor.flags.set(SensorFlag::SkipLineOfSight);
    const FixedMatrix matrix = math_BuildObjectMatrix(sensor.pose);
    Shortlist shortlist;
    const auto consider = [&](WorldObject& candidate) {
        TargetAngles angles;
        if (!isWorthSensing(sensor, candidate) || !sensor_Detect(candidate, sensor, matrix, eye, angles))
            return;
        const int score = sensor_Score(sensor, candidate, angles.distance, angleOffAxis(angles));
        if (score != kSensorRejected)
            shortlist.add(score, candidate);
    };

    // The order of these passes matters for ties, since the shortlist keeps the earlier of two
    // equal scores: characters lead items, and items lead decorations.
    if (sensor.flags.has(SensorFlag::Characters))
        std::ranges::for_each(obj_Store.characters, consider);
    if (sensor.flags.has(SensorFlag::Items))
        std::ranges::for_each(obj_Store.items, consider);
    if (sensor.flags.has(SensorFlag::Decorations))
        std::ranges::for_each(obj_Store.decorations, consider);
    // An event only brings its owner into consideration; the owner's own position and signatures
    // are what get tested, not the event's radius or position.
    if (sensor.flags.has(SensorFlag::SenseEvents))
        for (const SenseEvent& event : event_All())
            if (event.owner)
                consider(*event.owner);
    return shortlist;
}

} // namespace

bool sensor_Detect(WorldObject& candidate, const SensorRecord& sensor, const FixedMatrix& sensorMatrix,
                   const FixedVec3& eye, TargetAngles& angles)
{
    // Returning here leaves angles untouched, so a caller may read them only when the result is
    // true or it has set them beforehand.
    if ((candidate.has(ObjectFlag::Dead) && diedLongAgo(candidate)) || isExempt(sensor, candidate))
        return false;
    const FixedVec3 point = obj_GetTargetPoint(candidate);
    angles = ordnance_AnglesToTarget(sensorMatrix, point);
    // This close, range, cone, signature and sight are not asked. A scan still tests the line of
    // sight afterwards.
    if (angles.distance < kAlwaysSensedDistance)
        return true;
    return showsOnSensor(sensor, candidate, angles) &&
           (sensor.flags.has(SensorFlag::SkipLineOfSight) || los_CanSee(sensor.owner, &candidate, eye, point));
}

bool sensor_TestObject(const SensorRecord& sensor, WorldObject& candidate, TargetAngles* angles)
{
    TargetAngles unwanted;
    // Unlike a scan, this does not ask about team or about the Inactive and NotTarget flags, so a
    // friendly object can be detected.
    return sensor_Detect(candidate, sensor, math_BuildObjectMatrix(sensor.pose), eyeOf(sensor),
                         angles ? *angles : unwanted);
}

int sensor_Score(const SensorRecord& sensor, const WorldObject& candidate, Fixed distance, std::uint32_t angleOff)
{
    // Soldiers are recognised by the address of their think function, so one that is running a
    // different function ranks as an ordinary object.
    const bool soldier = candidate.think == simlink_Sim().soldierThink1;
    const bool missile = obj_HasAttribute(candidate, ItemAttribute::Missile);
    const auto unlessSwimming = [&](std::int64_t score) {
        return soldier && candidate.has(ObjectFlag::InWater) ? kSensorRejected : heldInRange(score);
    };
    // Scores by distance are negative, so the nearest is the highest. Beyond 80 degrees off the
    // axis a target ranks as if twice as far away.
    const std::int64_t facing = -std::int64_t(distance) * (angleOff > kFlankAngle ? 2 : 1);

    switch (sensor.ranking) {
    case SensorRanking::None: return 0;
    case SensorRanking::NearestMissilesFirst:
    // A missile 160 units away scores like another object at 10.
    case SensorRanking::NearestLock: return unlessSwimming(missile ? -distance / kMissileFavour : -distance);
    case SensorRanking::Conspicuous: return conspicuousness(sensor, candidate, distance, angleOff);
    case SensorRanking::NearestToAxis: return unlessSwimming(-std::int64_t(angleOff));
    case SensorRanking::SoldiersFirst: return unlessSwimming(soldier ? facing / kSoldierFavour : facing);
    case SensorRanking::VehiclesFirst: {
        const int vehicleFavour = obj_Category(candidate) == ItemCategory::Vehicle ? kVehicleFavour : 1;
        // A vehicle at 200 units scores as -50 and beats a soldier at 30, who scores as -60. If a
        // player controls that vehicle, it rises to -25.
        return unlessSwimming(facing * (soldier ? 2 : 1) / vehicleFavour / (isPlayer(&candidate) ? 2 : 1));
    }
    case SensorRanking::Soldier:
        // Stationary and swimming soldiers are turned away; other objects still rank by distance.
        return soldier && hasUnitFlag(&candidate, UnitFlag::Stationary) ? kSensorRejected : unlessSwimming(facing);
    case SensorRanking::MissilesOnly: return missile ? unlessSwimming(-distance) : kSensorRejected;
    case SensorRanking::HeatSeeker: {
        const std::optional<int> heat = apparentHeat(sensor, candidate);
        // Heat 500 at an angle of 40960 off the axis scores 500 - 10 = 490.
        return heat ? unlessSwimming(*heat - int(angleOff >> kAngleOffShift)) : kSensorRejected;
    }
    default: return -distance;
    }
}

WorldObject* sensor_Scan(SensorRecord& sensor, std::span<WorldObject*> list)
{
    // Clearing the list and the count first means that the early return below also leaves a valid,
    // empty result.
    std::ranges::fill(list, nullptr);
    sensor.foundCount = 0;
    const WorldObject* owner = sensor.owner;
    // A unit of team 0 looks for nobody unless it is hostile to all; without this, isEnemy would
    // give it every other team as an enemy.
    if (owner && owner->unit && sensor.team == 0 && !hasUnitFlag(owner, UnitFlag::HostileToAll))
        return nullptr;

    const FixedVec3 eye = eyeOf(sensor);
    const Shortlist shortlist = rankCandidates(sensor, eye);
    for (const Shortlist::Entry& entry : shortlist.best()) {
        // The ranking skipped sight, so it is tested here for each entry, whatever the sensor's
        // own SkipLineOfSight flag says.
        if (!los_CanSee(owner, entry.object, eye, obj_GetTargetPoint(*entry.object)))
            continue;
        // With an empty list the caller wants just the best visible object, and foundCount stays
        // 0.
        if (list.empty())
            return entry.object;
        list[sensor.foundCount++] = entry.object;
        if (sensor.foundCount == std::ssize(list))
            break;
    }
    // The entries come best first, so the front is the best visible object, or still null from the
    // fill when none was seen.
    return list.empty() ? nullptr : list.front();
}
