#include "tests/support/game_files.h"

#include "core/base/fixed_matrix.h"
#include "core/files/archive.h"
#include "platform/files.h"
#include "sample/formats/packing.h"
#include "tests/support/folders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void require(bool done, std::string_view what)
{
    if (done)
        return;
    std::fprintf(stderr, "Cannot prepare %s\n", std::string(what).c_str());
    std::abort();
}

} // namespace

void startBaseServices()
{
    require(mem_Init() && mem_InitHeap2() && mem_InitHeap3(), "the heaps");
    math_InitSinTable();
}

void resetFileLayer()
{
    res_CloseArchive();
    file_Init();
}

void writeFile(std::string_view name, ByteSpan bytes)
{
    if (const std::size_t separator = name.find_last_of("/\\"); separator != name.npos)
        platform::makeFolder(name.substr(0, separator));
    // Some file systems put a file's old contents on the disk before it is cut short, and the writer waits for that;
    // a new file costs nothing of the sort. The fuzz targets write a file for each input.
    platform::removeFile(name);
    platform::File file = platform::File::create(name);
    require(file && file.write(bytes) == std::ssize(bytes), name);
}

void writeFile(std::string_view name, std::string_view text)
{
    writeFile(name, bytes_OfText(text));
}

void writePackedText(std::string_view name, std::string_view text)
{
    const std::optional<Bytes> packed = sample::packText(name, text, false);
    require(packed.has_value(), name);
    writeFile(name, *packed);
}

std::string readTextFile(std::string_view name)
{
    return platform::readTextFile(name).value_or("");
}

void useSampleData()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(sampleDataFolder())) {
        if (entry.path().filename() != kResourceArchiveName)
            fs::copy(entry, entry.path().filename(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    require(res_OpenArchive(kResourceArchiveName, "", sampleDataFolder()) == ArchiveSetResult::Open, "the sample data");
    file_SetLooseFirst(true);
}
