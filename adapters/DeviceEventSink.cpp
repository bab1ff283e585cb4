#include "adapters/DeviceEventSink.h"

#include "app/ZentaQVApp.h"

bool CDeviceEventSink::MainDialogExists()
{
    CZentaQVApp* app = theApp();
    return app && app->m_pMainDlg;
}

void CDeviceEventSink::AddStatusLine(const CString& line) { PostStatusLine(line); }

CDeviceEventSink& CDeviceEventSink::Default()
{
    static CDeviceEventSink sink;
    return sink;
}
