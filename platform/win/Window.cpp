#include "platform/win/WindowInternal.h"
#include "platform/win/WindowLayerHooks.h"
#include "platform/win/FocusMarks.h"

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/ThreadHandOver.h"
#include "platform/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"

#include <QAbstractNativeEventFilter>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xproto.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

// The pointer: the shape set over the program's windows and the rectangle it is held in.
namespace {
GdiIconData* g_cursorShape = nullptr;
bool g_overrideCursor = false;
bool g_clipSet = false;
RECT g_clip{};

// The point held inside the clip rectangle (right and bottom excluded), or the point itself.
QPoint clippedPoint(const QPoint& p)
{
    if (!g_clipSet)
        return p;
    const int x = std::clamp(p.x(), int(g_clip.left), std::max(int(g_clip.left), int(g_clip.right) - 1));
    const int y = std::clamp(p.y(), int(g_clip.top), std::max(int(g_clip.top), int(g_clip.bottom) - 1));
    return QPoint(x, y);
}
} // namespace

void RegisterStandardControlClasses(); // Controls.cpp
void SendCtlColor(HWND control);        // Controls.cpp
void RegisterDialogClass();           // Dialog.cpp
void RegisterMenuWindowClass();       // Menu.cpp
void SetLastKeyModifiers(Qt::KeyboardModifiers mods); // Dialog.cpp

namespace {

// A message that another thread sent: it runs on the window's thread, the sender waits.
constexpr UINT kCrossThreadSend = 0x7FFF0001u;
struct SentMessage
{
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
};

std::mutex g_liveMutex;
std::unordered_map<HWND, DWORD> g_live; // window -> owning thread

std::map<std::string, WindowClassInfo>& classes()
{
    static std::map<std::string, WindowClassInfo> c;
    return c;
}
std::string lower(const char* s)
{
    std::string r(s ? s : "");
    for (auto& ch : r)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return r;
}

QHash<const QWidget*, HWND> g_widgetMap;
// Scroll areas (list, tree, multi-line edit) take the mouse in their viewport: its mouse events
// are the window's, in the window's coordinates.
QHash<const QWidget*, HWND> g_viewportMap;
// The non-client frames of top-level windows.
QHash<const QWidget*, HWND> g_frameMap;
HWND g_capture = nullptr;
HWND g_focus = nullptr;
void (*g_tempDeleter)(CWnd*) = nullptr;

// Windows whose record is kept until no message call is running any more, so a procedure that
// destroyed its own window returns through a valid record.
int g_dispatchDepth = 0;
std::vector<WindowObject*> g_graveyard;

thread_local MSG t_currentMsg;
// The windows open now that took the keyboard, each with where it gives the keyboard back: its
// control first, then the controls of the chain's earlier windows.
thread_local std::unordered_map<HWND, std::vector<HWND>> t_keyboardReturns;

struct TranslationScope
{
    HWND hwnd;
    UINT message;
    bool reached = false;
};
std::vector<TranslationScope*> g_scopes;

struct ScopeGuard
{
    TranslationScope scope;
    ScopeGuard(HWND h, UINT m) : scope{h, m} { g_scopes.push_back(&scope); }
    ~ScopeGuard() { g_scopes.pop_back(); }
};

// One painter per paint event, shared by WM_ERASEBKGND and WM_PAINT and ended before Qt paints
// the widget itself.
struct PaintContext
{
    HWND hwnd = nullptr;
    QWidget* widget = nullptr;
    RECT rect;
    std::unique_ptr<QPainter> painter;
    HDC dc = nullptr;
    bool inDefault = false;   // the widget's own painting runs (DefWindowProc of WM_PAINT)
    bool defaultDone = false;

    HDC Dc()
    {
        if (!dc && widget) {
            painter = std::make_unique<QPainter>(widget);
            dc = CreatePainterDC(painter.get());
        }
        return dc;
    }
    void End()
    {
        if (dc)
            DeleteDC(dc);
        dc = nullptr;
        if (painter)
            painter->end();
        painter.reset();
    }
};
std::vector<std::unique_ptr<PaintContext>> g_paints;

struct DepthGuard
{
    DepthGuard() { ++g_dispatchDepth; }
    ~DepthGuard()
    {
        if (--g_dispatchDepth == 0 && !g_graveyard.empty()) {
            auto dead = std::move(g_graveyard);
            g_graveyard.clear();
            for (auto* w : dead)
                delete w;
        }
    }
};

bool isLive(HWND h)
{
    if (!h)
        return false;
    std::lock_guard lock(g_liveMutex);
    return g_live.count(h) != 0;
}

DWORD windowThread(void* h)
{
    std::lock_guard lock(g_liveMutex);
    auto it = g_live.find(static_cast<HWND>(h));
    return it == g_live.end() ? 0 : it->second;
}

LRESULT callProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WindowObject* wo = winlayer::Get(h);
    if (!wo || !wo->proc)
        return 0;
    DepthGuard depth;
    return wo->proc(h, m, w, l);
}

LRESULT dispatchPosted(const MSG& msg)
{
    HWND h = static_cast<HWND>(msg.hwnd);
    if (msg.message == kCrossThreadSend) {
        auto* sent = reinterpret_cast<SentMessage*>(msg.wParam);
        LRESULT r = 0;
        if (isLive(h)) {
            // ---- menus: window hooks see sent messages first ----
            winlayer::CallWndProcHooks(h, sent->message, sent->wParam, sent->lParam);
            r = callProc(h, sent->message, sent->wParam, sent->lParam);
        }
        {
            std::lock_guard lock(sent->mutex);
            sent->result = r;
            sent->done = true;
        }
        sent->cv.notify_all();
        return r;
    }
    WindowObject* wo = winlayer::Get(h);
    if (!wo)
        return 0;
    if (msg.message == WM_TIMER) {
        // A timer that was killed (or set anew) after its message was queued stays silent.
        auto it = wo->timers.find(UINT_PTR(msg.wParam));
        if (it == wo->timers.end() || !it->second.pending)
            return 0;
        it->second.pending = false;
        if (it->second.proc) {
            it->second.proc(h, WM_TIMER, UINT_PTR(msg.wParam), GetTickCount());
            return 0;
        }
    }
    return callProc(h, msg.message, msg.wParam, msg.lParam);
}

