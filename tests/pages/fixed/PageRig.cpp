/*
 * Creates settings pages in a bare host window and lets a test act on them as a user would, over
 * an offline configuration or a simulated camera. A rig's SetUp installs the string lookup and the
 * missing-control handler and hands its session to the host, which the pages get as their parent;
 * this has to happen before Show creates a page. The action helpers change a control and then send
 * the page the control's own notification, while the reading helpers return a marker value when a
 * control is missing. TearDown takes the session away from the host again.
 */
#include "tests/pages/fixed/PageRig.h"


#include "pages/engine/SettingsPage.h"

#include "platform/res/DialogTemplate.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/SavePng.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QWidget>

namespace pagerig {

namespace {
constexpr UINT kHostTemplate = 0x7E60;

// Built once on first use and kept as a static, so the address handed to CreateIndirect stays
// valid after the constructor returns.
const DialogTemplate& hostTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kHostTemplate;
        d.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
        d.cx = 190;
        d.cy = 280;
        d.fontName = "MS Sans Serif";
        return d;
    }();
    return t;
}

void pump()
{
    // Handling one event can post another, such as a repaint after a layout. A fixed number of
    // rounds lets these follow without waiting for a queue that may never run empty.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <class T> T* control(CDialog& page, UINT id)
{
    // The result is null when the window object is not a T, so each caller tests it before use.
    return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, int(id))));
}
} // namespace

Host::Host()
{
    // The host is a member of the rigs and is constructed before their SetUp runs, so the
    // resources are in place before a page is created from its template id.
    EnsureProgramResources();
    CreateIndirect(&hostTemplate(), nullptr);
}

Host::~Host()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

// The context keeps a pointer to the view, which must outlive it. The report tests compare these
// markup strings literally, so a change here changes their expected texts.
ReportContext MakeContext(CKLTRichViewWnd& view, bool headings)
{
    ReportContext c;
    c.view = &view;
    c.groupHeadingStart = "$B$-(2)";
    c.groupHeadingEnd = "$b$al$n";
    c.groupTabStops = "$T(15, 540, 550)";
    c.settingTabStops = "$T(50, 540, 550)";
    c.withGroupHeadings = headings;
    c.pageHeadingStart = "$U";
    c.pageHeadingEnd = "$al$u$n";
    c.detailTabStops = "$T(85, 700, 710)";
    return c;
}

std::string Markup(CKLTRichViewWnd& view) { return view.View().Formatter().GetMarkup().str(); }

bool Show(CDialog& page, UINT templateId, Host& host)
{
    if (!page.Create(templateId, &host))
        return false;
    page.ShowWindow(SW_SHOW);
    pump();
    // The window is checked again after the events have run, since a page may be destroyed while
    // they are handled.
    return ::IsWindow(page.m_hWnd) != FALSE;
}

std::string SliderText(CDialog& page, UINT id)
{
    CKLTSliderEdit* s = control<CKLTSliderEdit>(page, id);
    return s ? CString::FromQString(static_cast<QLineEdit&>(s->EditBox()).text()).str() : std::string("<none>");
}

int SliderPos(CDialog& page, UINT id)
{
    CKLTSliderEdit* s = control<CKLTSliderEdit>(page, id);
    // -9999 rather than -1, because a slider can hold negative values such as a colour gain of
    // -20.
    return s ? s->GetPos() : -9999;
}

void MoveSlider(CDialog& page, UINT id, int value)
{
    // The control is set before the message goes out, so a handler that reads the control and one
    // that uses the message's value see the same number. SendMessage returns after the handler has
    // run, and the caller can check the result at once.
    if (CKLTSliderEdit* s = control<CKLTSliderEdit>(page, id))
        s->SetPos(value);
    ::SendMessage(page.m_hWnd, WM_KLTSLIDEREDIT_CHANGED, id, value);
}

void ChooseListItem(CDialog& page, UINT id, int position)
{
    if (CKLTComboBox* c = control<CKLTComboBox>(page, id))
        c->SelectByItemData(position);
    ::SendMessage(page.m_hWnd, WM_KLT_COMBO_SELECT, id, position);
}

void PressButton(CDialog& page, UINT id)
{
    int state = 1;
    if (CKLTBitmapButton* b = control<CKLTBitmapButton>(page, id)) {
        // A press toggles: a check state of 1 becomes 0, and any other state becomes 1.
        state = b->GetCheck() == 1 ? 0 : 1;
        b->SetCheck(state);
    }
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CHECK, id, state);
}

void FireTimer(CDialog& page, UINT_PTR id) { ::SendMessage(page.m_hWnd, WM_TIMER, id, 0); }

bool IsShown(CDialog& page, UINT id)
{
    HWND h = ::GetDlgItem(page.m_hWnd, int(id));
    return h && ::IsWindowVisible(h);
}

bool IsEnabled(CDialog& page, UINT id)
{
    HWND h = ::GetDlgItem(page.m_hWnd, int(id));
    // A control of this family answers for its own enabled state; the window's state is asked for
    // other controls.
    if (CKLTControl* c = dynamic_cast<CKLTControl*>(CWnd::FromHandlePermanent(h)))
        return c->GetEnabled() != FALSE;
    return h && ::IsWindowEnabled(h);
}

