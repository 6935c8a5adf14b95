/*
 * Runs the compiled mission script against the game. Each run copies the player's state, the music
 * variables and the nearest character that is not dead into cells of wac_Store, steps through the
 * instructions, which work on those cells, and then copies a chosen few back. wac_Load has to come
 * before the first wac_Tick, since it compiles the two sources and resets the counters, and it
 * ends with a run of its own. After that wac_Tick counts pumps and starts a run at every 64th.
 */
#include "mission/script/runtime.h"

#include "audio/music.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "mission/script/compiler.h"
#include "mission/script/script_sound.h"
#include "mission/script/store.h"
#include "models/anim_id.h"
#include "render/environment/env_transitions.h"
#include "world/character_hooks.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/unit_state.h"

namespace {

constexpr std::uint32_t kPumpsPerRun = 64;
constexpr std::uint32_t kRandomSeed = 0x12333333;

// Read in both directions: describeNearest copies these flags into cells and updateNearest copies
// the cells back, so a row added here works both ways.
constexpr struct {
    ScriptCell NearCells::*cell;
    UnitFlag flag;
} kNearFlags[] = {
    {&NearCells::blind, UnitFlag::Blind},
    {&NearCells::guard, UnitFlag::Sitting},
    {&NearCells::coward, UnitFlag::Stationary},
    {&NearCells::flying, UnitFlag::Flying},
};

// Returns the distance to it, or twice the visibility when there is nobody.
Fixed findNearest(const WorldObject* player)
{
    const Fixed visibility = env_State.viewDistance.current;
    Fixed least = 2 * visibility;
    wac_Store.nearest = nullptr;
    if (!player)
        return least;

    const FixedVec3& here = player->pose.position;
    for (WorldObject& other : obj_Store.characters) {
        const FixedVec3& there = other.pose.position;
        // The cube test borrows the player's own height, so only x and y count there. Height still
        // enters the distance below: with a visibility of 100, somebody 250 straight overhead is
        // inside the cube, but is not below the starting 200 and is passed over.
        if (!other.inUse() || other.has(ObjectFlag::Dead) || obj_ItemId(other) == 0 || &other == player ||
            !geo_WithinCube(here, {there.x, there.y, here.z}, visibility))
            continue;
        if (const Fixed distance = math_ApproxDistPoints(here, there); distance < least) {
            least = distance;
            wac_Store.nearest = &other;
        }
    }
    return least;
}

void describeNearest(const WorldObject& character, NearCells& near)
{
    near.id = wac_ObjectHandle(&character);
    near.health = character.health;
    near.type = obj_ItemId(character);
    near.missionId = character.id;
    near.move = int(character.soldier.animation);
    near.mode = int(obj_GetStateWord(character));
    if (const UnitState* unit = character.unit) {
        near.route = unit->route.route;
        near.target = wac_ObjectHandle(unit->target);
        for (const auto& [cell, flag] : kNearFlags)
            near.*cell = unit->flags.has(flag);
    }
}

void wac_PreRun()
{
    const WorldObject* player = player_State.object;
    wac_Store.health = player ? player->health : 0;
    wac_Store.mana = player ? player->secondCondition : 0;
    for (auto& [index, cell] : wac_Store.program.musicVariables)
        cell = music_GetVariable(index).value_or(0);

    // Assigning the whole struct zeroes the other cells, so with nobody near, the script reads a
    // NearID of 0 and a distance of twice the visibility.
    wac_Store.near = {.distance = fixed_ToUnits(findNearest(player))};
    if (wac_Store.nearest)
        describeNearest(*wac_Store.nearest, wac_Store.near);
}

void updateNearest(WorldObject& character, const NearCells& near)
{
    if (!animmap_AnimName(AnimId(near.move)).empty())
        character.soldier.animation = AnimId(near.move);
    if (UnitState* unit = character.unit) {
        // Zero is let through, while any other number must lead to an object in use; a stale
        // handle leaves the target alone.
        if (near.target == 0 || wac_Object(near.target))
            unit->target = wac_Object(near.target);
        for (const auto& [cell, flag] : kNearFlags)
            unit->flags.set(flag, near.*cell != 0);
    }
}

// Only a changed health is written back, or it would undo what the run's own actions did to the player.
void writeBack(ScriptCell healthBefore)
{
    if (WorldObject* player = player_State.object) {
        if (wac_Store.health != healthBefore)
            player->health = std::int16_t(wac_Store.health);
        player->secondCondition = std::int16_t(wac_Store.mana);
    }
    for (const auto& [index, cell] : wac_Store.program.musicVariables)
        music_SetVariable(index, cell);
    // Looked at again because the run's actions may have killed or removed this character since
    // wac_PreRun chose it.
    if (wac_Store.nearest && wac_Store.nearest->inUse() && !wac_Store.nearest->has(ObjectFlag::Dead))
        updateNearest(*wac_Store.nearest, wac_Store.near);
}

void call(const ScriptInstruction& instruction)
{
    using enum ScriptInstruction::Link;
    // The word runs before its link is considered, so its side effects happen even when And or Or
    // could no longer change the result. The links work on bits: 2 And 1 gives 0.
    ScriptCell value = instruction.word->run(instruction.arguments);
    if (instruction.inverted)
        value = !value;

    ScriptCell& result = wac_Store.result;
    switch (instruction.link) {
    case None: result = value; break;
    case And: result &= value; break;
    case Or: result |= value; break;
    case Xor: result ^= value; break;
    }
}

// Jumps only go forward, so a run always ends. The result carries over from one rule to the next.
void wac_Run()
{
    using enum ScriptInstruction::Kind;
    wac_PreRun();
    wac_Store.result = 0;
    wac_Store.rule = 0;
    const ScriptCell healthBefore = wac_Store.health;

    const std::vector<ScriptInstruction>& code = wac_Store.program.code;
    for (std::size_t next = 0; next < code.size();) {
        // Moving next on first lets a jump simply overwrite it. With a Then at 4 whose operand is
        // 8, a result of 0 continues at 8 and any other at 5. An Else that is reached after those
        // actions jumps past the other branch.
        const ScriptInstruction& instruction = code[next++];
        if (instruction.kind == RuleStart)
            wac_Store.rule = int(instruction.operand);
        else if (instruction.kind == Call)
            call(instruction);
        else if (instruction.kind == Then && wac_Store.result != 0)
            wac_Store.ruleTimes[wac_Store.rule] = wac_Store.ticks;
        else
            next = instruction.operand;
    }
    writeBack(healthBefore);
}

// A mission need not have a script, but one that is there and empty has lost what it held.
void compileFile(std::string_view fileName)
{
    if (const HeapBytes file = file_LoadFileEx(fileName); file.size() != 0)
        wac_Compile(fileName, bytes_AsText(file.bytes()));
    else if (file_Exists(fileName))
        file_ReportDamaged(fileName, "this script is empty");
}

} // namespace

void wac_Load()
{
    wac_Free();
    compileFile("game.wac");
    compileFile(str_WithExtension(game_Settings.missionFile, "wac"));

    // Filled before the run below, which may already pass rules at tick 0; -1 keeps those apart
    // from rules that have not passed.
    wac_Store.ruleTimes.fill(kNeverFired);
    wac_Store.locals = {};
    // Globals outlive a load while keepWeapons is set; locals never do.
    if (!gameloop_State.keepWeapons)
        wac_Store.globals = {};
    wac_Store.ticks = 0;
    wac_Store.pumps = 0;
    // The same seed at each load gives the same numbers again for the same sequence of calls.
    wac_Store.random = kRandomSeed;
    wac_Run();
}

void wac_Free()
{
    wac_StopSound();
    wac_Store.program = {};
}

void wac_Tick()
{
    // wac_Load ran the script with pumps at 0, so the next run comes 64 pumps later, as tick 1.
    if (++wac_Store.pumps % kPumpsPerRun != 0)
        return;
    ++wac_Store.ticks;
    wac_Run();
}