UINT virtualKey(const QKeyEvent* ke)
{
    const int k = ke->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return UINT('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return UINT('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + UINT(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    default: return k < 0x100 ? UINT(k) : 0;
    }
}

WPARAM mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    WPARAM f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

enum class Delivery
{
    PreTranslated, // a window's PreTranslateMessage took it
    Handled,       // the window procedure handled it without the default processing
    Default,       // it reached the default processing: the Qt widget handles the event
};

// Sends an input message the way the message loop would: pre-translation first, then the window
// procedure.
Delivery deliver(HWND h, UINT message, WPARAM w, LPARAM l)
{
    MSG msg;
    msg.hwnd = h;
    msg.message = message;
    msg.wParam = w;
    msg.lParam = l;
    msg.time = GetTickCount();
    if (PreTranslateWindowMessage(&msg) || !isLive(h))
        return Delivery::PreTranslated;
    ScopeGuard scope(h, message);
    SendMessage(h, message, w, l);
    return scope.scope.reached ? Delivery::Default : Delivery::Handled;
}

// True when the program took the input (the Qt widget must not see the event).
bool deliverInput(HWND h, UINT message, WPARAM w, LPARAM l) { return deliver(h, message, w, l) != Delivery::Default; }

UINT clientMouseMessage(const QMouseEvent* me)
{
    const bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
    switch (me->type()) {
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : WM_MBUTTONUP;
    case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : WM_MBUTTONDBLCLK;
    default: return WM_MOUSEMOVE;
    }
}

// The non-client mouse message of a mouse event, 0 for the buttons the windows do not ask about.
UINT nonClientMouseMessage(const QMouseEvent* me)
{
    const bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
    switch (me->type()) {
    case QEvent::MouseButtonPress: return left ? WM_NCLBUTTONDOWN : right ? WM_NCRBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease: return left ? WM_NCLBUTTONUP : right ? WM_NCRBUTTONUP : 0;
    case QEvent::MouseButtonDblClick: return left ? WM_NCLBUTTONDBLCLK : 0;
    default: return WM_NCMOUSEMOVE;
    }
}

QWidget* topWidget(WindowObject* wo) { return wo->frame ? wo->frame.data() : wo->widget.data(); }

// The device contexts of the non-client paints in progress (GetWindowDC answers with them).
struct NonClientPaint
{
    HWND hwnd;
    HDC dc;
};
std::vector<NonClientPaint> g_ncPaints;

// A move or resize of a framed window that the desktop could not take over (the offscreen
// platform, or a window manager without the protocol for it): the frame follows the mouse itself
// until the button comes up.
struct FrameDrag
{
    HWND hwnd = nullptr;
    LRESULT hit = 0;
    QPoint start;
    QRect geometry;
};
FrameDrag g_frameDrag;

bool isSizingHit(LRESULT hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }
bool hitsLeft(LRESULT hit) { return hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT; }
bool hitsRight(LRESULT hit) { return hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT; }
bool hitsTop(LRESULT hit) { return hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT; }
bool hitsBottom(LRESULT hit) { return hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT; }

Qt::Edges edgesOf(LRESULT hit)
{
    Qt::Edges e;
    if (hitsLeft(hit))
        e |= Qt::LeftEdge;
    if (hitsRight(hit))
        e |= Qt::RightEdge;
    if (hitsTop(hit))
        e |= Qt::TopEdge;
    if (hitsBottom(hit))
        e |= Qt::BottomEdge;
    return e;
}

Qt::CursorShape cursorOf(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM: return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

void startFrameDrag(HWND h, LRESULT hit, QPoint screenPoint)
{
    WindowObject* wo = winlayer::Get(h);
    if (!wo || !wo->frame || (hit != HTCAPTION && !isSizingHit(hit)) || IsZoomed(h))
        return;
    if (QWindow* window = wo->frame->windowHandle()) {
        const bool desktopTakes = hit == HTCAPTION ? window->startSystemMove() : window->startSystemResize(edgesOf(hit));
        if (desktopTakes)
            return;
    }
    g_frameDrag = FrameDrag{h, hit, screenPoint, wo->frame->geometry()};
}

void followFrameDrag(const QMouseEvent* me)
{
    WindowObject* wo = winlayer::Get(g_frameDrag.hwnd);
    if (!wo || !wo->frame || me->type() == QEvent::MouseButtonRelease || !(me->buttons() & Qt::LeftButton)) {
        g_frameDrag = FrameDrag{};
        return;
    }
    if (me->type() != QEvent::MouseMove)
        return;
    const QPoint d = me->globalPosition().toPoint() - g_frameDrag.start;
    QRect g = g_frameDrag.geometry;
    const LRESULT hit = g_frameDrag.hit;
    if (hit == HTCAPTION) {
        g.translate(d);
    } else {
        // The frame never becomes smaller than its non-client area.
        const int minW = wo->insets.left + wo->insets.right + 1, minH = wo->insets.top + wo->insets.bottom + 1;
        if (hitsLeft(hit))
            g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - minW));
        if (hitsRight(hit))
            g.setRight(std::max(g.right() + d.x(), g.left() + minW - 1));
        if (hitsTop(hit))
            g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - minH));
        if (hitsBottom(hit))
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + minH - 1));
    }
    wo->frame->setGeometry(g);
}

// Asks the window for its client rectangle within an outer rectangle; answers the non-client widths.
RECT nonClientInsets(HWND h, const QRect& outer)
{
    NCCALCSIZE_PARAMS params;
    const RECT proposed{outer.left(), outer.top(), outer.right() + 1, outer.bottom() + 1};
    params.rgrc[0] = params.rgrc[1] = params.rgrc[2] = proposed;
    SendMessage(h, WM_NCCALCSIZE, TRUE, LPARAM(&params));
    const RECT& c = params.rgrc[0];
    return RECT{std::max(0, int(c.left - proposed.left)), std::max(0, int(c.top - proposed.top)),
                std::max(0, int(proposed.right - c.right)), std::max(0, int(proposed.bottom - c.bottom))};
}

bool hasInsets(const RECT& r) { return r.left || r.top || r.right || r.bottom; }

// Places the client widget of a framed window where the window wants its client area.
void layoutClient(HWND h)
{
    WindowObject* wo = winlayer::Get(h);
    if (!wo || !wo->frame || !wo->widget)
        return;
    const QRect outer = wo->frame->geometry();
    wo->insets = nonClientInsets(h, outer);
    const RECT& in = wo->insets;
    wo->widget->setGeometry(in.left, in.top, std::max(0, outer.width() - int(in.left + in.right)),
                            std::max(0, outer.height() - int(in.top + in.bottom)));
    wo->frame->update();
}

// The outer widget of a top-level window with a non-client area: it shows the whole window, sends
// the window WM_NCPAINT to paint the non-client area and turns the mouse over that area into
// WM_NCHITTEST and the non-client mouse messages.
class NonClientFrame : public QWidget
{
public:
    explicit NonClientFrame(HWND h) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_hwnd(h)
    {
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!isLive(m_hwnd))
            return;
        QPainter painter(this);
        // What the window leaves unpainted shows the window colour, not stale pixels.
        painter.fillRect(rect(), palette().color(QPalette::Window));
        HDC dc = CreatePainterDC(&painter);
        g_ncPaints.push_back(NonClientPaint{m_hwnd, dc});
        SendMessage(m_hwnd, WM_NCPAINT, 1, 0);
        g_ncPaints.pop_back();
        DeleteDC(dc);
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e); }
    void resizeEvent(QResizeEvent*) override { layoutClient(m_hwnd); }
    void moveEvent(QMoveEvent*) override
    {
        // WM_MOVE tells where the client area went, in screen coordinates.
        WindowObject* wo = winlayer::Get(m_hwnd);
        if (!wo || !wo->widget || wo->destroying)
            return;
        const QPoint o = wo->widget->mapToGlobal(QPoint(0, 0));
        SendMessage(m_hwnd, WM_MOVE, 0, MAKELPARAM(o.x(), o.y()));
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (isLive(m_hwnd))
            SendMessage(m_hwnd, WM_CLOSE, 0, 0);
    }

private:
    void mouse(QMouseEvent* e)
    {
        e->accept();
        WindowObject* wo = winlayer::Get(m_hwnd);
        if (!wo || wo->destroying)
            return;
        if (g_frameDrag.hwnd) {
            // A double click is never part of a drag: the press before it started one that ends here.
            if (e->type() != QEvent::MouseButtonDblClick) {
                followFrameDrag(e);
                return;
            }
            g_frameDrag = FrameDrag{};
        }
        const QPoint global = e->globalPosition().toPoint();
        // Under capture the mouse belongs to the capturing window, in its client coordinates.
        if (HWND capture = GetCapture()) {
            if (QWidget* cw = GetWindowWidget(capture)) {
                const QPoint p = cw->mapFromGlobal(global);
                deliverInput(capture, clientMouseMessage(e), mouseKeys(e->buttons(), e->modifiers()),
                             MAKELPARAM(p.x(), p.y()));
            }
            return;
        }
        const LPARAM point = MAKELPARAM(global.x(), global.y());
        const LRESULT hit = SendMessage(m_hwnd, WM_NCHITTEST, 0, point);
        if (!isLive(m_hwnd))
            return;
        setCursor(cursorOf(hit));
        if (const UINT message = nonClientMouseMessage(e))
            deliverInput(m_hwnd, message, WPARAM(hit), point);
    }

    HWND m_hwnd;
};

void attachFrame(HWND h, const QRect& outer)
{
    WindowObject* wo = winlayer::Get(h);
    QWidget* client = wo ? wo->widget.data() : nullptr;
    if (!client)
        return;
    auto* frame = new NonClientFrame(h);
    frame->setWindowTitle(QString::fromUtf8(wo->text.c_str()));
    frame->setWindowIcon(client->windowIcon());
    frame->setGeometry(outer);
    frame->setEnabled(!(wo->style & WS_DISABLED));
    wo->frame = frame;
    g_frameMap.insert(frame, h);
    client->setParent(frame, Qt::Widget);
    layoutClient(h);
    client->show();
    if (wo->style & WS_VISIBLE)
        frame->show();
}

