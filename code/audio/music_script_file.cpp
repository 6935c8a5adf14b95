// Header: "SCR0", u32 spare, u32 module count, u32 offset of the module offsets, u32 import count, u32 offset of the
// import names, u32 offset of room for the bound imports.
// Import name: u8 size of the whole entry, then the terminated name.
// Module: 8 spare bytes, char name[16], then u32 each: global size, frame size, code, entry table, entry count, start
// entry, constant table, constant count, spare, offset of the arguments in the frame, two spares.
// A module's offsets, and those in its two tables, count from the module's start.

#include "audio/music_script_file.h"

#include "core/base/byte_reader.h"

namespace {

constexpr std::size_t kModuleSize = 72;
constexpr std::size_t kModuleNameSize = 16;
constexpr std::uint32_t kLargestVariableArea = 0x10000;
constexpr std::uint32_t kLongestTable = 0x10000;

bool readOffsets(ByteSpan file, std::uint32_t table, std::uint32_t count, std::vector<std::uint32_t>& offsets)
{
    ByteReader in(file);
    in.seek(count > 0 ? table : 0);
    if (count > kLongestTable || !in.holds(count, 4))
        return false;
    offsets.resize(count);
    for (std::uint32_t& offset : offsets)
        offset = in.u32();
    return in.ok();
}

bool readModule(ByteSpan file, MusicModule& module)
{
    ByteReader whole(file);
    whole.seek(module.start);
    ByteReader in = whole.record(kModuleSize);
    in.skip(8);
    module.name = in.field(kModuleNameSize);
    module.globalSize = in.u32();
    module.frameSize = in.u32();
    module.code = module.start + in.u32();
    const std::uint32_t entryTable = module.start + in.u32();
    const std::uint32_t entryCount = in.u32();
    module.startEntry = in.u32();
    const std::uint32_t constantTable = module.start + in.u32();
    const std::uint32_t constantCount = in.u32();
    in.skip(4);
    module.argumentOffset = in.u32();

    if (!in.ok() || module.globalSize > kLargestVariableArea || module.frameSize > kLargestVariableArea ||
        module.startEntry >= entryCount || !readOffsets(file, entryTable, entryCount, module.entries) ||
        !readOffsets(file, constantTable, constantCount, module.constants))
        return false;
    for (std::uint32_t& entry : module.entries)
        entry += entry != 0 ? module.start : 0;
    for (std::uint32_t& constant : module.constants)
        constant += module.start;
    return true;
}

bool readImports(ByteSpan file, std::uint32_t offset, std::uint32_t count, std::vector<std::string>& imports)
{
    ByteReader in(file);
    in.seek(count > 0 ? offset : 0);
    while (imports.size() < count && in.ok()) {
        const std::size_t size = in.u8();
        if (size < 2)
            return false;
        imports.emplace_back(in.field(size - 1));
    }
    return in.ok();
}

} // namespace

std::optional<MusicScriptFile> script_Parse(ByteSpan file)
{
    ByteReader in(file);
    const bool isScript = in.matches("SCR0");
    in.skip(4);
    const std::uint32_t moduleCount = in.u32();
    const std::uint32_t moduleTable = in.u32();
    const std::uint32_t importCount = in.u32();
    const std::uint32_t importNames = in.u32();

    MusicScriptFile script;
    std::vector<std::uint32_t> starts;
    if (!isScript || !in.ok() || moduleCount == 0 || moduleCount > file.size() / kModuleSize ||
        !readOffsets(file, moduleTable, moduleCount, starts) ||
        !readImports(file, importNames, importCount, script.imports))
        return std::nullopt;

    for (std::uint32_t start : starts) {
        if (!readModule(file, script.modules.emplace_back(MusicModule{.start = start})))
            return std::nullopt;
    }
    script.image.assign(file.begin(), file.end());
    return script;
}
