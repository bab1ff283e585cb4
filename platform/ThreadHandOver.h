// Hand-overs between threads that go through Qt, made visible to the ThreadSanitizer build.
//
// Qt's posted-event queue orders what one thread builds and another reads (the poster writes the
// event, the application thread reads it once Qt delivers it), but Debian's Qt is not built with
// the sanitizer, so the lock inside Qt that orders them is invisible to it. The poster marks the
// object it hands over, the receiver marks it taken before it first reads it; in other builds both
// are nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define VIMCO_HAND_OVER(object) __tsan_release(static_cast<void*>(object))
#define VIMCO_TAKE_OVER(object) __tsan_acquire(static_cast<void*>(object))
#else
#define VIMCO_HAND_OVER(object) ((void)(object))
#define VIMCO_TAKE_OVER(object) ((void)(object))
#endif
