// Thread and process priorities on POSIX. Raising them needs privileges the program usually lacks;
// a refusal is ignored, as the callers expect.
#include "../Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

bool TrySetCurrentThreadPriority(int priority)
{
    if (priority == THREAD_PRIORITY_TIME_CRITICAL) {
        sched_param param{};
        param.sched_priority = sched_get_priority_max(SCHED_FIFO);
        return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    }
    if (priority == THREAD_PRIORITY_NORMAL) {
        sched_param param{};
        param.sched_priority = 0;
        return pthread_setschedparam(pthread_self(), SCHED_OTHER, &param) == 0;
    }
    return false;
}

bool SetPriorityClass(DWORD priorityClass)
{
    const int nice = priorityClass == HIGH_PRIORITY_CLASS ? -10 : 0;
    return setpriority(PRIO_PROCESS, 0, nice) == 0;
}
