/*
 * Storage for the fonts' character set, one copy per thread.
 */
#include "ui-klt/core/UiCharSet.h"

// A new thread starts at 0 (ANSI_CHARSET), whatever other threads set.
thread_local BYTE UiCharSet = 0;
