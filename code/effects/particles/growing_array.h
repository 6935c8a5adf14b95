#pragma once

// An array of plain records in one of the particle manager's pools. It grows by a quarter and never shrinks.

#include "core/base/memory.h"

template <typename T>
struct PtclArray {
    static_assert(std::is_trivially_copyable_v<T>);

    std::span<T> used() const { return {data, std::size_t(count)}; }

    MemHeap* pool = nullptr;
    T* data = nullptr;
    int count = 0;
    int capacity = 0;
};

constexpr std::size_t kParticleAlignment = 16;

// False, with the array unchanged, when the pool has no room.
template <typename T>
bool ptclarray_Reserve(PtclArray<T>& array, int count)
{
    if (count <= array.capacity)
        return true;
    const int capacity = count + count / 4;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers is meant.
    void* grown = mem_ReallocMemPool(*array.pool, array.data, capacity * sizeof(T), kParticleAlignment);
    if (!grown)
        return false;
    array.data = static_cast<T*>(grown);
    array.capacity = capacity;
    return true;
}

template <typename T>
void ptclarray_Create(PtclArray<T>& array, MemHeap& pool, int capacity)
{
    array = {.pool = &pool};
    // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers is meant.
    array.data = static_cast<T*>(mem_GetMemPool(pool, capacity * sizeof(T), kParticleAlignment));
    array.capacity = array.data ? capacity : 0;
}

template <typename T>
bool ptclarray_Append(PtclArray<T>& array, const T& value)
{
    if (!ptclarray_Reserve(array, array.count + 1))
        return false;
    array.data[array.count++] = value;
    return true;
}
