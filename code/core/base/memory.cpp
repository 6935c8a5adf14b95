/*
 * Hands out blocks from up to three heaps, each a single allocation made by its init call; until
 * then requests return null. The blocks of a heap form a list in address order, each with its
 * header just before its data, and free space is simply the gaps between them. A request walks the
 * list for the first gap that fits and links a block there, and freeing unlinks it. Each heap
 * remembers where to start searching and what it last refused, which holds only because
 * unlinkBlock resets both. Block names are shared by all heaps.
 */
#include "core/base/memory.h"

#include "core/base/errors.h"
#include "core/base/format.h"
#include "platform/files.h"
#include "platform/process.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

#ifdef KORVANE_SANITIZE
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A block is known by the offset of its header from the heap's base. The base block is at 0, and since no block comes
// before it, 0 as a next offset ends the list.
using Offset = std::uint32_t;

struct BlockHeader {
    // The bytes asked for, without the header or any padding.
    std::uint32_t size;
    // Grows with each allocation unless mem_SetOwnerTag replaces it; mem_FreeToMarkPool compares
    // it.
    std::uint32_t serial;
    std::uint32_t nameIndex;
    Offset next;
};

constexpr Offset kBaseBlock = 0;
constexpr Offset kNoNext = 0;
constexpr std::uint32_t kNoName = 0;
constexpr std::uint32_t kHeaderSize = sizeof(BlockHeader);
constexpr std::size_t kLeastAlignment = 8;
constexpr std::size_t kSmallHeapAlignment = 32;
constexpr std::string_view kBaseName = "MemMgr Base";

struct Heaps {
    MemHeap main;
    MemHeap second;
    MemHeap third;
};

Heaps heaps;

// Every distinct block name, kept once.
struct BlockNames {
    // A deque, because the keys of the index map view these strings and adding at the end of a
    // deque does not move the ones already there.
    std::deque<std::string> texts{""};
    std::unordered_map<std::string_view, std::uint32_t> indices{{"", kNoName}};
};

BlockNames& blockNames()
{
    static BlockNames names;
    return names;
}

std::uint32_t indexOfName(std::string_view name)
{
    BlockNames& names = blockNames();
    if (const auto known = names.indices.find(name); known != names.indices.end())
        return known->second;
    // Taken before the text is added, so it is the position the text gets. Names are not removed,
    // so an index in a header stays valid.
    const auto index = std::uint32_t(names.texts.size());
    names.indices.emplace(names.texts.emplace_back(name), index);
    return index;
}

// Under the address sanitizer everything but the blocks' own bytes is out of bounds, their headers included.
void setAccessible([[maybe_unused]] const std::byte* start, [[maybe_unused]] std::size_t size,
                   [[maybe_unused]] bool accessible)
{
#ifdef KORVANE_SANITIZE
    if (accessible)
        ASAN_UNPOISON_MEMORY_REGION(start, size);
    else
        ASAN_POISON_MEMORY_REGION(start, size);
#endif
}

// Headers are closed to the sanitizer, so this reads them unchecked. The volatile words keep the
// compiler from turning the reads into a memcpy call, which the sanitizer would check. Their order
// must match the fields of BlockHeader.
__attribute__((no_sanitize("address"))) BlockHeader readHeader(const MemHeap& heap, Offset block)
{
    const auto* words = reinterpret_cast<const volatile std::uint32_t*>(heap.base + block);
    return {words[0], words[1], words[2], words[3]};
}

void writeHeader(MemHeap& heap, Offset block, const BlockHeader& header)
{
    setAccessible(heap.base + block, kHeaderSize, true);
    std::memcpy(heap.base + block, &header, kHeaderSize);
    setAccessible(heap.base + block, kHeaderSize, false);
}

void setNext(MemHeap& heap, Offset block, Offset next)
{
    BlockHeader header = readHeader(heap, block);
    header.next = next;
    writeHeader(heap, block, header);
}

std::byte* dataOf(const MemHeap& heap, Offset block)
{
    return heap.base + block + kHeaderSize;
}

std::optional<Offset> blockOf(const MemHeap& heap, const void* data)
{
    // An address below the first data byte wraps to a huge offset and fails the range test, as
    // null does. In a heap of 1024 bytes, offsets 0 to 1008 pass. This shows only that the address
    // is in range, not that a block starts there.
    const std::uintptr_t offset = std::uintptr_t(data) - std::uintptr_t(heap.base) - kHeaderSize;
    if (!heap.base || offset > heap.size - kHeaderSize)
        return std::nullopt;
    return Offset(offset);
}

// The main heap also stands for addresses in no heap. Callers look the address up again there and
// find nothing.
MemHeap& heapHolding(const void* data)
{
    return blockOf(heaps.second, data) ? heaps.second : blockOf(heaps.third, data) ? heaps.third : heaps.main;
}

// A block, or room for one, and the block before it in the list.
struct Place {
    Offset previous;
    Offset block;
};

std::optional<Place> findBlock(const MemHeap& heap, const void* data)
{
    const std::optional<Offset> wanted = blockOf(heap, data);
    if (!wanted)
        return std::nullopt;
    // Address order lets the walk stop once it has passed the address. It compares only the blocks
    // after the base block, so the base block cannot be found and thus cannot be freed.
    for (Offset previous = kBaseBlock;;) {
        const Offset next = readHeader(heap, previous).next;
        if (next == kNoNext || next > *wanted)
            return std::nullopt;
        if (next == *wanted)
            return Place{previous, next};
        previous = next;
    }
}

std::size_t effectiveAlignment(std::size_t alignment)
{
    return std::max(alignment, kLeastAlignment);
}

// A block placed at a larger power of two lands no lower, so a request that found no room speaks for every request
// that is as large and as aligned.
bool isRefused(const MemHeap& heap, std::size_t size, std::size_t alignment)
{
    return size >= heap.refusedSize && effectiveAlignment(alignment) >= heap.refusedAlignment;
}

// New blocks only take room away, so a refusal stays true until one is unlinked. After 4096 bytes
// at alignment 8 are refused, 5000 at 32 fail at once, while 100 at 8 are still searched for.
void noteRefusal(MemHeap& heap, std::size_t size, std::size_t alignment)
{
    if (std::has_single_bit(effectiveAlignment(alignment))) {
        heap.refusedSize = std::uint32_t(size);
        heap.refusedAlignment = std::uint32_t(effectiveAlignment(alignment));
    }
}

// First fit. A block with less than a header's room after it can hold nothing there, so the walk starts past every
// such block at the front of the list, and moves that start on.
std::optional<Place> findRoom(MemHeap& heap, std::size_t size, std::size_t alignment)
{
    if (!heap.base || size > heap.size || isRefused(heap, size, alignment))
        return std::nullopt;
    const std::uintptr_t mask = effectiveAlignment(alignment) - 1;
    const auto base = std::uintptr_t(heap.base);
    bool packedSoFar = true;
    for (Offset previous = heap.searchFrom;;) {
        const BlockHeader header = readHeader(heap, previous);
        const std::uint64_t limit = header.next == kNoNext ? heap.size : header.next;
        // Tests for a gap that could hold any block at all, not this request, so the saved start
        // does not skip room that a smaller one could use.
        if (packedSoFar &&
            (header.next == kNoNext || previous + std::uint64_t(header.size) + 2 * kHeaderSize <= limit)) {
            heap.searchFrom = previous;
            packedSoFar = false;
        }
        // Two headers are added, the previous block's and the new one's. The address is aligned,
        // not the offset, since the base is only known to be a multiple of 32. After a block at 16
        // with 100 bytes, alignment 8 gives data at 152 and a header at 136.
        const std::uintptr_t data = ((base + previous + header.size + 2 * kHeaderSize + mask) & ~mask) - base;
        if (data + size <= limit)
            return Place{previous, Offset(data - kHeaderSize)};
        if (header.next == kNoNext) {
            noteRefusal(heap, size, alignment);
            return std::nullopt;
        }
        previous = header.next;
    }
}

