/*
 * Turns progress calls into WM_APP_PROGRESS posts, which are dropped without an application
 * thread.
 */
#include "device-link/AppServices.h"

#include "platform/Clock.h"

void CProgressNotifier::post(WPARAM code, LPARAM value)
{
    if (m_appThread)
        m_appThread->PostAppMessage(WM_APP_PROGRESS, code, value);
}

void CProgressNotifier::SetRange(int count) { post(ProgressSetRange, count); }

void CProgressNotifier::Show(bool on)
{
    post(ProgressShow, on ? 1 : 0);
    // The calling thread pauses 10 ms between two identical posts, even without an application
    // thread.
    Sleep(10);
    post(ProgressShow, on ? 1 : 0);
}

void CProgressNotifier::Step() { post(ProgressStep, 0); }

void CProgressNotifier::ResetPosition() { post(ProgressReset, 0); }

void CProgressNotifier::Finish() { post(ProgressFinish, 0); }
