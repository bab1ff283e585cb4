// The base of the two serial transport threads (RS-232 point to point, RS-485 multipoint): the
// Vexol link over one serial port, opened at the connection's baud rate, reopened 1000 ms after it
// drops; host requests move from the message queue into the link one at a time, and the device's
// messages go to the reply or event list. The variants add only how a pass drives the link while
// it synchronises and while it is connected, and how a message is put on and taken off the line.
#pragma once

#include "VimcoCommThread.h"

#include "platform/Types.h"

class CMessageQueue;
class CVexolLink;
struct QueueEntry;

class CSerialTransportThread : public CVimcoCommThread
{
public:
    static constexpr DWORD kReconnectPauseMs = 1000;
    static constexpr const char* kLogFileName = "Vexol_Log.txt";

    ~CSerialTransportThread() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;

    void StartLink();
    void StopLink(bool post);
    void ReceiveToQueue();
    void SendFromQueue();

protected:
    // syncFlag: what the link's Open takes (1: point to point with sequence synchronisation).
    // services: the main dialog, the application thread and the connection settings it uses;
    // queue: the message queue it carries; link: the serial link it runs over (its connection's, or
    // a test's own), which outlives it.
    CSerialTransportThread(const CServices& services, CMessageQueue* queue, CVexolLink& link, int syncFlag);

    // One pass while the link is open but not yet synchronised.
    virtual void OpenPass() = 0;
    // The rest of a pass while synchronised, after the device's message was taken and a request
    // handed to the link: moves the link on and waits on the line.
    virtual void ConnectedPass() = 0;
    // Takes one message of the device off the link.
    virtual bool ReceiveMessage(BYTE* payload, int& length, int& group) = 0;
    // A reply the transport keeps for itself (its own keep-alive's), not for the queue.
    virtual bool IsOwnReply(int group, const BYTE* payload, int length) { return false; }
    // A request of the transport's own that goes before the queue's (the keep-alive); true when
    // the pass is spent on it.
    virtual bool SendOwnRequest() { return false; }
    // Hands a queued request to the link; false while the link is busy (the request waits).
    virtual bool QueueRequest(const QueueEntry& entry) = 0;
    // After a request was handed to the link, before it leaves the list.
    virtual void RequestQueued(const QueueEntry& entry) {}
    // After the link was closed by StopLink.
    virtual void LinkStopped() {}
    // After the link was first opened at start.
    virtual void Started() {}
    // After the link was closed at the end, before its log closes.
    virtual void Exiting() {}

    CVexolLink& m_link;
    CMessageQueue* m_pQueue = nullptr;
    // Posts "Logging should open here" with the log's path when logging is on.
    bool m_bAnnounceLog = false;

private:
    const int m_syncFlag;
    // Wakes the idle wait whenever the program's queues change.
    int m_notifyListener = 0;
    // The port could not be opened and the main dialog has been told: later failed attempts
    // post nothing until the port opens again.
    bool m_bOpenFailureReported = false;
};
