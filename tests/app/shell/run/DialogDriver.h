// A test driver for code that runs modal dialogs: a timer on the application thread (it fires
// inside every modal loop, as the application object pumps Qt's events) finds the dialog that is
// open and answers it.
#pragma once

#include "platform/win/Window.h"
#include "platform/win/Wnd.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace rundriver {

// The open top-level dialog of this class, or null.
template <class Dialog> Dialog* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (HWND hwnd = WindowFromWidgetOrAncestor(w))
            if (auto* dlg = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(hwnd)))
                return dlg;
    }
    return nullptr;
}

// The open dialog of this class once: an answered dialog stays open until its modal loop returns,
// and the driver's timer may fire again before that; the same dialog is not handed out twice.
template <class Dialog> class Unanswered
{
public:
    Dialog* operator()()
    {
        Dialog* dialog = OpenDialog<Dialog>();
        if (!dialog)
            return nullptr;
        QWidget* widget = GetWindowOuterWidget(dialog->m_hWnd);
        if (widget && widget == m_last.data())
            return nullptr;
        m_last = widget;
        return dialog;
    }

private:
    QPointer<QWidget> m_last;
};

// Calls step every few milliseconds of real time while it runs.
class Driver
{
public:
    explicit Driver(std::function<void()> step) : m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_busy)
                return; // a step that runs a modal loop of its own is not entered again
            m_busy = true;
            m_step();
            m_busy = false;
        });
        m_timer.start(20);
    }

private:
    std::function<void()> m_step;
    QTimer m_timer;
    bool m_busy = false;
};

} // namespace rundriver
