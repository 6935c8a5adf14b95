#include "core/files/scramble.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/ptl_file.h"
#include "effects/particles/special_systems.h"
#include "tests/fuzz/harness.h"

#include <cstdlib>

namespace {

// The tables of curves, each from its heading to the next.
std::vector<std::string_view> tableBlocks(std::string_view curves)
{
    constexpr std::string_view kHeading = "[tabledef]";
    std::vector<std::string_view> blocks;
    for (std::size_t start = curves.find(kHeading); start != curves.npos;) {
        const std::size_t next = curves.find(kHeading, start + kHeading.size());
        blocks.push_back(curves.substr(start, next == curves.npos ? curves.npos : next - start));
        start = next;
    }
    return blocks;
}

// A table's first lines, closed: a table is read up to its first missing line, and each line is read as the others are.
std::string firstLines(std::string_view table)
{
    constexpr std::string_view kCut = "tl3 =";
    const std::size_t cut = table.find(kCut);
    return cut == table.npos ? std::string(table) : std::string(table.substr(0, cut)) + "}\r\n";
}

// Each seed is a few blocks of the effects, as plain text, behind the curves that they may name. The curves are most
// of the text, and every input parses all of its text, so a seed carries only those whose names its blocks hold, and
// only the first seed holds them whole.
std::vector<Bytes> plainDefinitions()
{
    constexpr std::size_t kPieceSize = 1200;
    const auto plain = [](std::string_view name) {
        Bytes file = fuzzSampleFiles(name).at(0);
        file.erase(file.begin(), file.begin() + kScrambledPrefixSize);
        data_Unscramble(file, kDefinitionKey);
        return file;
    };
    const Bytes curves = plain("curves.ptl");
    const Bytes effects = plain("effects.ptl");
    const std::string_view effectsText = bytes_AsText(effects);
    std::vector<Bytes> seeds;
    for (std::size_t start = 0; start < effectsText.size(); start += kPieceSize) {
        const std::string_view piece = effectsText.substr(start, kPieceSize);
        std::string seed;
        for (const std::string_view table : tableBlocks(bytes_AsText(curves))) {
            constexpr std::string_view kId = "id = ";
            const std::size_t idAt = table.find(kId);
            if (idAt == table.npos)
                continue;
            const std::size_t idStart = idAt + kId.size();
            if (piece.find(table.substr(idStart, table.find(';', idStart) - idStart)) != piece.npos)
                seed += seeds.empty() ? std::string(table) : firstLines(table);
        }
        seed += piece;
        const ByteSpan bytes = bytes_OfText(seed);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}

// The manager is made once: making its pools and poisoning them took much of each input's time in this build. Each
// input leaves it as it was made. A block in each pool marks where the manager's own blocks end.
struct MadeManager {
    std::unique_ptr<ParticleManager> manager;
    std::array<std::pair<MemHeap*, void*>, 2> marks;
};

void markPools(MadeManager& made)
{
    made.marks = {{{&made.manager->particlePool, nullptr}, {&made.manager->wrapPool, nullptr}}};
    for (auto& [pool, mark] : made.marks)
        mark = mem_GetMemPool(*pool, 1, 8, "fuzz mark");
}

MadeManager& madeManager()
{
    static MadeManager made = [] {
        MadeManager fresh{ptclmgr_Construct(), {}};
        ptclsys_RegisterPhysics(*fresh.manager);
        ptclsys_RegisterTopAlign(*fresh.manager);
        markPools(fresh);
        return fresh;
    }();
    return made;
}

// Drops what an input made, in the order that the manager's end drops it. Nothing may then be left in the pools after
// the marks: a block left there would be lost for as long as the game runs.
void emptyManager(MadeManager& made)
{
    ParticleManager& manager = *made.manager;
    ptcllist_Clear(manager.instances);
    ptclmgr_ReleaseGraphics(manager);
    ptcllist_Clear(manager.graphics);
    ptcllist_Clear(manager.pages);
    ptcllist_Clear(manager.tableDefs);
    ptcllist_Clear(manager.particleDefs);
    ptcllist_Clear(manager.effectDefs);
    for (const auto& [pool, mark] : made.marks) {
        if (mem_FreeToMarkPool(*pool, mark) != 1)
            std::abort();
    }
    markPools(made);
}

} // namespace

FUZZ_TARGET(particle_definitions, plainDefinitions)
{
    MadeManager& made = madeManager();
    ParticleManager* const manager = made.manager.get();
    ptclmgr_LoadMemory(*manager, bytes_AsText(input), "input.ptl");

    EffectDef& everything = ptcllist_Append(manager->effectDefs, std::make_unique<EffectDef>(*manager));
    std::string written;
    for (const auto& definition : manager->particleDefs) {
        definition->Write(written);
        if (definition->Resolve() && everything.partNames.size() < kMaxEffectParticleDefs)
            everything.partNames.push_back(definition->id);
    }
    ptclmgr_ResolveAll(*manager);
    ptclmgr_SpawnInstance(*manager, &everything, {}, {1, 0, 0}, true);
    for (int tick = 0; tick < 4; ++tick)
        ptclmgr_TickAll(*manager, 0.1f);
    emptyManager(made);
}
