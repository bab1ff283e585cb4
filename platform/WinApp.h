// CWinApp: the application thread's thread object with the profile functions. The application
// thread's pump interleaves Qt's event processing with our thread queue: one step runs the Qt
// events that are due and at most one queued message, and blocks only when both are idle.
#pragma once

#include "Profile.h"
#include "Thread.h"

class CWinApp : public CWinThread
{
public:
    explicit CWinApp(const char* appName = "Vimco");
    ~CWinApp() override;

    // Binds the object to the calling thread; called once by main() (or a test) on that thread.
    void InitApplicationThread();

    // A process that runs Qt before its application object exists (the test runner keeps a plain
    // QApplication between the objects its cases build) registers a release here: an application
    // object that is also the Qt application calls ReleaseQtHost before it builds its Qt part, as
    // a process has one Qt application at a time. The host builds its own again afterwards.
    static void SetQtHostRelease(void (*release)());
    static void ReleaseQtHost();

    BOOL PumpMessage() override;
    // One step without blocking: runs what is due; true when a message or event was handled.
    bool PumpPending();

    UINT GetProfileInt(const char* section, const char* entry, int defaultValue)
    {
        return platform::GetProfileInt(section, entry, defaultValue);
    }
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "")
    {
        return platform::GetProfileString(section, entry, defaultValue);
    }
    BOOL WriteProfileInt(const char* section, const char* entry, int value)
    {
        return platform::WriteProfileInt(section, entry, value);
    }
    BOOL WriteProfileString(const char* section, const char* entry, const char* value)
    {
        return platform::WriteProfileString(section, entry, value);
    }

    CString m_pszAppName;
};

CWinApp* AfxGetApp();
