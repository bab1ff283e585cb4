// A hosted line edit for the tests, a top-level parent window and message recording.
#pragma once

#include "ui-klt/hosting/KLTQTControl.h"

#include <QApplication>
#include <QLineEdit>

#include <vector>

namespace hosttest {

class CTestLineEdit : public CKLTQTControl, public QLineEdit
{
public:
    // The window is made here and not in a base constructor, because only now is QLineEdit built
    // and does a virtual GetWidget call reach this class. The destructor mirrors this while the
    // widget is still whole.
    CTestLineEdit() { CreateWidgetWindow(); }
    ~CTestLineEdit() override { DestroyWidgetWindow(); }
    QWidget* GetWidget() override { return this; }
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override { return SetStyles(style, exStyle); }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "Edit"); }
};

// Handling one event can post another, so a single round might leave work behind.
inline void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A top-level window that records the messages of a range it receives.
class CRecorder : public CWnd
{
public:
    struct Msg
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Msg> log;
    // Both bounds are inclusive, and a test may move them to filter the log.
    UINT first = WM_USER + 40;
    UINT last = WM_USER + 47;

    BOOL CreateTop(int width = 400, int height = 300)
    {
        return CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width, height, nullptr, 0);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Recording does not consume the message; normal handling still follows.
        if (message >= first && message <= last)
            log.push_back({message, wParam, lParam});
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<Msg> Take()
    {
        auto out = std::move(log);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        log.clear();
        return out;
    }
};

} // namespace hosttest
