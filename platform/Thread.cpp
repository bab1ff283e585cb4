/*
 * Provides Windows-style threads, message queues and waits on top of the C++ standard library. A
 * registry maps thread ids to queues; a post finds the queue, appends the message and wakes the
 * reader. CreateThread starts ThreadMain, which sets the thread-local id and object, calls
 * InitInstance and then Run, whose pump takes messages until WM_QUIT. Messages with a window go to
 * the installed dispatcher, the others to the thread object's own map.
 */
#include "Thread.h"

#include "Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

// Shared by the thread object, the copies of its handle and the running thread, so waiting still
// works after the object has deleted itself. The mutex guards the flags that the condition
// variable waits on.
struct ThreadHandleState
{
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    bool started = false;
    bool suspended = false;
    std::thread thread;
};

DWORD WaitForSingleObject(const HANDLE& handle, DWORD timeoutMs)
{
    if (!handle)
        return WAIT_FAILED;
    std::unique_lock lock(handle->mutex);
    if (timeoutMs == INFINITE) {
        // The predicate covers a thread that ended before the wait began. finished is not reset,
        // so later waits succeed too.
        handle->cv.wait(lock, [&] { return handle->finished; });
        return WAIT_OBJECT_0;
    }
    return handle->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handle->finished; })
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}

namespace {

struct ThreadQueue
{
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<MSG> messages;
    std::function<void()> waker;
};

// This mutex guards only the map; each queue has its own. The two are not held together, so they
// cannot deadlock.
struct Registry
{
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    // Ids start at 1 because 0 means that a thread has no id yet, or a window no owner.
    std::atomic<DWORD> nextId{1};
};

Registry& registry()
{
    static Registry r;
    return r;
}

thread_local DWORD t_threadId = 0;
thread_local CWinThread* t_thread = nullptr;

// The shared pointer keeps a queue alive for a poster even if dropQueue removes it meanwhile. An
// unknown id gives nullptr, which makes a post fail.
std::shared_ptr<ThreadQueue> queueOf(DWORD id)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.queues.find(id);
    return it == r.queues.end() ? nullptr : it->second;
}

DWORD newQueue()
{
    auto& r = registry();
    const DWORD id = r.nextId++;
    std::lock_guard lock(r.mutex);
    r.queues[id] = std::make_shared<ThreadQueue>();
    return id;
}

void dropQueue(DWORD id)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.queues.erase(id);
}

std::atomic<WindowThreadLookup> g_windowLookup{nullptr};
std::atomic<PreTranslateHook> g_preTranslate{nullptr};
std::atomic<WindowDispatcher> g_windowDispatcher{nullptr};

BOOL postTo(DWORD threadId, const MSG& msg)
{
    auto q = queueOf(threadId);
    if (!q)
        return FALSE;
    // The waker is copied under the lock but called after it, so it may use the queue itself
    // without locking the same mutex twice.
    std::function<void()> waker;
    {
        std::lock_guard lock(q->mutex);
        q->messages.push_back(msg);
        waker = q->waker;
    }
    q->cv.notify_all();
    if (waker)
        waker();
    return TRUE;
}

} // namespace

// A thread that CreateThread did not start gets its queue on the first call; before that nobody
// can post to it.
DWORD GetCurrentThreadId()
{
    if (!t_threadId)
        t_threadId = newQueue();
    return t_threadId;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return postTo(threadId, msg);
}

void SetWindowMessageHooks(WindowThreadLookup lookup, WindowDispatcher dispatcher)
{
    g_windowLookup.store(lookup);
    g_windowDispatcher.store(dispatcher);
}

BOOL PostMessageToWindowThread(void* hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto lookup = g_windowLookup.load();
    if (!hwnd || !lookup)
        return FALSE;
    const DWORD owner = lookup(hwnd);
    if (!owner)
        return FALSE;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return postTo(owner, msg);
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    auto dispatcher = g_windowDispatcher.load();
    return dispatcher ? dispatcher(*msg) : 0;
}

// An unknown id is ignored. The waker runs on the posting thread, and messages already queued do
// not trigger it.
void SetThreadQueueWaker(DWORD threadId, std::function<void()> waker)
{
    if (auto q = queueOf(threadId)) {
        std::lock_guard lock(q->mutex);
        q->waker = std::move(waker);
    }
}

// Does not wait. Without PM_REMOVE the message stays in front and the next call sees it again;
// with a null msg it can be removed unread.
BOOL PeekMessage(MSG* msg, UINT removeFlag)
{
    auto q = queueOf(GetCurrentThreadId());
    std::lock_guard lock(q->mutex);
    if (q->messages.empty())
        return FALSE;
    if (msg)
        *msg = q->messages.front();
    if (removeFlag & PM_REMOVE)
        q->messages.pop_front();
    return TRUE;
}

BOOL GetMessage(MSG* msg)
{
    auto q = queueOf(GetCurrentThreadId());
    std::unique_lock lock(q->mutex);
    q->cv.wait(lock, [&] { return !q->messages.empty(); });
    MSG m = q->messages.front();
    q->messages.pop_front();
    if (msg)
        *msg = m;
    // WM_QUIT is copied out as well, so the caller can read the exit code in wParam. It has no
    // priority: messages posted before it are delivered first.
    return m.message != WM_QUIT;
}

