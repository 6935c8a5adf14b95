#include "core/files/scramble.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/ptl_file.h"
#include "effects/particles/special_systems.h"
#include "tests/fuzz/harness.h"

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

// Each seed is a few blocks of the effects, as plain text, behind the curves that they may name. The curves are most
// of the text, and every input parses all of its text, so a seed carries only those whose names its blocks hold.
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
                seed += table;
        }
        seed += piece;
        const ByteSpan bytes = bytes_OfText(seed);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}

} // namespace

FUZZ_TARGET(particle_definitions, plainDefinitions)
{
    const std::unique_ptr<ParticleManager> manager = ptclmgr_Construct();
    ptclsys_RegisterPhysics(*manager);
    ptclsys_RegisterTopAlign(*manager);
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
}