QImage Grab(CDialog& page)
{
    pump();
    QWidget* w = GetWindowWidget(page.m_hWnd);
    return w ? w->grab().toImage() : QImage();
}

bool PadDiscOutlined(CDialog& page, UINT left, UINT right, UINT up, UINT down)
{
    const QImage shot = Grab(page);
    QWidget* pageWidget = GetWindowWidget(page.m_hWnd);
    // Gives a button's rectangle in the page's coordinates, those of the picture, and a null
    // rectangle when the button is missing.
    auto rectOf = [&](UINT id) {
        QWidget* w = GetWindowWidget(::GetDlgItem(page.m_hWnd, int(id)));
        return w && pageWidget ? QRect(w->mapTo(pageWidget, QPoint(0, 0)), w->size()) : QRect();
    };
    const QRect l = rectOf(left), r = rectOf(right), u = rectOf(up), d = rectOf(down);
    if (shot.isNull() || l.isNull() || r.isNull() || u.isNull() || d.isNull())
        return false;
    // The disc reaches 15 % beyond the cross; its height counts from the left button's top.
    const double w = (r.x() + r.width()) - l.x();
    const double h = (d.y() + d.height()) - l.y();
    // With 20-pixel buttons at left (10,30), right (50,30), up (30,10) and down (30,50), w is 60
    // and h is 40. The box then runs from 1 to 79 across and from 4 to 76 down, with its centre at
    // (40,40).
    const int x0 = int(l.x() - 0.15 * w), x1 = int(r.x() + r.width() + 0.15 * w);
    const int y0 = int(u.y() - 0.15 * h), y1 = int(d.y() + d.height() + 0.15 * h);
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Looks at seven pixels in a line across the outline, which absorbs rounding and line width. A
    // grey value below 64 counts as dark, and points outside the picture are skipped.
    auto darkNear = [&](int x, int y, bool across) {
        for (int k = -3; k <= 3; ++k) {
            const int px = across ? x + k : x, py = across ? y : y + k;
            if (shot.valid(px, py) && qGray(shot.pixel(px, py)) < 64)
                return true;
        }
        return false;
    };
    // The top may lie under the pad's caption line: the left, right and bottom ends tell.
    return darkNear(x0, cy, true) && darkNear(x1 - 1, cy, true) && darkNear(cx, y1 - 1, false);
}

void SaveShot(const QImage& image, const char* name)
{
    const QString folder = QString(VIMCO_TEST_ARTIFACT_DIR) + "/page_shots";
    QDir().mkpath(folder);
    testsupport::SavePng(image, folder + "/" + name + ".png");
}

// ---- OfflineRig ----------------------------------------------------------------------------------

namespace {
// The program's string table (an online rig before may have replaced the lookup with its own).
bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
bool rigThenProgramStrings(UINT id, CString& out) { return rig::lookupString(id, out) || programStrings(id, out); }
} // namespace

namespace {
// A page that binds a control its template lacks is a fault the tests must see.
void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }
} // namespace

void OfflineRig::SetUp()
{
    SetMissingControlHandler(failOnMissingControl);
    SetStringTableLookup(&programStrings);
    host.session = &session;
    UseModelRows("");
    // The default model is one of the rows UseModelRows has just written. A test that needs
    // another calls SetOffline again before it creates its page.
    SetOffline(2, "KRM0495");
}

void OfflineRig::TearDown()
{
    host.session = nullptr;
    pump();
}

void OfflineRig::SetOffline(int deviceType, const char* model, int videoType)
{
    session.Identity(false).deviceType = deviceType;
    session.Identity(false).model = model;
    session.Identity(false).videoType = videoType;
    session.SetCurrentViewOnline(false);
    // Cleared last, so that setting up the identity does not count as a user's change.
    session.SetOfflineModified(false);
}

void OfflineRig::UseModelRows(const char* rows)
{
    std::string sql = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('qj', 'Vantor QJ', 'KRM0495', '', 'TCam', 0, 1);
INSERT INTO Model VALUES ('px', 'Calyx PX', 'KRM0600', '', 'TCam', 0, 1);
INSERT INTO Model VALUES ('qk', 'Vantor QJ', 'KRM0400', '', 'TCam', 0, 1);
CREATE TABLE TCam (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";
    // The rows run after the tables exist, so they may add to Model as well as to TCam.
    sql += rows;
    static int n = 0;
    // The counter gives each call a new file name, so a second call within one test does not write
    // over the database already in use.
    session.SetDatabasePath(testsupport::WriteModelDatabase(dir, sql, QString("models%1.db").arg(++n)));
}

// ---- OnlineRig -----------------------------------------------------------------------------------

void OnlineRig::SetUp()
{
    rig::SerialCameraRig::SetUp();
    SetMissingControlHandler(failOnMissingControl);
    // Set after the base rig's SetUp, so this lookup is the one in force during the test: the
    // rig's texts first, then the program's.
    SetStringTableLookup(&rigThenProgramStrings);
    host.session = &session;
}

void OnlineRig::TearDown()
{
    host.session = nullptr;
    rig::SerialCameraRig::TearDown();
    // Leaves the program's own lookup in place for the tests that follow.
    SetStringTableLookup(&programStrings);
}

} // namespace pagerig