void detachFrame(HWND h)
{
    WindowObject* wo = winlayer::Get(h);
    if (!wo || !wo->frame)
        return;
    QPointer<QWidget> frame = wo->frame;
    const QRect outer = frame->geometry();
    g_frameMap.remove(frame.data());
    wo->frame = nullptr;
    wo->insets = RECT{0, 0, 0, 0};
    if (QWidget* client = wo->widget) {
        client->setParent(nullptr, Qt::Window);
        client->setWindowTitle(QString::fromUtf8(wo->text.c_str()));
        client->setGeometry(outer);
        client->setVisible((wo->style & WS_VISIBLE) != 0);
    }
    frame->hide();
    frame->deleteLater();
}

// A top-level window has a non-client area of the layer's own exactly when its WM_NCCALCSIZE answer
// is smaller than its rectangle (the desktop's frame, if any, is not the window's).
void updateNonClient(HWND h)
{
    WindowObject* wo = winlayer::Get(h);
    if (!wo || wo->parent || !wo->widget)
        return;
    const QRect outer = wo->frame ? wo->frame->geometry() : wo->widget->geometry();
    const bool wanted = hasInsets(nonClientInsets(h, outer));
    if (!isLive(h))
        return;
    if (wanted && !wo->frame)
        attachFrame(h, outer);
    else if (!wanted && wo->frame)
        detachFrame(h);
    else if (wo->frame)
        layoutClient(h);
}

class WidgetFilter : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* widget = static_cast<QWidget*>(o);
        HWND h = g_widgetMap.value(widget, nullptr);
        QPoint viewportOffset;
        if (!h) {
            h = g_viewportMap.value(widget, nullptr);
            const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                               e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove;
            if (!h || !mouse || !h->widget)
                return false;
            viewportOffset = widget->mapTo(h->widget.data(), QPoint(0, 0));
        }
        WindowObject* wo = winlayer::Get(h);
        if (!wo || wo->destroying)
            return false;
        switch (e->type()) {
        case QEvent::Paint: {
            if (!g_paints.empty() && g_paints.back()->widget == widget && g_paints.back()->inDefault)
                return false;
            auto* pe = static_cast<QPaintEvent*>(e);
            const QRect r = pe->rect();
            auto ctx = std::make_unique<PaintContext>();
            ctx->hwnd = h;
            ctx->widget = widget;
            ctx->rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            PaintContext* paint = ctx.get();
            g_paints.push_back(std::move(ctx));
            bool taken;
            SendCtlColor(h);
            if (isLive(h))
                SendMessage(h, WM_ERASEBKGND, WPARAM(paint->Dc()), 0);
            {
                ScopeGuard scope(h, WM_PAINT);
                if (isLive(h))
                    SendMessage(h, WM_PAINT, 0, 0);
                taken = !scope.scope.reached;
            }
            paint->End();
            g_paints.pop_back();
            return taken;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            HWND target = h;
            QPoint pos = me->position().toPoint() + viewportOffset;
            // A held pointer that got out (the desktop did not keep it in) is put back, and the
            // window sees it where it is held.
            const QPoint global = me->globalPosition().toPoint();
            const QPoint held = clippedPoint(global);
            if (held != global) {
                QCursor::setPos(held);
                pos = widget->mapFromGlobal(held) + viewportOffset;
            }
            if (g_capture && g_capture != h && isLive(g_capture) && GetWindowWidget(g_capture)) {
                target = g_capture;
                pos = GetWindowWidget(g_capture)->mapFromGlobal(held);
            }
            // A disabled window (or one inside a disabled window: a dialog's owner while the
            // dialog runs) takes no mouse input; Qt passes the event on to its parent, which
            // takes it only when enabled itself.
            if (target == h && !widget->isEnabled())
                return false;
            const UINT message = clientMouseMessage(me);
            const bool taken = deliverInput(target, message, mouseKeys(me->buttons(), me->modifiers()),
                                            MAKELPARAM(pos.x(), pos.y()));
            return taken || target != h;
        }
        case QEvent::Wheel: {
            // WM_MOUSEWHEEL to the window under the mouse: the delta (120 a notch, away from the
            // user positive) and the keys in wParam, the screen position in lParam. A window that
            // leaves it to the default lets the wheel go on to its parent, as Qt passes it up.
            auto* we = static_cast<QWheelEvent*>(e);
            const int delta = we->angleDelta().y() != 0 ? we->angleDelta().y() : we->angleDelta().x();
            if (delta == 0 || !widget->isEnabled())
                return false;
            const QPoint global = we->globalPosition().toPoint();
            const WPARAM w = MAKEWPARAM(WORD(mouseKeys(we->buttons(), we->modifiers())), WORD(short(std::clamp(delta, -32768, 32767))));
            const bool taken = deliverInput(h, WM_MOUSEWHEEL, w, MAKELPARAM(global.x(), global.y()));
            if (taken)
                we->accept();
            return taken;
        }
        case QEvent::Resize: {
            auto* re = static_cast<QResizeEvent*>(e);
            if (re->size() != re->oldSize())
                SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(re->size().width(), re->size().height()));
            return false;
        }
        case QEvent::Move: {
            if (wo->frame) // the frame reports where the client area went
                return false;
            auto* me = static_cast<QMoveEvent*>(e);
            SendMessage(h, WM_MOVE, 0, MAKELPARAM(me->pos().x(), me->pos().y()));
            return false;
        }
        case QEvent::Close:
            // Closing is the program's decision: WM_CLOSE, whose default destroys the window.
            e->ignore();
            SendMessage(h, WM_CLOSE, 0, 0);
            return true;
        case QEvent::Show:
        case QEvent::Hide:
            // The colours come before the first paint: a paint event's background is filled
            // before the window is asked for them there.
            if (e->type() == QEvent::Show)
                SendCtlColor(h);
            if (!isLive(h))
                return false;
            if (!e->spontaneous())
                SendMessage(h, WM_SHOWWINDOW, e->type() == QEvent::Show ? TRUE : FALSE, 0);
            return false;
        default: return false;
        }
    }
};

HWND foregroundTarget(HWND h);

// The control takes keys: its window is there, shown, and it and every window it is in enabled.
bool takesKeys(HWND control)
{
    if (!isLive(control) || control->destroying || !IsWindowVisible(control))
        return false;
    const HWND top = GetTopLevelWindow(control);
    for (HWND h = control; h; h = h == top ? nullptr : GetParent(h))
        if (!IsWindowEnabled(h))
            return false;
    return true;
}

// The messages posted to windows, run before the toolkit hands out a key: the original platform
// takes posted messages before input, while a step of the loop here hands out every event the
// toolkit has read at once (a key typed right after the one that ended a dialog would reach the
// dialog before the close it posted). A quit, a message for the thread itself and what follows
// them stay for the loop, in their order.
void dispatchPostedBeforeInput()
{
    MSG msg;
    while (::PeekMessage(&msg, PM_NOREMOVE) && msg.hwnd && msg.message != WM_QUIT) {
        ::PeekMessage(&msg, PM_REMOVE);
        if (!PreTranslateWindowMessage(&msg))
            ::DispatchMessage(&msg);
    }
}

