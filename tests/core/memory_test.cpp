/*
 * Blocks are placed in a small pool and in the main heap, and their addresses, contents and counts
 * are compared with what the placement rules give. Pool tests get a fresh 256-byte pool each,
 * while the MainHeap tests start the global heap anew with mem_Init. The expected addresses rest
 * on a 16-byte header before a block, with headers at multiples of 8. The last test walks a
 * ListPool's links both ways.
 */
#include "core/base/list_pool.h"
#include "core/base/memory.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class Pool : public testing::Test {
protected:
    static constexpr std::uint32_t kSize = 256;

    Pool() { mem_InitPool(pool, 100, kSize, "test"); }
    ~Pool() override { mem_DestroyPool(pool); }

    std::byte* take(std::size_t size, std::size_t alignment = 8)
    {
        return static_cast<std::byte*>(mem_GetMemPool(pool, size, alignment));
    }

    MemHeap pool;
};

TEST_F(Pool, BlocksGoIntoTheFirstHoleThatFits)
{
    std::byte* first = take(1, 32);
    std::byte* second = take(40, 4);
    std::byte* third = take(1);
    EXPECT_EQ(first, pool.base + 32);
    // The first block ends at first + 1, so the next header starts at first + 8 and its 16 bytes
    // lead to first + 24.
    EXPECT_EQ(second, first + 24);

    EXPECT_TRUE(mem_FreeMemPool(pool, second));
    // The hole left by second has room for a header and 40 bytes, so 41 bytes must go behind
    // third.
    EXPECT_GT(take(41), third);
    EXPECT_EQ(take(40), second);
}

TEST_F(Pool, RefusesWhatDoesNotFitAndWhatIsNoBlock)
{
    // The base block's header and the new block's own take 32 bytes, which leaves 224 as the
    // largest request.
    EXPECT_FALSE(take(kSize - 32 + 1));
    EXPECT_FALSE(take(SIZE_MAX));
    std::byte* all = take(kSize - 32);
    ASSERT_TRUE(all);

    EXPECT_FALSE(mem_FreeMemPool(pool, nullptr));
    EXPECT_FALSE(mem_FreeMemPool(pool, all + 8));
    EXPECT_TRUE(mem_FreeMemPool(pool, all));
    EXPECT_FALSE(mem_FreeMemPool(pool, all));
}

TEST_F(Pool, ARefusalHoldsOnlyForLargerOrMoreAlignedRequestsUntilAFree)
{
    std::byte* first = take(64);
    take(72);
    // Behind the two blocks and a header, offset 200 is free. Alignment to 32 moves that to 224,
    // and 224 + 40 passes 256. At alignment 8 the same size ends at 240, so the refusal must not
    // be applied to it.
    EXPECT_FALSE(take(40, 32));
    EXPECT_TRUE(take(40, 8));
    EXPECT_FALSE(take(8));

    mem_FreeMemPool(pool, first);
    EXPECT_EQ(take(64), first);
}

TEST_F(Pool, ResizingKeepsTheContentsWhereverTheBlockGoes)
{
    std::byte* hole = take(8);
    char* text = reinterpret_cast<char*>(take(32));
    const char kText[] = "thirty-one letters and a zero..";
    std::memcpy(text, kText, sizeof kText);

    EXPECT_EQ(mem_ReallocMemPool(pool, text, 64, 8), text);
    // A refused resize must leave the old block valid and unchanged, as the next line reads it.
    EXPECT_FALSE(mem_ReallocMemPool(pool, text, kSize, 8));
    EXPECT_STREQ(text, kText);

    // Up by less than its size, so that the new header lands on the old contents; then down over itself.
    text = static_cast<char*>(mem_ReallocMemPool(pool, text, 64, 32));
    EXPECT_STREQ(text, kText);
    mem_FreeMemPool(pool, hole);
    text = static_cast<char*>(mem_ReallocMemPool(pool, text, 32, 8));
    EXPECT_EQ(static_cast<void*>(text), hole);
    EXPECT_STREQ(text, kText);
}

