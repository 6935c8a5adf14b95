#pragma once

// A fuzz target is a few lines that hand `input` to a reader:
//
//     FUZZ_TARGET(beacons, "*.bcn")
//     {
//         beacon_Load(fuzzFile("input.bcn", input));
//     }
//
// Its seeds are the sample data's files that match the patterns (separated by blanks), or what a function returns.
// It runs in a scratch folder with the heaps started and the sample archive open, loose files first, and should free
// what it loads. `fuzz_replay` runs every seed, whole and damaged, as a test. To fuzz one target:
//
//     cmake --preset fuzz && cmake --build --preset fuzz --target korvane_fuzz
//     FUZZ_TARGET=beacons build/fuzz/korvane_fuzz -max_total_time=60
//
// and all of them, 10 minutes each: tools/fuzz-all (its header says more).

#include "core/base/bytes.h"

#include <string_view>
#include <vector>

struct FuzzTarget {
    using Run = void (*)(ByteSpan input);
    using MakeSeeds = std::vector<Bytes> (*)();

    FuzzTarget(std::string_view name, Run run, const char* seedPatterns);
    FuzzTarget(std::string_view name, Run run, MakeSeeds makeSeeds);

    std::vector<Bytes> seeds() const;

    std::string_view name;
    Run run;
    std::string_view seedPatterns;
    MakeSeeds makeSeeds = nullptr;
};

#define FUZZ_TARGET(name, seeds)                                                                                       \
    static void fuzz_##name(ByteSpan input);                                                                           \
    static const FuzzTarget fuzzTarget_##name(#name, fuzz_##name, seeds);                                              \
    static void fuzz_##name(ByteSpan input)

// Writes the input as a loose file and returns its name.
std::string_view fuzzFile(std::string_view name, ByteSpan input);

// The sample data's files, archived or loose, that match one of the patterns.
std::vector<Bytes> fuzzSampleFiles(std::string_view patterns);

// Puts loose copies of the sample fonts, which are found first, in the current folder: their glyphs without the pages
// of pixels. Menus load their fonts every time, and reading the pages would take most of each input's time; the fonts
// target reads whole fonts.
void fuzzUseFontsWithoutPages();

const std::vector<const FuzzTarget*>& fuzzTargets();

// Prepares the current folder and the file layer for a target.
void fuzzPrepare();