// The new header takes over the previous block's next before that is overwritten, or the rest of
// the list would be lost.
std::byte* linkBlock(MemHeap& heap, Place place, BlockHeader header)
{
    header.next = readHeader(heap, place.previous).next;
    writeHeader(heap, place.block, header);
    setNext(heap, place.previous, place.block);
    setAccessible(dataOf(heap, place.block), header.size, true);
    return dataOf(heap, place.block);
}

BlockHeader unlinkBlock(MemHeap& heap, Place place)
{
    const BlockHeader header = readHeader(heap, place.block);
    setNext(heap, place.previous, header.next);
    // The saved start must name a block still in the list, and the freed room must not lie before
    // it.
    heap.searchFrom = std::min(heap.searchFrom, place.previous);
    heap.refusedSize = UINT32_MAX;
    setAccessible(dataOf(heap, place.block), header.size, false);
    return header;
}

// Closing the old range may also close part of an overlapping new one; linkBlock opens the new
// block again afterwards.
void moveContents(std::byte* to, const std::byte* from, std::size_t size)
{
    setAccessible(from, size, true);
    setAccessible(to, size, true);
    std::memmove(to, from, size);
    setAccessible(from, size, false);
}

// Does nothing for null or an address outside the heaps. Within a heap the address must be the
// start of a block's data, as the list is not searched.
template <typename Change>
void changeHeader(void* data, Change change)
{
    MemHeap& heap = heapHolding(data);
    if (const std::optional<Offset> block = blockOf(heap, data)) {
        BlockHeader header = readHeader(heap, *block);
        change(header);
        writeHeader(heap, *block, header);
    }
}

// A next offset must lead forward, leave room for a header and be a multiple of 8. One that led
// back could make a walk run for ever.
bool isCorrupt(const MemHeap& heap, Offset block, const BlockHeader& header)
{
    return header.next != kNoNext &&
           (header.next <= block || header.next > heap.size - kHeaderSize || header.next % kLeastAlignment != 0);
}

std::string describeBlock(Offset block, const BlockHeader& header, bool corrupt)
{
    const Offset data = block + kHeaderSize;
    // Offsets are those of the data, so the block at 16 with 100 bytes shows as 20 to 84 in
    // hexadecimal, and the last block shows 10 as its next.
    std::string line = str_Format("ptr %7x, size = %7x, end = %7x, next = %7x, id = %7x", data, header.size,
                                  data + header.size, header.next + kHeaderSize, header.serial);
    const std::deque<std::string>& names = blockNames().texts;
    if (!corrupt && header.nameIndex != kNoName && header.nameIndex < names.size())
        line += str_Format(", \"%s\"", names[header.nameIndex]);
    return line + '\n';
}

// False when the walk ended at a corrupt block.
bool listBlocks(const MemHeap& heap, std::string& listing)
{
    Offset block = kBaseBlock;
    // The test comes last because the base block's offset is also the end mark.
    do {
        const BlockHeader header = readHeader(heap, block);
        const bool corrupt = isCorrupt(heap, block, header);
        listing += describeBlock(block, header, corrupt);
        if (header.next != kNoNext && std::uint64_t(block) + kHeaderSize + header.size > header.next)
            main_MessageBox("Memory Overlap", "module_CheckMem");
        if (corrupt) {
            listing += str_Format(" **** Corrupt PTR %x ****", block + kHeaderSize);
            return false;
        }
        block = header.next;
    } while (block != kNoNext);
    return true;
}

} // namespace

bool mem_InitPool(MemHeap& pool, std::uint32_t firstSerial, std::uint32_t size, std::string_view baseName)
{
    mem_DestroyPool(pool);
    if (size < kHeaderSize)
        return false;
    // aligned_alloc wants a multiple of the alignment, so 100 becomes 128. The pool still records
    // 100 as its size.
    const std::size_t wholeUnits = (size + kSmallHeapAlignment - 1) & ~(kSmallHeapAlignment - 1);
    auto* base = static_cast<std::byte*>(std::aligned_alloc(kSmallHeapAlignment, wholeUnits));
    if (!base)
        return false;
    pool = {base, size, firstSerial + 1};
    setAccessible(base, size, false);
    writeHeader(pool, kBaseBlock, {0, firstSerial, indexOfName(baseName), kNoNext});
    return true;
}

