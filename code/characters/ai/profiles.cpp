/*
 * Turns the lines of a vehicle's definition file into an AIProfile and keeps the result for reuse
 * by name. ai_LoadProfile stores a defaulted record, has ai_ParseProfileKeyword fill it line by
 * line, and sorts the target classes once the whole file is in. Parsing runs on tables: a keyword
 * finds a field and its conversion to game units, or a word finds an enum value. The kind has to
 * come first, since it decides which tables the later lines are matched against. A line that
 * matches nothing leaves the profile as it was.
 */
#include "characters/ai/profiles.h"

#include "characters/ai/state_machine.h"
#include "core/base/bounded_list.h"
#include "core/files/def_reader.h"
#include "weapons/ammodef.h"
#include "world/world_object.h"

#include <algorithm>
#include <optional>

namespace {

// Stands in when a profile cannot be stored. Its kind is None, for which startEvading and
// ai_ApplyOrder find no state to go to.
constexpr AIProfile kInertProfile;

// ai_LoadProfile hands out references into this list, so nobody may go on using one after
// ai_ClearProfiles.
BoundedList<AIProfile, kMaxAIProfiles> loaded;

// From a line's first parameter to the game's units.
using Convert = std::int32_t (*)(const DefTokens& line);

constexpr Convert kInteger = [](const DefTokens& line) { return line.asInt(1); };
// Out-of-range skills are pulled to the nearest end: 7 becomes 4, and -1 becomes 0.
constexpr Convert kSkill = [](const DefTokens& line) { return std::clamp(line.asInt(1), 0, kMaxAISkill); };
// Angles count a whole turn as 2^32, so 90 degrees gives 90 * 11930464 = 1073741760, a hair under
// a quarter turn.
constexpr Convert kDegrees = [](const DefTokens& line) { return math_FloatToInt(line.asFloat(1) * kAIDegree); };
constexpr Convert kUnits = [](const DefTokens& line) { return fixed_FromUnits(line.asInt(1)); };
constexpr Convert kDistance = [](const DefTokens& line) { return fixed_FromFloat(line.asFloat(1)); };
constexpr Convert kKmh = [](const DefTokens& line) { return ai_SpeedFromKmh(line.asFloat(1)); };
// A pump lasts 0.016 seconds, which makes 62.5 a second: "react_time 2" gives 125 pumps.
constexpr Convert kSeconds = [](const DefTokens& line) { return math_FloatToInt(line.asFloat(1) * 62.5); };
constexpr Convert kWholeSeconds = [](const DefTokens& line) { return line.asInt(1) * kPumpsPerSecond; };
// From units a second to units a pump: a climb of 10 becomes 0.16.
constexpr Convert kClimb = [](const DefTokens& line) { return fixed_FromFloat(line.asFloat(1) * 0.016); };
// A hundred percent is one in fixed point: 100 gives 65536, and 50 gives 32768.
constexpr Convert kPercent = [](const DefTokens& line) { return math_FloatToInt(line.asFloat(1) * 655.36); };
constexpr Convert kAmmunition = [](const DefTokens& line) { return ammodef_FindByName(line[1]); };
// Degrees a second become an angle a pump. The product needs 64 bits, because 181 degrees would
// already overflow 32 before the division brings it down.
constexpr Convert kTurnRate = [](const DefTokens& line) {
    return Angle(std::int64_t(line.asInt(1)) * kAIDegree / kPumpsPerSecond);
};

// Ties a keyword to a member of Record, so that one loop can fill both whole profiles and their
// weapons. Only 32-bit integer fields fit; enums, flags and booleans are read elsewhere.
template <typename Record>
struct NumberKey {
    std::string_view keyword;
    std::int32_t Record::*field;
    Convert convert;
};

// Two keywords may share a field, as "flight_skill" and "drive_skill" do. If a file gives both,
// the later line wins.
constexpr NumberKey<AIProfile> kCommonKeys[] = {
    {"rank", &AIProfile::rank, kInteger},
    {"view_fov", &AIProfile::viewField, kDegrees},
    {"view_dist", &AIProfile::viewDistance, kUnits},
    {"radar_fov", &AIProfile::radarField, kDegrees},
    {"radar_dist", &AIProfile::radarDistance, kUnits},
    {"react_time", &AIProfile::reactionTime, kSeconds},
    {"aim_skill", &AIProfile::aimSkill, kSkill},
    {"flight_skill", &AIProfile::flightSkill, kSkill},
    {"drive_skill", &AIProfile::flightSkill, kSkill},
    {"check_six_rate", &AIProfile::checkSixRate, kPercent},
    {"target_eval_rate", &AIProfile::targetEvalRate, kPercent},
    {"tether_dist", &AIProfile::tetherDistance, kUnits},
    {"min_chase_dist", &AIProfile::minChaseDistance, kDistance},
    {"max_chase_dist", &AIProfile::maxChaseDistance, kDistance},
    {"patrol_speed", &AIProfile::patrolSpeed, kKmh},
    {"combat_speed", &AIProfile::combatSpeed, kKmh},
    {"turn_rate", &AIProfile::turnRate, kTurnRate},
    {"accel_time", &AIProfile::accelerationTime, kWholeSeconds},
    {"radio_distance", &AIProfile::radioDistance, kInteger},
    {"radio_delay", &AIProfile::radioDelay, kInteger},
};

// Matched only while the kind is Helicopter; a ground vehicle's file may contain these keywords
// without effect.
constexpr NumberKey<AIProfile> kAircraftKeys[] = {
    {"hunt_limit", &AIProfile::huntLimit, kSeconds},   {"patrol_altitude", &AIProfile::patrolAltitude, kUnits},
    {"patrol_climb", &AIProfile::patrolClimb, kClimb}, {"combat_altitude", &AIProfile::combatAltitude, kUnits},
    {"combat_climb", &AIProfile::combatClimb, kClimb}, {"min_agl", &AIProfile::minHeight, kDistance},
    {"min_speed", &AIProfile::minSpeed, kKmh},
};

// After "primary_" or "secondary_".
constexpr NumberKey<AIWeaponProfile> kWeaponKeys[] = {
    {"weap", &AIWeaponProfile::ammo, kAmmunition},  {"ammo", &AIWeaponProfile::rounds, kInteger},
    {"rate", &AIWeaponProfile::interval, kSeconds}, {"fov", &AIWeaponProfile::fieldOfFire, kDegrees},
    {"range", &AIWeaponProfile::range, kUnits},     {"facing", &AIWeaponProfile::facing, kDegrees},
};

template <typename Value>
struct Word {
    std::string_view text;
    Value value;
};

// "ORGANIC" is a known kind, yet ai_ParseProfileKeyword reads nothing more for it than the kind
// itself.
constexpr Word<AIProfileKind> kKinds[] = {
    {"HELO", AIProfileKind::Helicopter}, {"GROUND", AIProfileKind::Ground}, {"ORGANIC", AIProfileKind::Organic}};
constexpr Word<AISubtype> kAircraftSubtypes[] = {{"STD", AISubtype::Standard}, {"PLANE", AISubtype::Plane}};
constexpr Word<AISubtype> kGroundSubtypes[] = {
    {"STD", AISubtype::Standard}, {"BOAT", AISubtype::Boat}, {"TRAIN", AISubtype::Train}};
constexpr Word<AlertLevel> kAlerts[] = {
    {"GREEN", AlertLevel::Green}, {"YELLOW", AlertLevel::Yellow}, {"RED", AlertLevel::Red}};
constexpr Word<AIWeaponFlag> kWeaponFlags[] = {
    {"WEAPON_TURRET", AIWeaponFlag::Turret}, {"WEAPON_SLOW", AIWeaponFlag::Slow}, {"WEAPON_FAST", AIWeaponFlag::Fast}};
constexpr Word<AITactic> kTactics[] = {
    {"FOLLOW_WP", AITactic::FollowRoute}, {"NO_ACTION", AITactic::NoAction}, {"FLEE", AITactic::Flee},
    {"NO_CAP", AITactic::NoCap},          {"COUNTER", AITactic::Counter},
};
constexpr Word<TargetClass> kPriorityKeys[] = {
    {"priority_air", TargetClass::Air},
    {"priority_ground", TargetClass::Ground},
    {"priority_organics", TargetClass::Organics},
    {"priority_decorations", TargetClass::Decorations},
};

// An unknown word gives nothing rather than a default, so each caller chooses between keeping the
// old value and falling back.
template <typename Value, std::size_t N>
std::optional<Value> lookUp(const Word<Value> (&words)[N], std::string_view text)
{
    for (const Word<Value>& word : words)
        if (str_EqualNoCase(word.text, text))
            return word.value;
    return std::nullopt;
}

// Takes any number of words after the keyword and skips the unknown ones. Flags are only added, so
// a second line with the same keyword extends the first.
template <typename Flag, std::size_t N>
void addFlags(Flags<Flag>& flags, const Word<Flag> (&words)[N], const DefTokens& line)
{
    for (int token = 1; token < line.count; ++token)
        if (const std::optional<Flag> flag = lookUp(words, line[token]))
            flags.set(*flag);
}

template <typename Record, std::size_t N>
void readNumber(Record& record, const NumberKey<Record> (&keys)[N], std::string_view keyword, const DefTokens& line)
{
    for (const NumberKey<Record>& key : keys)
        if (str_EqualNoCase(key.keyword, keyword))
            record.*key.field = key.convert(line);
}

// "primary_range" with the prefix "primary_" leaves "range", which is then looked up in the weapon
// table. Both weapons thus share one set of keywords.
void readWeapon(AIWeaponProfile& weapon, std::string_view prefix, const DefTokens& line)
{
    if (!str_StartsWithNoCase(line[0], prefix))
        return;
    const std::string_view keyword = line[0].substr(prefix.size());
    readNumber(weapon, kWeaponKeys, keyword, line);
    if (str_EqualNoCase(keyword, "flags"))
        addFlags(weapon.flags, kWeaponFlags, line);
}

void readWords(AIProfile& profile, const DefTokens& line)
{
    if (line.is(0, "default_state")) {
        profile.defaultState = ai_FindState(line[1]);
    } else if (line.is(0, "subtype")) {
        // The subtype is looked up in the table of the kind known so far, so "type" has to stand
        // above "subtype". An unknown word, or one from the other table such as "BOAT" for an
        // aircraft, keeps the present subtype.
        const bool flies = profile.kind == AIProfileKind::Helicopter;
        profile.subtype =
            (flies ? lookUp(kAircraftSubtypes, line[1]) : lookUp(kGroundSubtypes, line[1])).value_or(profile.subtype);
    } else if (line.is(0, "alert")) {
        // Unlike an unknown subtype, an unknown level does not keep the old value but resets it to
        // green.
        profile.alert = lookUp(kAlerts, line[1]).value_or(AlertLevel::Green);
    } else if (line.is(0, "EVADE_FLAGS")) {
        addFlags(profile.evadeFlags, kTactics, line);
    } else if (line.is(0, "COMBAT_FLAGS")) {
        addFlags(profile.combatFlags, kTactics, line);
    } else if (const std::optional<TargetClass> targets = lookUp(kPriorityKeys, line[0])) {
        // The keyword itself names the slot: "priority_ground 3" puts 3 in entry 1.
        profile.priorities[int(*targets)] = line.asInt(1);
    }
}

// The order among equal priorities decides which of two equally good targets is taken, hence this very sort.
void orderTargetClasses(AIProfile& profile)
{
    using enum TargetClass;
    auto& order = profile.targetOrder = {Air, Ground, Organics, Decorations};
    // A kind that fights nothing sorts as if every priority were 0, whatever an earlier kind had read.
    const bool fights = profile.kind == AIProfileKind::Helicopter || profile.kind == AIProfileKind::Ground;
    const auto priority = [&profile, fights](TargetClass targets) {
        return fights ? profile.priorities[int(targets)] : 0;
    };
    // Moves the first of the largest to the end, shortens the range by one and repeats, which
    // sorts upward; the reversal then puts the highest first. With four equal priorities the order
    // runs Air Ground Organics Decorations, then Decorations Ground Organics Air, then Organics
    // Ground Decorations Air, then Ground Organics Decorations Air, and ends reversed as Air,
    // Decorations, Organics, Ground.
    for (auto last = order.end() - 1; last != order.begin(); --last)
        std::iter_swap(std::ranges::max_element(order.begin(), last + 1, {}, priority), last);
    std::ranges::reverse(order);
}

} // namespace

