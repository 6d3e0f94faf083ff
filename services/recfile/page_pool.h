// Memory for cached pages: fixed-size blocks carved from 2 MB slabs that
// the kernel may back with huge pages, shared by every store of the process.
#pragma once

#include <cstddef>

namespace desk::recfile {

// A block of at least `bytes` (at most kPoolBlockBytes), 64-byte aligned.
// Throws std::bad_alloc when no memory is left.
void* pool_allocate(size_t bytes);
// Gives a block back; a slab whose blocks are all free is returned to the
// system once another slab has room.
void pool_release(void* block);

// Gives back the few freed blocks the calling thread keeps for its next
// allocations (they go back by themselves when the thread ends).
void pool_flush_thread_blocks();

// Bytes held from the system, in use or free (for tests).
size_t pool_reserved_bytes();
// True in sanitizer builds, where blocks come from the heap one by one.
bool pool_from_heap();

inline constexpr size_t kPoolBlockBytes = 4160;

}  // namespace desk::recfile
