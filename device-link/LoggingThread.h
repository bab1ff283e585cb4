// The logging thread: takes the packet-trace lines that the transports post (WM_USER+1030, wParam
// the direction, lParam a heap CString it frees) and hands each to the packet-log view when one
// is installed; it runs only while the profile asks for logging, and ends on WM_QUIT.
#pragma once

#include "platform/CString.h"
#include "platform/Thread.h"

#include <functional>

class CLoggingThread : public CWinThread
{
public:
    CLoggingThread();
    ~CLoggingThread() override;

    // Where the lines go (called on the logging thread); without a sink they are dropped.
    using LineSink = std::function<void(const CString& line, int direction)>;
    static void SetLineSink(LineSink sink);

    BOOL InitInstance() override;
    int ExitInstance() override;
    void OnLogLine(WPARAM direction, LPARAM text);
    // "LoggingData" of the profile, read when the thread starts.
    bool LogsData() const { return m_bLoggingData; }

private:
    bool m_bLoggingData = false;
};
