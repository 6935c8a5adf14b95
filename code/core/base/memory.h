#pragma once

// The game's heaps: large blocks carved, first fit, into named and numbered pieces, so that their use can be listed.
// Three last the whole run, and a module may keep a pool of its own. Main thread only.
//
// Blocks are not cleared, alignments are powers of two (at least 8 is used), and a request that does not fit gives
// null.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

constexpr std::uint32_t kMainHeapSize = 60 << 20;
constexpr std::uint32_t kSecondHeapSize = 2 << 20;
constexpr std::uint32_t kThirdHeapSize = 1 << 20;

// Owner tags lie below this number and take the place of a block's serial; a larger tag is ignored.
constexpr std::uint32_t kFirstHeapSerial = 0x1000000;
constexpr std::uint32_t kNoOwnerTag = 0xFFFFFFFF;

struct MemHeap {
    std::byte* base = nullptr;
    std::uint32_t size = 0;
    std::uint32_t nextSerial = 0;

    // What spares a search its walk over a full heap; kept by the functions below.
    std::uint32_t searchFrom = 0;           // A block before which none has room after it.
    std::uint32_t refusedSize = UINT32_MAX; // A request, and all that are as large and as aligned, cannot be met
    std::uint32_t refusedAlignment = 0;     // until a block is freed.
};

struct MemStats {
    int blocks = 0;
    std::uint32_t usedBytes = 0;
    std::uint32_t wastedBytes = 0; // Between blocks.
};

// The main heap. Creating a heap again drops all that it held.
bool mem_Init(std::uint32_t size = kMainHeapSize);
void* mem_GetMem(std::size_t size, std::size_t alignment);
void* mem_GetMemEx(std::size_t size, std::size_t alignment, std::string_view name);
void* mem_GetMemTagged(std::size_t size, std::size_t alignment, std::string_view name, std::uint32_t ownerTag);

// Takes a block of any of the three heaps. False for null and for what is no block.
bool mem_FreeMem(const void* block);

// After a failure the old block is unchanged.
void* mem_ReallocMem(void* block, std::size_t size, std::size_t alignment);

void mem_SetOwnerTag(void* block, std::uint32_t ownerTag);
void mem_SetName(void* block, std::string_view name);
MemStats mem_GetStats();

// Hands the pages between the main heap's blocks back to the system, which a level's blocks would otherwise keep
// resident after they are freed.
void mem_ReturnFreePages();

// Checks the main heap and lists its blocks.
std::string module_CheckMem();
void mem_DumpStatsToFile(std::string_view fileName);

// The second and third heap, whose blocks are aligned to 32 bytes.
bool mem_InitHeap2(std::uint32_t size = kSecondHeapSize);
bool mem_InitHeap3(std::uint32_t size = kThirdHeapSize);
void* mem_GetMemHeap2(std::size_t size);
void* mem_GetMemHeap3(std::size_t size);
void* mem_GetNamedMemHeap3(std::size_t size, std::string_view name);
void mem_FreeMemHeap2(const void* block);
void mem_FreeMemHeap3(const void* block);

bool mem_InitPool(MemHeap& pool, std::uint32_t firstSerial, std::uint32_t size, std::string_view baseName);
void mem_DestroyPool(MemHeap& pool);
void* mem_GetMemPool(MemHeap& pool, std::size_t size, std::size_t alignment, std::string_view name = {});
bool mem_FreeMemPool(MemHeap& pool, const void* block);

// A null block is a plain allocation.
void* mem_ReallocMemPool(MemHeap& pool, void* block, std::size_t size, std::size_t alignment);

// Frees the marker and all that was allocated after it, and returns how many blocks that is.
int mem_FreeToMarkPool(MemHeap& pool, const void* marker);

// The marker that comes before every other block of a pool.
void* mem_GetPoolBaseBlock(MemHeap& pool);

// Default-valued records in one block of the main heap; data() is null when they do not fit. Free with mem_FreeMem.
template <typename T>
std::span<T> mem_NewArray(std::size_t count, std::string_view name, std::uint32_t ownerTag = kNoOwnerTag)
{
    static_assert(std::is_trivially_destructible_v<T>, "freeing a block runs no destructor");
    if (count > UINT32_MAX / sizeof(T))
        return {};
    T* records =
        static_cast<T*>(mem_GetMemTagged(count * sizeof(T), alignof(T) > 16 ? alignof(T) : 16, name, ownerTag));
    if (!records)
        return {};
    std::uninitialized_value_construct_n(records, count);
    return {records, count};
}

// Owns a block of bytes in one of the three heaps.
class HeapBytes {
public:
    HeapBytes() = default;
    HeapBytes(std::size_t size, std::size_t alignment, std::string_view name)
        : block(static_cast<std::byte*>(mem_GetMemEx(size, alignment, name))), length(size)
    {
    }

    explicit operator bool() const { return block != nullptr; }
    std::byte* data() const { return block.get(); }
    std::size_t size() const { return block ? length : 0; }
    std::span<std::byte> bytes() const { return {data(), size()}; }

    // Hands the block to the caller, who frees it with mem_FreeMem.
    std::byte* release() { return block.release(); }

private:
    struct Free {
        void operator()(std::byte* bytes) const { mem_FreeMem(bytes); }
    };

    std::unique_ptr<std::byte, Free> block;
    std::size_t length = 0;
};
