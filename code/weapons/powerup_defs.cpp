// Reads "powerup.def" and keeps its definitions for the mission.

#include "core/base/error_log.h"
#include "core/base/memory.h"
#include "core/files/def_reader.h"
#include "weapons/actions.h"
#include "weapons/def_report.h"
#include "weapons/powerup.h"
#include "weapons/weapon_def.h"

namespace {

// A file with 70 blocks is logged and gets 64 records, and powerup_CreateActions drops the
// definitions that no longer fit.
constexpr int kMaxPowerUpDefs = 64;
constexpr int kAllWeapons = -1;

constexpr NamedValue<int PowerUpDef::*> kIntegerKeywords[] = {
    {"respawn_time", &PowerUpDef::respawnTime},
    {"hp", &PowerUpDef::health},
    {"mana", &PowerUpDef::mana},
};

constexpr NamedValue<ActionDef * PowerUpDef::*> kActionNames[] = {
    {"pickup", &PowerUpDef::pickupAction},
    {"respawn", &PowerUpDef::respawnAction},
};

// The records belong to this table until powerup_FreeDefs releases them; only the first "used" of
// them hold definitions.
struct PowerUpTable {
    std::span<PowerUpDef> records;
    int used = 0;
} table;

// An action already known by this name is returned as it is, with whatever function it has; the
// function is set only on one added here. Null when none could be added.
ActionDef* sharedAction(std::string_view name, PowerUpActionFn function)
{
    if (ActionDef* known = action_Find(name))
        return known;
    ActionDef* added = action_FindOrAdd(name);
    if (added)
        added->powerUpFunction = function;
    return added;
}

// Works on a copy, so the defaults filled in below do not touch the reader's definition.
// Definitions that name no action of their own share one pick-up and one respawn action.
void powerup_CreateActions(PowerUpDef staged)
{
    if (table.used == std::ssize(table.records))
        return;
    if (!staged.pickupAction)
        staged.pickupAction = sharedAction("powerup_pickup", powerup_pickup);
    if (!staged.respawnAction)
        staged.respawnAction = sharedAction("powerup_respawn", powerup_respawn);
    table.records[table.used++] = staged;
}

// Keeps its place between lines: outside a block, in a definition, or in an action nested in a
// definition. inAction is set only while open holds a value, which the action branches rely on
// when they read open->name.
class PowerUpReader {
public:
    explicit PowerUpReader(std::string_view fileName) : place{fileName} {}

    void powerup_ParseDef(const DefTokens& line, int lineNumber)
    {
        place.lineNumber = lineNumber;
        if (line.is(0, "powerup"))
            openDefinition(line);
        else if (line.is(0, "end"))
            closeBlock(line);
        else if (inAction)
            action_ParseLine(line, open->name, ActionKind::PowerUp);
        else if (open)
            readKeyword(line);
    }

private:
    void report(std::string_view message, std::string_view word = {}, std::string_view parameter = {}) const
    {
        def_Report(place, open ? open->name.view() : "", message, word, parameter);
    }

    void openDefinition(const DefTokens& line)
    {
        if (open)
            report("definition missing end", "powerup");
        else
            open.emplace().name = line[1];
    }

    void closeBlock(const DefTokens& line)
    {
        // The inner block closes first: an "end" in an action leaves the definition open for a
        // second one.
        if (inAction) {
            report("loaded action", action_GetCurrent() ? action_GetCurrent()->name.view() : "");
            action_ParseLine(line, open->name, ActionKind::PowerUp);
            inAction = false;
        } else if (open) {
            report("loaded");
            powerup_CreateActions(*open);
            open.reset();
        } else {
            report("definition missing start", "end");
        }
    }

    void readKeyword(const DefTokens& line)
    {
        if (const auto integer = def_FindValue(kIntegerKeywords, line[0]))
            (*open).** integer = line.asInt(1);
        else if (line.is(0, "action"))
            openAction(line);
        else if (line.is(0, "weapon"))
            readWeapon(line);
        else if (line.is(0, "ammo"))
            readAmmunition(line);
        else
            report("unrecognized token", line[0]);
    }

    void openAction(const DefTokens& line)
    {
        const auto field = def_FindValue(kActionNames, line[1]);
        if (!field)
            return report("Invalid for powerup", "action", line[1]);
        // The line must be parsed before action_GetCurrent is read, for the field is to hold the
        // action that this line opens.
        action_ParseLine(line, open->name, ActionKind::PowerUp);
        (*open).** field = action_GetCurrent();
        inAction = true;
    }

    void readWeapon(const DefTokens& line)
    {
        if (const WeaponDef* weapon = weapon_FindByNameOrZero(line[1]))
            open->weapon = weapon_IndexOf(weapon);
        else if (line.is(1, "all"))
            open->weapon = kAllWeapons;
        else
            report("Weapon not found", line[0], line[1]);
    }

    void readAmmunition(const DefTokens& line)
    {
        // Class 0 doubles as "not found", so this keyword cannot give amounts of it.
        if (const int ammoClass = weapon_AmmoClassByName(line[1]); ammoClass != 0)
            open->ammo[ammoClass] = line.asInt(2);
        else
            report("ammo class error", line[0]);
    }

    DefPlace place;
    // Reaches the table only at its "end"; one still open when the file runs out is dropped.
    std::optional<PowerUpDef> open;
    bool inAction = false;
};

void allocateTable(int count)
{
    if (count > kMaxPowerUpDefs)
        errlog_Write("code\\weapons\\powerup Attempted to allocate too many PowerUp Defs");
    if (count == 0)
        return;
    table.records = mem_NewArray<PowerUpDef>(std::min(count, kMaxPowerUpDefs), "PowerUp Defs");
    if (table.records.empty())
        errlog_Write("code\\weapons\\powerup Could not allocate memory for PowerUp Defs");
}

} // namespace

// Reads the file twice, first to count the blocks and size the table, then to fill it. The old
// definitions go first, so a missing file leaves the table empty.
int powerup_AllocDefs(std::string_view fileName)
{
    powerup_FreeDefs();
    const std::optional<int> count = def_CountBlocks(fileName, "powerup");
    if (!count)
        return kDefFileMissing;
    allocateTable(*count);

    PowerUpReader reader(fileName);
    const auto readLine = [&reader](const DefTokens* line, int number) {
        if (line)
            reader.powerup_ParseDef(*line, number);
        return 0;
    };
    def_ReadFile(fileName, readLine, kDefinitionKey);
    action_AbandonBlock();
    return 0;
}

// Pointers from powerup_FindDef point into the records and must not be used after this.
void powerup_FreeDefs()
{
    mem_FreeMem(table.records.data());
    table = {};
}

// Ignores case; of two definitions with the same name, the earlier one is found.
PowerUpDef* powerup_FindDef(std::string_view name)
{
    for (PowerUpDef& definition : table.records.first(table.used))
        if (str_EqualNoCase(definition.name, name))
            return &definition;
    return nullptr;
}
