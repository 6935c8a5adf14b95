/*
 * Turns a text file of ammunition definitions into one table that lasts until the next
 * ammodef_Free, and answers questions about it. ammodef_Load empties the old table, counts the
 * blocks to size the new one, then feeds the lines one by one to an AmmoReader, which remembers
 * between lines which definition is open. The other functions read that shared table, so they have
 * nothing to give before a load. Record 0 is special: it supplies missing values and effect rows,
 * and its index is also the answer for a failed search. Pointers to records die with the table.
 */
#include "weapons/ammodef.h"

#include "core/base/byte_writer.h"
#include "core/base/crc32.h"
#include "core/base/error_log.h"
#include "core/base/memory.h"
#include "core/files/def_reader.h"
#include "effects/effect.h"
#include "effects/scars.h"
#include "models/dynamic_lights.h"
#include "weapons/blasts.h"
#include "weapons/def_report.h"
#include "weapons/round_hits.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/item_def.h"
#include "world/segment_collision.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr int kMaxAmmoDefs = 75;
constexpr int kMaxMoveEffect = 200;
constexpr int kEffectColumns = 4;
constexpr int kDefaultLightLife = 10;
// A full turn is 2^32 angle units, so an angle wraps as the integer does. 360 times this is
// 4294967040, just under 2^32.
constexpr double kAnglesPerDegree = 11930464;
constexpr double kTurnRatePerDegreeASecond = 192426.84375;
// The fields written by ammodef_ComputeCRC take 150 bytes: 33 words, 16 for the name and 2 single
// bytes. The last ten stay zero but are part of the checksum, so both ends must use the same size.
constexpr std::size_t kRecordImageSize = 160;

// A name's position is its SurfaceClass value, such as 5 for "dirt" and 11 for "water", so the
// order must follow the enum.
constexpr std::string_view kSurfaceClassNames[kSurfaceClassCount] = {
    "null",   "move", "player",     "zip",   "obj",      "dirt",    "grass",  "snow",
    "cement", "sand", "packeddirt", "water", "railroad", "mud",     "ice",    "quicksand",
    "stone",  "wood", "metal",      "glass", "cloth",    "foliage", "hmetal", "flesh",
};

// The position found here is cast straight to KillZone, so this order must match that enum too.
constexpr std::string_view kKillZoneNames[] = {
    "rounds_kz_null",    "rounds_kz_M406HE",       "rounds_kz_Knife",      "rounds_kz_LAWR",
    "rounds_kz_Bite",    "rounds_kz_Satchel",      "rounds_kz_Medic",      "rounds_kz_RadiusBlast",
    "rounds_kz_C4",      "rounds_kz_OrganicBlast", "rounds_kz_MItemBlast", "rounds_kz_DItemBlast",
    "rounds_kz_Bullets", "rounds_kz_DebrisBlast",  "rounds_kz_Slash",
};

// DetonateNow is the one flag without a word here, since a definition must not start with it.
constexpr NamedValue<AmmoFlag> kFlagNames[] = {
    {"ignoredmg", AmmoFlag::IgnoreDamage},
    {"ignore", AmmoFlag::Ignore},
    {"muzzle1", AmmoFlag::Muzzle1},
    {"muzzle2", AmmoFlag::Muzzle2},
    {"shrapnel", AmmoFlag::Shrapnel},
    {"silenced", AmmoFlag::Silenced},
    {"water", AmmoFlag::Water},
    {"nosmoke", AmmoFlag::NoSmoke},
    {"nocollide", AmmoFlag::NoCollide},
    {"nogravity", AmmoFlag::NoGravity},
    {"hasitem", AmmoFlag::HasItem},
    {"instantkillzone", AmmoFlag::InstantKillZone},
    {"ownerimmune", AmmoFlag::OwnerImmune},
    {"useownmove", AmmoFlag::UseOwnMove},
    {"shotgun", AmmoFlag::Shotgun},
    {"m406he", AmmoFlag::M406He},
    {"lawr", AmmoFlag::Lawr},
    {"fgrenade", AmmoFlag::FGrenade},
    {"tgrenade", AmmoFlag::TGrenade},
    {"ignore_vs", AmmoFlag::IgnoreVs},
};

// Each row ties a keyword to the member it fills, so a further whole-number keyword needs only a
// row here.
constexpr NamedValue<int AmmoDef::*> kIntegerKeywords[] = {
    {"velocity", &AmmoDef::velocity},
    {"penetration", &AmmoDef::penetration},
    {"impact_damage", &AmmoDef::impactDamage},
    {"spread_count", &AmmoDef::spreadCount},
};

