/*
 * Feeds damaged mission data to its readers and, for most kinds, runs what was loaded, so that bad
 * values are also met in use. Triggers, scripts, dialogues and cinematics load into global state,
 * so their targets free or clear it before the next input. Seeds are built with the game's own
 * writers or taken from the sample files.
 */
#include "core/files/def_reader.h"
#include "mission/cinematic/cin_file.h"
#include "mission/cinematic/timeline.h"
#include "mission/dialogue.h"
#include "mission/save/save_file.h"
#include "mission/script/runtime.h"
#include "mission/triggers.h"
#include "tests/fuzz/harness.h"
#include "world/game_settings.h"
#include "world/object_store.h"
#include "world/trigger_records.h"

namespace {

// An empty world for as long as it lives. The arrays are large, so they stay allocated from one input to the next and
// are only cleared.
struct EmptyWorld {
    EmptyWorld()
    {
        if (obj_Store.block.empty())
            obj_AllocArrays();
    }
    ~EmptyWorld() { obj_ClearArrays(); }
};

// One event for each kind of action, behind conditions of each category.
std::vector<Bytes> triggerSeeds()
{
    constexpr int kEvents = 35;
    ByteWriter out;
    // The three counts come first, then the records in the order events, conditions, actions.
    for (int table = 0; table < 3; ++table)
        out.i32(kEvents);
    for (std::uint32_t i = 0; i < kEvents; ++i)
        trig_WriteRecord(out, TrigEvent{{}, i, i, 0, 0, 0, 0, false, 1, 1});
    // Categories repeat every 8 conditions while the tests run on: condition 10 has category 2 and
    // test 10.
    for (int i = 0; i < kEvents; ++i)
        trig_WriteRecord(out, TrigCondition{TrigConditionFlag::Invert, TrigCategory(i % 8), TrigTest(i), 3, 1, 1});
    for (int i = 0; i < kEvents; ++i)
        trig_WriteRecord(out, TrigAction{TrigActionKind(i), i, 3, 1, 1, 1, 1});
    return {out.take()};
}

std::vector<Bytes> cinematicSeeds()
{
    std::vector<Bytes> seeds;
    for (Bytes& file : fuzzSampleFiles("*.cin")) {
        // The target reads its input as plain text, so the seeds are restored here.
        const ByteSpan text = bytes_OfText(def_RestoreText(file, kDefinitionKey));
        seeds.emplace_back(text.begin(), text.end());
    }
    return seeds;
}

std::vector<Bytes> savedGameSeeds()
{
    const auto game = std::make_unique<SavedGame>();
    game->objects.resize(2);
    game->triggers.events.resize(1);
    game->triggers.conditions.resize(1);
    game->triggers.actions.resize(1);
    game->doorStates.resize(4);
    game->sides.resize(2);
    game->thrown.resize(1);
    return {save_Encode(*game)};
}

} // namespace

FUZZ_TARGET(triggers, triggerSeeds)
{
    // Declared first, so the objects are cleared after the trigger tables are freed.
    const EmptyWorld world;
    trig_LoadTables(input);
    trig_RunStartEvents();
    for (int slice = 0; slice < 8; ++slice)
        trig_UpdateSlice();
    trig_FreeTables();
}

FUZZ_TARGET(mission_script, "*.wac")
{
    const EmptyWorld world;
    game_Settings.missionFile = fuzzFile("input.wac", input);
    wac_Load();
    wac_Free();
}

FUZZ_TARGET(dialogues, "*.dbf")
{
    dlg_LoadDialogFile(fuzzFile("input.dbf", input));
    // Line -1 tries an index below zero.
    for (int line = -1; line < 3; ++line)
        dlg_PlayForObject(0, "dlg001", line);
    dlg_Free();
}

FUZZ_TARGET(cinematics, cinematicSeeds)
{
    def_ReadText(bytes_AsText(input), cine_ParseKeyword);
    // The loop has no step of its own: cine_TickEvents has to advance the tick, from -1 up to 800.
    for (cine_State.tick = -1; cine_State.tick < 800;)
        cine_TickEvents();
    for (const auto& event : cine_State.events)
        event->write();
    cine_ClearEvents();
}

FUZZ_TARGET(saved_games, savedGameSeeds)
{
    // A null result means that the input was refused, so only a decoded game is encoded again.
    if (const std::unique_ptr<SavedGame> game = save_Decode(input))
        save_Encode(*game);
}
