// The program as a user drives it: the built Vimco runs on a virtual X display (Xvfb) with its own
// profile and state folder, the simulated camera plays behind a pseudo-terminal, and the test
// moves only the mouse and the keyboard (xdotool). Each step's screen is kept as a PNG in the
// build folder (program_shots/).
#include "binding/fixed/CameraFileBlock.h"
#include "session/ConfigFile.h"
#include "session/ConfigImage.h"
#include "tests/sim/SimIdentity.h"
#include "tests/support/OfflineImageHost.h"
#include "tests/support/WaitFor.h"
#include "tests/sim/SimVexolDevice.h"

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

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every wait for the program, the X server or a tool ends when what it waits for is there; the
// limit only ends a run that has already failed (a loaded machine may take many seconds).
constexpr int kWaitMs = testsupport::kThreadWaitMs;

QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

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

// A configuration file as the program's own reader reads it; empty with the reason on failure.
std::unique_ptr<OFFLINE_CONFIG_IMAGE> readConfigFile(const QString& path, std::string& error)
{
    testsupport::OfflineImageHost host("Vimco");
    CConfigImage image;
    image.SetHost(&host);
    CConfigFile file(image);
    if (!file.Load(CString(path))) {
        error = file.LastError().c_str();
        return nullptr;
    }
    return std::make_unique<OFFLINE_CONFIG_IMAGE>(image.Offline());
}

// The byte ranges in which two settings areas differ, as [begin, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> differences(const CONFIG_SETTINGS_AREA& a, const CONFIG_SETTINGS_AREA& b)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < sizeof(a.Raw); ++i) {
        if (a.Raw[i] == b.Raw[i])
            continue;
        if (!out.empty() && out.back().second == i)
            out.back().second = i + 1;
        else
            out.emplace_back(i, i + 1);
    }
    return out;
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

} // namespace

