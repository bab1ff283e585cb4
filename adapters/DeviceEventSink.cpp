/*
 * Answers both calls straight from the services handed over at construction.
 */
#include "adapters/DeviceEventSink.h"


bool CDeviceEventSink::MainDialogExists() { return m_services.HasMainDialog(); }

void CDeviceEventSink::AddStatusLine(const CString& line) { m_services.PostStatusLine(line); }
