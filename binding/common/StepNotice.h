// The message a failed camera setting shows, shared by the families whose cameras answer the same
// error codes: 32 means the camera is monochrome (colour settings) or not synchronised (phase
// settings), 33 that its on-screen menu is open.
#pragma once

#include "core/Services.h"
#include "platform/CString.h"

#include <vector>

// The one route by which every family's step-failure notice reaches the message dialog: an error
// dialog with an OK button on the main window (recorded and announced while none is shown). The
// family decides whether a notice is due (online view, a main window, no bulk transfer running).
void ShowStepFailureNotice(const CServices& services, UINT captionId, const CString& text);

// String-table text of id, or fallback when the table has none.
CString TextOrFallback(UINT id, const char* fallback);

struct CameraErrorNoticeTexts
{
    std::vector<int> colourCaptions; // settings that the monochrome notice covers
    std::vector<int> phaseCaptions; // settings that the synchronisation notice covers
    UINT monochromeNotice;
    UINT phaseNotice;
    UINT menuOpenNotice;
};

// The notice for error of the setting with captionId; line (the status line) when no notice fits.
CString CameraErrorNotice(int error, int captionId, const CString& line, const CameraErrorNoticeTexts& texts);
