// Fuzzes the target that the environment variable FUZZ_TARGET names. Its corpus, which starts from the seeds, and any
// input that fails are kept under corpus/ in the build folder.

#include "app/floor_links.h"
#include "core/base/format.h"
#include "tests/fuzz/harness.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"
#include "tests/support/scripted.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const FuzzTarget* target = nullptr;

const FuzzTarget& chosenTarget()
{
    const char* name = std::getenv("FUZZ_TARGET");
    for (const FuzzTarget* candidate : fuzzTargets()) {
        if (name && candidate->name == name)
            return *candidate;
    }
    std::fputs("Set FUZZ_TARGET to one of:\n", stderr);
    for (const FuzzTarget* candidate : fuzzTargets())
        std::fputs(str_Format("  %s\n", candidate->name).c_str(), stderr);
    std::exit(EXIT_FAILURE);
}

std::string seedCorpus()
{
    const std::string corpus = str_Format("%s/corpus/%s", buildFolder(), target->name);
    int number = 0;
    for (const Bytes& seed : target->seeds())
        writeFile(str_Format("%s/seed-%d", corpus, number++), seed);
    return corpus;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    target = &chosenTarget();
    main_ConnectFloors();

    // Inputs to run again are named relative to the folder that is about to be left.
    static std::vector<std::string> arguments(*argv, *argv + *argc);
    bool hasInputs = false;
    for (std::string& argument : std::span(arguments).subspan(1)) {
        if (!argument.starts_with('-')) {
            argument = std::filesystem::absolute(argument);
            hasInputs = true;
        }
    }

    isolateFromDesktop();
    static const ScratchFolder scratch;
    startBaseServices();
    fuzzPrepare();
    const std::string corpus = seedCorpus();
    arguments.insert(arguments.begin() + 1, "-artifact_prefix=" + corpus + '-');
    if (!hasInputs)
        arguments.push_back(corpus);

    static std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    *argc = int(pointers.size());
    pointers.push_back(nullptr);
    *argv = pointers.data();
    return 0;
}

// The boxes that an input showed are forgotten with it: kept, they would pile up for as long as the fuzzing goes on,
// and libFuzzer would take every input that shows one for a leak and search the heap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    target->run(std::as_bytes(std::span(data, size)));
    scripted::forgetShownBoxes();
    return 0;
}