void ai_ClearProfiles()
{
    loaded.clear();
}

const AIProfile& ai_LoadProfile(std::string_view fileName)
{
    // Names match without regard to case, so vehicles with the same file share one profile and the
    // file is read once until the list is cleared.
    for (const AIProfile& profile : loaded)
        if (str_EqualNoCase(profile.name, fileName))
            return profile;
    // The length is tested before the add, so an overlong name never takes up a slot.
    if (fileName.size() > kInertProfile.name.capacity() || !loaded.add({.name = fileName}))
        return kInertProfile;

    AIProfile& profile = loaded[loaded.size() - 1];
    const auto readLine = [&profile](const DefTokens* line, int) {
        if (line)
            ai_ParseProfileKeyword(*line, profile);
        return 0;
    };
    def_ReadFile(fileName, readLine, kDefinitionKey);
    // Has to wait for the end of the file, because the priorities may stand on any line.
    orderTargetClasses(profile);
    return profile;
}

// Offers the line to each reader in turn. Their keywords do not overlap, so at most one of them
// takes it, and the order of the calls is free.
void ai_ParseProfileKeyword(const DefTokens& line, AIProfile& profile)
{
    // An unknown kind keeps the one already set, which is None at the start and so leaves the
    // following lines unread.
    if (line.is(0, "type"))
        profile.kind = lookUp(kKinds, line[1]).value_or(profile.kind);
    if (profile.kind != AIProfileKind::Helicopter && profile.kind != AIProfileKind::Ground)
        return;

    readWords(profile, line);
    readNumber(profile, kCommonKeys, line[0], line);
    readWeapon(profile.primary, "primary_", line);
    readWeapon(profile.secondary, "secondary_", line);
    if (profile.kind == AIProfileKind::Helicopter) {
        readNumber(profile, kAircraftKeys, line[0], line);
        // Read apart from the number tables, because the field is a boolean and those hold only
        // 32-bit integers.
        if (line.is(0, "use_waypoint_z"))
            profile.useWaypointHeight = line.asInt(1) != 0;
    }
}
