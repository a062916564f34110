// Counts the heap allocations the calling thread makes between two calls, through
// allocation functions that stand in for the C library's (C and C++ allocations,
// SDL's included, go through them). Sanitizer builds bring their own allocator, so
// there the count is not available.
#pragma once

// False where the count is not available (sanitizer builds).
bool AllocCountAvailable();
// Starts counting this thread's allocations from zero.
void AllocCountStart();
// Stops counting and returns the number of allocations since AllocCountStart.
long AllocCountStop();