// The top-level widget whose window the toolkit hands a key to.
QWidget* widgetOfWindow(const QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// The control that takes a key X gave to the window, when that window does not take it any more:
// X gives a key to the window that had its focus when the key was pressed, the original platform
// to the one that has the keyboard when the program comes to the key. A key typed ahead, right
// after the one that closed a dialog, goes to the control the dialog gave the keyboard back to;
// one for a window that is held by a window it waits on (a click on it without a window manager
// gave it X's focus a moment) to the control of that window; one for a window whose activation is
// on its way, to the control the layer gave the keyboard to in it. Null where the key goes as it
// came (its window takes keys and the toolkit's focus is the layer's, or no control of the layer
// has the keyboard).
HWND keyTargetInstead(const QWindow* window)
{
    QWidget* top = widgetOfWindow(window);
    if (!top)
        return nullptr;
    const HWND h = GetTopLevelWindow(WindowFromWidgetOrAncestor(top));
    const bool closed = !top->isVisible() || (h && h->destroying);
    const bool held = !closed && h && !IsWindowEnabled(h);
    HWND control = GetFocus();
    if (!closed && !held) {
        // The window takes keys. While its activation is on its way (a closed dialog gave the
        // keyboard back to a control in it) the toolkit has no focus widget of the layer yet:
        // the key goes to the control the layer gave the keyboard to.
        const bool pending = h && !WindowFromWidgetOrAncestor(QApplication::focusWidget()) &&
                             GetTopLevelWindow(control) == h && takesKeys(control);
        return pending ? control : nullptr;
    }
    if (held) {
        const HWND waitedOn = foregroundTarget(h);
        if (waitedOn == h)
            return nullptr;
        if (!control || GetTopLevelWindow(control) != waitedOn) {
            QWidget* dialog = GetWindowWidget(waitedOn);
            const HWND inside = dialog ? WindowFromWidgetOrAncestor(dialog->focusWidget()) : nullptr;
            control = inside && GetTopLevelWindow(inside) == waitedOn ? inside : waitedOn;
        }
    }
    if (!takesKeys(control) || (h && GetTopLevelWindow(control) == h))
        return nullptr;
    return control;
}

class KeyFilter : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        VIMCO_TAKE_OVER(e); // every event passes here first, a drain event another thread posted too
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // A key from the window system comes first to the window X gave it to.
        if (auto* window = qobject_cast<QWindow*>(o))
            return e->spontaneous() && window->isTopLevel() && keyForWindow(window, ke);
        auto* widget = qobject_cast<QWidget*>(o);
        if (!widget)
            return false;
        if (widget == m_redirectedTo) {
            // Only its first delivery: what the control leaves goes on to its parents as Qt's.
            m_redirectedTo = nullptr;
        } else {
            // Only the first delivery (to the focus widget): Qt's propagation to parents is not a
            // message of their own.
            QWidget* focus = QApplication::focusWidget();
            if (focus ? widget != focus : !widget->isWindow())
                return false;
        }
        HWND h = WindowFromWidgetOrAncestor(widget);
        if (!h)
            return false;
        WindowObject* wo = winlayer::Get(h);
        if (!wo || wo->destroying)
            return false;
        return deliverKey(h, ke);
    }

private:
    bool keyForWindow(QWindow* window, QKeyEvent* ke)
    {
        dispatchPostedBeforeInput();
        const HWND target = keyTargetInstead(window);
        QWidget* widget = target ? GetWindowWidget(target) : nullptr;
        if (!widget)
            return false;
        // The key goes to the control as one X gave it: its messages first, then what the
        // control leaves to its widget.
        const std::unique_ptr<QKeyEvent> copy(ke->clone());
        m_redirectedTo = widget;
        QCoreApplication::sendEvent(widget, copy.get());
        m_redirectedTo = nullptr;
        return true;
    }

    static bool deliverKey(HWND h, QKeyEvent* ke)
    {
        SetLastKeyModifiers(ke->modifiers());
        const UINT vk = virtualKey(ke);
        if (ke->type() == QEvent::KeyRelease) {
            if (ke->isAutoRepeat())
                return false;
            return vk && deliverInput(h, WM_KEYUP, vk, 1 | KF_REPEAT_BIT | KF_UP_BIT);
        }
        LPARAM flags = 1 | (LPARAM(ke->nativeScanCode() & 0xFF) << 16);
        if (ke->isAutoRepeat())
            flags |= KF_REPEAT_BIT;
        // ---- menus: Alt+Space is a system key, whose character opens the window menu ----
        if (vk == VK_SPACE && (ke->modifiers() & Qt::AltModifier) && !(ke->modifiers() & Qt::ControlModifier)) {
            constexpr LPARAM kAltDown = LPARAM(1) << 29;
            if (deliver(h, WM_SYSKEYDOWN, VK_SPACE, flags | kAltDown) == Delivery::PreTranslated || !isLive(h))
                return true;
            deliver(h, WM_SYSCHAR, WPARAM(' '), flags | kAltDown);
            return true;
        }
        Delivery down = Delivery::Default;
        if (vk)
            down = deliver(h, WM_KEYDOWN, vk, flags);
        if (down == Delivery::PreTranslated || !isLive(h))
            return true;
        // The character follows its key-down whatever the window did with that (as translating
        // the message does on the original platform).
        Delivery chr = Delivery::Default;
        const QString text = ke->text();
        if (!text.isEmpty() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const char32_t ch = text.toUcs4().value(0);
            if (ch)
                chr = deliver(h, WM_CHAR, WPARAM(ch), flags);
        }
        return down != Delivery::Default || chr != Delivery::Default;
    }

    // The control a key taken from its window goes to (while it is sent there).
    QPointer<QWidget> m_redirectedTo;
};

// X gives a key to the window that had its focus when the key was pressed; the toolkit drops one
// for a window the program has destroyed meanwhile (the release of a key typed ahead, right after
// the one that closed a dialog, whose press went to the control that has the keyboard now). It
// goes to the window of that control instead, which hands it on as any key (KeyFilter).
class KeysForGoneWindows : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        for (const QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle() && window->winId() == key->event)
                return false;
        const HWND control = GetFocus();
        QWidget* top = takesKeys(control) ? GetWindowOuterWidget(GetTopLevelWindow(control)) : nullptr;
        QWindow* window = top ? top->windowHandle() : nullptr;
        if (!window || !window->handle())
            return false;
        key->event = xcb_window_t(window->winId());
        key->child = XCB_NONE;
        return false;
    }
};

WidgetFilter* widgetFilter()
{
    static WidgetFilter* f = new WidgetFilter;
    return f;
}

void onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    HWND oldH = WindowFromWidgetOrAncestor(oldWidget);
    HWND newH = WindowFromWidgetOrAncestor(newWidget);
    if (!isLive(g_focus))
        g_focus = nullptr;
    // The toolkit's focus going from a widget that is no window of the layer (one of a file
    // dialog, or of a window destroyed) to none, while a control of the layer has the keyboard, is
    // news of a window the keyboard has already left: the layer gave it to the control while the
    // activation of its window is on its way (a dialog's close gives it back so).
    if (!newWidget && oldWidget && !oldH && g_focus)
        return;
    if (!oldH)
        oldH = g_focus;
    if (oldH == newH)
        return;
    g_focus = newH;
    if (isLive(oldH))
        SendMessage(oldH, WM_KILLFOCUS, WPARAM(newH), 0);
    if (isLive(newH))
        SendMessage(newH, WM_SETFOCUS, WPARAM(oldH), 0);
}

void keepWaitedOnWindowActive(QWindow* window);

// The keys and the focus are taken from the Qt application there is now (a process may end its
// application and make another, as the tests do). Windows are made on the application thread.
void ensureKeysFromApplication()
{
    static QPointer<QApplication> keysFrom;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || app == keysFrom || QThread::currentThread() != app->thread())
        return;
    keysFrom = app;
    // The application owns the filter: it goes with the application.
    auto* filter = new KeyFilter;
    filter->setParent(app);
    app->installEventFilter(filter);
    static auto* keysForGoneWindows = new KeysForGoneWindows;
    app->installNativeEventFilter(keysForGoneWindows);
    QObject::connect(app, &QApplication::focusChanged, app, &onFocusChanged);
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &keepWaitedOnWindowActive);
    InstallFocusMarkStyle(app);
}

void ensureInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetWindowMessageHooks(&windowThread, &dispatchPosted);
    SetPreTranslateHook(&WalkPreTranslateTree);
    RegisterStandardControlClasses();
    RegisterDialogClass();
    RegisterMenuWindowClass(); // ---- menus: the popup-menu windows' class "#32768" ----
}

// A plain window: its painting and input are the program's; it takes the mouse events so they
// do not travel on to the parent as Qt would let them.
class PlainWindowWidget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

void collectSubtree(HWND h, std::vector<HWND>& out)
{
    out.push_back(h);
    if (auto* wo = winlayer::Get(h))
        for (HWND c : wo->children)
            collectSubtree(c, out);
}

void sendDestroy(HWND h)
{
    if (!isLive(h))
        return;
    SendMessage(h, WM_DESTROY, 0, 0);
    auto* wo = winlayer::Get(h);
    if (!wo)
        return;
    const auto children = wo->children;
    for (HWND c : children)
        sendDestroy(c);
}

