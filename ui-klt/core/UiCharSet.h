// The character set that every font of the in-house user-interface library takes. Start-up sets it
// once from the chosen language (ANSI_CHARSET unless that language needs another one).
#pragma once

#include "platform/Types.h"

// The user-interface thread's: the fonts are made on that thread alone.
extern thread_local BYTE UiCharSet;
