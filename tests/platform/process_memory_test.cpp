#include "platform/process.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::size_t kPage = std::size_t(sysconf(_SC_PAGESIZE));
constexpr int kPages = 8;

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

class MappedFile : public testing::Test {
protected:
    void SetUp() override
    {
        path = fs::temp_directory_path() / ("mapped" + std::to_string(getpid()));
        std::vector<char> bytes(kPage * kPages);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char('a' + i % 26);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    void TearDown() override
    {
        for (auto [start, length] : mappings)
            munmap(start, length);
        fs::remove(path);
    }

    char* map(int protection)
    {
        const int file = open(path.c_str(), O_RDONLY);
        void* start = mmap(nullptr, kPage * kPages, protection, MAP_PRIVATE, file, 0);
        close(file);
        if (start == MAP_FAILED)
            return nullptr;
        mappings.emplace_back(start, kPage * kPages);
        return static_cast<char*>(start);
    }

    fs::path path;
    std::vector<std::pair<void*, std::size_t>> mappings;
};

TEST_F(MappedFile, UnchangedPagesLeaveMemoryAndReadTheSameAfterwards)
{
    const char* pages = map(PROT_READ);
    ASSERT_TRUE(pages);
    int sum = 0;
    for (int page = 0; page < kPages; ++page)
        sum += pages[page * kPage];
    ASSERT_TRUE(isResident(pages)) << sum;

    platform::returnUnchangedFilePages();

    EXPECT_FALSE(isResident(pages));
    EXPECT_FALSE(isResident(pages + (kPages - 1) * kPage));
    EXPECT_EQ(pages[0], 'a');
    EXPECT_EQ(pages[kPage * 3 + 5], char('a' + (kPage * 3 + 5) % 26));
}

// A library's tables are written when it is linked and then sealed read-only: they look like the file's pages, but
// the file no longer holds what they hold.
TEST_F(MappedFile, PagesWrittenBeforeTheyWereSealedKeepWhatWasWritten)
{
    char* pages = map(PROT_READ | PROT_WRITE);
    ASSERT_TRUE(pages);
    pages[kPage + 1] = '#';
    ASSERT_EQ(mprotect(pages, kPage * kPages, PROT_READ), 0);

    platform::returnUnchangedFilePages();

    EXPECT_EQ(pages[kPage + 1], '#');
    EXPECT_EQ(pages[0], 'a');
}

} // namespace