void freeWindow(HWND h)
{
    auto* wo = winlayer::Get(h);
    if (!wo)
        return;
    const auto children = wo->children;
    for (HWND c : children)
        freeWindow(c);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    // ---- menus: the window's menu bar and system menu end with it ----
    winlayer::MenuWindowGone(h);
    wo = winlayer::Get(h);
    if (!wo)
        return;
    for (auto& [id, t] : wo->timers) {
        t.timer->stop();
        t.timer->deleteLater();
    }
    wo->timers.clear();
    if (auto* p = winlayer::Get(wo->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), h), p->children.end());
    if (auto* o = winlayer::Get(wo->owner))
        o->owned.erase(std::remove(o->owned.begin(), o->owned.end(), h), o->owned.end());
    if (g_capture == h)
        g_capture = nullptr;
    if (g_focus == h)
        g_focus = nullptr;
    if (g_frameDrag.hwnd == h)
        g_frameDrag = FrameDrag{};
    if (wo->frame)
        g_frameMap.remove(wo->frame.data());
    if (wo->widget) {
        g_widgetMap.remove(wo->widget.data());
        if (auto* area = qobject_cast<QAbstractScrollArea*>(wo->widget.data()))
            g_viewportMap.remove(area->viewport());
        if (wo->keepWidget) {
            // A widget the program owns outlives its window: out of the parent, whose deletion
            // would take it along, and no longer translated into messages.
            wo->widget->removeEventFilter(widgetFilter());
            wo->widget->hide();
            wo->widget->setParent(nullptr);
        }
    }
    if (wo->tempWnd && g_tempDeleter)
        g_tempDeleter(wo->tempWnd);
    wo->tempWnd = nullptr;
    t_keyboardReturns.erase(h);
    {
        std::lock_guard lock(g_liveMutex);
        g_live.erase(h);
    }
    g_graveyard.push_back(wo);
}

} // namespace

namespace winlayer {
WindowObject* Get(HWND hwnd) { return isLive(hwnd) ? hwnd : nullptr; }
void SetPermanentWnd(HWND hwnd, CWnd* wnd)
{
    if (auto* wo = Get(hwnd))
        wo->cwnd = wnd;
}
CWnd* PermanentWnd(HWND hwnd)
{
    auto* wo = Get(hwnd);
    return wo ? wo->cwnd : nullptr;
}
CWnd*& TempWnd(HWND hwnd) { return hwnd->tempWnd; }
void SetTempWndDeleter(void (*deleter)(CWnd*)) { g_tempDeleter = deleter; }
void MarkDefaultReached(HWND hwnd, UINT message)
{
    for (auto it = g_scopes.rbegin(); it != g_scopes.rend(); ++it)
        if ((*it)->hwnd == hwnd && (*it)->message == message) {
            (*it)->reached = true;
            return;
        }
}
} // namespace winlayer

MSG* GetCurrentMessageRecord() { return &t_currentMsg; }

size_t LiveWindowCount()
{
    std::lock_guard lock(g_liveMutex);
    return g_live.size();
}

void RegisterWindowClass(const WindowClassInfo& info) { classes()[lower(info.name)] = info; }

bool IsWindowClassRegistered(const char* className)
{
    ensureInit();
    return classes().count(lower(className)) != 0;
}

QWidget* GetWindowWidget(HWND hwnd)
{
    auto* wo = winlayer::Get(hwnd);
    return wo ? wo->widget.data() : nullptr;
}

QWidget* GetWindowOuterWidget(HWND hwnd)
{
    auto* wo = winlayer::Get(hwnd);
    return wo ? topWidget(wo) : nullptr;
}

HWND WindowFromWidget(const QWidget* widget) { return widget ? g_widgetMap.value(widget, nullptr) : nullptr; }