// These are cut to 16 bits when stored: 70000 in the file becomes 4464, and -1 becomes 65535.
constexpr NamedValue<std::uint16_t AmmoDef::*> kShortKeywords[] = {
    {"kz_damage", &AmmoDef::blastDamage},
    {"scorch_id", &AmmoDef::scorchId},
    {"scar_type", &AmmoDef::scarType},
};

// Decimals of which only the whole units are kept.
constexpr NamedValue<std::uint16_t AmmoDef::*> kRangeKeywords[] = {
    {"heat_det_range", &AmmoDef::heatRange},
    {"radar_det_range", &AmmoDef::radarRange},
};

struct ScaledField {
    int AmmoDef::*field;
    double factor;
};

constexpr NamedValue<ScaledField> kDecimalKeywords[] = {
    {"max_age", {&AmmoDef::maxAge, kPumpsPerSecond}},
    {"arm_age", {&AmmoDef::armAge, kPumpsPerSecond}},
    {"climb_time", {&AmmoDef::climbTime, kPumpsPerSecond}},
    {"error", {&AmmoDef::error, kFixedOne}},
    {"drag", {&AmmoDef::drag, kFixedOne}},
    {"bullet_mass", {&AmmoDef::bulletMass, kFixedOne}},
    {"kz_minradius", {&AmmoDef::blastMinRadius, kFixedOne}},
    {"kz_maxradius", {&AmmoDef::blastMaxRadius, kFixedOne}},
    {"turnrate_maxpit", {&AmmoDef::maxPitchRate, kTurnRatePerDegreeASecond}},
    {"turnrate_maxyaw", {&AmmoDef::maxYawRate, kTurnRatePerDegreeASecond}},
    {"boresight_maxang", {&AmmoDef::boresightAngle, kAnglesPerDegree}},
    {"climb_angle", {&AmmoDef::climbAngle, kAnglesPerDegree}},
};

// A field that still holds -1 at the definition's end takes the first definition's value.
// Velocity, maxAge and bulletMass start at -1, so leaving them out is enough; a -1 written in the
// file counts as left out too.
constexpr int AmmoDef::*kInheritedFields[] = {&AmmoDef::velocity, &AmmoDef::maxAge, &AmmoDef::bulletMass,
                                              &AmmoDef::roundItem, &AmmoDef::drag};

// The array never grows after allocation, so pointers to records stay good while later ones are
// read. Records from used onwards are allocated but hold no definition, which is why searches go
// through defined() and holds().
struct AmmoTable {
    std::span<AmmoDef> records;
    int used = 0;

    std::span<AmmoDef> defined() const { return records.first(used); }
    bool holds(int index) const { return index >= 0 && index < used; }
} table;

int rowCount(const AmmoEffects& effects)
{
    return int(std::ranges::count_if(effects, [](const auto& row) { return row.has_value(); }));
}

// Word 1 is the radius in units, and words 2 to 4 are the parts of the colour.
AmmoLight readLight(const DefTokens& line)
{
    return {fixed_FromFloat(line.asFloat(1)), env_PackColour(line.asInt(2), line.asInt(3), line.asInt(4))};
}

// The record counts as used from this moment, even if its "end" never comes. Null means the table
// is full, which includes a table that was never allocated.
AmmoDef* ammodef_NewRecord(std::string_view name)
{
    if (table.used == std::ssize(table.records)) {
        errlog_Write("Used up ammo def slots");
        return nullptr;
    }
    AmmoDef& record = table.records[table.used++];
    record.name = name;
    return &record;
}

// A small state machine: outside a definition, inside one, or inside its effects table. The fields
// open and inEffectsTable say which, and they decide how the next line is understood.
class AmmoReader {
public:
    explicit AmmoReader(std::string_view fileName) : place{fileName} {}

    // False stops the reading.
    bool ammodef_ParseLine(const DefTokens& line, int lineNumber)
    {
        place.lineNumber = lineNumber;
        // Once "debug" is seen, loading is reported for the rest of the file.
        verbose |= line.is(0, "debug");
        // This comes before the other tests so that an "ammo" line inside an unfinished definition
        // is caught, not taken for an unknown token.
        if (line.is(0, "ammo"))
            return openDefinition(line);
        // Skips text between definitions, and also the whole body of a definition that found no
        // room in the table.
        if (!open)
            return true;

        // "end" closes the innermost thing that is open, so a definition with an effects table
        // needs two: one for the table, one for itself.
        if (line.is(0, "end"))
            inEffectsTable ? ammodef_TransferEffects() : closeDefinition();
        else if (inEffectsTable)
            readEffectRow(line);
        else if (!readNumber(line) && !readNamed(line))
            def_Report(place, open->name, "unrecognized token", line[0]);
        return true;
    }

private:
    bool openDefinition(const DefTokens& line)
    {
        // Reading stops here, but the definitions read so far remain in the table. The unfinished
        // one stays as well, without the values it would have inherited at its end.
        if (open) {
            def_Report(place, open->name, "definition missing end");
            return false;
        }
        // With no room left, open is null and reading goes on, so each further definition is
        // reported in turn.
        open = ammodef_NewRecord(line[1]);
        if (!open)
            def_Report(place, line[0], "no more space, increase alloc", line[1], line[2]);
        return true;
    }

