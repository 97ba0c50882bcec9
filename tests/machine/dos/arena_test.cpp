// The DOS memory arena.
#include <gtest/gtest.h>

#include "machine/bios/bios_data.h"
#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {
// One paragraph of the arena always goes to a control block, so even a single block covering
// everything is one paragraph smaller than the arena.
constexpr uint16_t whole_arena = dos_memory::arena_end - dos_memory::arena_start - 1;
}

using ArenaTest = BootedMachine;

TEST_F(ArenaTest, BlocksAreChainedThroughControlBlocksInMemory) {
    // The returned segment is that of the block's data. Its control block is the paragraph just
    // below: the mark in byte 0, the owner in the word at 1 and the size in paragraphs in the word
    // at 3.
    uint16_t a = alloc_paragraphs(0x10);
    ASSERT_EQ(a, dos_memory::arena_start + 1);
    EXPECT_EQ(read_byte(a - 1, 0), 'M');
    EXPECT_NE(read_word(a - 1, 1), 0) << "owner of an allocated block";
    EXPECT_EQ(read_word(a - 1, 3), 0x10);
    uint16_t rest = a + 0x10;
    EXPECT_EQ(read_byte(rest, 0), 'Z');
    EXPECT_EQ(read_word(rest, 1), 0);
    // The rest pays for its own control block too: the 0x10 paragraphs and one more are gone from
    // the whole arena.
    EXPECT_EQ(read_word(rest, 3), whole_arena - 0x10 - 1);
}

TEST_F(ArenaTest, ExhaustionGivesZeroAndFreeingRestoresEverything) {
    EXPECT_EQ(largest_free_block(), whole_arena);
    EXPECT_EQ(alloc_paragraphs(whole_arena + 1), 0);
    uint16_t all = alloc_paragraphs(whole_arena);
    ASSERT_NE(all, 0);
    EXPECT_EQ(alloc_paragraphs(1), 0);
    EXPECT_EQ(largest_free_block(), 0);
    EXPECT_TRUE(free_paragraphs(all));
    EXPECT_EQ(free_paragraph_total(), whole_arena);
}

TEST_F(ArenaTest, FreeingRejectsWhatIsNotAnAllocatedBlock) {
    uint16_t a = alloc_paragraphs(4);
    // Only the exact segment that the allocation returned will do; one inside the block is
    // refused.
    EXPECT_FALSE(free_paragraphs(a + 1));
    EXPECT_FALSE(free_paragraphs(0x9000));
    EXPECT_TRUE(free_paragraphs(a));
    EXPECT_FALSE(free_paragraphs(a)) << "already free";
    // A size of 0 is also the answer for a segment that holds no allocated block, so it does not
    // by itself tell a freed block from an empty one.
    EXPECT_EQ(block_size(a), 0);
}

// Frees in every order must merge back into one block; first fit reuses the lowest hole.
TEST_F(ArenaTest, FreedNeighboursMergeInAnyOrder) {
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        // Each order needs the same starting layout, with blocks[0] at the bottom of the arena.
        reset_arena();
        uint16_t blocks[3] = {alloc_paragraphs(0x100), alloc_paragraphs(0x200),
                              alloc_paragraphs(0x300)};
        // Without this block the third one would merge with the free rest, and the hole would no
        // longer have an exact size.
        uint16_t guard = alloc_paragraphs(1);
        for (int i : order)
            ASSERT_TRUE(free_paragraphs(blocks[i]));
        // Merging swallows two control blocks, so the hole has 0x600 + 2 = 0x602 paragraphs. The
        // free rest above the guard may be larger, so this is only a lower bound; the allocation
        // that follows shows where the hole lies.
        EXPECT_GE(largest_free_block(), 0x100 + 0x200 + 0x300 + 2)
            << "the three blocks and their control blocks form one hole";
        EXPECT_EQ(alloc_paragraphs(0x602), blocks[0]);
        EXPECT_EQ(block_size(guard), 1);
        EXPECT_TRUE(free_paragraphs(guard));
    }
}

TEST_F(ArenaTest, FirstFitTakesTheLowestHoleThatIsLargeEnough) {
    uint16_t small = alloc_paragraphs(0x10);
    // The one-paragraph blocks keep the two holes from merging with each other or with the free
    // rest.
    alloc_paragraphs(1);
    uint16_t large = alloc_paragraphs(0x40);
    alloc_paragraphs(1);
    free_paragraphs(small);
    free_paragraphs(large);
    // The lower hole has only 0x10 paragraphs, so the search goes on to the next one.
    EXPECT_EQ(alloc_paragraphs(0x20), large);
    EXPECT_EQ(alloc_paragraphs(0x10), small) << "an exact fit needs no new control block";
    EXPECT_EQ(block_size(small), 0x10);
}

TEST_F(ArenaTest, ADamagedChainRefusesInsteadOfWandering) {
    uint16_t a = alloc_paragraphs(0x10);
    // A control block must begin with 'M' or 'Z'; with any other mark the chain cannot be
    // followed.
    write_byte(a - 1, 0, 'X');
    EXPECT_EQ(alloc_paragraphs(1), 0);
    EXPECT_FALSE(free_paragraphs(a));
}

// The last block freed joins the free rest of the arena, which stays the chain's 'Z' block.
TEST_F(ArenaTest, FreeingTheLastBlockJoinsTheFreeRestAsTheLastBlock) {
    uint16_t a = alloc_paragraphs(0x100);
    uint16_t b = alloc_paragraphs(0x200);
    ASSERT_TRUE(free_paragraphs(b));
    EXPECT_EQ(read_byte(b - 1, 0), 'Z');
    EXPECT_EQ(read_word(b - 1, 3), whole_arena - 0x100 - 1);
    EXPECT_EQ(largest_free_block(), whole_arena - 0x100 - 1);
    EXPECT_EQ(alloc_paragraphs(whole_arena - 0x100 - 1), b) << "the whole rest in one piece";
    // Even an empty block needs a paragraph for its control block, and both blocks together have
    // used them all.
    EXPECT_EQ(alloc_paragraphs(0), 0) << "nothing is left, not even for an empty block";
    EXPECT_TRUE(free_paragraphs(a));
    EXPECT_EQ(alloc_paragraphs(0), a) << "an empty block still gets a segment";
    EXPECT_EQ(block_size(a), 0);
}
