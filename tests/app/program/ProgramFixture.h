// The fixture of the program's tests as a user drives it: the built Vimco runs on a virtual X
// display (Xvfb) with its own profile and state folder, the simulated device plays behind a
// pseudo-terminal, and the test moves only the mouse and the keyboard. The test asks the X server
// itself, over its own connection, which windows show, where, and which has the keyboard, and gives
// its input through the server's XTEST extension as xdotool would (a tool process for every look
// and key would cost tens of milliseconds each, more on a loaded machine). Each step's screen is
// kept as a PNG in the build folder (program_shots/).
#pragma once

#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <regex.h>
#include <sys/uio.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace programtest {

// Every wait for the program, the X server or a tool ends when what it waits for is there; the
// limit only ends a run that has already failed (a loaded machine may take many seconds).
constexpr int kWaitMs = testsupport::kThreadWaitMs;
// The pause between two looks at the X server: a look costs a few requests on the test's own
// connection, so a wait ends within a few milliseconds of its event.
constexpr int kPollMs = 10;

inline QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

struct XWindow
{
    QString id;
    QRect frame;
    bool valid() const { return !id.isEmpty(); }
};

// Dialog templates of the windows the test clicks in: size in dialog units.
struct Template
{
    int cx, cy;
};
constexpr Template kDeviceWait{187, 99};
constexpr Template kInterfaceChoice{246, 166};
constexpr Template kProtocol{236, 196};
constexpr Template kMessage{271, 82};
constexpr Template kMain{456, 383};
constexpr Template kStartChoice{220, 120};
constexpr Template kDeviceTemplate{220, 206};
constexpr Template kLanguage{180, 96};
// Pages the test walks through in the settings tree (more than a camera of three modes has).
constexpr int kPagesToWalk = 30;

// The styled frame around a dialog's client area: 4 pixels at the sides and the bottom, the
// caption bar above.
constexpr int kFrameSide = 4;
constexpr int kFrameTop = 23;

// The Tarn dome the tests play: one without the alarm group (10). Its read after a connection and
// its download are a third as long (the alarm section's some 120 reads go 50 ms apart), and what
// these tests check is the same on either.
inline sim::IdentityProfile TarnDomeProfile()
{
    sim::IdentityProfile p = sim::ProfileOf("tarn-dez");
    std::erase(p.groups, 10);
    return p;
}

class ProgramEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (tool("Xvfb").isEmpty() || tool("xdotool").isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed (tools/setup.sh installs them)";
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"config", "state", "run", "work"})
            QDir(dir.path()).mkpath(sub);
        QFile::setPermissions(dir.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        shots = QStringLiteral(VIMCO_SHOT_DIR) + "/program_shots";
        QDir().mkpath(shots);

        xvfb.setProgram(tool("Xvfb"));
        xvfb.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        xvfb.start();
        ASSERT_TRUE(xvfb.waitForStarted(kWaitMs));
        QElapsedTimer t;
        t.start();
        while (!xvfb.canReadLine() && t.elapsed() < kWaitMs)
            xvfb.waitForReadyRead(200);
        const QString number = QString::fromLatin1(xvfb.readLine()).trimmed();
        ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display";
        display = ":" + number;
        x11.reset(xcb_connect(display.toLatin1().constData(), nullptr));
        ASSERT_FALSE(xcb_connection_has_error(x11.get())) << "cannot reach the virtual display";
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(x11.get(), &xtestExtension());
        ASSERT_TRUE(xtest && xtest->present) << "the virtual display has no XTEST extension";
        // The program's answers to pings come to the root window (caughtUp).
        const quint32 rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(x11.get(), rootWindow(), XCB_CW_EVENT_MASK, &rootEvents);
        xcb_flush(x11.get());

        env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", dir.path() + "/run");
        env.insert("VIMCO_STATE_DIR", dir.path() + "/state");
    }

    void TearDown() override
    {
        x11.reset();
        for (QProcess* p : {&program, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished(5000);
        }
        device.Stop();
    }

    QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(kWaitMs);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    // xdotool for what the test asks of X rarely (a window's new size).
    QString xdo(const QStringList& args) { return run(tool("xdotool"), args); }

    // ---- What the X server shows, asked over the test's own connection ----

    template <class T>
    struct Reply : std::unique_ptr<T, decltype(&std::free)>
    {
        explicit Reply(T* r) : std::unique_ptr<T, decltype(&std::free)>(r, &std::free) {}
    };
    xcb_window_t rootWindow() const { return xcb_setup_roots_iterator(xcb_get_setup(x11.get())).data->root; }
    static xcb_window_t windowOf(const QString& id) { return xcb_window_t(id.toUInt(nullptr, 0)); }

    xcb_atom_t atom(const char* name)
    {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(x11.get(), xcb_intern_atom(x11.get(), 0, quint16(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Every window below parent, each before the windows inside it, siblings from the bottom of
    // the stack up (the order xdotool's search lists them in).
    void windowsBelow(xcb_window_t parent, std::vector<xcb_window_t>& out)
    {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x11.get(), xcb_query_tree(x11.get(), parent), nullptr));
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i) {
            out.push_back(children[i]);
            windowsBelow(children[i], out);
        }
    }

    // A text property of a window, its bytes as they are; whether the window has it at all.
    bool textProperty(xcb_get_property_cookie_t cookie, std::string& text)
    {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(x11.get(), cookie, nullptr));
        if (!r || r->type == XCB_ATOM_NONE || r->format != 8)
            return false;
        text.assign(static_cast<const char*>(xcb_get_property_value(r.get())), std::size_t(xcb_get_property_value_length(r.get())));
        return true;
    }
    xcb_get_property_cookie_t askProperty(xcb_window_t w, xcb_atom_t property)
    {
        return xcb_get_property(x11.get(), 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    }

    // The windows on the screen (mapped, and every window they are in mapped) whose name matches
    // the pattern: a POSIX extended regular expression, without regard to case, against WM_NAME
    // (a window without one has the empty name), as `xdotool search --onlyvisible --name` finds
    // them and in its order. Their ids in decimal.
    QStringList visibleWindows(const QString& pattern)
    {
        QStringList found;
        if (!x11 || xcb_connection_has_error(x11.get()))
            return found;
        regex_t re;
        if (regcomp(&re, pattern.toUtf8().constData(), REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0) {
            ADD_FAILURE() << "not a window name pattern: " << pattern.toStdString();
            return found;
        }
        // The root window first, a window without a name.
        std::vector<xcb_window_t> windows{rootWindow()};
        windowsBelow(rootWindow(), windows);
        // Every question at once, then the answers: one round trip for the lot.
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        std::vector<xcb_get_property_cookie_t> names;
        for (xcb_window_t w : windows) {
            attributes.push_back(xcb_get_window_attributes(x11.get(), w));
            names.push_back(askProperty(w, XCB_ATOM_WM_NAME));
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(x11.get(), attributes[i], nullptr));
            std::string name;
            textProperty(names[i], name);
            if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            // (A name with a zero byte in it is a list of names; the first is the one shown.)
            if (regexec(&re, name.c_str(), 0, nullptr, 0) == 0)
                found << QString::number(windows[i]);
        }
        regfree(&re);
        return found;
    }

    // The window's name as its caption shows it (_NET_WM_NAME, else WM_NAME).
    QString windowName(const QString& id)
    {
        const xcb_window_t w = windowOf(id);
        std::string name;
        if (textProperty(askProperty(w, atom("_NET_WM_NAME")), name) || textProperty(askProperty(w, XCB_ATOM_WM_NAME), name))
            return QString::fromUtf8(name.c_str());
        return {};
    }

    // The window that has the keyboard (X's input focus), its id in decimal.
    QString focusedWindow()
    {
        Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(x11.get(), xcb_get_input_focus(x11.get()), nullptr));
        return r ? QString::number(r->focus) : QString();
    }

    // Waits until the program has handled the input given before and what X told it meanwhile (a
    // window shown or uncovered, to be drawn): X hands the program its events in order, and the
    // toolkit answers a ping (the window manager's _NET_WM_PING, sent to one of its windows) the
    // moment it meets it, after what came before it. A second ping answered comes after the
    // program has also passed the first round's input on to its windows and drawn what that
    // changed (the toolkit handles the events that arrive while it works in its next round).
    // What the program starts on a timer of its own may still be on its way. Every window on the
    // virtual display is the program's: the ping goes to the one in front, again to the one in
    // front then while no answer has come (a window closing may be gone before the program meets
    // the ping). True at once when no window shows; false when the program never answered.
    bool caughtUp()
    {
        if (!x11 || xcb_connection_has_error(x11.get()))
            return false;
        if (pingAtom == XCB_ATOM_NONE) {
            protocolsAtom = atom("WM_PROTOCOLS");
            pingAtom = atom("_NET_WM_PING");
        }
        for (int round = 0; round < 2; ++round) {
            const quint32 first = pings + 1;
            bool answered = false;
            QElapsedTimer t;
            t.start();
            while (!answered && t.elapsed() < kWaitMs && !xcb_connection_has_error(x11.get())) {
                const xcb_window_t front = windowInFront();
                if (front == XCB_WINDOW_NONE)
                    return true;
                xcb_client_message_event_t ping{};
                ping.response_type = XCB_CLIENT_MESSAGE;
                ping.format = 32;
                ping.window = front;
                ping.type = protocolsAtom;
                ping.data.data32[0] = pingAtom;
                ping.data.data32[1] = ++pings;
                ping.data.data32[2] = front;
                // (No event mask: the event goes to the client that made the window.)
                xcb_send_event(x11.get(), 0, front, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
                xcb_flush(x11.get());
                // The answer comes to the root window, where the test listens to its structure;
                // any ping of this round answered will do.
                QElapsedTimer sent;
                sent.start();
                while (!answered && sent.elapsed() < 100) {
                    xcb_generic_event_t* event = xcb_poll_for_event(x11.get());
                    if (!event) {
                        if (xcb_connection_has_error(x11.get()))
                            break;
                        QThread::usleep(200);
                        continue;
                    }
                    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                        const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
                        answered = answer->type == protocolsAtom && answer->data.data32[0] == pingAtom &&
                                   answer->data.data32[1] >= first && answer->data.data32[1] <= pings;
                    }
                    std::free(event);
                }
            }
            if (!answered)
                return false;
        }
        return true;
    }

    // The top-level window in front of all others on the screen; none when no window shows.
    xcb_window_t windowInFront()
    {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x11.get(), xcb_query_tree(x11.get(), rootWindow()), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
            Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(x11.get(), xcb_get_window_attributes(x11.get(), children[i]), nullptr));
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                return children[i];
        }
        return XCB_WINDOW_NONE;
    }

    // The window's place on the screen (root coordinates) and size; invalid when it is gone.
    XWindow geometry(const QString& id)
    {
        XWindow w;
        if (!x11 || xcb_connection_has_error(x11.get()))
            return w;
        const xcb_window_t window = windowOf(id);
        const auto g = xcb_get_geometry(x11.get(), window);
        const auto t = xcb_translate_coordinates(x11.get(), window, rootWindow(), 0, 0);
        Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(x11.get(), g, nullptr));
        Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(x11.get(), t, nullptr));
        if (size && place && size->width > 0) {
            w.id = id;
            w.frame = QRect(place->dst_x, place->dst_y, size->width, size->height);
        }
        return w;
    }

    // The visible window whose name matches and whose frame passes the test.
    XWindow waitForWindow(const QString& name, const std::function<bool(const QRect&)>& fits, int timeoutMs = kWaitMs,
                          const QString& otherThan = QString())
    {
        QElapsedTimer t;
        t.start();
        do {
            for (const QString& id : visibleWindows(name)) {
                if (id == otherThan)
                    continue;
                const XWindow w = geometry(id);
                if (w.valid() && fits(w.frame)) {
                    // Drawn: the program has met its showing (a window that maps shows what was
                    // under it until the program paints it).
                    caughtUp();
                    return w;
                }
            }
            QThread::msleep(kPollMs);
        } while (t.elapsed() < timeoutMs);
        return {};
    }

    // The picture X holds, read with GetImage: of the root window (what the screen shows) in the
    // rectangle, or of the window named by id in its own coordinates. (Not xwd -root: when windows
    // carry colormaps of their own, as Qt's do, xwd pieces the root's picture together window by
    // window and shows a dialog over the main dialog as black.)
    QImage grab(const QRect& rect, const QString& id = QString())
    {
        if (!x11 || xcb_connection_has_error(x11.get()))
            return {};
        xcb_window_t drawable = xcb_setup_roots_iterator(xcb_get_setup(x11.get())).data->root;
        if (!id.isEmpty())
            drawable = xcb_window_t(id.toUInt(nullptr, 0));
        auto* geometry = xcb_get_geometry_reply(x11.get(), xcb_get_geometry(x11.get(), drawable), nullptr);
        if (!geometry)
            return {};
        const QRect r = rect.intersected(QRect(0, 0, geometry->width, geometry->height));
        std::free(geometry);
        if (r.isEmpty())
            return {};
        auto* reply = xcb_get_image_reply(
            x11.get(),
            xcb_get_image(x11.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, qint16(r.x()), qint16(r.y()),
                          quint16(r.width()), quint16(r.height()), ~0u),
            nullptr);
        if (!reply)
            return {};
        QImage image;
        // Depth 24 comes as 32 bits a pixel, blue first: the layout of QImage::Format_RGB32.
        const int length = xcb_get_image_data_length(reply);
        if (reply->depth == 24 && length == r.width() * r.height() * 4) {
            image = QImage(r.size(), QImage::Format_RGB32);
            const uint8_t* data = xcb_get_image_data(reply);
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(image.scanLine(y), data + std::size_t(y) * r.width() * 4, std::size_t(r.width()) * 4);
            // The unused byte may hold anything.
            for (int y = 0; y < r.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < r.width(); ++x)
                    line[x] |= 0xFF000000u;
            }
        }
        std::free(reply);
        return image;
    }

    // Waits until the window has the keyboard focus (typing before that would be lost).
    bool waitFocused(const XWindow& w, int timeoutMs = kWaitMs)
    {
        QElapsedTimer t;
        t.start();
        do {
            if (focusedWindow() == w.id)
                return true;
            QThread::msleep(kPollMs);
        } while (t.elapsed() < timeoutMs);
        return false;
    }

    // Waits until no visible window of that name is left (a dialog closed by a click) and the
    // program has drawn what it uncovered (until then the screen shows the window's last picture);
    // without drawn, the moment the window goes.
    bool waitGone(const QString& name, int timeoutMs = kWaitMs, bool drawn = true)
    {
        QElapsedTimer t;
        t.start();
        do {
            if (visibleWindows(name).isEmpty())
                return !drawn || caughtUp();
            QThread::msleep(kPollMs);
        } while (t.elapsed() < timeoutMs);
        return false;
    }

    // The program started against the device already playing: its device wait (no device answers
    // on the video line) is cancelled, waitShot naming its shot when given; the interface choice
    // that follows, or an invalid window when a step did not come.
    XWindow StartToTheInterfaceChoice(const char* waitShot = nullptr)
    {
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path() + "/work");
        program.start(QStringLiteral(VIMCO_PROGRAM), {});
        if (!program.waitForStarted(kWaitMs)) {
            ADD_FAILURE() << "the program did not start";
            return {};
        }
        const XWindow wait = waitForWindow("^Vimco$", [](const QRect& r) { return r.width() > 250 && r.width() < 330; });
        if (!wait.valid()) {
            ADD_FAILURE() << "no device wait dialog";
            return {};
        }
        if (waitShot)
            EXPECT_TRUE(looksDrawn(shot(wait, waitShot)));
        clickItem(wait, kDeviceWait, 62, 66, 63, 18);
        return waitForWindow("^Alternate Interface Dialog$", [](const QRect&) { return true; });
    }

    // Moves the program's clock on by ms at once (platform/LeapClock.h), for a program started
    // with VIMCO_CLOCK_LEAPS in its environment: a device's silence is skipped instead of waited
    // out. Only while the device answers nothing: a leap ends every wait it covers.
    void leapClock(int ms)
    {
        program.write(QByteArray("leap ") + QByteArray::number(ms) + "\n");
        program.waitForBytesWritten(kWaitMs);
    }

    // The window's picture on the screen once it holds what it must (a new window may show a
    // moment later than it maps); by default a dialog of the program's own, drawn.
    QImage shot(const XWindow& w, const char* name, const std::function<bool(const QImage&)>& fits = looksDrawn)
    {
        QImage image;
        QElapsedTimer t;
        t.start();
        do {
            image = grab(w.frame);
            if (fits(image))
                break;
            QThread::msleep(kPollMs);
        } while (t.elapsed() < kWaitMs);
        image.save(shots + "/" + name + ".png");
        return image;
    }

    // A window in front (a dialog over the main dialog) as the user sees it: drawn, and the
    // screen shows what the window holds. Its screen picture is kept.
    bool shownOnScreen(const XWindow& w, const char* name)
    {
        QImage screen, own;
        QElapsedTimer t;
        t.start();
        do {
            own = grab(QRect(QPoint(0, 0), w.frame.size()), w.id);
            screen = grab(w.frame);
            if (looksDrawn(own) && screen == own)
                break;
            QThread::msleep(kPollMs);
        } while (t.elapsed() < kWaitMs);
        screen.save(shots + "/" + name + ".png");
        if (screen != own)
            own.save(shots + "/" + name + "_window.png");
        return looksDrawn(screen) && screen == own;
    }

    // ---- Input, given through the X server's XTEST extension (as xdotool gives it) ----

    static xcb_extension_t& xtestExtension()
    {
        static xcb_extension_t extension{"XTEST", 0};
        return extension;
    }
    // XTEST's FakeInput request: an event the server takes as if the mouse or the keyboard had
    // made it.
    void fakeInput(quint8 type, quint8 detail, qint16 x = 0, qint16 y = 0)
    {
        struct Request
        {
            quint8 major, minor;
            quint16 length;
            quint8 type, detail, pad0[2];
            quint32 time, root;
            quint8 pad1[8];
            qint16 x, y;
            quint8 pad2[7], device;
        } request{};
        static_assert(sizeof(Request) == 36);
        request.type = type;
        request.detail = detail;
        request.root = rootWindow();
        request.x = x;
        request.y = y;
        static const xcb_protocol_request_t kFakeInput{1, &xtestExtension(), 2, 1};
        iovec parts[3];
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        xcb_send_request(x11.get(), 0, parts + 2, &kFakeInput);
    }

    // The key that gives the symbol, and whether Shift must be down for it (the second symbol of
    // the key); 0 when no key of the keyboard gives it.
    std::pair<quint8, bool> keyFor(quint32 keysym)
    {
        if (keyboard.empty()) {
            const xcb_setup_t* setup = xcb_get_setup(x11.get());
            Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
                x11.get(),
                xcb_get_keyboard_mapping(x11.get(), setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
                nullptr));
            if (!map)
                return {0, false};
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
            const int perKey = map->keysyms_per_keycode;
            for (int code = setup->min_keycode; code <= setup->max_keycode; ++code)
                for (int column = 0; column < std::min(perKey, 2); ++column) {
                    const xcb_keysym_t sym = syms[(code - setup->min_keycode) * perKey + column];
                    // The first key with the symbol unshifted wins over one that needs Shift.
                    auto it = keyboard.find(sym);
                    if (sym != 0 && (it == keyboard.end() || (it->second.second && column == 0)))
                        keyboard[sym] = {quint8(code), column == 1};
                }
        }
        const auto it = keyboard.find(keysym);
        return it == keyboard.end() ? std::pair<quint8, bool>{0, false} : it->second;
    }

    // A key's symbol by the name xdotool knows it by: a named key, or a character for itself.
    static quint32 keysymOf(const QString& name)
    {
        static const std::map<QString, quint32> kNamed{
            {"Tab", 0xff09},    {"Return", 0xff0d}, {"Escape", 0xff1b}, {"space", 0x20},     {"Up", 0xff52},
            {"Down", 0xff54},   {"Left", 0xff51},   {"Right", 0xff53},  {"Home", 0xff50},    {"End", 0xff57},
            {"shift", 0xffe1},  {"ctrl", 0xffe3},   {"alt", 0xffe9},    {"BackSpace", 0xff08}, {"Delete", 0xffff}};
        if (const auto it = kNamed.find(name); it != kNamed.end())
            return it->second;
        // Latin-1 characters are their own symbols.
        return name.size() == 1 && name[0].unicode() < 0x100 ? name[0].unicode() : 0;
    }

    // Presses and releases the key of the symbol, with the modifiers held around it.
    bool strike(quint32 keysym, std::vector<quint32> modifiers)
    {
        const auto [code, shifted] = keyFor(keysym);
        if (code == 0)
            return false;
        if (shifted)
            modifiers.push_back(0xffe1);
        std::vector<quint8> held;
        for (quint32 m : modifiers) {
            const quint8 key = keyFor(m).first;
            if (key == 0)
                return false;
            held.push_back(key);
        }
        for (quint8 key : held)
            fakeInput(XCB_KEY_PRESS, key);
        fakeInput(XCB_KEY_PRESS, code);
        fakeInput(XCB_KEY_RELEASE, code);
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            fakeInput(XCB_KEY_RELEASE, *it);
        return true;
    }

    // Input is given as a user gives it: the next once the program has met the last (caughtUp),
    // never in a burst that lands while a window is still opening or closing (a tool process for
    // every action gave that pause before). handled is false where the test times what follows
    // the input (a window that must keep painting, a program that must end).

    // The keys one after the other, each as xdotool's `key` names it ("Tab", "shift+Tab",
    // "ctrl+a"), to the window that has the keyboard.
    void key(const QStringList& keys, bool handled = true)
    {
        for (const QString& k : keys) {
            std::vector<quint32> modifiers;
            const QStringList parts = k.split('+');
            for (int i = 0; i + 1 < parts.size(); ++i)
                modifiers.push_back(keysymOf(parts[i]));
            const quint32 sym = keysymOf(parts.back());
            if (sym == 0 || std::count(modifiers.begin(), modifiers.end(), 0u) > 0 || !strike(sym, modifiers))
                ADD_FAILURE() << "no key gives " << k.toStdString();
            xcb_flush(x11.get());
            if (handled)
                caughtUp();
        }
    }
    void key(const char* k, bool handled = true) { key(QStringList{QString::fromLatin1(k)}, handled); }

    // Types the text, character by character.
    void type(const QString& text, bool handled = true)
    {
        for (const QChar c : text) {
            if (!strike(c == '\n' ? 0xff0d : c.unicode(), {}))
                ADD_FAILURE() << "no key types '" << QString(c).toStdString() << "'";
        }
        xcb_flush(x11.get());
        if (handled)
            caughtUp();
    }
    void type(const char* text, bool handled = true) { type(QString::fromLocal8Bit(text), handled); }

    // Moves the mouse to the point of the screen; to the point of a window, in its coordinates.
    void mouseTo(QPoint p)
    {
        fakeInput(XCB_MOTION_NOTIFY, 0, qint16(p.x()), qint16(p.y()));
        xcb_flush(x11.get());
    }
    void mouseTo(const XWindow& w, int x, int y)
    {
        Reply<xcb_translate_coordinates_reply_t> r(xcb_translate_coordinates_reply(
            x11.get(), xcb_translate_coordinates(x11.get(), windowOf(w.id), rootWindow(), qint16(x), qint16(y)), nullptr));
        if (r)
            mouseTo(QPoint(r->dst_x, r->dst_y));
    }
    // Presses and releases the button where the mouse is (4 and 5 turn the wheel).
    void press(int button = 1, bool handled = true)
    {
        fakeInput(XCB_BUTTON_PRESS, quint8(button));
        fakeInput(XCB_BUTTON_RELEASE, quint8(button));
        xcb_flush(x11.get());
        if (handled)
            caughtUp();
    }
    // The mouse off the dialogs, so nothing is drawn hot.
    void parkMouse() { mouseTo(QPoint(0, 0)); }

    // The program takes X's input in order, so a click needs no pause after it; a click that
    // must land in a window another click is still closing waits for that window to go first (X
    // gives a click to the window on the screen when the click arrives).
    void click(const XWindow& w, int x, int y, bool handled = true)
    {
        mouseTo(w, x, y);
        press(1, handled);
    }

    // The rectangle of an item of a dialog template on the screen.
    static QRect itemRect(const XWindow& w, Template t, int x, int y, int cx, int cy)
    {
        const double sx = double(w.frame.width() - 2 * kFrameSide) / t.cx;
        const double sy = double(w.frame.height() - kFrameTop - kFrameSide) / t.cy;
        return QRect(w.frame.x() + kFrameSide + int(x * sx), w.frame.y() + kFrameTop + int(y * sy), int(cx * sx),
                     int(cy * sy));
    }

    // Clicks a button of a message dialog (its template's position); the buttons sit lower when
    // the text needed more room.
    void answer(const XWindow& message, int buttonX, bool handled = true)
    {
        const double s = double(message.frame.width() - 2 * kFrameSide) / kMessage.cx;
        const int grown = message.frame.height() - kFrameTop - kFrameSide - int(kMessage.cy * s);
        click(message, kFrameSide + int((buttonX + 31.5) * s), kFrameTop + int((48 + 9) * s) + std::max(0, grown), handled);
    }

    // The screen's picture in the rectangle once it passes the test (the mouse parked off the
    // dialogs, so nothing is drawn hot); the last picture when the deadline passes.
    QImage waitForPicture(const QRect& r, const std::function<bool(const QImage&)>& fits, int timeoutMs = kWaitMs)
    {
        parkMouse();
        QImage image;
        QElapsedTimer t;
        t.start();
        do {
            image = grab(r);
            if (fits(image))
                break;
            QThread::msleep(kPollMs);
        } while (t.elapsed() < timeoutMs);
        return image;
    }

    // Clicks the middle of an item of a dialog template, in dialog units.
    void clickItem(const XWindow& w, Template t, int x, int y, int cx, int cy)
    {
        const double sx = double(w.frame.width() - 2 * kFrameSide) / t.cx;
        const double sy = double(w.frame.height() - kFrameTop - kFrameSide) / t.cy;
        click(w, kFrameSide + int((x + cx / 2.0) * sx), kFrameTop + int((y + cy / 2.0) * sy));
    }

    // A button of the navigation column shows checked: yellow in the middle of the picture.
    static bool buttonChecked(const QImage& i)
    {
        if (i.isNull())
            return false;
        const QRgb p = i.pixel(i.width() / 2, i.height() / 2);
        return qRed(p) > 200 && qGreen(p) > 180 && qBlue(p) < 140;
    }

    // One colour all over (nothing written on it).
    static bool flat(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
        return true;
    }

    // A window of the toolkit's own (the print preview, the print dialog): drawn, not flat. It is
    // not in the program's dialog colour, so it is never taken for one of its dialogs.
    static bool looksShown(const QImage& image) { return !image.isNull() && !flat(image); }
    // Takes the window's picture once it shows something: a window that is mapped may not have
    // painted yet on a slow machine.
    bool shotWhenShown(const XWindow& w, const char* name) { return looksShown(shot(w, name, looksShown)); }

    // A picture a user can read: not one flat colour, and the dialog colour present.
    static bool looksDrawn(const QImage& image)
    {
        if (image.isNull())
            return false;
        int dialogColour = 0;
        QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                const QRgb p = image.pixel(x, y);
                varied |= p != first;
                if (qAbs(qRed(p) - 53) < 12 && qAbs(qGreen(p) - 100) < 12 && qAbs(qBlue(p) - 156) < 12)
                    ++dialogColour;
            }
        return varied && dialogColour > 50;
    }

    // The settings tree and the page area beside it in the main dialog, on the screen.
    static QRect treeRect(const XWindow& main) { return itemRect(main, kMain, 84, 40, 50, 228); }
    static QRect pageRect(const XWindow& main) { return itemRect(main, kMain, 190, 42, 180, 224); }

    // The rows of the tree's picture its selection covers (the tree highlights a whole row): the
    // band of its left edge in another colour than the tree's background; empty without one.
    static std::pair<int, int> selectedBand(const QImage& tree)
    {
        if (tree.isNull())
            return {-1, -2};
        std::map<QRgb, int> colours;
        for (int y = 0; y < tree.height(); ++y)
            ++colours[tree.pixel(1, y)];
        QRgb background = 0;
        int most = 0;
        for (const auto& [colour, count] : colours)
            if (count > most) {
                most = count;
                background = colour;
            }
        int first = -1, last = -2;
        for (int y = 0; y < tree.height(); ++y)
            if (tree.pixel(1, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return {first, last};
    }

    // Whether the selected row (the band) is a group row: a group row carries its expand arrow at
    // its left, a page row nothing before its text.
    static bool groupRow(const QImage& tree, std::pair<int, int> band)
    {
        for (int y = std::max(band.first, 0); y <= band.second && y < tree.height(); ++y)
            for (int x = 2; x < std::min(20, tree.width()); ++x)
                if (tree.pixel(x, y) != tree.pixel(1, y))
                    return true;
        return false;
    }

    // Walks the settings tree from the first page below its first group down to its last row
    // with the Down key (at most `rows` rows), keeping each row's picture. A row's picture is
    // taken once the selection stands on it and the page area holds what the row has: its page,
    // drawn, or for a group row, which has no page of its own, nothing at all.
    void walkPages(const XWindow& main, const QString& prefix, int rows)
    {
        const QRect tree = treeRect(main);
        const QRect page = pageRect(main);
        const QPoint origin = main.frame.topLeft();
        auto treePart = [&](const QImage& whole) { return whole.copy(tree.translated(-origin)); };
        auto band = [&](const QImage& whole) { return selectedBand(treePart(whole)); };
        auto holdsRow = [&](const QImage& whole) {
            if (whole.isNull())
                return false;
            const bool empty = flat(whole.copy(page.translated(-origin)));
            return groupRow(treePart(whole), band(whole)) ? empty : !empty && looksDrawn(whole);
        };
        auto keep = [&](const QImage& whole, int row) {
            whole.save(shots + QString("/%1_%2.png").arg(prefix).arg(row, 2, 10, QLatin1Char('0')));
        };
        const QRect firstPage = itemRect(main, kMain, 84, 47, 40, 6);
        const int firstY = firstPage.center().y() - tree.y();
        auto onFirst = [&](const QImage& whole) {
            const auto [top, bottom] = band(whole);
            return top <= firstY && firstY <= bottom && holdsRow(whole);
        };
        clickItem(main, kMain, 84, 47, 40, 6);
        QImage picture = waitForPicture(main.frame, onFirst);
        ASSERT_TRUE(onFirst(picture)) << "the first page was not chosen";
        // The last row, as End chooses it, tells where the walk ends; then back to the first page
        // (the first row is the first group).
        key("End");
        const int firstBottom = band(picture).second;
        auto onLast = [&](const QImage& whole) { return band(whole).first > firstBottom && holdsRow(whole); };
        const int lastTop = band(waitForPicture(main.frame, onLast)).first;
        ASSERT_GT(lastTop, firstBottom) << "End did not choose the last row";
        // (By the keys: a second click on the same row so soon would be a double click, which
        // chooses nothing.)
        key({"Home", "Down"});
        picture = waitForPicture(main.frame, onFirst);
        ASSERT_TRUE(onFirst(picture)) << "the first page was not chosen again";
        keep(picture, 0);
        for (int row = 1; row < rows && band(picture).first < lastTop; ++row) {
            const int before = band(picture).second;
            key("Down");
            auto next = [&](const QImage& whole) { return band(whole).first > before && holdsRow(whole); };
            picture = waitForPicture(main.frame, next);
            ASSERT_TRUE(next(picture)) << "Down did not show row " << row;
            keep(picture, row);
        }
    }

    struct X11Closer
    {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, X11Closer> x11;
    // The keyboard's keys by the symbol they give: the key and whether it needs Shift.
    std::map<xcb_keysym_t, std::pair<quint8, bool>> keyboard;
    xcb_atom_t protocolsAtom = XCB_ATOM_NONE, pingAtom = XCB_ATOM_NONE;
    quint32 pings = 0;
    QTemporaryDir dir;
    QString shots;
    QString display;
    QProcessEnvironment env;
    QProcess xvfb;
    QProcess program;
    QProcess second;
    sim::VexolDevice device;
};

} // namespace programtest
