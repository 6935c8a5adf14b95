/*
 * Fuzzes the readers of archives, text tables and definition files. Each target puts the input
 * into a file, loads it by name, and then asks for what was found in it, since damage may show
 * only when an entry is used. Several requests are meant to miss or to run past the end.
 */
#include "core/files/archive.h"
#include "core/files/cfg_file.h"
#include "core/files/def_reader.h"
#include "core/files/text_table.h"
#include "sample/formats/archive.h"
#include "sample/formats/packing.h"
#include "tests/fuzz/harness.h"
#include "tests/support/bytes.h"

#include <array>

namespace {

constexpr std::string_view kSections = "[CREDITS]\nRATE = 1.5\nTEXT = one, 2 ; both\nTEXT = -3\n[EMPTY]\n";

// The sample archive is too large to mutate usefully.
std::vector<Bytes> archiveSeeds()
{
    return {sample::writeArchive({{"b.txt", bytesOf("plain")}, {"A.DEF", bytesOf("scrambled"), true}, {"empty", {}}})};
}

std::vector<Bytes> sectionedSeeds()
{
    std::vector<Bytes> seeds = fuzzSampleFiles("charattr.def *.kda");
    seeds.push_back(*sample::packText("text.def", kSections));
    seeds.push_back(*sample::packText("compiled.kda", kSections));
    return seeds;
}

// Going up to and including count also asks for the token just past the last one. The tokens may
// be null, which ends the loop at once.
int readEveryToken(const DefTokens* tokens, int)
{
    for (int i = 0; tokens && i <= tokens->count; ++i)
        tokens->asFloat(i);
    return 0;
}

} // namespace

FUZZ_TARGET(archive, archiveSeeds)
{
    PffArchive* archive = pff_Open(fuzzFile("input.pff", input));
    if (!archive)
        return;
    std::array<std::byte, 16> buffer;
    for (const PffEntry& entry : archive->entries) {
        pff_LoadFile(entry.name, *archive);
        pff_LoadIntoBuffer(entry.name, buffer, *archive);
        pff_OpenFile(entry.name, *archive);
        // Four bytes before the end, the read into 16 bytes asks for more than is left. In an
        // entry of no bytes, such as the seed named empty, the position lies before the start.
        pff_Seek(-4, SeekFrom::End, *archive);
        pff_Read(buffer, *archive);
    }
    pff_Close(archive);
}

FUZZ_TARGET(text_table, "gameerr.bin keyhelp.bin")
{
    TextTable* table = textmgr_Load(fuzzFile("input.bin", input), kMenuTextTag);
    for (int i = 0; i < textmgr_GetCount(table); ++i)
        textmgr_Find(table, textmgr_GetEntry(table, i), textmgr_GetName(table, i));
    textmgr_Find(table, "Keys", "missing");
    mem_FreeMem(table);
}

FUZZ_TARGET(definition_lines, "*.def *.trn *.cfg *.txt")
{
    const std::string_view name = fuzzFile("input.def", input);
    // The same bytes are read under both keys, so an input can get past either one.
    def_ReadFile(name, readEveryToken, kPlainTextKey);
    def_ReadFile(name, readEveryToken, kDefinitionKey);
    file_ReadLines(name, readEveryToken);
}

FUZZ_TARGET(definition_sections, sectionedSeeds)
{
    CfgFile file;
    cfg_LoadFile(fuzzFile("input.def", input), file);
    for (const CfgLabel& label : file.labels) {
        // The label is looked up before its keys, which are then asked for without naming a label.
        cfg_FindLabel(label.name, file);
        for (const CfgElement& element : label.elements) {
            cfg_GetString(element.key, file);
            cfg_GetCurrentValue(element.key, 2, file);
        }
    }
}
