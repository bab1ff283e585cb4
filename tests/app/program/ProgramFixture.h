// The fixture of the program's tests as a user drives it: the built Vimco runs on a virtual X
// display (Xvfb) with its own profile and state folder, the simulated device plays behind a
// pseudo-terminal, and the test moves only the mouse and the keyboard (xdotool). Each step's
// screen is kept as a PNG in the build folder (program_shots/).
#pragma once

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
    QString xdo(const QStringList& args) { return run(tool("xdotool"), args); }

    XWindow geometry(const QString& id)
    {
        XWindow w;
        const QString out = xdo({"getwindowgeometry", "--shell", id});
        int x = 0, y = 0, width = 0, height = 0;
        for (const QString& line : out.split('\n')) {
            const QStringList kv = line.split('=');
            if (kv.size() != 2)
                continue;
            const int v = kv[1].toInt();
            if (kv[0] == "X")
                x = v;
            else if (kv[0] == "Y")
                y = v;
            else if (kv[0] == "WIDTH")
                width = v;
            else if (kv[0] == "HEIGHT")
                height = v;
        }
        if (width > 0) {
            w.id = id;
            w.frame = QRect(x, y, width, height);
        }
        return w;
    }

    // The visible window whose name matches and whose frame passes the test.
    XWindow waitForWindow(const QString& name, const std::function<bool(const QRect&)>& fits, int timeoutMs = kWaitMs,
                          const QString& otherThan = QString())
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            const QStringList ids = xdo({"search", "--onlyvisible", "--name", name}).split('\n', Qt::SkipEmptyParts);
            for (const QString& id : ids) {
                if (id == otherThan)
                    continue;
                const XWindow w = geometry(id);
                if (w.valid() && fits(w.frame))
                    return w;
            }
            QThread::msleep(100);
        }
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
        while (t.elapsed() < timeoutMs) {
            if (xdo({"getwindowfocus", "-f"}).trimmed() == w.id)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Waits until no visible window of that name is left (a dialog closed by a click).
    bool waitGone(const QString& name, int timeoutMs = kWaitMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (xdo({"search", "--onlyvisible", "--name", name}).trimmed().isEmpty())
                return true;
            QThread::msleep(100);
        }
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
            QThread::msleep(100);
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
            QThread::msleep(100);
        } while (t.elapsed() < kWaitMs);
        screen.save(shots + "/" + name + ".png");
        if (screen != own)
            own.save(shots + "/" + name + "_window.png");
        return looksDrawn(screen) && screen == own;
    }

    // The program takes X's input in order, so a click needs no pause after it; a click that
    // must land in a window another click is still closing waits for that window to go first (X
    // gives a click to the window on the screen when the click arrives).
    void click(const XWindow& w, int x, int y)
    {
        xdo({"mousemove", "--window", w.id, QString::number(x), QString::number(y), "click", "1"});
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
    void answer(const XWindow& message, int buttonX)
    {
        const double s = double(message.frame.width() - 2 * kFrameSide) / kMessage.cx;
        const int grown = message.frame.height() - kFrameTop - kFrameSide - int(kMessage.cy * s);
        click(message, kFrameSide + int((buttonX + 31.5) * s), kFrameTop + int((48 + 9) * s) + std::max(0, grown));
    }

    // The screen's picture in the rectangle once it passes the test (the mouse parked off the
    // dialogs, so nothing is drawn hot); the last picture when the deadline passes.
    QImage waitForPicture(const QRect& r, const std::function<bool(const QImage&)>& fits, int timeoutMs = kWaitMs)
    {
        xdo({"mousemove", "0", "0"});
        QImage image;
        QElapsedTimer t;
        t.start();
        do {
            image = grab(r);
            if (fits(image))
                break;
            QThread::msleep(100);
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
        xdo({"key", "End"});
        const int firstBottom = band(picture).second;
        auto onLast = [&](const QImage& whole) { return band(whole).first > firstBottom && holdsRow(whole); };
        const int lastTop = band(waitForPicture(main.frame, onLast)).first;
        ASSERT_GT(lastTop, firstBottom) << "End did not choose the last row";
        // (By the keys: a second click on the same row so soon would be a double click, which
        // chooses nothing.)
        xdo({"key", "Home", "Down"});
        picture = waitForPicture(main.frame, onFirst);
        ASSERT_TRUE(onFirst(picture)) << "the first page was not chosen again";
        keep(picture, 0);
        for (int row = 1; row < rows && band(picture).first < lastTop; ++row) {
            const int before = band(picture).second;
            xdo({"key", "Down"});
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
