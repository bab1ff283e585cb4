// Threads with message queues in the shape the program's code expects: CWinThread, thread ids,
// PostThreadMessage, GetMessage/PeekMessage, waiting for a thread with a time-out.
#pragma once

#include "CString.h"
#include "Types.h"

#include <functional>
#include <map>
#include <memory>

struct MSG
{
    void* hwnd = nullptr; // the window (an HWND of the window layer), nullptr for thread messages
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
};

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
constexpr DWORD CREATE_SUSPENDED = 4;

constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x20;
constexpr DWORD HIGH_PRIORITY_CLASS = 0x80;

// A thread's handle: waitable, alive after the thread object deleted itself.
struct ThreadHandleState;
using HANDLE = std::shared_ptr<ThreadHandleState>;

DWORD WaitForSingleObject(const HANDLE& handle, DWORD timeoutMs);

// The calling thread's id; a thread gets its id (and message queue) on its first call.
DWORD GetCurrentThreadId();

// Thread message queues. Each returns FALSE when the thread has no queue.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Blocks until a message arrives; FALSE for WM_QUIT (which is removed).
BOOL GetMessage(MSG* msg);
BOOL PeekMessage(MSG* msg, UINT removeFlag);
// Waits at most timeoutMs for a message to be queued for the calling thread; true when one is.
bool WaitForThreadMessage(DWORD timeoutMs);
void PostQuitMessage(int exitCode);

// Posting to a window (hwnd != nullptr) goes to the queue of the window's thread; the windowing
// layer installs the owner lookup and the dispatcher of window messages.
using WindowThreadLookup = DWORD (*)(void* hwnd);
using WindowDispatcher = LRESULT (*)(const MSG& msg);
void SetWindowMessageHooks(WindowThreadLookup lookup, WindowDispatcher dispatcher);
BOOL PostMessageToWindowThread(void* hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchMessage(const MSG* msg);

// The window layer's pre-translation of a window message (the walk from the window up through its
// parents); CWinThread::PreTranslateMessage calls it for messages that have a window.
using PreTranslateHook = BOOL (*)(MSG* msg);
void SetPreTranslateHook(PreTranslateHook hook);

// Called (from any thread) whenever a message is queued for threadId; the application thread sets
// it to wake Qt's event dispatcher.
void SetThreadQueueWaker(DWORD threadId, std::function<void()> waker);

// Operating-system priority hooks (platform/posix/...): requests that may be refused and ignored.
bool TrySetCurrentThreadPriority(int priority);
bool SetPriorityClass(DWORD priorityClass);

class CWinThread
{
public:
    CWinThread();
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread (suspended with CREATE_SUSPENDED). The queue exists on return, so
    // messages may be posted at once.
    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0);
    DWORD ResumeThread();
    // Priority requests are tried; a refusal (no privilege) is ignored as the program expects.
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_nPriority; }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    // The message loop: GetMessage, PreTranslateMessage, the thread message map, until WM_QUIT.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // One message of the loop; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Calls the handler the thread message map has for msg; false when it has none.
    bool DispatchThreadMessage(const MSG& msg);

    // Thread message map: ON_THREAD_MESSAGE in MFC.
    using ThreadHandler = std::function<void(WPARAM, LPARAM)>;
    void OnThreadMessage(UINT message, ThreadHandler handler) { m_threadMap[message] = std::move(handler); }

    BOOL m_bAutoDelete = TRUE;
    DWORD m_nThreadID = 0;
    HANDLE m_hThread;
    int m_nExitCode = 0;
    MSG m_msgCur;

protected:
    // Binds this object to the calling thread (the application thread has no CreateThread).
    void AttachToCurrentThread();

private:
    static void ThreadMain(CWinThread* self);
    std::map<UINT, ThreadHandler> m_threadMap;
    int m_nPriority = THREAD_PRIORITY_NORMAL;
};

// The thread object of the calling thread, if it runs one.
CWinThread* AfxGetThread();
