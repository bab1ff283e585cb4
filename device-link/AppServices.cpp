#include "device-link/AppServices.h"

#include "platform/Clock.h"

namespace {
std::atomic<IAppServices*> g_services{nullptr};

void postProgress(WPARAM code, LPARAM value)
{
    if (IAppServices* app = AppServices())
        app->PostAppMessage(WM_APP_PROGRESS, code, value);
}
} // namespace

IAppServices* AppServices() { return g_services.load(); }

void SetAppServices(IAppServices* services) { g_services.store(services); }

void ClearAppServices(IAppServices* services)
{
    IAppServices* expected = services;
    g_services.compare_exchange_strong(expected, nullptr);
}

BOOL PostStatusText(CString* text, WPARAM freeFlag)
{
    IAppServices* app = AppServices();
    if (!app) {
        if (freeFlag)
            delete text;
        return FALSE;
    }
    const BOOL ok = app->PostAppMessage(WM_APP_STATUS_TEXT, freeFlag, LPARAM(text));
    if (!ok && freeFlag)
        delete text;
    return ok;
}

BOOL PostStatusLine(const CString& text) { return PostStatusText(new CString(text), 1); }

void CProgressNotifier::SetRange(int count) { postProgress(ProgressSetRange, count); }

void CProgressNotifier::Show(bool on)
{
    postProgress(ProgressShow, on ? 1 : 0);
    Sleep(10);
    postProgress(ProgressShow, on ? 1 : 0);
}

void CProgressNotifier::Step() { postProgress(ProgressStep, 0); }

void CProgressNotifier::ResetPosition() { postProgress(ProgressReset, 0); }

void CProgressNotifier::Finish() { postProgress(ProgressFinish, 0); }