    void closeDefinition()
    {
        // The first definition is closed before a second can open, so its values are final when
        // others copy them. For the first itself this copies a field onto itself, and a -1 stays.
        for (const auto field : kInheritedFields)
            if (open->*field == -1)
                open->*field = table.records.front().*field;
        if (verbose)
            def_Report(place, open->name, "loaded");
        open = nullptr;
        // Without this, the rows would leak into the next definition's table.
        staged = {};
    }

    // Only a definition's first table counts.
    void ammodef_TransferEffects()
    {
        inEffectsTable = false;
        // The test is for rows, not for an earlier table: after an empty table, the next one is
        // still taken.
        if (rowCount(open->effects) == 0) {
            open->effects = staged;
            // The trail is kept apart from the table for quick use. Effect 200 is accepted, 201
            // becomes 0, and a missing row also gives 0, which means no trail.
            const int trail = staged[int(SurfaceClass::Move)].value_or(AmmoEffectRow{}).effect;
            open->moveEffect = trail <= kMaxMoveEffect ? trail : 0;
        }
        if (verbose)
            def_Report(place, open->name, "fx table loaded");
    }

    void readEffectRow(const DefTokens& line)
    {
        const auto report = [this](std::string_view message, std::string_view word) {
            def_Report(place, "effects_table", message, word);
        };
        // Both an unknown name and "null" end up at or below None and are refused further down.
        const int surface = def_FindName(kSurfaceClassNames, line[0]);
        if (line.count < kEffectColumns)
            return report("wrong number of columns", {});
        if (surface <= int(SurfaceClass::None))
            return report("unknown effect tag", line[0]);
        // The first row for a surface wins. Staged rows last until the definition closes, so a
        // second table repeating a surface is reported here as well.
        if (staged[surface])
            return report("redefining the effect", line[0]);

        // The row exists from here on, even if both its columns are "none" or the particle is
        // unknown. That matters in effectRow: an existing blank row keeps the surface quiet,
        // whereas a missing one borrows from the first definition.
        AmmoEffectRow& row = staged[surface].emplace();
        // NOLINTNEXTLINE(bugprone-assignment-in-if-condition): set, then tested.
        if (!line.is(1, "none") && (row.effect = ptcl_GetEffectIndex(line[1])) == 0)
            report("unknown particle id", line[1]);
        if (!line.is(2, "none"))
            row.sound = sound_FindSet(line[2]);
    }

    bool readNumber(const DefTokens& line)
    {
        // The keyword tables are tried in turn. False only means that the word is not one of
        // these, and the caller then tries readNamed before it reports the line.
        if (const auto integer = def_FindValue(kIntegerKeywords, line[0]))
            open->** integer = line.asInt(1);
        else if (const auto shortInteger = def_FindValue(kShortKeywords, line[0]))
            open->** shortInteger = std::uint16_t(line.asInt(1));
        else if (const auto decimal = def_FindValue(kDecimalKeywords, line[0]))
            open->*decimal->field = math_FloatToInt(line.asFloat(1) * decimal->factor);
        else if (const auto range = def_FindValue(kRangeKeywords, line[0]))
            open->** range = std::uint16_t(math_FloatToInt(line.asFloat(1)));
        else if (line.is(0, "secondary_anim"))
            open->secondaryAnim = std::uint8_t(line.asInt(1));
        else if (line.is(0, "kz_physics"))
            open->impactKind = ImpactKind(line.asInt(1));
        else if (line.is(0, "light_move"))
            open->moveLight = readLight(line);
        else if (line.is(0, "light_impact"))
            readImpactLight(line);
        else
            return false;
        return true;
    }

