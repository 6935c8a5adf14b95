/*
 * Supplies the functions a music script can import by name. Each takes the top two words of the
 * script's stack and returns one word, which callImport() pushes while the arguments stay where
 * they are. Some pass volumes on to the music stream, and others test or change flag words in the
 * script's memory.
 */
#include "audio/music_script.h"

#include "audio/music.h"

#include <bit>

namespace {

// The seed is fixed, so the sequence is the same after each launch. It carries on from one script
// to the next.
std::uint32_t randomState = 0xBABEFACE;

std::int32_t echo(ScriptArguments)
{
    return 0;
}

std::int32_t randomBetween(ScriptArguments range)
{
    randomState = std::rotl(std::rotl(randomState, 11) + randomState, 2);
    // Both ends are included: 1 and 6 give a span of 6 and results from 1 to 6. A top one less
    // than below gives a span of 0, which must not reach the remainder.
    const std::int32_t span = range.top - range.below + 1;
    return span == 0 ? range.below : range.below + std::int32_t(randomState & 0xFFFF) % span;
}

std::int32_t setVolume(ScriptArguments arguments)
{
    music_SetTrackVolume(arguments.top);
    return 0;
}

std::int32_t setTargetVolume(ScriptArguments arguments)
{
    music_SetTargetVolume(arguments.top);
    return 0;
}

// The flag functions take a mask and, on top of it, the address of a word.
std::int32_t flagWord(ScriptArguments arguments)
{
    return script_ReadWord(std::uint32_t(arguments.top));
}

std::int32_t setFlags(ScriptArguments arguments)
{
    script_WriteWord(std::uint32_t(arguments.top), flagWord(arguments) | arguments.below);
    return 0;
}

std::int32_t clearFlags(ScriptArguments arguments)
{
    script_WriteWord(std::uint32_t(arguments.top), flagWord(arguments) & ~arguments.below);
    return 0;
}

std::int32_t areFlagsSet(ScriptArguments arguments)
{
    // Each flag in the mask must be set: mask 6 passes with word 7 but not with word 4. An empty
    // mask passes.
    return (flagWord(arguments) & arguments.below) == arguments.below ? -1 : 0;
}

std::int32_t areFlagsClear(ScriptArguments arguments)
{
    return (flagWord(arguments) & arguments.below) == 0 ? -1 : 0;
}

constexpr ScriptBuiltin kBuiltins[] = {
    {"GEcho", echo},    {"GGRnd", randomBetween}, {"GSV", setVolume},      {"GSDV", setTargetVolume},
    {"FSet", setFlags}, {"FClear", clearFlags},   {"FIsSet", areFlagsSet}, {"FIsClear", areFlagsClear},
};

} // namespace

std::span<const ScriptBuiltin> script_MusicBuiltins()
{
    return kBuiltins;
}
