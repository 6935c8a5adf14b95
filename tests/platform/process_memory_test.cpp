#include "platform/process.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const std::size_t kPage = std::size_t(sysconf(_SC_PAGESIZE));

// Whether the page that holds the address is in this process's memory now.
bool isResident(const void* address)
{
    std::FILE* map = std::fopen("/proc/self/pagemap", "rb");
    if (!map)
        return true;
    std::uint64_t entry = 0;
    std::fseek(map, long(std::uintptr_t(address) / kPage * sizeof entry), SEEK_SET);
    const bool read = std::fread(&entry, sizeof entry, 1, map) == 1;
    std::fclose(map);
    return !read || entry >> 63;
}

// Constant data of the program, several pages of it, so that one whole page lies inside.
constexpr std::size_t kConstantBytes = 64 * 1024;
constexpr auto kConstants = [] {
    std::array<char, kConstantBytes> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}();

// Pointers that the loader fills in when it links the program, in a part that it seals read-only afterwards.
int linkedTarget = 7;
int* const kLinkedPointers[] = {&linkedTarget, &linkedTarget};

TEST(LibraryPages, ConstantPagesLeaveMemoryAndReadTheSameAfterwards)
{
    const volatile char* middle = &kConstants[kConstantBytes / 2];
    ASSERT_EQ(*middle, char('a' + kConstantBytes / 2 % 26));
    ASSERT_TRUE(isResident(const_cast<const char*>(middle)));

    platform::returnUnchangedLibraryPages();

    EXPECT_FALSE(isResident(const_cast<const char*>(middle)));
    EXPECT_EQ(*middle, char('a' + kConstantBytes / 2 % 26));
    EXPECT_EQ(kConstants[kConstantBytes - 1], char('a' + (kConstantBytes - 1) % 26));
}

TEST(LibraryPages, WhatTheLoaderWroteIsKept)
{
    platform::returnUnchangedLibraryPages();

    const int* volatile const* pointers = kLinkedPointers;
    EXPECT_EQ(pointers[0], &linkedTarget);
    EXPECT_EQ(*pointers[1], 7);
    EXPECT_EQ(std::fflush(stdout), 0) << "the C library's own tables";
}

} // namespace
