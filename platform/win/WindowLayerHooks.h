// The window layer's own routing of posted messages: the thread that owns a window, and the
// delivery of a posted message to it. A test rig that installs hooks of its own for stand-in
// windows (SetWindowMessageHooks) hands every real window's messages on to these, so that the
// real windows' timers and posted messages still arrive.
#pragma once

#include "platform/Thread.h"
#include "platform/win/WinDefs.h"

DWORD WindowLayerThread(void* hwnd);
LRESULT WindowLayerDispatch(const MSG& msg);