// Waits without taking the message; a time-out of 0 only checks the queue.
bool WaitForThreadMessage(DWORD timeoutMs)
{
    auto q = queueOf(GetCurrentThreadId());
    std::unique_lock lock(q->mutex);
    if (timeoutMs == INFINITE) {
        q->cv.wait(lock, [&] { return !q->messages.empty(); });
        return true;
    }
    return q->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !q->messages.empty(); });
}

void PostQuitMessage(int exitCode) { PostThreadMessage(GetCurrentThreadId(), WM_QUIT, WPARAM(exitCode), 0); }

CWinThread* AfxGetThread() { return t_thread; }

CWinThread::CWinThread() = default;

// When ThreadMain deletes the object, neither branch acts: t_thread is already null and the ids
// are equal. ThreadMain then drops the queue itself.
CWinThread::~CWinThread()
{
    // The thread no longer runs this object: input and the pump must not reach a deleted one.
    if (t_thread == this)
        t_thread = nullptr;
    // A thread object deleted from outside its own thread keeps no queue behind.
    if (m_nThreadID && m_nThreadID != t_threadId && m_hThread && m_hThread->finished)
        dropQueue(m_nThreadID);
}

// Makes this object stand for a thread that already runs. No handle is created, so ResumeThread
// has nothing to act on.
void CWinThread::AttachToCurrentThread()
{
    m_nThreadID = GetCurrentThreadId();
    t_thread = this;
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT /*stackSize*/)
{
    // An object that has a handle is refused, even when its thread has ended.
    if (m_hThread)
        return FALSE;
    // The queue exists before the thread does, so messages posted to a suspended or just started
    // thread are kept.
    m_nThreadID = newQueue();
    m_hThread = std::make_shared<ThreadHandleState>();
    m_hThread->suspended = (createFlags & CREATE_SUSPENDED) != 0;
    // The thread holds its own copy of the handle, because ThreadMain may delete this before
    // finished is set.
    HANDLE handle = m_hThread;
    m_hThread->thread = std::thread([this, handle] {
        {
            std::unique_lock lock(handle->mutex);
            handle->cv.wait(lock, [&] { return !handle->suspended; });
        }
        ThreadMain(this);
        {
            std::lock_guard lock(handle->mutex);
            handle->finished = true;
        }
        handle->cv.notify_all();
    });
    m_hThread->thread.detach();
    return TRUE;
}

// Suspension is a flag, not a count, and is checked only before ThreadMain. The result is 1 if the
// thread was held, 0 if not.
DWORD CWinThread::ResumeThread()
{
    if (!m_hThread)
        return DWORD(-1);
    DWORD previous;
    {
        std::lock_guard lock(m_hThread->mutex);
        previous = m_hThread->suspended ? 1 : 0;
        m_hThread->suspended = false;
    }
    m_hThread->cv.notify_all();
    return previous;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    // ThreadMain reads this once, before InitInstance; a later call from another thread is only
    // recorded.
    m_nPriority = priority;
    // Only the thread itself can apply it here; it does so at start and the request is kept.
    if (t_thread == this)
        TrySetCurrentThreadPriority(priority);
    return TRUE;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

void CWinThread::ThreadMain(CWinThread* self)
{
    // Copied now, since self may be gone by the time the queue is dropped.
    const DWORD id = self->m_nThreadID;
    t_threadId = id;
    t_thread = self;
    if (self->m_nPriority != THREAD_PRIORITY_NORMAL)
        TrySetCurrentThreadPriority(self->m_nPriority);
    int code;
    // Run ends by calling ExitInstance itself, so the failure branch calls it only for a thread
    // that never pumped.
    if (self->InitInstance())
        code = self->Run();
    else
        code = self->ExitInstance();
    self->m_nExitCode = code;
    t_thread = nullptr;
    // The flag is read before the delete. The queue goes last, so the object's destructor can
    // still use it; later posts to this id return FALSE.
    const bool autoDelete = self->m_bAutoDelete;
    if (autoDelete)
        delete self;
    dropQueue(id);
    t_threadId = 0;
}

void SetPreTranslateHook(PreTranslateHook hook) { g_preTranslate.store(hook); }

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    auto hook = g_preTranslate.load();
    return (msg && msg->hwnd && hook) ? hook(msg) : FALSE;
}

// False means that no handler is registered for this number; PumpMessage ignores that and the
// message is dropped.
bool CWinThread::DispatchThreadMessage(const MSG& msg)
{
    auto it = m_threadMap.find(msg.message);
    if (it == m_threadMap.end())
        return false;
    it->second(msg.wParam, msg.lParam);
    return true;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur)) {
        // In a thread started by CreateThread, ThreadMain later overwrites this with the result of
        // Run, so the code lasts only if ExitInstance returns it.
        m_nExitCode = int(m_msgCur.wParam);
        return FALSE;
    }
    // TRUE means that the message was used up and must not be dispatched again.
    if (!PreTranslateMessage(&m_msgCur)) {
        if (m_msgCur.hwnd)
            ::DispatchMessage(&m_msgCur);
        else
            DispatchThreadMessage(m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    while (PumpMessage()) {
    }
    return ExitInstance();
}
