// Allocation counting (see alloc_count.h): malloc and its relatives defined here take
// the place of the C library's for the whole process and forward to its own entry
// points, counting calls made while the calling thread has counting switched on.
#include "support/alloc_count.h"

#include <cerrno>
#include <cstddef>

// Sanitizers (GCC says so by macros, clang by features) bring their own allocator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TG_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TG_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef TG_SANITIZER_ALLOCATOR
bool AllocCountAvailable() { return false; }
void AllocCountStart() {}
long AllocCountStop() { return 0; }
#else

static thread_local bool t_counting;
static thread_local long t_count;

static inline void count() {
  if (t_counting) t_count++;
}

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) { count(); return __libc_malloc(n); }
void* calloc(size_t n, size_t size) { count(); return __libc_calloc(n, size); }
void* realloc(void* p, size_t n) { count(); return __libc_realloc(p, n); }
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t n) { count(); return __libc_memalign(align, n); }
void* aligned_alloc(size_t align, size_t n) { count(); return __libc_memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
  count();
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

bool AllocCountAvailable() { return true; }
void AllocCountStart() { t_count = 0; t_counting = true; }
long AllocCountStop() { t_counting = false; return t_count; }
#endif