HWND WindowFromWidgetOrAncestor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (HWND h = g_widgetMap.value(w, nullptr); h || (h = g_frameMap.value(w, nullptr)))
            return h;
    return nullptr;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, UINT_PTR idOrMenu, void* createParam)
{
    ensureInit();
    ensureKeysFromApplication();
    auto cls = classes().find(lower(className ? className : "AfxWnd"));
    WindowClassInfo plain;
    if (cls == classes().end()) {
        // A class nobody registered behaves as a plain window with the default procedure.
        plain.name = className ? className : "AfxWnd";
        plain.proc = &DefWindowProc;
    }
    const WindowClassInfo& info = cls == classes().end() ? plain : cls->second;
    if ((style & WS_CHILD) && !isLive(parent))
        return nullptr;
    if (parent && !isLive(parent))
        return nullptr;

    auto* wo = new WindowObject;
    HWND h = wo;
    wo->className = info.name;
    wo->keepWidget = info.programOwnsWidget;
    wo->proc = info.proc ? info.proc : &DefWindowProc;
    wo->style = style;
    wo->exStyle = exStyle;
    wo->text = windowName ? windowName : "";
    wo->threadId = GetCurrentThreadId();
    if (style & WS_CHILD) {
        wo->id = int(idOrMenu);
        wo->parent = parent;
        parent->children.push_back(h);
    } else if (parent) {
        wo->owner = GetTopLevelWindow(parent);
        wo->owner->owned.push_back(h);
    }
    {
        std::lock_guard lock(g_liveMutex);
        g_live[h] = wo->threadId;
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = createParam;
    cs.hwndParent = parent;
    cs.hMenu = LONG_PTR(idOrMenu);
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = windowName;
    cs.lpszClass = className;

    QWidget* parentWidget = (style & WS_CHILD) ? parent->widget.data() : nullptr;
    QWidget* widget = info.makeWidget ? info.makeWidget(cs, parentWidget) : nullptr;
    if (!widget)
        widget = new PlainWindowWidget(parentWidget);
    if (!parentWidget) {
        widget->setWindowFlag(Qt::Window, true);
        widget->setWindowTitle(QString::fromUtf8(wo->text.c_str()));
    }
    wo->widget = widget;
    g_widgetMap.insert(widget, h);
    widget->setMouseTracking(true);
    widget->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    widget->installEventFilter(widgetFilter());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->installEventFilter(widgetFilter());
        area->viewport()->setMouseTracking(true);
        g_viewportMap.insert(area->viewport(), h);
    }

    CWnd::AttachPendingWindow(h);

    if (!SendMessage(h, WM_NCCREATE, 0, LPARAM(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!(style & WS_CHILD))
        updateNonClient(h);
    if (!isLive(h) || SendMessage(h, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (isLive(h) && (wo->style & WS_VISIBLE)) {
        wo->style &= ~WS_VISIBLE;
        ShowWindow(h, SW_SHOW);
    }
    return isLive(h) ? h : nullptr;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD owner = windowThread(hwnd);
    if (!owner)
        return 0;
    if (owner != GetCurrentThreadId()) {
        auto sent = std::make_shared<SentMessage>();
        sent->message = message;
        sent->wParam = wParam;
        sent->lParam = lParam;
        if (!PostMessageToWindowThread(hwnd, kCrossThreadSend, WPARAM(sent.get()), 0))
            return 0;
        std::unique_lock lock(sent->mutex);
        // The window's thread answers even when the window went away meanwhile.
        sent->cv.wait(lock, [&] { return sent->done; });
        return sent->result;
    }
    // ---- menus: window hooks see sent messages first ----
    winlayer::CallWndProcHooks(hwnd, message, wParam, lParam);
    return callProc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ensureInit();
    return PostMessageToWindowThread(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !isLive(hwnd))
        return 0;
    DepthGuard depth;
    return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return 0;
    if (message == WM_PAINT && !g_paints.empty() && g_paints.back()->hwnd == hwnd && g_paints.back()->widget) {
        // The default painting is the widget's own, done now, so that a handler can draw over it
        // after calling the default processing.
        PaintContext* ctx = g_paints.back().get();
        if (!ctx->defaultDone) {
            ctx->End();
            ctx->inDefault = true;
            QPaintEvent own(QRect(ctx->rect.left, ctx->rect.top, ctx->rect.right - ctx->rect.left, ctx->rect.bottom - ctx->rect.top));
            QCoreApplication::sendEvent(ctx->widget, &own);
            ctx->inDefault = false;
            ctx->defaultDone = true;
        }
        return 0;
    }
    winlayer::MarkDefaultReached(hwnd, message);
    // ---- menus: the system menu from the icon, the caption, Alt+Space ----
    if (LRESULT menuResult = 0; winlayer::MenuDefWindowProc(hwnd, message, wParam, lParam, &menuResult))
        return menuResult;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        wo->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (QWidget* top = topWidget(wo); top && top->isWindow())
            top->setWindowTitle(QString::fromUtf8(wo->text.c_str()));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        const int max = int(wParam);
        if (!buffer || max <= 0)
            return 0;
        const int n = std::min(max - 1, wo->text.GetLength());
        std::memcpy(buffer, wo->text.c_str(), std::size_t(n));
        buffer[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH: return wo->text.GetLength();
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETFONT:
        wo->font = reinterpret_cast<HFONT>(wParam);
        if (wo->font && wo->widget)
            wo->widget->setFont(QFontFromLogFont(wo->font->logFont));
        if (lParam && wo->widget)
            wo->widget->update();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(wo->font);
    case WM_SETICON: {
        void*& slot = wParam == ICON_BIG ? wo->bigIcon : wo->smallIcon;
        void* old = slot;
        slot = reinterpret_cast<void*>(lParam);
        // The desktop shows the big icon (the small one when there is no big one).
        auto* shown = static_cast<HICON>(wo->bigIcon ? wo->bigIcon : wo->smallIcon);
        if (QWidget* top = topWidget(wo); top && top->isWindow())
            top->setWindowIcon(shown ? QIcon(QPixmap::fromImage(shown->image)) : QIcon());
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        if (wParam == ICON_BIG)
            return reinterpret_cast<LRESULT>(wo->bigIcon);
        if (wParam == ICON_SMALL2)
            return reinterpret_cast<LRESULT>(wo->smallIcon ? wo->smallIcon : wo->bigIcon);
        return reinterpret_cast<LRESULT>(wo->smallIcon);
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
        // The client area is the window's; the rest of a framed window is nowhere in particular
        // until the window says otherwise.
        if (wo->frame && wo->widget) {
            const QPoint p = wo->widget->mapFromGlobal(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return wo->widget->rect().contains(p) ? HTCLIENT : HTNOWHERE;
        }
        return HTCLIENT;
    case WM_NCLBUTTONDOWN:
        startFrameDrag(hwnd, LRESULT(wParam), QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (LRESULT(wParam) == HTCAPTION && (wo->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_SHOWNORMAL); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        }
        return 0;
    default: return 0;
    }
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(wo->proc);
    case GWL_ID: return wo->id;
    case GWL_STYLE: return LONG_PTR(wo->style);
    case GWL_EXSTYLE: return LONG_PTR(wo->exStyle);
    case GWLP_USERDATA: return wo->userData;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: wo->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_ID: wo->id = int(value); break;
    case GWL_STYLE: {
        const DWORD s = DWORD(value);
        wo->style = s;
        if (wo->widget)
            wo->widget->setEnabled(!(s & WS_DISABLED));
        if (wo->frame)
            wo->frame->setEnabled(!(s & WS_DISABLED));
        if (QWidget* top = topWidget(wo))
            top->setVisible((s & WS_VISIBLE) != 0);
        break;
    }
    case GWL_EXSTYLE: wo->exStyle = DWORD(value); break;
    case GWLP_USERDATA: wo->userData = value; break;
    default: break;
    }
    return old;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || !buffer || maxCount <= 0)
        return 0;
    const int n = std::min(maxCount - 1, wo->className.GetLength());
    std::memcpy(buffer, wo->className.c_str(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

CString GetWindowClassName(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    return wo ? wo->className : CString();
}

BOOL IsWindow(HWND hwnd) { return isLive(hwnd) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || wo->destroying || wo->threadId != GetCurrentThreadId())
        return FALSE;
    DepthGuard depth;
    // Owned windows go first, as on the original platform.
    const auto owned = wo->owned;
    for (HWND o : owned)
        DestroyWindow(o);
    std::vector<HWND> subtree;
    collectSubtree(hwnd, subtree);
    for (HWND h : subtree) {
        h->destroying = true;
        if (g_capture == h) {
            g_capture = nullptr;
            SendMessage(h, WM_CAPTURECHANGED, 0, 0);
        }
    }
    QPointer<QWidget> widget = wo->widget;
    QPointer<QWidget> frame = wo->frame;
    const bool keepWidget = wo->keepWidget;
    if (frame)
        frame->hide();
    else if (widget)
        widget->hide();
    // WM_DESTROY reaches a window before its children; WM_NCDESTROY the children first.
    sendDestroy(hwnd);
    freeWindow(hwnd);
    if (widget && !keepWidget) {
        widget->setParent(nullptr);
        widget->deleteLater();
    }
    if (frame)
        frame->deleteLater();
    return TRUE;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    if (!isLive(parent))
        return FALSE;
    for (HWND h = GetParent(hwnd); h; h = GetParent(h))
        if (h == parent)
            return TRUE;
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return nullptr;
    return wo->parent ? wo->parent : wo->owner;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || (newParent && !isLive(newParent)))
        return nullptr;
    HWND old = wo->parent;
    if (auto* p = winlayer::Get(old))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    wo->parent = newParent;
    if (newParent) {
        newParent->children.push_back(hwnd);
        wo->style |= WS_CHILD;
        if (wo->widget) {
            const bool visible = (wo->style & WS_VISIBLE) != 0;
            wo->widget->setParent(newParent->widget.data());
            wo->widget->setVisible(visible);
        }
    }
    return old;
}

HWND GetTopLevelWindow(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    while (wo && wo->parent)
        wo = wo->parent;
    return wo;
}

HWND GetWindow(HWND hwnd, UINT command)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return nullptr;
    if (command == GW_CHILD)
        return wo->children.empty() ? nullptr : wo->children.front();
    if (command == GW_OWNER)
        return wo->owner;
    if (!wo->parent)
        return nullptr;
    const auto& sib = wo->parent->children;
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == sib.begin() || it == sib.end()) ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowObject* wo = winlayer::Get(dialog);
    if (!wo)
        return nullptr;
    for (HWND c : wo->children)
        if (c->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    return wo ? wo->id : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    return UINT(GetWindowText(item, buffer, maxCount));
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return FALSE;
    const BOOL wasDisabled = (wo->style & WS_DISABLED) ? TRUE : FALSE;
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (enable)
        wo->style &= ~WS_DISABLED;
    else
        wo->style |= WS_DISABLED;
    if (wo->widget)
        wo->widget->setEnabled(enable != FALSE);
    if (wo->frame)
        wo->frame->setEnabled(enable != FALSE);
    // Disabling takes the focus from the window and its child windows, not from windows it owns
    // (a dialog that disables its owner keeps its own focus).
    if (!enable && g_focus) {
        bool inside = g_focus == hwnd;
        for (HWND h = g_focus; !inside && h && (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD); h = GetParent(h))
            inside = GetParent(h) == hwnd;
        if (inside)
            SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    return (wo && !(wo->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return FALSE;
    const BOOL wasVisible = (wo->style & WS_VISIBLE) ? TRUE : FALSE;
    QWidget* w = topWidget(wo);
    if (command == SW_HIDE) {
        wo->style &= ~WS_VISIBLE;
        if (w)
            w->hide();
        return wasVisible;
    }
    wo->style |= WS_VISIBLE;
    if (!w)
        return wasVisible;
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        wo->style |= WS_MINIMIZE;
        w->isWindow() ? w->showMinimized() : w->show();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow())
            wo->style |= WS_MAXIMIZE;
        w->isWindow() ? w->showMaximized() : w->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        wo->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        w->isWindow() ? w->showNormal() : w->show();
        break;
    default: w->show(); break;
    }
    if (w->isWindow() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE)
        w->activateWindow();
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return FALSE;
    for (WindowObject* p = wo; p; p = p->parent)
        if (!(p->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    QWidget* top = wo ? topWidget(wo) : nullptr;
    return (wo && ((wo->style & WS_MINIMIZE) || (top && top->isMinimized()))) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    WindowObject* wo = winlayer::Get(hwnd);
    QWidget* top = wo ? topWidget(wo) : nullptr;
    return (wo && ((wo->style & WS_MAXIMIZE) || (top && top->isMaximized()))) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || !wo->widget)
        return FALSE;
    QWidget* top = topWidget(wo);
    top->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
    if (repaint)
        top->update();
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return FALSE;
    // ---- menus: WM_WINDOWPOSCHANGING may change the placement (the menu windows' hooks do) ----
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!isLive(hwnd))
        return FALSE;
    insertAfter = wp.hwndInsertAfter;
    x = wp.x;
    y = wp.y;
    cx = wp.cx;
    cy = wp.cy;
    flags = wp.flags;
    if (!(flags & SWP_NOZORDER) && wo->parent) {
        auto& sib = wo->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
            sib.insert(sib.begin(), hwnd);
        else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST)
            sib.push_back(hwnd);
        else {
            auto it = std::find(sib.begin(), sib.end(), insertAfter);
            sib.insert(it == sib.end() ? sib.end() : it + 1, hwnd);
        }
        // Qt paints later siblings over earlier ones; keep its order the one the siblings had at
        // creation (template order), so group boxes stay under their contents.
        if (wo->widget)
            for (HWND s : sib)
                if (s->widget)
                    s->widget->raise();
    }
    if (QWidget* w = topWidget(wo)) {
        if (!(flags & SWP_NOMOVE))
            w->move(x, y);
        if (!(flags & SWP_NOSIZE))
            w->resize(std::max(cx, 0), std::max(cy, 0));
    }
    if (flags & SWP_FRAMECHANGED)
        updateNonClient(hwnd);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    // ---- menus: WM_WINDOWPOSCHANGED tells where the window went ----
    if (isLive(hwnd))
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    QWidget* w = GetWindowOuterWidget(hwnd);
    if (!w || !rect)
        return FALSE;
    if (w->isWindow()) {
        const QRect f = w->frameGeometry();
        *rect = RECT{f.left(), f.top(), f.right() + 1, f.bottom() + 1};
        return TRUE;
    }
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    *rect = RECT{origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    QWidget* w = GetWindowWidget(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, w->width(), w->height()};
    return TRUE;
}

namespace {
QPoint clientOrigin(QWidget* w) { return w->mapToGlobal(QPoint(0, 0)); }
} // namespace

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    QWidget* w = GetWindowWidget(hwnd);
    if (!w || !point)
        return FALSE;
    const QPoint o = clientOrigin(w);
    point->x -= o.x();
    point->y -= o.y();
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    QWidget* w = GetWindowWidget(hwnd);
    if (!w || !point)
        return FALSE;
    const QPoint o = clientOrigin(w);
    point->x += o.x();
    point->y += o.y();
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    QPoint a = from && GetWindowWidget(from) ? clientOrigin(GetWindowWidget(from)) : QPoint();
    QPoint b = to && GetWindowWidget(to) ? clientOrigin(GetWindowWidget(to)) : QPoint();
    const int dx = a.x() - b.x(), dy = a.y() - b.y();
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return int(MAKELPARAM(dx, dy));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) { return SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")) ? TRUE : FALSE; }

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount)
{
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(maxCount), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

CString GetWindowTextString(HWND hwnd)
{
    const int n = GetWindowTextLength(hwnd);
    std::string buffer(std::size_t(n) + 1, '\0');
    const int got = GetWindowText(hwnd, buffer.data(), n + 1);
    buffer.resize(std::size_t(std::max(got, 0)));
    return CString(buffer);
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL /*erase*/)
{
    QWidget* w = GetWindowWidget(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        w->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        w->update();
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    QWidget* w = GetWindowWidget(hwnd);
    if (!w)
        return FALSE;
    if (w->isVisible())
        w->repaint();
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, void* /*region*/, UINT flags)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (wo && wo->frame && (flags & RDW_FRAME) && (flags & RDW_INVALIDATE)) {
        // The non-client area is the frame's to paint again.
        wo->frame->update();
        if ((flags & RDW_UPDATENOW) && wo->frame->isVisible())
            wo->frame->repaint();
    }
    if (!InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0))
        return FALSE;
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hwnd);
    return TRUE;
}

namespace {
void raiseWidget(QWidget* w)
{
    // The offscreen platform has no stacking of top-level windows (and says so on each try).
    if (!w->isWindow() || QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
}

// Raises a top-level window and keeps the visible windows it owns above it, as the original
// platform does: the display server knows nothing of ownership, so raising an owner alone would
// cover the dialog it waits on (a modal question behind the window that asked it).
void raiseWithOwned(HWND h)
{
    if (QWidget* w = GetWindowOuterWidget(h))
        raiseWidget(w);
    WindowObject* wo = winlayer::Get(h);
    if (!wo)
        return;
    const auto owned = wo->owned;
    for (HWND o : owned)
        if (isLive(o) && IsWindowVisible(o))
            raiseWithOwned(o);
}

// The window that takes the keyboard when the top-level window comes forward: the window itself,
// or while it is disabled for a dialog it owns, that dialog (the newest, and its own in turn).
HWND foregroundTarget(HWND h)
{
    WindowObject* wo = winlayer::Get(h);
    if (!wo || IsWindowEnabled(h))
        return h;
    for (auto it = wo->owned.rbegin(); it != wo->owned.rend(); ++it)
        if (isLive(*it) && IsWindowVisible(*it))
            return foregroundTarget(*it);
    return h;
}
// A window that became active while it is disabled for a window it waits on (a message box, a
// modal dialog) hands the activation on to that window, which keeps the keyboard. Without a
// window manager a click activates the window clicked, a disabled owner too (the toolkit asks
// for the focus on a press), and a late activation of the owner may arrive after its dialog
// showed; the original platform never activates a disabled window.
void keepWaitedOnWindowActive(QWindow* window)
{
    if (!window)
        return;
    QWidget* widget = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) {
            widget = top;
            break;
        }
    const HWND h = GetTopLevelWindow(WindowFromWidgetOrAncestor(widget));
    if (!h || IsWindowEnabled(h))
        return;
    // Once the activation has been handled (not inside it), and only while the disabled window
    // still holds it (an activation asked for since wins).
    QTimer::singleShot(0, widget, [h, active = QPointer<QWindow>(window)] {
        if (!active || QGuiApplication::focusWindow() != active || !isLive(h) || IsWindowEnabled(h))
            return;
        const HWND target = foregroundTarget(h);
        QWidget* waitedOn = target != h ? GetWindowOuterWidget(target) : QApplication::activeModalWidget();
        if (!waitedOn || !waitedOn->isVisible() || waitedOn->isActiveWindow())
            return;
        raiseWithOwned(h);
        waitedOn->raise();
        waitedOn->activateWindow();
    });
}
} // namespace

BOOL BringWindowToTop(HWND hwnd)
{
    if (!GetWindowOuterWidget(hwnd))
        return FALSE;
    if (winlayer::Get(hwnd)->parent)
        raiseWidget(GetWindowOuterWidget(hwnd));
    else
        raiseWithOwned(hwnd);
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    const HWND top = GetTopLevelWindow(hwnd);
    if (!GetWindowOuterWidget(top))
        return FALSE;
    raiseWithOwned(top);
    GetWindowOuterWidget(foregroundTarget(top))->activateWindow();
    return TRUE;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = GetActiveWindow();
    if (QWidget* w = GetWindowOuterWidget(GetTopLevelWindow(hwnd)))
        w->activateWindow();
    return old;
}

HWND GetActiveWindow() { return WindowFromWidgetOrAncestor(QApplication::activeWindow()); }

HWND GetDesktopWindow() { return nullptr; }

HWND SetFocus(HWND hwnd)
{
    HWND old = GetFocus();
    if (!hwnd) {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        return old;
    }
    QWidget* w = GetWindowWidget(hwnd);
    if (!w || !IsWindowEnabled(hwnd))
        return old;
    if (QWidget* top = w->window(); top && !top->isActiveWindow())
        top->activateWindow();
    if (w->focusPolicy() == Qt::NoFocus)
        w->setFocusPolicy(Qt::ClickFocus);
    w->setFocus(Qt::OtherFocusReason);
    // The widget cannot take the focus yet (its window is not active): the program still sees the
    // focus move, as it would on the original platform.
    if (GetFocus() != hwnd)
        onFocusChanged(nullptr, w);
    return old;
}

KeyboardReturn::KeyboardReturn() : m_control(GetFocus())
{
    // The keyboard is in a window of a chain: behind this control stand that window's.
    const auto earlier = t_keyboardReturns.find(GetTopLevelWindow(m_control));
    if (m_control && earlier != t_keyboardReturns.end())
        m_earlier = earlier->second;
}

void KeyboardReturn::Opened(HWND window) const
{
    if (!isLive(window))
        return;
    std::vector<HWND> chain{m_control};
    chain.insert(chain.end(), m_earlier.begin(), m_earlier.end());
    t_keyboardReturns[window] = std::move(chain);
}

void KeyboardReturn::GiveBack(HWND closed) const
{
    if (closed)
        t_keyboardReturns.erase(closed);
    // The nearest control of the chain that is still there, shown and usable (takesKeys).
    HWND control = m_control;
    if (isLive(control) && !takesKeys(control))
        return;
    if (!isLive(control)) {
        // Its window went before this one closed: the chain's earlier window's control, unless
        // that window is still open (its own hand-back comes when it closes).
        control = nullptr;
        for (HWND earlier : m_earlier)
            if (isLive(earlier)) {
                control = takesKeys(earlier) ? earlier : nullptr;
                break;
            }
        if (!control)
            return;
    }
    const HWND top = GetTopLevelWindow(control);
    const HWND now = GetFocus();
    const bool free = !now || now == control || GetTopLevelWindow(now) == top ||
                      (isLive(closed) && (now == closed || IsChild(closed, now)));
    if (!free)
        return;
    if (GetActiveWindow() != top)
        SetActiveWindow(top);
    SetFocus(control);
}

HWND GetFocus()
{
    if (HWND h = WindowFromWidgetOrAncestor(QApplication::focusWidget()))
        return h;
    return isLive(g_focus) ? g_focus : nullptr;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = isLive(g_capture) ? g_capture : nullptr;
    g_capture = isLive(hwnd) ? hwnd : nullptr;
    if (old && old != g_capture)
        SendMessage(old, WM_CAPTURECHANGED, 0, LPARAM(g_capture));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = isLive(g_capture) ? g_capture : nullptr;
    g_capture = nullptr;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return isLive(g_capture) ? g_capture : nullptr; }

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    const QPoint p = QCursor::pos();
    point->x = p.x();
    point->y = p.y();
    return TRUE;
}


BOOL SetCursorPos(int x, int y)
{
    const QPoint p = clippedPoint(QPoint(x, y));
    QCursor::setPos(p);
    return TRUE;
}

GdiIconData* SetCursor(GdiIconData* cursor)
{
    GdiIconData* old = g_cursorShape;
    g_cursorShape = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return old;
    const bool arrow = !cursor || cursor->standardShape == Qt::ArrowCursor;
    if (arrow) {
        if (g_overrideCursor)
            QGuiApplication::restoreOverrideCursor();
        g_overrideCursor = false;
        return old;
    }
    const QCursor shape = cursor->standardShape >= 0
                              ? QCursor(Qt::CursorShape(cursor->standardShape))
                              : QCursor(QPixmap::fromImage(cursor->image), cursor->hotX, cursor->hotY);
    if (g_overrideCursor)
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
    g_overrideCursor = true;
    return old;
}

GdiIconData* GetCursor() { return g_cursorShape; }

BOOL ClipCursor(const RECT* rect)
{
    g_clipSet = rect != nullptr;
    if (rect) {
        g_clip = *rect;
        const QPoint now = QCursor::pos();
        const QPoint held = clippedPoint(now);
        if (held != now)
            QCursor::setPos(held);
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect)
{
    if (rect && g_clipSet)
        *rect = g_clip;
    return g_clipSet ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || wo->destroying)
        return 0;
    WindowTimer& t = wo->timers[id];
    if (!t.timer) {
        t.timer = new QTimer;
        QObject::connect(t.timer, &QTimer::timeout, t.timer, [hwnd, id] {
            WindowObject* w = winlayer::Get(hwnd);
            if (!w)
                return;
            auto it = w->timers.find(id);
            // At most one WM_TIMER of a timer waits in the queue, as on the original platform.
            if (it == w->timers.end() || it->second.pending)
                return;
            it->second.pending = true;
            PostMessageToWindowThread(hwnd, WM_TIMER, WPARAM(id), LPARAM(reinterpret_cast<std::intptr_t>(it->second.proc)));
        });
    }
    t.proc = proc;
    t.pending = false;
    t.timer->start(int(std::min<UINT>(elapseMs, 0x7FFFFFFF)));
    return id ? id : 1;
}

DWORD WindowLayerThread(void* hwnd) { return windowThread(hwnd); }
LRESULT WindowLayerDispatch(const MSG& msg) { return dispatchPosted(msg); }

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo)
        return FALSE;
    auto it = wo->timers.find(id);
    if (it == wo->timers.end())
        return FALSE;
    it->second.timer->stop();
    it->second.timer->deleteLater();
    wo->timers.erase(it);
    return TRUE;
}

BOOL SetProp(HWND hwnd, LPCSTR name, void* data)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || !name)
        return FALSE;
    wo->props[lower(name)] = data;
    return TRUE;
}

