/*
 * Decides whether a failed camera step raises an error dialog and which text it carries.
 * ShowCameraErrorNotice asks StepNoticeDue first, so no text is chosen or loaded when no dialog is
 * due. CameraErrorNotice then picks the text from the error code and caption, and
 * ShowStepFailureNotice passes it to the services.
 */
#include "binding/common/StepNotice.h"

#include "device-link/AppServices.h"
#include "core/MessageDialogs.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <algorithm>

void ShowStepFailureNotice(const CServices& services, UINT captionId, const CString& text)
{
    services.CreateMessageDialog(services.MainWindow(), kMessageDialogError, kMessageButtonsOk, captionId, text, 0);
}

bool StepNoticeDue(CConfigImage& image)
{
    CDeviceSession* s = image.GetSession();
    // Without a session no notice is due.
    return s && s->IsCurrentViewOnline() && image.Services().HasMainDialog() && !image.m_bBulkTransferRunning;
}

CString TextOrFallback(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

CString CameraErrorNotice(int error, int captionId, const CString& line, const CameraErrorNoticeTexts& texts)
{
    const auto covers = [captionId](const std::vector<int>& captions) {
        return std::find(captions.begin(), captions.end(), captionId) != captions.end();
    };
    // Error 32 has two meanings, so the caption decides: one in both lists gets the monochrome
    // text, one in neither falls through to line.
    if (error == 32 && covers(texts.colourCaptions))
        return TextOrFallback(texts.monochromeNotice, "Color adjustments not possible in monochrome mode.");
    if (error == 32 && covers(texts.phaseCaptions))
        return TextOrFallback(texts.phaseNotice, "Phase adjustment only possible if camera is synchronized.");
    if (error == 33)
        return TextOrFallback(texts.menuOpenNotice, "Cannot execute command because OSD menu is open.");
    return line;
}

void ShowCameraErrorNotice(CConfigImage& image, int error, int captionId, const CString& line,
                           const CameraErrorNoticeTexts& texts, UINT errorCaption)
{
    if (StepNoticeDue(image))
        ShowStepFailureNotice(image.Services(), errorCaption, CameraErrorNotice(error, captionId, line, texts));
}
