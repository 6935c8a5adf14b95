/*
 * Lays out the header, the entry table and then the files' bytes without gaps. Offsets are counted
 * up before any data is written, so both loops must keep the same order and sizes.
 */
#include "sample/formats/archive.h"

#include "core/base/byte_writer.h"
#include "core/files/archive.h"
#include "core/files/scramble.h"

namespace sample {

Bytes writeArchive(const std::vector<ArchiveEntry>& entries)
{
    // The particle loader passes over entries whose stamp is 0.
    constexpr std::uint32_t kStamp = 1;

    ByteWriter out;
    out.u32(kPffHeaderSize);
    out.u32(0);
    out.u32(entries.size());
    out.u32(kPffEntrySize);
    out.u32(kPffHeaderSize);

    std::size_t offset = kPffHeaderSize + entries.size() * kPffEntrySize;
    for (const ArchiveEntry& entry : entries) {
        out.u32(entry.scrambled ? kPffScrambledFlag : 0);
        out.u32(offset);
        out.u32(entry.bytes.size());
        out.u32(kStamp);
        out.text(entry.name, kPffNameSize);
        offset += entry.bytes.size();
    }
    for (const ArchiveEntry& entry : entries) {
        // Scrambled in a copy, since the caller's entries stay unchanged, and each file starts the
        // keystream anew.
        Bytes stored = entry.bytes;
        if (entry.scrambled)
            data_ApplyKeystream(stored, kArchiveScrambleSeed);
        out.bytes(stored);
    }
    return out.take();
}

} // namespace sample
