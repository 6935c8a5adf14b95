#include "core/files/scramble.h"
#include "effects/particles/particle_manager.h"
#include "effects/particles/ptl_file.h"
#include "effects/particles/special_systems.h"
#include "tests/fuzz/harness.h"

namespace {

// Each seed is the curves and a few blocks of the effects, as plain text.
std::vector<Bytes> plainDefinitions()
{
    constexpr std::size_t kPieceSize = 6000;
    const auto plain = [](std::string_view name) {
        Bytes file = fuzzSampleFiles(name).at(0);
        file.erase(file.begin(), file.begin() + kScrambledPrefixSize);
        data_Unscramble(file, kDefinitionKey);
        return file;
    };
    const Bytes curves = plain("curves.ptl");
    const Bytes effects = plain("effects.ptl");
    std::vector<Bytes> seeds;
    for (std::size_t start = 0; start < effects.size(); start += kPieceSize) {
        Bytes& seed = seeds.emplace_back(curves);
        seed.insert(seed.end(), effects.begin() + start,
                    effects.begin() + std::min(start + kPieceSize, effects.size()));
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
