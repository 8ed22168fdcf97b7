#pragma once

// xxHash with the widest vector unit the processor has, chosen at run time: the library's own
// entry points are built for SSE2 only, and hashing the data files and their caches is a large
// part of a warm start. The hashes are the same whichever unit computes them.
#include <xxhash.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#endif