void mem_DestroyPool(MemHeap& pool)
{
    // The whole range is opened first, since the C library gets it back for other uses.
    setAccessible(pool.base, pool.size, true);
    std::free(pool.base);
    pool = {};
}

void* mem_GetMemPool(MemHeap& pool, std::size_t size, std::size_t alignment, std::string_view name)
{
    const std::optional<Place> room = findRoom(pool, size, alignment);
    if (!room)
        return nullptr;
    return linkBlock(pool, *room, {std::uint32_t(size), pool.nextSerial++, indexOfName(name), kNoNext});
}

bool mem_FreeMemPool(MemHeap& pool, const void* block)
{
    const std::optional<Place> place = findBlock(pool, block);
    if (place)
        unlinkBlock(pool, *place);
    return place.has_value();
}

// The block keeps its serial and name, and may move to a lower gap even when it shrinks. On
// failure it stays linked with its contents, and null comes back. A size of 0 does not free it.
void* mem_ReallocMemPool(MemHeap& pool, void* block, std::size_t size, std::size_t alignment)
{
    if (!block)
        return mem_GetMemPool(pool, size, alignment);
    const std::optional<Place> place = findBlock(pool, block);
    if (!place)
        return nullptr;

    // The block's own space counts as free, so it can grow where it is.
    BlockHeader header = unlinkBlock(pool, *place);
    const std::optional<Place> room = findRoom(pool, size, alignment);
    if (!room) {
        linkBlock(pool, *place, header);
        return nullptr;
    }
    // The contents move before the new header is written, as that header may lie over the old data
    // when the alignment grows.
    if (room->block != place->block)
        moveContents(dataOf(pool, room->block), dataOf(pool, place->block), std::min<std::size_t>(size, header.size));
    header.size = std::uint32_t(size);
    return linkBlock(pool, *room, header);
}

// Frees the marker's block and those with the same or a higher serial. With serials 5, 6, 2 and 7
// and the marker on 6, blocks 6 and 7 go and 2 stays.
int mem_FreeToMarkPool(MemHeap& pool, const void* marker)
{
    const std::optional<Offset> markerBlock = blockOf(pool, marker);
    if (!markerBlock)
        return 0;
    // Read once up front, because the marker's own block is freed on the way.
    const std::uint32_t mark = readHeader(pool, *markerBlock).serial;

    // The base block is counted, but stays.
    int count = readHeader(pool, kBaseBlock).serial >= mark ? 1 : 0;
    Offset previous = kBaseBlock;
    while (const Offset block = readHeader(pool, previous).next) {
        if (readHeader(pool, block).serial >= mark) {
            unlinkBlock(pool, {previous, block});
            ++count;
        } else {
            previous = block;
        }
    }
    return count;
}

// The base block holds no bytes, so the address serves as a marker and not as storage.
void* mem_GetPoolBaseBlock(MemHeap& pool)
{
    return pool.base ? dataOf(pool, kBaseBlock) : nullptr;
}

bool mem_Init(std::uint32_t size)
{
    return mem_InitPool(heaps.main, kFirstHeapSerial, size, kBaseName);
}

void* mem_GetMem(std::size_t size, std::size_t alignment)
{
    return mem_GetMemPool(heaps.main, size, alignment);
}

void* mem_GetMemEx(std::size_t size, std::size_t alignment, std::string_view name)
{
    return mem_GetMemPool(heaps.main, size, alignment, name);
}

void* mem_GetMemTagged(std::size_t size, std::size_t alignment, std::string_view name, std::uint32_t ownerTag)
{
    void* block = mem_GetMemEx(size, alignment, name);
    mem_SetOwnerTag(block, ownerTag);
    return block;
}

bool mem_FreeMem(const void* block)
{
    return mem_FreeMemPool(heapHolding(block), block);
}