void* GetProp(HWND hwnd, LPCSTR name)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || !name)
        return nullptr;
    auto it = wo->props.find(lower(name));
    return it == wo->props.end() ? nullptr : it->second;
}

void* RemoveProp(HWND hwnd, LPCSTR name)
{
    WindowObject* wo = winlayer::Get(hwnd);
    if (!wo || !name)
        return nullptr;
    auto it = wo->props.find(lower(name));
    if (it == wo->props.end())
        return nullptr;
    void* data = it->second;
    wo->props.erase(it);
    return data;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps)
        return nullptr;
    *ps = PAINTSTRUCT();
    for (auto it = g_paints.rbegin(); it != g_paints.rend(); ++it)
        if ((*it)->hwnd == hwnd) {
            ps->rcPaint = (*it)->rect;
            ps->fErase = TRUE;
            ps->hdc = (*it)->Dc();
            return ps->hdc;
        }
    // Outside a paint event (a WM_PAINT sent by the program): nothing is due.
    return nullptr;
}

// The paint event's DC ends with the event.
BOOL EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* /*ps*/) { return TRUE; }

HDC GetWindowDC(HWND hwnd)
{
    for (auto it = g_ncPaints.rbegin(); it != g_ncPaints.rend(); ++it)
        if (it->hwnd == hwnd)
            return it->dc;
    return nullptr;
}

