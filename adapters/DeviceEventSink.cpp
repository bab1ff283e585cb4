#include "adapters/DeviceEventSink.h"


bool CDeviceEventSink::MainDialogExists()
{
    IMainDialogPost* dialog = m_services.MainDialog();
    return dialog && dialog->MainDialogExists();
}

void CDeviceEventSink::AddStatusLine(const CString& line) { m_services.PostStatusLine(line); }
