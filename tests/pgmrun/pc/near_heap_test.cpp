// The near heap of the data segment.
#include <gtest/gtest.h>

#include "machine/hardware/memory.h"
#include "pgmrun/pc/near_heap.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
using namespace pgmrun;

namespace {
// Exercises the near heap through its allocate, free and free-total calls on a 256-byte range,
// offsets 0x0600 to 0x0700 of one segment. The fixture sets the heap up anew before each test and
// records the free total at that point, which later serves both as the expected total after
// freeing and as the largest request that can succeed.
constexpr uint16_t heap_segment = 0x2000;
constexpr uint16_t heap_start = 0x0600;
constexpr uint16_t heap_end = 0x0700;
}  // namespace

struct NearHeapTest : BootedMachine {
    NearHeap heap{};
    uint16_t initial_free = 0;
    void SetUp() override {
        BootedMachine::SetUp();
        near_heap_init(heap, heap_segment, heap_start, heap_end);
        initial_free = near_free_total(heap);
    }
};

TEST_F(NearHeapTest, BlocksLieInsideTheHeapAndDoNotOverlap) {
    uint16_t a = near_alloc(heap, 10);
    uint16_t b = near_alloc(heap, 1);
    uint16_t c = near_alloc(heap, 7);
    ASSERT_TRUE(a && b && c);
    EXPECT_GE(a, heap_start);
    EXPECT_GE(b, a + 10);
    EXPECT_GE(c, b + 1);
    // Strictly less: at least one byte must remain between the last block and the heap's end.
    EXPECT_LT(c + 7, heap_end);
    // The marker in b goes in before both neighbours are filled, so a fill that reached b would
    // overwrite it.
    write_byte(heap_segment, b, 0xBB);
    fill_far(heap_segment, a, 0xAA, 10);
    fill_far(heap_segment, c, 0xCC, 7);
    EXPECT_EQ(read_byte(heap_segment, b), 0xBB);
    near_free(heap, a);
    near_free(heap, c);
    // The middle block goes last, so it has free space on both sides to join.
    near_free(heap, b);
    EXPECT_EQ(near_free_total(heap), initial_free);
}

TEST_F(NearHeapTest, ExhaustionGivesZero) {
    EXPECT_EQ(near_alloc(heap, uint16_t(initial_free + 1)), 0);
    uint16_t all = near_alloc(heap, initial_free);
    ASSERT_NE(all, 0);
    EXPECT_EQ(near_alloc(heap, 1), 0);
    near_free(heap, all);
    EXPECT_EQ(near_alloc(heap, initial_free), all);
}

TEST_F(NearHeapTest, FreedNeighboursMergeInAnyOrder) {
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        near_heap_init(heap, heap_segment, heap_start, heap_end);
        // Braced initialisers run left to right, so blocks[0] is the first allocated.
        uint16_t blocks[3] = {near_alloc(heap, 40), near_alloc(heap, 60), near_alloc(heap, 20)};
        for (int i : order)
            near_free(heap, blocks[i]);
        EXPECT_EQ(near_free_total(heap), initial_free);
        // The total alone could match with the space still in pieces; a single request for all of
        // it succeeds only after a full merge.
        EXPECT_EQ(near_alloc(heap, initial_free), blocks[0]) << "one block again";
    }
}

TEST_F(NearHeapTest, FirstFitReusesTheLowestHole) {
    uint16_t a = near_alloc(heap, 32);
    uint16_t b = near_alloc(heap, 8);
    uint16_t c = near_alloc(heap, 64);
    // Keeps the hole left by c apart from the free space behind it, as b keeps it apart from a.
    near_alloc(heap, 8);
    near_free(heap, a);
    near_free(heap, c);
    // The 32-byte hole at a is lower but too small for 40, so the search goes on to c.
    EXPECT_EQ(near_alloc(heap, 40), c);
    EXPECT_EQ(near_alloc(heap, 32), a);
    near_free(heap, b);
    near_free(heap, b);  // a second free of the same block changes nothing
    EXPECT_EQ(near_alloc(heap, 8), b);
}

TEST_F(NearHeapTest, FreeingAnAddressThatIsNoBlockChangesNothing) {
    uint16_t a = near_alloc(heap, 16);
    uint16_t before = near_free_total(heap);
    // Three kinds of wrong address: inside a live block, the value a failed allocation returns,
    // and an offset beyond the heap's end.
    near_free(heap, uint16_t(a + 2));
    near_free(heap, 0);
    near_free(heap, 0xFFF0);
    EXPECT_EQ(near_free_total(heap), before);
}
