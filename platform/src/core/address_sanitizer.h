// Whether this build runs under the address sanitizer, and the calls that
// mark memory off-limits to it (nothing in other builds).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WCE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WCE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef WCE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif
