#pragma once

// A list held in place, for the tables that have a limit and must not allocate.

#include <array>
#include <cstddef>

template <typename T, std::size_t N>
class BoundedList {
public:
    // False when the list is full.
    constexpr bool add(const T& item)
    {
        if (full())
            return false;
        items[count++] = item;
        return true;
    }

    constexpr void clear() { count = 0; }

    // Drops the items from `first` on; for use with std::remove_if.
    constexpr void eraseFrom(const T* first) { count = std::size_t(first - begin()); }

    constexpr std::size_t size() const { return count; }
    constexpr bool empty() const { return count == 0; }
    constexpr bool full() const { return count == N; }

    constexpr T& operator[](std::size_t index) { return items[index]; }
    constexpr const T& operator[](std::size_t index) const { return items[index]; }
    constexpr T* begin() { return items.data(); }
    constexpr T* end() { return items.data() + count; }
    constexpr const T* begin() const { return items.data(); }
    constexpr const T* end() const { return items.data() + count; }

private:
    std::array<T, N> items{};
    std::size_t count = 0;
};
