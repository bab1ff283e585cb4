// The message a failed camera setting shows, shared by the families whose cameras answer the same
// error codes: 32 means the camera is monochrome (colour settings) or not synchronised (phase
// settings), 33 that its on-screen menu is open.
#pragma once

#include "core/Services.h"
#include "platform/CString.h"

#include <vector>

class CConfigImage;

// The one route by which every family's step-failure notice reaches the message dialog: an error
// dialog with an OK button on the main window (recorded and announced while none is shown), when
// StepNoticeDue says so.
void ShowStepFailureNotice(const CServices& services, UINT captionId, const CString& text);

// Whether a failed step shows a notice: the connected device is in view, the main window exists and
// no transfer runs (a transfer runs on the worker thread; its failed settings have their status
// lines alone).
bool StepNoticeDue(CConfigImage& image);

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

// The failure notice of a camera family's step, when one is due: CameraErrorNotice under the
// family's caption of an error.
void ShowCameraErrorNotice(CConfigImage& image, int error, int captionId, const CString& line,
                           const CameraErrorNoticeTexts& texts, UINT errorCaption);