// The non-client paint's DC ends with its paint event.
int ReleaseDC(HWND /*hwnd*/, HDC /*dc*/) { return 1; }

// ---- menus: window DCs for the menu windows' painting ----
HDC GetDCEx(HWND hwnd, void* /*region*/, DWORD flags)
{
    if (flags & DCX_WINDOW)
        return GetWindowDC(hwnd);
    for (auto it = g_paints.rbegin(); it != g_paints.rend(); ++it)
        if ((*it)->hwnd == hwnd && !(*it)->inDefault)
            return (*it)->Dc();
    return nullptr;
}

HWND WindowFromDC(HDC dc)
{
    if (!dc)
        return nullptr;
    for (auto it = g_ncPaints.rbegin(); it != g_ncPaints.rend(); ++it)
        if (it->dc == dc && isLive(it->hwnd))
            return it->hwnd;
    for (auto it = g_paints.rbegin(); it != g_paints.rend(); ++it)
        if ((*it)->dc == dc && isLive((*it)->hwnd))
            return (*it)->hwnd;
    return nullptr;
}

BOOL PreTranslateWindowMessage(MSG* msg)
{
    if (!msg || msg->message == kCrossThreadSend)
        return FALSE;
    if (CWinThread* thread = AfxGetThread()) {
        thread->m_msgCur = *msg;
        return thread->PreTranslateMessage(msg);
    }
    return WalkPreTranslateTree(msg);
}