TEST_F(ProgramEndToEnd, StartsWithoutADeviceChoosesTheSerialPortChangesASettingAndStartsAgainOnTheSavedFile)
{
    sim::SetIdentity(device, sim::ProfileOf("vantor"));
    std::string error;
    // The Vantor's identity over the register table of a fixed camera with every setting.
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;

    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path() + "/work");
    program.start(QStringLiteral(VIMCO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));

    // 1. The device wait (no device answers on the video line), cancelled.
    auto isDeviceWait = [](const QRect& r) { return r.width() > 250 && r.width() < 330; };
    const XWindow wait = waitForWindow("^Vimco$", isDeviceWait);
    ASSERT_TRUE(wait.valid()) << "no device wait dialog";
    EXPECT_TRUE(looksDrawn(shot(wait, "01_device_wait")));
    clickItem(wait, kDeviceWait, 62, 66, 63, 18);

    // 2. The interface choice, "Select a Serial Interface" preselected: Continue.
    const XWindow choice = waitForWindow("^Alternate Interface Dialog$", [](const QRect&) { return true; });
    ASSERT_TRUE(choice.valid()) << "no interface choice";
    EXPECT_TRUE(looksDrawn(shot(choice, "02_interface_choice")));
    clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);

    // 3. The protocol and port dialog: the pseudo-terminal typed as the port, Continue.
    const XWindow protocol = waitForWindow("^Select Interface$", [](const QRect&) { return true; });
    ASSERT_TRUE(protocol.valid()) << "no protocol dialog";
    EXPECT_TRUE(looksDrawn(shot(protocol, "03_protocol_dialog")));
    // A port that does not exist: the dialog says so and stays open.
    clickItem(protocol, kProtocol, 112, 128, 60, 12);
    xdo({"key", "ctrl+a"});
    xdo({"type", "--delay", "10", "/dev/vimco-no-such-port"});
    clickItem(protocol, kProtocol, 44, 170, 63, 18);
    const XWindow refused = waitForWindow("^Error$", [](const QRect&) { return true; });
    ASSERT_TRUE(refused.valid()) << "a port that cannot be opened was not reported";
    EXPECT_TRUE(shownOnScreen(refused, "03b_port_cannot_be_opened"));
    answer(refused, 176);
    ASSERT_TRUE(waitGone("^Error$")) << "OK left the message open";
    clickItem(protocol, kProtocol, 112, 128, 60, 12);
    xdo({"key", "ctrl+a"});
    xdo({"type", "--delay", "10", device.PortName().c_str()});
    shot(protocol, "04_protocol_port_typed");
    clickItem(protocol, kProtocol, 44, 170, 63, 18);

    // 4. The RS-232 transport reaches the camera, which is identified; the main dialog runs.
    EXPECT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x20, 0x100) > 0; }))
        << "the camera was never asked for its identity";
    auto isMain = [](const QRect& r) { return r.width() > 600; };
    const XWindow main = waitForWindow("^Vimco", isMain);
    ASSERT_TRUE(main.valid()) << "no main dialog";
    // The 1000 ms tick shows the product above the page.
    const QImage product = waitForPicture(itemRect(main, kMain, 176, 7, 200, 10), [](const QImage& i) { return !flat(i); });
    EXPECT_FALSE(flat(product)) << "the connected camera's product is not shown";
    EXPECT_TRUE(looksDrawn(shot(main, "05_main_dialog_connected")));

    // 4b. Load: the start choice, the device templates of the shipped model database, Cancel.
    // Each dialog over the main dialog is checked on the screen: what the screen shows there is
    // what the dialog's window holds.
    // The buttons wait for the first read of the settings after the connection to end: a click
    // before that is not taken, so it is given again until the choice opens.
    XWindow start;
    for (int attempt = 0; attempt < 6 && !start.valid(); ++attempt) {
        clickItem(main, kMain, 388, 38, 30, 26);
        start = waitForWindow("^Load Configuration$", [](const QRect&) { return true; }, 10000);
    }
    ASSERT_TRUE(start.valid()) << "Load opened no start choice";
    EXPECT_TRUE(shownOnScreen(start, "07_start_choice"));
    clickItem(start, kStartChoice, 40, 52, 140, 14);
    clickItem(start, kStartChoice, 37, 92, 63, 18);
    const XWindow templates = waitForWindow("^Select Template$", [](const QRect&) { return true; });
    ASSERT_TRUE(templates.valid()) << "no device template dialog";
    EXPECT_TRUE(shownOnScreen(templates, "08_device_template"));
    clickItem(templates, kDeviceTemplate, 120, 178, 63, 18);
    EXPECT_TRUE(waitGone("^Select Template$")) << "Cancel left the device template dialog open";
    clickItem(start, kStartChoice, 120, 92, 63, 18);
    EXPECT_TRUE(waitGone("^Load Configuration$")) << "Cancel left the start choice open";

    // 4c. Download: the camera's settings come into the offline configuration (the buttons wait
    // for the first read of the settings after the connection to end).
    const int readsBefore = device.ExecutedCount(0x40, 0x100);
    XWindow downloaded;
    for (int attempt = 0; attempt < 6 && !downloaded.valid(); ++attempt) {
        clickItem(main, kMain, 420, 66, 30, 26);
        downloaded = waitForWindow("^Information$", [](const QRect&) { return true; }, 10000);
    }
    ASSERT_TRUE(downloaded.valid()) << "the download reported nothing";
    EXPECT_GT(device.ExecutedCount(0x40, 0x100), readsBefore) << "the camera was not read";
    EXPECT_TRUE(shownOnScreen(downloaded, "09_downloaded"));
    answer(downloaded, 176);
    EXPECT_TRUE(waitGone("^Information$"));

    // Save: the file dialog takes the path; the configuration is written through a temporary
    // file that ends as the named one.
    auto saveAs = [&](const QString& path) {
        clickItem(main, kMain, 420, 38, 30, 26);
        const XWindow saveDialog = waitForWindow("Save", [](const QRect&) { return true; });
        if (!saveDialog.valid() || !waitFocused(saveDialog))
            return false;
        xdo({"type", "--delay", "10", path});
        xdo({"key", "Return"});
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(path) && waited.elapsed() < kWaitMs)
            QThread::msleep(100);
        // The dialog goes away before the main dialog takes the next click.
        return waitGone("Save") && QFile::exists(path);
    };
    // 4d. The downloaded configuration saved as it came from the camera.
    const QString asDownloaded = dir.path() + "/work/downloaded.qv";
    ASSERT_TRUE(saveAs(asDownloaded)) << "no configuration file was written after the download";

    // 4e. Offline Config: the settings navigator opens on the camera's first page (ALC), its
    // button checked.
    clickItem(main, kMain, 8, 71, 62, 34);
    // Gain, a check box on the page.
    const QRect gainBox = itemRect(main, kMain, 183, 117, 12, 10);
    const QRect offlineProbe = itemRect(main, kMain, 11, 74, 3, 3).translated(-main.frame.topLeft());
    const QImage gainOff = waitForPicture(main.frame, [&](const QImage& i) {
        return looksDrawn(i) && buttonChecked(i.copy(offlineProbe));
    });
    ASSERT_TRUE(buttonChecked(gainOff.copy(offlineProbe))) << "Offline Config did not open";
    gainOff.save(shots + "/11_offline_settings.png");
    const QImage gainOffBox = grab(gainBox);

    // 4f. A setting changed on the page as a user does (Gain: On instead of Off), then Upload:
    // question 804, Yes; the camera holds the new value afterwards.
    // The camera's settings as the camera holds them.
    using Slots = std::map<int, int>;
    auto cameraRegisters = [&] {
        Slots values;
        for (int reg = 0x100; reg < 0x300; ++reg)
            if (const int v = device.RegisterWord(0x40, reg); v >= 0)
                values[reg] = v;
        return values;
    };
    const Slots before = cameraRegisters();
    clickItem(main, kMain, 183, 117, 12, 10);
    const QImage gainOnBox = waitForPicture(gainBox, [&](const QImage& i) { return i != gainOffBox; });
    EXPECT_NE(gainOnBox, gainOffBox) << "the check box did not change on the screen";
    shot(main, "12_setting_changed");
    clickItem(main, kMain, 388, 66, 30, 26);
    const XWindow overwrite = waitForWindow("^Information$", [](const QRect&) { return true; });
    ASSERT_TRUE(overwrite.valid()) << "Upload asked nothing";
    EXPECT_TRUE(shownOnScreen(overwrite, "12b_upload_question"));
    answer(overwrite, 104);
    auto changedRegisters = [&] {
        std::vector<int> changed;
        for (const auto& [reg, value] : cameraRegisters())
            if (before.count(reg) && before.at(reg) != value)
                changed.push_back(reg);
        return changed;
    };
    // The upload ends with its message.
    const XWindow uploaded = waitForWindow("^Information$", [&](const QRect&) { return true; }, 60000, overwrite.id);
    ASSERT_TRUE(uploaded.valid()) << "the upload did not say that it ended";
    shot(main, "13_uploaded");
    EXPECT_TRUE(shownOnScreen(uploaded, "13b_upload_message"));
    answer(uploaded, 176);
    EXPECT_TRUE(waitGone("^Information$"));
    // Gain (register 0x130) of the page's mode, and nothing else.
    EXPECT_EQ(changedRegisters(), std::vector<int>{0x130}) << "the setting changed on the page reached the camera";

    // 4g. Save after the change.
    const QString saved = dir.path() + "/work/camera.qv";
    ASSERT_TRUE(saveAs(saved)) << "no configuration file was written";
    EXPECT_GT(QFile(saved).size(), 1000);
    EXPECT_EQ(QDir(dir.path() + "/work").entryList(QDir::Files), (QStringList{"camera.qv", "downloaded.qv"}))
        << "a temporary file was left";

    // The saved file, read by the program's own reader: the changed Gain, and everything else as
    // downloaded.
    {
        RegisterFixedCameraFileBlock();
        std::string why;
        const auto was = readConfigFile(asDownloaded, why);
        ASSERT_TRUE(was) << why;
        const auto now = readConfigFile(saved, why);
        ASSERT_TRUE(now) << why;
        EXPECT_EQ(now->Header.DeviceType, was->Header.DeviceType);
        EXPECT_STREQ(now->Header.Model, was->Header.Model);
        EXPECT_EQ(now->Header.VideoStandard, was->Header.VideoStandard);
        const auto changed = differences(was->Settings, now->Settings);
        ASSERT_EQ(changed.size(), 1u) << "more than the one setting differs from the download";
        bool isGain = false;
        for (int mode = 0; mode < kCameraModeRecords; ++mode) {
            const std::size_t at = offsetof(CAMERA_SETTINGS_STRUCT, Mode) + mode * sizeof(CAMERA_MODE_STRUCT) +
                                   offsetof(CAMERA_MODE_STRUCT, Gain);
            if (changed[0].first >= at && changed[0].second <= at + sizeof(std::int32_t)) {
                isGain = true;
                EXPECT_EQ(was->Settings.Camera.Mode[mode].Gain, 0) << "Gain was Off as downloaded";
                EXPECT_NE(now->Settings.Camera.Mode[mode].Gain, 0) << "Gain is On in the saved file";
            }
        }
        EXPECT_TRUE(isGain) << "the difference at byte " << changed[0].first << " is not a mode's Gain";
    }

    // 4g'. Every settings page offline, one after the other (the tree's first page, then the
    // Down key), each kept as a picture.
    walkPages(main, "18_offline_page", kPagesToWalk);
    if (HasFatalFailure())
        return;

    const QString pdfFolder = dir.path() + "/work";
    // 4g''. Print with a page shown, on a machine without a printer: the preview shows the report and
    // Escape closes it; again, and its Print (Ctrl+P) opens the print dialog with the PDF file
    // chosen; Return prints the report into it.
    
    {
        clickItem(main, kMain, 420, 122, 30, 26);
        const XWindow preview = waitForWindow("^Print Preview$", [](const QRect&) { return true; });
        ASSERT_TRUE(preview.valid()) << "Print showed no preview";
        EXPECT_TRUE(shotWhenShown(preview, "18b_print_preview"));
        ASSERT_TRUE(waitFocused(preview));
        xdo({"key", "Escape"});
        EXPECT_TRUE(waitGone("^Print Preview$")) << "Escape left the preview open";

        clickItem(main, kMain, 420, 122, 30, 26);
        const XWindow again = waitForWindow("^Print Preview$", [](const QRect&) { return true; });
        ASSERT_TRUE(again.valid()) << "Print showed no preview the second time";
        ASSERT_TRUE(waitFocused(again));
        xdo({"key", "ctrl+p"});
        const XWindow print = waitForWindow("^Print", [&](const QRect&) { return true; }, 15000, again.id);
        ASSERT_TRUE(print.valid()) << "the preview's Print opened no print dialog";
        ASSERT_TRUE(waitFocused(print));
        EXPECT_TRUE(shotWhenShown(print, "18c_print_dialog"));
        xdo({"key", "Return"});
        QStringList pdfs;
        QElapsedTimer waited;
        waited.start();
        while (pdfs.isEmpty() && waited.elapsed() < 20000) {
            QThread::msleep(200);
            pdfs = QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files);
            if (pdfs.isEmpty())
                pdfs = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files);
        }
        ASSERT_FALSE(pdfs.isEmpty()) << "no PDF file was written";
        QString pdf = QDir(pdfFolder).filePath(pdfs.front());
        if (!QFile::exists(pdf))
            pdf = QDir(dir.path()).filePath(pdfs.front());
        QString text;
        for (int attempt = 0; attempt < 50 && !text.contains("Device Information"); ++attempt) {
            QThread::msleep(200);
            text = run(tool("pdftotext"), {pdf, "-"});
        }
        EXPECT_TRUE(text.contains("Device Information (Offline)")) << text.toStdString();
        EXPECT_GT(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4) << "the report holds no settings: " << text.toStdString();
        QFile::copy(pdf, shots + "/18d_printed_report.pdf");
        EXPECT_TRUE(waitGone("^Print$"));
    }

    for (const QString& pdf : QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(QDir(pdfFolder).filePath(pdf));

    // 4h. Language: the dialog lists the languages; Cancel keeps the profile as it is.
    clickItem(main, kMain, 388, 200, 62, 14);
    const XWindow language = waitForWindow("^Language$", [](const QRect&) { return true; });
    ASSERT_TRUE(language.valid()) << "no language dialog";
    EXPECT_TRUE(shownOnScreen(language, "10_language"));
    clickItem(language, kLanguage, 100, 66, 63, 18);
    EXPECT_TRUE(waitGone("^Language$"));

    // 5. A second copy asks the first to come forward and ends at once.
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(dir.path() + "/work");
    second.start(QStringLiteral(VIMCO_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.state(), QProcess::Running);

    // 6. The close box asks; Yes ends the program.
    auto closeAndEnd = [&](const XWindow& window, const char* shotName) {
        click(window, window.frame.width() - 15, 11);
        const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
        ASSERT_TRUE(question.valid()) << "the close box asked nothing";
        EXPECT_TRUE(shownOnScreen(question, shotName));
        answer(question, 104);
        ASSERT_TRUE(program.waitForFinished(kWaitMs)) << "the program did not end after Yes";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(dir.path() + "/state/Vimco.lock")) << "the lock file was left behind";
        EXPECT_FALSE(QFile::exists(dir.path() + "/state/Vimco.socket"));
    };
    closeAndEnd(main, "06_exit_question");
    if (HasFatalFailure())
        return;

    // 7. The program again, on the saved file: no device on the video line, "Load Configuration",
    // "Configuration File", the file; the settings page shows Gain On.
    program.start(QStringLiteral(VIMCO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));
    const XWindow waitAgain = waitForWindow("^Vimco$", isDeviceWait);
    ASSERT_TRUE(waitAgain.valid()) << "no device wait dialog at the second start";
    clickItem(waitAgain, kDeviceWait, 62, 66, 63, 18);
    const XWindow choiceAgain = waitForWindow("^Alternate Interface Dialog$", [](const QRect&) { return true; });
    ASSERT_TRUE(choiceAgain.valid()) << "no interface choice at the second start";
    clickItem(choiceAgain, kInterfaceChoice, 50, 84, 160, 14);
    clickItem(choiceAgain, kInterfaceChoice, 48, 130, 63, 18);
    const XWindow startAgain = waitForWindow("^Load Configuration$", [](const QRect&) { return true; });
    ASSERT_TRUE(startAgain.valid()) << "no start choice";
    EXPECT_TRUE(looksDrawn(shot(startAgain, "14_start_choice_without_device")));
    clickItem(startAgain, kStartChoice, 40, 32, 140, 14);
    clickItem(startAgain, kStartChoice, 37, 92, 63, 18);
    const XWindow open = waitForWindow("^Open", [](const QRect&) { return true; });
    ASSERT_TRUE(open.valid()) << "Configuration File opened no file dialog";
    ASSERT_TRUE(waitFocused(open)) << "the file dialog never took the keyboard";
    xdo({"type", "--delay", "10", saved});
    xdo({"key", "Return"});
    const XWindow mainAgain = waitForWindow("^Vimco", isMain);
    ASSERT_TRUE(mainAgain.valid()) << "no main dialog on the loaded file";
    EXPECT_TRUE(looksDrawn(shot(mainAgain, "15_main_dialog_from_file")));
    clickItem(mainAgain, kMain, 8, 71, 62, 34);
    const QRect gainBoxAgain = itemRect(mainAgain, kMain, 183, 117, 12, 10);
    const QImage shown = waitForPicture(gainBoxAgain, [&](const QImage& i) { return i == gainOnBox; });
    shot(mainAgain, "16_loaded_settings");
    EXPECT_EQ(shown, gainOnBox) << "the page does not show Gain On from the loaded file";
    closeAndEnd(mainAgain, "17_exit_question");
}