void* mem_ReallocMem(void* block, std::size_t size, std::size_t alignment)
{
    return mem_ReallocMemPool(heapHolding(block), block, size, alignment);
}

// Tags lie below the serials the three heaps hand out, so a tagged block outlives a
// mem_FreeToMarkPool whose marker is untagged. A larger tag is ignored.
void mem_SetOwnerTag(void* block, std::uint32_t ownerTag)
{
    if (ownerTag < kFirstHeapSerial)
        changeHeader(block, [ownerTag](BlockHeader& header) { header.serial = ownerTag; });
}

void mem_SetName(void* block, std::string_view name)
{
    changeHeader(block, [name](BlockHeader& header) { header.nameIndex = indexOfName(name); });
}

// Covers the main heap only. The base block is counted, headers are not, and waste is the gaps
// between blocks without the free tail. A 100-byte block at 16 followed by one at 136 wastes 136 -
// 132 = 4 bytes.
MemStats mem_GetStats()
{
    MemStats stats;
    if (!heaps.main.base)
        return stats;
    Offset block = kBaseBlock;
    do {
        const BlockHeader header = readHeader(heaps.main, block);
        ++stats.blocks;
        stats.usedBytes += header.size;
        if (header.next != kNoNext)
            stats.wastedBytes += header.next - (block + kHeaderSize + header.size);
        block = header.next;
    } while (block != kNoNext);
    return stats;
}

// Free space holds no bookkeeping, so its contents can be given up. The tail after the last block
// is included.
void mem_ReturnFreePages()
{
    const MemHeap& heap = heaps.main;
    if (!heap.base)
        return;
    Offset block = kBaseBlock;
    do {
        const BlockHeader header = readHeader(heap, block);
        const std::size_t freeFrom = block + kHeaderSize + header.size;
        const std::size_t freeTo = header.next == kNoNext ? heap.size : header.next;
        if (freeTo > freeFrom)
            platform::returnPages(heap.base + freeFrom, freeTo - freeFrom);
        block = header.next;
    } while (block != kNoNext);
}

std::string module_CheckMem()
{
    constexpr double kKilobyte = 1024;
    std::string listing;
    // mem_GetStats follows the list unchecked, so it runs only after a walk that found no corrupt
    // block; otherwise the totals are zero.
    const bool sound = heaps.main.base && listBlocks(heaps.main, listing);
    const MemStats stats = sound ? mem_GetStats() : MemStats();
    listing += str_Format("\nMax Pointers used = %d. Total Memory used = %u bytes (%.2f megs)\n", stats.blocks,
                          stats.usedBytes, stats.usedBytes / (kKilobyte * kKilobyte));
    listing += str_Format("Bytes Wasted = %d bytes (%.2fk)\n", stats.wastedBytes, stats.wastedBytes / kKilobyte);
    return listing;
}

void mem_DumpStatsToFile(std::string_view fileName)
{
    if (!platform::replaceTextFile(fileName, module_CheckMem()))
        main_MessageBox("Could not open file for writing", "mem_DumpStatsToFile");
}

bool mem_InitHeap2(std::uint32_t size)
{
    return mem_InitPool(heaps.second, kFirstHeapSerial, size, kBaseName);
}

bool mem_InitHeap3(std::uint32_t size)
{
    return mem_InitPool(heaps.third, kFirstHeapSerial, size, kBaseName);
}

void* mem_GetMemHeap2(std::size_t size)
{
    return mem_GetMemPool(heaps.second, size, kSmallHeapAlignment);
}

void* mem_GetMemHeap3(std::size_t size)
{
    return mem_GetMemPool(heaps.third, size, kSmallHeapAlignment);
}

void* mem_GetNamedMemHeap3(std::size_t size, std::string_view name)
{
    return mem_GetMemPool(heaps.third, size, kSmallHeapAlignment, name);
}

// Searches the second heap alone, so a block from another heap is left as it is.
void mem_FreeMemHeap2(const void* block)
{
    mem_FreeMemPool(heaps.second, block);
}

void mem_FreeMemHeap3(const void* block)
{
    mem_FreeMemPool(heaps.third, block);
}