    bool readNamed(const DefTokens& line)
    {
        if (line.is(0, "effects_table"))
            inEffectsTable = true;
        else if (line.is(0, "flag"))
            readFlag(line);
        else if (line.is(0, "kztype"))
            readKillZone(line);
        else if (line.is(0, "type_id"))
            readRoundItem(line);
        else if (line.is(0, "ai_launch"))
            open->aiLaunchSound = sound_FindSet(line[1]);
        else if (line.is(0, "kz_sound"))
            open->blastSound = sound_FindSet(line[1]);
        else if (line.is(0, "ai_launcheffect"))
            open->aiLaunchEffect = ptcl_GetEffectIndex(line[1]);
        else if (line.is(0, "secondary_effect"))
            open->secondaryEffect = ptcl_GetEffectIndex(line[1]);
        else
            return false;
        return true;
    }

    void readImpactLight(const DefTokens& line)
    {
        const int life = math_FloatToInt(line.asFloat(5) * kPumpsPerSecond);
        open->impactLight = readLight(line);
        // A life that comes to 0 pumps is replaced by 10, so a light given without a useful life
        // still shows briefly.
        open->impactLightLife = life != 0 ? life : kDefaultLightLife;
    }

    void readFlag(const DefTokens& line)
    {
        // Each line adds one flag to those already set.
        if (const auto flag = def_FindValue(kFlagNames, line[1]))
            open->flags.set(*flag);
        else
            def_Report(place, open->name, "unrecognized flag", line[0], line[1]);
    }

    void readKillZone(const DefTokens& line)
    {
        // "rounds_kz_null" is refused like an unknown name; either way the definition keeps the
        // kind it had.
        if (const int kind = def_FindName(kKillZoneNames, line[1]); kind > int(KillZone::None))
            open->killZone = KillZone(kind);
        else
            def_Report(place, open->name, "bad kill zone type", line[0], line[1]);
    }

    void readRoundItem(const DefTokens& line)
    {
        // An id that gives 0 leads to a second search by the definition's own name. A negative
        // result is reported and leaves roundItem as it was.
        const int byId = item_FindById(line.asInt(1));
        if (const int index = byId != 0 ? byId : item_FindByName(open->name); index >= 0)
            open->roundItem = index;
        else
            def_Report(place, line[0], "couldn't find ammodef type_id", line[1]);
    }

    DefPlace place;
    bool verbose = false;
    // Points into the table; null between definitions.
    AmmoDef* open = nullptr;
    bool inEffectsTable = false;
    // Rows gather here until the table's "end", so that a later table cannot alter the one already
    // taken.
    AmmoEffects staged{};
};

void allocateTable(int count)
{
    // Too many definitions is not fatal: 80 blocks give a table of 75, and the last five are
    // reported as they are reached.
    if (count > kMaxAmmoDefs)
        errlog_Write("code\\weapons\\Ammodef Attempted to allocate too many AMMODEFS");
    if (count == 0)
        return;
    table.records = mem_NewArray<AmmoDef>(std::min(count, kMaxAmmoDefs), "Ammo Defs");
    if (table.records.empty())
        errlog_Write("code\\weapons\\Ammodef Could not allocate memory for Ammo Defs");
}

// Falls back from the definition's own row to the first definition's, then to a blank one. The
// size check is needed because front() on an empty span is undefined.
AmmoEffectRow effectRow(const AmmoDef& ammunition, SurfaceClass surface)
{
    if (const auto& own = ammunition.effects[int(surface)])
        return *own;
    return table.used > 0 ? table.records.front().effects[int(surface)].value_or(AmmoEffectRow{}) : AmmoEffectRow{};
}

} // namespace

Fixed AmmoDef::speed() const
{
    // The product needs 64 bits, since a velocity of 32768 times 65536 already passes the 32-bit
    // limit. Multiplying before dividing keeps the fraction of a unit.
    return Fixed(std::int64_t(velocity) * kFixedOne / kPumpsPerSecond);
}

void ammodef_Load(std::string_view fileName)
{
    ammodef_Free();
    // A first pass over the file only counts blocks, because the table must have its full size
    // before reading starts.
    allocateTable(def_CountBlocks(fileName, "ammo").value_or(0));
    AmmoReader reader(fileName);
    def_ReadFile(
        fileName,
        [&reader](const DefTokens* line, int number) { return line && !reader.ammodef_ParseLine(*line, number); },
        kDefinitionKey);
    // This must follow the reading, which is what fills in roundItem.
    ammodef_EnableRoundModels();
}

void ammodef_Free()
{
    mem_FreeMem(table.records.data());
    // Clears the span and the count together, so that nothing reaches the freed records through
    // the table.
    table = {};
}

