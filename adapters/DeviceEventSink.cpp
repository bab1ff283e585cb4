#include "adapters/DeviceEventSink.h"

#include "device-link/AppServices.h"

bool CDeviceEventSink::MainDialogExists()
{
    IAppServices* app = AppServices();
    return app && app->MainDialogExists();
}

void CDeviceEventSink::AddStatusLine(const CString& line) { PostStatusLine(line); }

CDeviceEventSink& CDeviceEventSink::Default()
{
    static CDeviceEventSink sink;
    return sink;
}
