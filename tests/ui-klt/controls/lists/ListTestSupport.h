// A dialog with list placeholders that records the list notifications, and mouse and key input
// for the list widgets.
#pragma once

#include "ui-klt/controls/lists/KLTListView.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "tests/support/DialogControls.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <string>
#include <vector>

namespace listtest {

// Builds an in-memory dialog template with list, tree and edit placeholders, logs the list
// notifications that reach the dialog, and sends made-up mouse events straight to a widget. A test
// creates the dialog from the template, attaches a widget to one of the ids, clicks or calls it,
// pumps the event queue and then reads the log. The log grows until Take() empties it, so a test
// drains it just before the action it wants to measure.
constexpr UINT kTemplate = 0x7E29;
constexpr int kList = 401, kTree = 402, kView = 403, kEdit = 404, kTour = 405;

inline DialogControlTemplate Item(const char* cls, int id, DWORD style, int x, int y, int cx, int cy)
{
    return testsupport::Control(cls, "", id, style, x, y, cx, cy);
}

inline const DialogTemplate& Template()
{
    // Built on the first call and kept for the life of the program, so callers may pass its
    // address to CreateIndirect.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kTemplate;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 330;
        d.cy = 200;
        d.controls = {
            Item("ListBox", kList, WS_TABSTOP | WS_VSCROLL | WS_BORDER, 5, 5, 80, 90),
            Item("SysTreeView32", kTree, WS_TABSTOP | WS_BORDER, 90, 5, 80, 90),
            Item("SysListView32", kView, WS_TABSTOP | WS_BORDER, 175, 5, 150, 90),
            Item("Edit", kEdit, WS_TABSTOP | WS_BORDER, 5, 100, 80, 12),
            Item("ListBox", kTour, WS_TABSTOP | WS_VSCROLL | WS_BORDER, 90, 100, 80, 90),
        };
        return d;
    }();
    return t;
}

struct Note
{
    UINT message;
    WPARAM id;
    LPARAM value;
};

class CListDlg : public CDialog
{
public:
    std::vector<Note> notes;
    // Called for each recorded note before the dialog answers (to look at the item then).
    std::function<void(const Note&)> onNote;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Both ends count, which makes 16 messages; a notification numbered outside this range
        // still reaches CDialog but leaves no note.
        if (message >= WM_USER + 130 && message <= WM_USER + 145) {
            notes.push_back({message, wParam, lParam});
            // The callback gets a reference into the vector, valid only until notes grows or is
            // emptied. It should copy the note before doing something that sends another
            // notification.
            if (onNote)
                onNote(notes.back());
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<Note> Take()
    {
        auto out = std::move(notes);
        // A moved-from vector has no guaranteed content, so clear() makes sure the next recording
        // starts empty.
        notes.clear();
        return out;
    }
    // Copies the matching notes in arrival order and leaves the log as it is, so one log can be
    // asked about several messages.
    std::vector<Note> Of(UINT message)
    {
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.message == message)
                out.push_back(n);
        return out;
    }
};

inline void Pump()
{
    // Handling one event can post another, so several passes let such chains settle before the
    // test looks at the result.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

inline void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF p(at);
    const QPointF g(w->mapToGlobal(at));
    // The second button argument is the state after the event: the button is down after the press
    // and no button is down after the release.
    QMouseEvent press(QEvent::MouseButtonPress, p, g, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A click in the middle of an item's cell in the given column.
inline void ClickItem(CKLTListBox* list, QTreeWidgetItem* item, int column = 0, Qt::MouseButton button = Qt::LeftButton)
{
    QRect r = list->visualItemRect(item);
    // The item's rectangle gives only the height of the click; the column gives x. A column at 60
    // that is 50 wide is clicked at 60 + 25 = 85. The item must be laid out, as one under a closed
    // parent has no rectangle.
    const int x = list->columnViewportPosition(column) + list->columnWidth(column) / 2;
    Click(list->viewport(), QPoint(x, r.center().y()), button);
}

inline void ClickHeader(CKLTListView* view, int section)
{
    QHeaderView* h = view->header();
    const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    Click(h->viewport(), QPoint(x, h->height() / 2));
}

// The column-0 texts of the top-level items, without their padding.
inline std::vector<std::string> Texts(CKLTListBox* list, int column = 0)
{
    std::vector<std::string> out;
    for (CKLTListItem* i = list->GetFirstItem(); i; i = list->GetNextItem(i))
        out.push_back(i->text(column).trimmed().toStdString());
    return out;
}

} // namespace listtest