TEST_F(Pool, FreeingToAMarkGoesByAgeAndNotByAddress)
{
    std::byte* hole = take(8);
    std::byte* old = take(8);
    std::byte* mark = take(8);
    mem_FreeMemPool(pool, hole);
    // This block fills the hole below old and mark but is newer than both, so freeing to mark
    // takes it and mark. The second call then counts old and the base block.
    take(8);

    EXPECT_EQ(mem_FreeToMarkPool(pool, mark), 2);
    EXPECT_EQ(mem_FreeToMarkPool(pool, mem_GetPoolBaseBlock(pool)), 2);
    EXPECT_FALSE(mem_FreeMemPool(pool, old));
}

TEST(MainHeap, ListsItsBlocksWithTheirNamesAndTags)
{
    ASSERT_TRUE(mem_Init());
    mem_GetMemTagged(5, 8, "Tagged", 0xA100);
    mem_GetMemTagged(1024, 8, "", kFirstHeapSerial);

    // The numbers are hexadecimal: 5 bytes at 20 end at 25, the next header starts at 28 and its
    // block at 38. Those 3 skipped bytes are the waste, and the last block's next leads back to
    // the base.
    EXPECT_EQ(module_CheckMem(),
              "ptr      10, size =       0, end =      10, next =      20, id = 1000000, \"MemMgr Base\"\n"
              "ptr      20, size =       5, end =      25, next =      38, id =    a100, \"Tagged\"\n"
              "ptr      38, size =     400, end =     438, next =      10, id = 1000002\n"
              "\nMax Pointers used = 3. Total Memory used = 1029 bytes (0.00 megs)\n"
              "Bytes Wasted = 3 bytes (0.00k)\n");
}

TEST(MainHeap, ReturningFreePagesKeepsEveryLiveByte)
{
    constexpr std::size_t kBlock = 3 * 4096 + 100; // Blocks that straddle pages, with freed pages between them.
    ASSERT_TRUE(mem_Init(1 << 20));
    std::byte* blocks[5];
    for (int i = 0; i < 5; ++i) {
        blocks[i] = static_cast<std::byte*>(mem_GetMem(kBlock, 8));
        ASSERT_TRUE(blocks[i]);
        std::memset(blocks[i], 0x11 * (i + 1), kBlock);
    }
    mem_FreeMem(blocks[1]);
    mem_FreeMem(blocks[3]);
    // The freed blocks share their first and last pages with live neighbours, so those pages must
    // keep their contents.
    mem_ReturnFreePages();

    for (const int i : {0, 2, 4}) {
        const auto differs = [&](std::byte b) { return b != std::byte(0x11 * (i + 1)); };
        EXPECT_EQ(std::count_if(blocks[i], blocks[i] + kBlock, differs), 0) << "block " << i;
    }
    // Three live blocks and the base block.
    EXPECT_EQ(mem_GetStats().blocks, 4);
    std::byte* again = static_cast<std::byte*>(mem_GetMem(kBlock, 8));
    ASSERT_EQ(again, blocks[1]);
    std::memset(again, 0x77, kBlock);
    EXPECT_EQ(again[kBlock - 1], std::byte(0x77));
}

struct Letter : ListNode<Letter> {
    char value = '?';
};

// Walking both chains shows a wrong previous link that a forward walk would miss.
std::string bothWays(const ListQueue<Letter>& list)
{
    std::string text;
    for (const Letter* node = list.head; node; node = node->next)
        text += node->value;
    text += '|';
    for (const Letter* node = list.tail; node; node = node->previous)
        text += node->value;
    return text;
}

TEST(ListPool, LinksUnlinksAndReusesItsNodes)
{
    ListPool<Letter> list;
    Letter* last = list_AllocTail(list);
    last->value = 'c';
    list_AllocHead(list)->value = 'a';
    Letter* middle = list_InsertBefore(list, last);
    middle->value = 'b';
    EXPECT_EQ(bothWays(list), "abc|cba");

    EXPECT_EQ(list_Unlink(list, middle), last);
    // The node just unlinked is handed out again, with its value back at '?' instead of the old
    // 'b'.
    EXPECT_EQ(list_AllocTail(list), middle);
    EXPECT_EQ(bothWays(list), "ac?|?ca");
    EXPECT_EQ(list_Unlink(list, middle), nullptr);

    list_FreeAll(list);
    EXPECT_TRUE(list_IsEmpty(list));
    EXPECT_FALSE(mem_FreeMem(middle));
}

} // namespace