TEST_F(ProgramEndToEnd, APlatformCameraShowsEveryPageWholeAndItsStatusLogScrollsByTheWheel)
{
    // A platform camera (KRM0495): every fixed-camera page, Day/Night and Shutter/AGC among them,
    // online (the shipped database has no offline template of it).
    sim::IdentityProfile identity = sim::ProfileOf("vantor");
    identity.hardwareCode = 0x0118;
    sim::SetIdentity(device, identity);
    std::string error;
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path() + "/work");
    program.start(QStringLiteral(VIMCO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    const XWindow wait = waitForWindow("^Vimco$", [](const QRect& r) { return r.width() > 250 && r.width() < 330; });
    ASSERT_TRUE(wait.valid()) << "no device wait dialog";
    clickItem(wait, kDeviceWait, 62, 66, 63, 18);
    const XWindow choice = waitForWindow("^Alternate Interface Dialog$", [](const QRect&) { return true; });
    ASSERT_TRUE(choice.valid()) << "no interface choice";
    clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);
    const XWindow protocol = waitForWindow("^Select Interface$", [](const QRect&) { return true; });
    ASSERT_TRUE(protocol.valid()) << "no protocol dialog";
    clickItem(protocol, kProtocol, 112, 128, 60, 12);
    xdo({"key", "ctrl+a"});
    xdo({"type", "--delay", "10", device.PortName().c_str()});
    clickItem(protocol, kProtocol, 44, 170, 63, 18);
    const XWindow main = waitForWindow("^Vimco", [](const QRect& r) { return r.width() > 600; });
    ASSERT_TRUE(main.valid()) << "no main dialog";

    // Online Config (the first read after the connection may still be running: click again
    // until its button shows checked, in yellow).
    const QRect buttonProbe = itemRect(main, kMain, 11, 126, 3, 3);
    bool online = false;
    for (int attempt = 0; attempt < 20 && !online; ++attempt) {
        clickItem(main, kMain, 8, 123, 62, 34);
        online = buttonChecked(waitForPicture(buttonProbe, buttonChecked, 3000));
    }
    ASSERT_TRUE(online) << "Online Config did not open";
    // Every settings page online: the tree's first page, then the Down key.
    walkPages(main, "30_online_page", kPagesToWalk);
    if (HasFatalFailure())
        return;

    // The status log scrolls by the mouse wheel: a notch down shows other lines, a notch up the
    // first ones again.
    {
        const QRect log = itemRect(main, kMain, 80, 298, 298, 62);
        const QImage top = waitForPicture(log, [](const QImage& i) { return !flat(i); });
        top.save(shots + "/32_status_log.png");
        xdo({"mousemove", QString::number(log.center().x()), QString::number(log.center().y()), "click", "5"});
        const QImage down = waitForPicture(log, [&](const QImage& i) { return i != top; }, 5000);
        down.save(shots + "/32_status_log_wheel_down.png");
        EXPECT_NE(down, top) << "the wheel did not scroll the status log";
        xdo({"mousemove", QString::number(log.center().x()), QString::number(log.center().y()), "click", "4"});
        const QImage up = waitForPicture(log, [&](const QImage& i) { return i == top; }, 5000);
        EXPECT_EQ(up, top) << "the wheel did not scroll the status log back";
    }

    // The close box asks; Yes ends the program.
    click(main, main.frame.width() - 15, 11);
    const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
    ASSERT_TRUE(question.valid()) << "the close box asked nothing";
    answer(question, 104);
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not end after Yes";
    EXPECT_EQ(program.exitCode(), 0);
}
