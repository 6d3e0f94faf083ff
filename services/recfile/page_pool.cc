// The page memory pool. Scans reach cached pages in key order, which hops
// between thousands of pages: with every page a separate heap block, each
// hop also missed the processor's address translation cache. Slabs of 2 MB
// advised as huge pages keep a whole cache within a few translation
// entries; freed blocks are reused before new ones are carved.
#include "services/recfile/page_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace desk::recfile {
namespace {

constexpr size_t kSlabBytes = size_t{2} << 20;
constexpr size_t kHeadBytes = 64;  // the Slab record at the start of each slab
constexpr size_t kBlocksPerSlab = (kSlabBytes - kHeadBytes) / kPoolBlockBytes;

struct Slab {
  void* free = nullptr;  // freed blocks, linked through their first word
  size_t carved = 0;     // blocks handed out from the slab's start so far
  size_t used = 0;
};
static_assert(sizeof(Slab) <= kHeadBytes);

struct Pool {
  std::mutex lock;  // services of several threads share the pool
  std::vector<Slab*> slabs;
  size_t hint = 0;  // a slab that had room last time
};

// Never destroyed: stores of static objects may give pages back at exit.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

bool has_room(const Slab* s) { return s->free != nullptr || s->carved < kBlocksPerSlab; }

Slab* slab_of(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kSlabBytes - 1});
}

// A fresh slab aligned to its size (so a block finds its slab by masking).
Slab* new_slab() {
  void* m = mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  uintptr_t start = reinterpret_cast<uintptr_t>(m);
  uintptr_t aligned = (start + kSlabBytes - 1) & ~uintptr_t{kSlabBytes - 1};
  if (aligned > start) munmap(m, aligned - start);
  uintptr_t end = start + 2 * kSlabBytes;
  if (end > aligned + kSlabBytes) munmap(reinterpret_cast<void*>(aligned + kSlabBytes), end - aligned - kSlabBytes);
  void* base = reinterpret_cast<void*>(aligned);
  madvise(base, kSlabBytes, MADV_HUGEPAGE);  // a hint; without huge pages the pool still works
  return new (base) Slab;
}

}  // namespace

// Under the address sanitizer blocks come from the heap, so it still sees
// a page used after it was dropped.
#if defined(__SANITIZE_ADDRESS__)
#define DESK_POOL_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DESK_POOL_FROM_HEAP 1
#endif
#endif

namespace {

void* allocate_shared();
void release_shared(void* block);

// Each thread keeps a few blocks it freed for its next allocations, so that
// stores on several threads (lookups beside a report) seldom meet at the
// lock. They go back to the pool when the thread ends or flushes them.
constexpr size_t kLocalBlocks = 32;
struct LocalBlocks {
  void* blocks[kLocalBlocks];
  size_t count = 0;
  ~LocalBlocks() { flush(); }
  void flush() {
    while (count > 0) release_shared(blocks[--count]);
  }
};
thread_local LocalBlocks local;

}  // namespace

void* pool_allocate(size_t bytes) {
  if (bytes > kPoolBlockBytes) throw std::bad_alloc();
#ifdef DESK_POOL_FROM_HEAP
  return ::operator new(kPoolBlockBytes, std::align_val_t{64});
#endif
  if (local.count > 0) return local.blocks[--local.count];
  return allocate_shared();
}

void pool_release(void* block) {
  if (!block) return;
#ifdef DESK_POOL_FROM_HEAP
  ::operator delete(block, std::align_val_t{64});
  return;
#endif
  if (local.count < kLocalBlocks) {
    local.blocks[local.count++] = block;
    return;
  }
  release_shared(block);
}

void pool_flush_thread_blocks() { local.flush(); }

namespace {

void* allocate_shared() {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  Slab* s = nullptr;
  if (p.hint < p.slabs.size() && has_room(p.slabs[p.hint])) {
    s = p.slabs[p.hint];
  } else {
    for (size_t i = 0; i < p.slabs.size() && !s; ++i)
      if (has_room(p.slabs[i])) s = p.slabs[p.hint = i];
  }
  if (!s) {
    s = new_slab();
    p.slabs.push_back(s);
    p.hint = p.slabs.size() - 1;
  }
  void* block;
  if (s->free) {
    block = s->free;
    s->free = *static_cast<void**>(block);
  } else {
    block = reinterpret_cast<char*>(s) + kHeadBytes + s->carved++ * kPoolBlockBytes;
  }
  ++s->used;
  return block;
}

void release_shared(void* block) {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  Slab* s = slab_of(block);
  *static_cast<void**>(block) = s->free;
  s->free = block;
  if (--s->used > 0) return;
  // An empty slab goes back to the system unless it is the only room left.
  bool room_elsewhere = false;
  for (Slab* o : p.slabs)
    if (o != s && has_room(o)) room_elsewhere = true;
  if (!room_elsewhere) return;
  for (size_t i = 0; i < p.slabs.size(); ++i)
    if (p.slabs[i] == s) {
      p.slabs.erase(p.slabs.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  p.hint = 0;
  munmap(s, kSlabBytes);
}

}  // namespace

bool pool_from_heap() {
#ifdef DESK_POOL_FROM_HEAP
  return true;
#else
  return false;
#endif
}

size_t pool_reserved_bytes() {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.slabs.size() * kSlabBytes;
}

}  // namespace desk::recfile
