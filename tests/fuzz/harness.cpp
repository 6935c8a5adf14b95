/*
 * Collects the fuzz targets as they are constructed and supplies their seeds and input files. Each
 * FuzzTarget stores its own address in one shared list, so a target has to live as long as that
 * list is used. Seeds come from a target's own function or from pattern matches in the sample
 * data, which needs the archive in slot 0 to be loaded first.
 */
#include "tests/fuzz/harness.h"

#include "core/files/archive.h"
#include "graphics/brelk/font_file.h"
#include "platform/files.h"
#include "sample/formats/font.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"

#include <algorithm>

namespace {

std::vector<const FuzzTarget*>& registry()
{
    // Made at the first call, so static targets in other source files can register in whatever
    // order they are constructed.
    static std::vector<const FuzzTarget*> targets;
    return targets;
}

bool matchesAny(std::string_view name, std::string_view patterns)
{
    while (!patterns.empty()) {
        // The last pattern has no blank after it, so npos is clamped to what remains: "*.dds
        // *.tga" gives lengths 5 and 5, and then the text is empty.
        const std::size_t length = std::min(patterns.find(' '), patterns.size());
        if (platform::matchesPattern(name, patterns.substr(0, length)))
            return true;
        patterns.remove_prefix(std::min(length + 1, patterns.size()));
    }
    return false;
}

} // namespace

FuzzTarget::FuzzTarget(std::string_view targetName, Run body, const char* patterns)
    : name(targetName), run(body), seedPatterns(patterns)
{
    registry().push_back(this);
}

FuzzTarget::FuzzTarget(std::string_view targetName, Run body, MakeSeeds seedMaker)
    : name(targetName), run(body), makeSeeds(seedMaker)
{
    registry().push_back(this);
}

std::vector<Bytes> FuzzTarget::seeds() const
{
    return makeSeeds ? makeSeeds() : fuzzSampleFiles(seedPatterns);
}

std::string_view fuzzFile(std::string_view name, ByteSpan input)
{
    writeFile(name, input);
    return name;
}

namespace {

struct SampleFile {
    std::string name;
    Bytes bytes;
};

std::vector<SampleFile> namedSampleFiles(std::string_view patterns)
{
    std::vector<SampleFile> files;
    const PffArchive& archive = *file_GetArchiveSlot(0);
    for (const PffEntry& entry : archive.entries) {
        if (matchesAny(entry.name, patterns)) {
            SampleFile& file = files.emplace_back(SampleFile{std::string(entry.name), Bytes(entry.size)});
            pff_LoadIntoBuffer(entry.name, file.bytes, archive);
        }
    }
    // Loose files follow the archived ones, and a name found in both is listed twice.
    for (const platform::FolderEntry& entry : platform::listFolder(sampleDataFolder())) {
        if (!entry.isFolder && matchesAny(entry.name, patterns))
            files.push_back({entry.name, platform::readFile(sampleDataFolder() + '/' + entry.name).value()});
    }
    return files;
}

} // namespace

std::vector<Bytes> fuzzSampleFiles(std::string_view patterns)
{
    std::vector<Bytes> files;
    for (SampleFile& file : namedSampleFiles(patterns))
        files.push_back(std::move(file.bytes));
    return files;
}

void fuzzUseFontsWithoutPages()
{
    // The initializer runs at the first call alone, so the fonts go into the folder that is
    // current then, and later calls write nothing.
    static const bool written = [] {
        for (const SampleFile& file : namedSampleFiles("*.fnt")) {
            if (std::optional<FontData> font = brelk_ReadFontFile(file.bytes)) {
                font->pages.clear();
                writeFile(file.name, sample::writeFont(*font));
            }
        }
        return true;
    }();
    (void)written;
}

const std::vector<const FuzzTarget*>& fuzzTargets()
{
    return registry();
}

void fuzzPrepare()
{
    resetFileLayer();
    useSampleData();
}
