// The DOS memory arena: conventional memory handed out in 16-byte paragraphs.
#pragma once

#include <cstdint>

namespace machine {

// Blocks are chained through memory control blocks in PC memory, one paragraph in front of each
// block ('M' for a block with a successor, 'Z' for the last; owner word 0 = free; size word in
// paragraphs), as DOS keeps them. Allocation is first fit; freed neighbours merge.
void reset_arena();
uint16_t alloc_paragraphs(uint16_t count);  // segment of the new block, 0 when none is large enough
bool free_paragraphs(uint16_t segment);     // false when segment is not an allocated block
uint16_t largest_free_block();              // in paragraphs
uint32_t free_paragraph_total();
uint16_t block_size(uint16_t segment);  // paragraphs of an allocated block, 0 if none

}  // namespace machine
