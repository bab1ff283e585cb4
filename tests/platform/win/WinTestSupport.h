// Helpers of the window-layer tests: an application object bound to the test thread, pumping
// until a condition holds, and input as Qt would deliver it.
#pragma once

#include "platform/WinApp.h"
#include "platform/win/Window.h"
#include "platform/win/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>

namespace wintest {

inline void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (CWinApp* app = AfxGetApp())
            while (app->PumpPending()) {
            }
    }
}

// Pumps until cond() holds. Without a count of rounds it is bounded by time (a minute), so a slow
// machine or another thread that needs a while still makes it; with one, by that many rounds
// (for callers that only pump a little). Either way a fault fails the test instead of hanging it.
inline bool PumpUntil(const std::function<bool()>& cond, int rounds = 0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; rounds > 0 ? i < rounds : std::chrono::steady_clock::now() < deadline; ++i) {
        if (cond())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bool busy = false;
        if (CWinApp* app = AfxGetApp())
            busy = app->PumpPending();
        // Idle: leave the processor to the thread being waited for.
        if (rounds == 0 && !busy && !cond())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cond();
}

// A control class's view of a dialog item. The item's own window object is a plain window object
// and must not be used as a control object (undefined behaviour); this one speaks to the same
// handle through messages, as every control call does.
template <class T>
class ItemView
{
public:
    ItemView(CWnd& dialog, int id) { m_view.m_hWnd = ::GetDlgItem(dialog.m_hWnd, id); }
    ItemView(const ItemView&) = delete;
    ItemView& operator=(const ItemView&) = delete;
    T* operator->() { return &m_view; }
    T& operator*() { return m_view; }
    T* get() { return &m_view; }

private:
    T m_view;
};

inline bool Activate(HWND top)
{
    QWidget* w = GetWindowOuterWidget(top);
    if (!w)
        return false;
    w->show();
    w->activateWindow();
    return PumpUntil([w] { return QApplication::activeWindow() == w; });
}

inline void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

inline void KeyToFocus(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = GetWindowWidget(GetFocus());
    if (target)
        Key(target, key, mods, text);
}

inline void Click(QWidget* target, QPoint pos = QPoint(3, 3), Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF global = target->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, button, button, mods);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, button, Qt::NoButton, mods);
    QCoreApplication::sendEvent(target, &release);
}

// An application object for the test's thread (the program has one for its whole run).
struct AppFixture
{
    AppFixture() { app.InitApplicationThread(); }
    ~AppFixture()
    {
        MSG m;
        while (::PeekMessage(&m, PM_REMOVE)) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CWinApp app;
};

} // namespace wintest
