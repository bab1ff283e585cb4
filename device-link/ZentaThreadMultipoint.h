// The transport thread of connection modes 3 and 4: one device on an RS-485 bus through a
// converter, reached by its bus address. The link polls the device for its answers; this thread
// moves host requests from the message queue into the link one at a time, delivers the device's
// messages to the reply or event list, and reopens the link when the device is lost.
#pragma once

#include "VimcoCommThread.h"

#include "platform/Types.h"

class CMessageQueue;
class CVexolLink;

class CZentaThreadMultipoint : public CVimcoCommThread
{
public:
    static constexpr DWORD kReconnectPauseMs = 1000;
    // Longest wait on the line in one pass: the host polls an unsynchronised device this often.
    // A frame from the device or a queued request ends the wait at once.
    static constexpr DWORD kPassWaitMs = 25;
    // Longest wait on the line while connected (the next poll is usually due sooner).
    static constexpr DWORD kMaxIdleWaitMs = 1000;
    static constexpr const char* kLogFileName = "Vexol_Log.txt";

    // Uses the process's serial link unless a test gives its own. Takes the bus address from the
    // application.
    explicit CZentaThreadMultipoint(CVexolLink* link = nullptr);
    ~CZentaThreadMultipoint() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;

    bool IsDeviceReady(int deviceType) override { return true; }
    bool IsServerOpen(int group) override { return true; }
    // No firmware upload over RS-485 multipoint.
    bool CanUploadFirmware() override { return false; }

    void StartLink();
    void StopLink(bool post);
    void SendFromQueue();
    void ReceiveToQueue();

private:
    CVexolLink& m_link;
    CMessageQueue* m_pQueue = nullptr;
    int m_notifyListener = 0;
    bool m_bOpenFailureReported = false;
};