void ammodef_EnableRoundModels()
{
    for (const AmmoDef& ammunition : table.defined())
        if (ammunition.roundItem != 0)
            dcb_EnableItemType(ammunition.roundItem);
}

int ammodef_Count()
{
    return table.used;
}

const AmmoDef* ammodef_Get(int index)
{
    return table.used > 0 ? &table.records[table.holds(index) ? index : 0] : nullptr;
}

int ammodef_FindByName(std::string_view name)
{
    // Case is ignored, and of two definitions with the same name the first is found. A caller
    // cannot tell a miss from a match with record 0.
    for (int index = 0; index < table.used; ++index)
        if (str_EqualNoCase(table.records[index].name, name))
            return index;
    return 0;
}

int ammodef_IndexOf(const AmmoDef& ammunition)
{
    const std::span<AmmoDef> defined = table.defined();
    // Compares addresses, not contents, so a copy of a definition gives 0. The search avoids
    // subtracting pointers, which is undefined for one from outside the array.
    const auto found = std::ranges::find_if(defined, [&](const AmmoDef& record) { return &record == &ammunition; });
    return found == defined.end() ? 0 : int(found - defined.begin());
}

void ammodef_GetSurfaceEffect(const AmmoDef& ammunition, SurfaceClass surface, const SurfaceHit& hit)
{
    // As unsigned, a negative class becomes a huge number, so one comparison sends both -1 and 24
    // to the Object row.
    const AmmoEffectRow row =
        effectRow(ammunition, unsigned(surface) < kSurfaceClassCount ? surface : SurfaceClass::Object);
    if (row.sound)
        sound_PlayAt(row.sound, hit.position, hit.object);
    if (row.effect != 0)
        ptcl_SpawnEffectAt(hit.object, hit.trace ? &hit.trace->direction : nullptr, hit.position, row.effect);
    // A scar needs the exact polygon that was struck, so a hit without a trace leaves none.
    if (const RoundTrace* trace = hit.trace; trace && trace->polygon)
        scar_ApplyHit(hit.object, {hit.object, trace->hitDistance, trace->part, trace->polygon}, hit.position,
                      ammunition.scarType);

    // The light comes from this definition alone; unlike the effect rows, it is not borrowed from
    // the first. It is placed half its radius above the hit.
    if (const AmmoLight& light = ammunition.impactLight; light.radius != 0) {
        const DynLightHandle flash = dynlight_Create(geo_Raised(hit.position, light.radius / 2), light.radius,
                                                     light.colour, DynLightKind::Fading, ammunition.impactLightLife);
        dynlight_SetFlags(flash, DynLightFlag::LowGlow);
    }
}

SoundSet* ammodef_GetDirtImpactSound(int index)
{
    // Unlike ammodef_Get, an index outside the table does not fall back to the first definition
    // but gives null, as does a row without a sound.
    return table.holds(index) ? effectRow(table.records[index], SurfaceClass::Dirt).sound : nullptr;
}

// Sounds, effects and rows count as zero, since they differ from machine to machine.
std::uint32_t ammodef_ComputeCRC(int index)
{
    if (!table.holds(index))
        return 0;
    const AmmoDef& def = table.records[index];
    // Starts as zeros so that bytes never written are the same on each machine.
    std::array<std::byte, kRecordImageSize> image{};
    ByteWriter out(image);
    const auto words = [&out](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values)
            out.i32(value);
    };
    // Packs two 16-bit values into one word: pair(3, 2) is 131075.
    const auto pair = [](int low, int high) { return low | high << 16; };
    // The order and the zero words are part of what is compared; moving one changes the checksum
    // of every definition.
    words({int(def.flags.bits), def.velocity, def.penetration, def.maxAge, def.armAge, def.roundItem, def.error});
    words({def.drag, def.bulletMass, def.impactDamage, pair(int(def.killZone), def.blastDamage), def.spreadCount});
    words({def.blastMinRadius, def.blastMaxRadius, 0, 0, 0, 0, def.maxPitchRate, def.maxYawRate, def.boresightAngle});
    // The number of effect rows does count, though their contents do not, so a host with five rows
    // and a client with six disagree.
    words({def.climbAngle, def.climbTime, pair(def.heatRange, def.radarRange), 0, rowCount(def.effects), 0});
    words({pair(def.scorchId, def.scarType), def.moveLight.radius, int(def.moveLight.colour)});
    words({int(def.impactLight.colour), def.impactLight.radius, def.impactLightLife});
    out.text(def.name, 16);
    out.u8(def.secondaryAnim);
    out.u8(std::uint8_t(def.impactKind));
    return crc32_Compute(image);
}
