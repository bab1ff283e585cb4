/*
 * Lets Win32-style code run its common controls on Qt widgets. For each window class a maker
 * function builds the widget from the CREATESTRUCT, and a window procedure turns messages into Qt
 * calls and Qt signals back into WM_COMMAND, WM_NOTIFY or scroll messages to the parent. The
 * signals are connected while WM_CREATE is handled, so the widget has to exist by then. The
 * wrapper classes further down either send those messages or, for trees and list views, work on
 * the QTreeWidget directly, and TreeProc hands its TVM messages to the same wrapper code. Both
 * halves share the g_programmatic counter and the per-window state and properties, so a change to
 * one side usually needs a look at the other.
 */
#include "platform/win/Controls.h"
#include "platform/win/FocusMarks.h"

#include "platform/win/WindowInternal.h"
#include "platform/gdi/GdiObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Qt signals raised while a control carries out a message of the program are not user actions
// and send no notification (except where the original control notifies, such as EN_CHANGE).
int g_programmatic = 0;
// Scope guard around work done on the program's behalf. It counts instead of setting a flag
// because messages nest: LB_SELECTSTRING sends LB_SETCURSEL to the same list, which takes the
// count from 1 to 2 and back to 1, so signals stay muted until the outer message ends. The list
// box, trackbar and tab handlers stay silent while the count is above zero; the tree still
// notifies but reports a different action.
struct Programmatic
{
    Programmatic() { ++g_programmatic; }
    ~Programmatic() { --g_programmatic; }
};

// Program strings are read as UTF-8, and a null pointer becomes an empty string, so callers can
// pass message parameters on without a test.
QString qs(const char* s) { return QString::fromUtf8(s ? s : ""); }
QString qs(LPARAM l) { return qs(reinterpret_cast<const char*>(l)); }

// Copies text out as UTF-8 and returns the number of bytes copied, without the terminator. With a
// null buffer it returns the full length instead. The default max of -1 means no limit, so the
// caller must have made room for the whole text plus one byte.
LRESULT copyOut(const QString& text, LPARAM buffer, int max = -1)
{
    const QByteArray utf8 = text.toUtf8();
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out)
        return utf8.size();
    int n = utf8.size();
    // max counts the terminator too: "hello" with max 4 copies three bytes, puts the terminator in
    // the fourth and returns 3.
    if (max >= 0)
        n = std::min(n, std::max(max - 1, 0));
    std::memcpy(out, utf8.constData(), std::size_t(n));
    // A max of 0 means there is no room even for the terminator, so nothing at all is written.
    if (max != 0)
        out[n] = '\0';
    return n;
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high word.
// SendMessage runs the parent's handler before it returns, so the parent may already have changed
// or destroyed the control when the caller goes on. A window without a parent notifies nobody.
void notifyCommand(HWND h, UINT code)
{
    if (HWND parent = GetParent(h))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), LPARAM(h));
}

// Fills in the sender's handle and id and returns the parent's answer; the caller sets nm->code
// beforehand. The NMHDR is normally the head of a larger structure on the caller's stack, so it is
// valid for the length of the call. Without a parent the result is 0, which callers read as "not
// handled" or "not refused".
LRESULT notify(HWND h, NMHDR* nm)
{
    nm->hwndFrom = h;
    nm->idFrom = UINT_PTR(GetDlgCtrlID(h));
    HWND parent = GetParent(h);
    return parent ? SendMessage(parent, WM_NOTIFY, WPARAM(nm->idFrom), LPARAM(nm)) : 0;
}

// Gives null when the window's widget is of another kind. The procedures rely on that: EditProc
// tries three widget types in turn, and ButtonProc tells a group box from a real button this way.
template <typename W>
W* widgetOf(HWND h)
{
    return qobject_cast<W*>(GetWindowWidget(h));
}

// The style is asked for afresh at each use, because BM_SETSTYLE and EM_SETREADONLY change it
// during the control's life.
DWORD styleOf(HWND h) { return DWORD(GetWindowLongPtr(h, GWL_STYLE)); }

// Owner drawing: the control's face is painted by its parent through WM_DRAWITEM.
bool ownerDraw(HWND h, UINT ctlType, UINT itemState)
{
    // BeginPaint supplies the DC the parent draws into, and EndPaint has to follow on the path
    // where a DC was obtained. The return value is true on both paths, so the caller can treat the
    // paint message as done.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc)
        return true; // no drawing layer yet: the face stays empty rather than Qt's own
    // The structure lives on this stack frame, so the parent may use it, and the DC in it, only
    // while WM_DRAWITEM is being handled. ODA_DRAWENTIRE asks for the whole face at each paint;
    // focus or selection changes are not announced as separate partial draws.
    DRAWITEMSTRUCT dis;
    dis.CtlType = ctlType;
    dis.CtlID = UINT(GetDlgCtrlID(h));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = h;
    dis.hDC = dc;
    GetClientRect(h, &dis.rcItem);
    if (HWND parent = GetParent(h))
        SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
    EndPaint(h, &ps);
    return true;
}

// ---- Static -----------------------------------------------------------------------------------

QWidget* makeStatic(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* label = new QLabel(qs(cs.lpszName), parent);
    const DWORD type = cs.style & SS_TYPEMASK;
    // Left and top is the starting point; the type may change the horizontal part and
    // SS_CENTERIMAGE the vertical part.
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    if (type == SS_CENTER)
        align = Qt::AlignHCenter | Qt::AlignTop;
    else if (type == SS_RIGHT)
        align = Qt::AlignRight | Qt::AlignTop;
    // Keeps the horizontal part and replaces the vertical one: SS_RIGHT with SS_CENTERIMAGE goes
    // from right and top to right and vertically centred.
    if (cs.style & SS_CENTERIMAGE)
        align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    label->setAlignment(align);
    // Only the three plain text types wrap; the remaining types keep their text on the lines it
    // already has.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    // Without this, QLabel guesses the format, and a text that looks like HTML would be rendered
    // as markup.
    label->setTextFormat(Qt::PlainText);
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || (cs.style & SS_SUNKEN))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // For these types the face is a picture or is painted by the parent, so the window text must
    // not show. StaticProc keeps the same rule when WM_SETTEXT arrives later.
    if (type == SS_BITMAP || type == SS_ICON || type == SS_OWNERDRAW)
        label->clear();
    return label;
}

// Window property that holds the bitmap handle last given with STM_SETIMAGE, so STM_GETIMAGE and
// the next STM_SETIMAGE can hand it back. The label shows its own pixmap made from the bitmap's
// image.
const char kStaticImageProp[] = "platform.static.image";

// Handles what differs for a static control and passes the rest to DefWindowProc. A message that
// leaves the switch with break, such as WM_SETTEXT, still gets the default handling after the
// label has been updated.
LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Programmatic guard;
    auto* label = widgetOf<QLabel>(h);
    const DWORD type = styleOf(h) & SS_TYPEMASK;
    switch (m) {
    case WM_SETTEXT:
        if (label && type != SS_BITMAP && type != SS_ICON && type != SS_OWNERDRAW)
            label->setText(qs(l));
        break;
    case STM_SETIMAGE: {
        // Only bitmaps are supported as images; for another image type nothing is stored and 0 is
        // returned.
        if (w != IMAGE_BITMAP)
            return 0;
        auto* bitmap = reinterpret_cast<HBITMAP>(l);
        // The old handle has to be read before the property is overwritten, since it is the return
        // value. Nothing here deletes either bitmap, so ownership stays with the program.
        auto* previous = static_cast<GdiBitmapData*>(GetProp(h, kStaticImageProp));
        if (bitmap)
            SetProp(h, kStaticImageProp, bitmap);
        else
            RemoveProp(h, kStaticImageProp);
        if (label) {
            // The kind is checked because a handle of another GDI type has no image to show; the
            // label is then cleared, although the handle remains stored.
            if (bitmap && bitmap->kind == GdiObjectData::Bitmap)
                label->setPixmap(QPixmap::fromImage(bitmap->image));
            else
                label->clear();
        }
        return LRESULT(previous);
    }
    case STM_GETIMAGE:
        return w == IMAGE_BITMAP ? LRESULT(GetProp(h, kStaticImageProp)) : 0;
    case WM_PAINT:
        // The comma expression paints first and then returns 0, so DefWindowProc does not see the
        // paint message of an owner-drawn static.
        if (type == SS_OWNERDRAW)
            return ownerDraw(h, ODT_STATIC, IsWindowEnabled(h) ? 0 : ODS_DISABLED), 0;
        break;
    case WM_LBUTTONUP:
        if (styleOf(h) & SS_NOTIFY)
            notifyCommand(h, STN_CLICKED);
        break;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // A static without SS_NOTIFY does not claim the mouse. The same style decides whether
    // WM_LBUTTONUP sends STN_CLICKED, so the two tests belong together.
    case WM_NCHITTEST:
        return (styleOf(h) & SS_NOTIFY) ? HTCLIENT : HTNOWHERE;
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- Button -----------------------------------------------------------------------------------

class OwnerDrawButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
};

// Finds the group by walking the parent's child list from h in both directions. With children A
// (WS_GROUP), B, C and D (WS_GROUP) and h = C, first runs back from 2 to 0 and stops on A, while
// last stays at 2 because D starts the next group. A and B are then unchecked and C is checked.
void checkRadioInGroup(HWND h)
{
    // An automatic radio button checks itself and clears the others of its group.
    HWND parent = GetParent(h);
    auto* wo = winlayer::Get(parent);
    if (!wo)
        return;
    const auto& sib = wo->children;
    auto it = std::find(sib.begin(), sib.end(), h);
    if (it == sib.end())
        return;
    std::size_t first = std::size_t(it - sib.begin());
    // Going back, the test is on the current child, because the one that carries WS_GROUP belongs
    // to the group. Without such a child the group begins at index 0.
    while (first > 0 && !(sib[first]->style & WS_GROUP))
        --first;
    std::size_t last = std::size_t(it - sib.begin());
    // Going forward, the test is on the next child, because a WS_GROUP there already belongs to
    // the following group.
    while (last + 1 < sib.size() && !(sib[last + 1]->style & WS_GROUP))
        ++last;
    for (std::size_t i = first; i <= last; ++i) {
        const DWORD t = sib[i]->style & BS_TYPEMASK;
        // The range may also hold labels or edit boxes. The class is compared as well as the type
        // bits, since the same low style bits mean something else in other classes.
        if (GetWindowClassName(sib[i]).CompareNoCase("Button") == 0 && (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON))
            SendMessage(sib[i], BM_SETCHECK, sib[i] == h ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Builds the Qt button for the type bits. The ButtonProc code reads the type from the window style
// again, so a new type needs an entry here and a look at connectButton and WM_GETDLGCODE.
QWidget* makeButton(const CREATESTRUCT& cs, QWidget* parent)
{
    const DWORD type = cs.style & BS_TYPEMASK;
    // Qt takes a single & as a shortcut mark and draws && as one &. Doubling them keeps the
    // character visible: "A&B" is stored as "A&&B" and shown as "A&B". WM_SETTEXT does the same.
    const QString text = qs(cs.lpszName).replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAbstractButton* button = nullptr;
    switch (type) {
    // A QGroupBox is not a QAbstractButton, so it leaves early, before the focus policy below, and
    // ButtonProc works with a null button for it. Its title is passed on without doubling the
    // ampersands.
    case BS_GROUPBOX: return new QGroupBox(qs(cs.lpszName), parent);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new QCheckBox(text, parent);
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = box;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(text, parent);
        // Qt would otherwise treat all radio buttons under one parent as a single group. Here
        // groups are marked by WS_GROUP, and checkRadioInGroup does the exclusion.
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    case BS_OWNERDRAW: button = new OwnerDrawButton(text, parent); break;
    default: {
        auto* push = new QPushButton(text, parent);
        // Inside a dialog Qt makes push buttons auto-default, which would let the default move
        // with the focus. Turning it off leaves the choice to BS_DEFPUSHBUTTON and BM_SETSTYLE.
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
        break;
    }
    }
    // Without WS_TABSTOP the button is left out of the Tab order but still takes the focus when
    // clicked.
    if (!(cs.style & WS_TABSTOP))
        button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

// Links the widget's clicks to BN_CLICKED. Qt toggles a checkable button before it emits clicked,
// so for the manual types the state is noted at pressed and put back in clicked. BM_CLICK takes
// the same route, because QAbstractButton::click emits pressed first.
void connectButton(HWND h)
{
    auto* button = widgetOf<QAbstractButton>(h);
    if (!button)
        return;
    // The type is read once and captured by the handlers below, so they keep working with the type
    // the button had at creation.
    const DWORD type = styleOf(h) & BS_TYPEMASK;
    const bool checkable = type == BS_CHECKBOX || type == BS_3STATE || type == BS_RADIOBUTTON;
    // Shared by the two lambdas, which each hold a reference, so the value lives as long as the
    // connections do.
    auto before = std::make_shared<Qt::CheckState>(Qt::Unchecked);
    if (checkable) {
        // Manual check boxes and radio buttons leave the state to the program.
        QObject::connect(button, &QAbstractButton::pressed, button, [button, before] {
            // A check box is asked for its three-way state, since isChecked would lose the
            // indeterminate one.
            if (auto* box = qobject_cast<QCheckBox*>(button))
                *before = box->checkState();
            else
                *before = button->isChecked() ? Qt::Checked : Qt::Unchecked;
        });
    }
    // The order matters: first a manual button gets its old state back, then the radio group is
    // settled, and last the parent is told. A handler that reads BM_GETCHECK during BN_CLICKED
    // thus sees the final state.
    QObject::connect(button, &QAbstractButton::clicked, button, [h, button, type, checkable, before] {
        if (!IsWindow(h))
            return;
        if (checkable) {
            Programmatic guard;
            if (auto* box = qobject_cast<QCheckBox*>(button))
                box->setCheckState(*before);
            else
                button->setChecked(*before == Qt::Checked);
        }
        // With auto-exclusion off, Qt unchecks a radio button that was already checked when it is
        // clicked again. Setting the group here puts that check back, besides clearing the
        // neighbours.
        if (type == BS_AUTORADIOBUTTON)
            checkRadioInGroup(h);
        notifyCommand(h, BN_CLICKED);
    });
}

// Button messages for push, check, radio and owner-drawn buttons and for group boxes. For a group
// box the button pointer is null, so the state messages must test it before use.
LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* button = widgetOf<QAbstractButton>(h);
    const DWORD type = styleOf(h) & BS_TYPEMASK;
    switch (m) {
    case WM_CREATE: connectButton(h); break;
    case WM_SETTEXT:
        if (button)
            button->setText(qs(l).replace(QLatin1Char('&'), QStringLiteral("&&")));
        else if (auto* group = widgetOf<QGroupBox>(h))
            group->setTitle(qs(l));
        break;
    case BM_GETCHECK:
        // Only a check box can be indeterminate. The qobject_cast accepts the null pointer of a
        // group box and then falls through to the line below, which answers unchecked.
        if (auto* box = qobject_cast<QCheckBox*>(button))
            return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                              : box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return (button && button->isCheckable() && button->isChecked()) ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        Programmatic guard;
        // BST_INDETERMINATE selects the third state, and other non-zero values count as checked.
        // For a radio button the value is simply on or off, and a push button that is not
        // checkable ignores the message.
        if (auto* box = qobject_cast<QCheckBox*>(button))
            box->setCheckState(w == BST_INDETERMINATE ? Qt::PartiallyChecked : w ? Qt::Checked : Qt::Unchecked);
        else if (button && button->isCheckable())
            button->setChecked(w != 0);
        return 0;
    }
    case BM_GETSTATE: {
        // Sent as a message instead of read from the widget, so the check bits are the ones
        // BM_GETCHECK reports; the pushed and focus bits are added on top.
        LRESULT s = SendMessage(h, BM_GETCHECK, 0, 0);
        if (button && button->isDown())
            s |= BST_PUSHED;
        if (button && button->hasFocus())
            s |= BST_FOCUS;
        return s;
    }
    case BM_SETSTATE:
        if (button)
            button->setDown(w != 0);
        return 0;
    // Changes the style of an existing button. The widget is not rebuilt, so on the Qt side only
    // the default mark of a push button follows; messages that read the style afresh, such as
    // WM_PAINT, see the new type.
    case BM_SETSTYLE: {
        auto* wo = winlayer::Get(h);
        // Replaces the low 16 bits, which hold the button styles, and keeps the window styles
        // above them: 0x50010000 with w = 1 becomes 0x50010001.
        if (wo)
            wo->style = (wo->style & ~0xFFFFu) | DWORD(w & 0xFFFF);
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setDefault((w & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    }
    case BM_CLICK:
        // Runs the whole click path, including the BN_CLICKED that connectButton sends. A disabled
        // button ignores it.
        if (button && IsWindowEnabled(h))
            button->click();
        return 0;
    case WM_PAINT:
        // An owner-drawn button collects its state here and lets the parent paint; the other types
        // leave the paint message to the default handling.
        if (type == BS_OWNERDRAW) {
            UINT state = 0;
            if (button && button->isDown())
                state |= ODS_SELECTED;
            if (button && button->hasFocus())
                state |= ODS_FOCUS;
            if (!IsWindowEnabled(h))
                state |= ODS_DISABLED;
            ownerDraw(h, ODT_BUTTON, state);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus changes are reported to the parent only when BS_NOTIFY asks for them, unlike the
        // edit and combo box procedures, which report them without a style test.
        if (styleOf(h) & BS_NOTIFY)
            notifyCommand(h, m == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        break;
    case WM_GETDLGCODE:
        // Tells dialog keyboard code what kind of button this is, for example that it is a radio
        // button or currently the default one. A group box answers as a static because it takes no
        // input.
        switch (type) {
        case BS_GROUPBOX: return DLGC_STATIC;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return DLGC_BUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        }
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- Edit -------------------------------------------------------------------------------------

// A read-only box of lines still shows the caret while it has the keyboard (and the keys move it),
// as the original platform's edit controls do.
template <class Box> void setLinesReadOnly(Box* box, bool readOnly)
{
    // setReadOnly has to come first, because Qt resets the interaction flags inside it. Switching
    // read-only off needs nothing more: the same call restores the editing flags.
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Picks QPlainTextEdit for ES_MULTILINE and QLineEdit otherwise. The start text is set before
// connectEdit runs at WM_CREATE, so it causes no EN_CHANGE.
QWidget* makeEdit(const CREATESTRUCT& cs, QWidget* parent)
{
    if (cs.style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(qs(cs.lpszName), parent);
        setLinesReadOnly(edit, cs.style & ES_READONLY);
        // The Tab key moves on to the next control instead of being typed into the text.
        edit->setTabChangesFocus(true);
        return edit;
    }
    auto* edit = new QLineEdit(qs(cs.lpszName), parent);
    edit->setReadOnly(cs.style & ES_READONLY);
    if (cs.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // Accepts digits and the empty text. The validator is a child of the edit box and is deleted
    // with it.
    if (cs.style & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (cs.style & ES_CENTER)
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (cs.style & ES_RIGHT)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // QLineEdit has a frame by default; it is removed when neither the extended client edge nor
    // WS_BORDER was asked for.
    if (!(cs.dwExStyle & WS_EX_CLIENTEDGE) && !(cs.style & WS_BORDER))
        edit->setFrame(false);
    return edit;
}

// One way to read the text whichever of the three widgets stands behind the window. WM_GETTEXT and
// WM_GETTEXTLENGTH both use it, so the length fits the text. With another widget, or none, the
// text is empty.
QString editText(HWND h)
{
    if (auto* line = widgetOf<QLineEdit>(h))
        return line->text();
    if (auto* plain = widgetOf<QPlainTextEdit>(h))
        return plain->toPlainText();
    if (auto* rich = widgetOf<QTextEdit>(h))
        return rich->toPlainText();
    return {};
}

// Sends the change notifications. There is no g_programmatic test here on purpose, so a text set
// by the program reaches the parent as EN_CHANGE too; a parent that sets text while handling
// EN_CHANGE will be called again. The single-line box sends EN_UPDATE before EN_CHANGE.
void connectEdit(HWND h)
{
    if (auto* line = widgetOf<QLineEdit>(h))
        QObject::connect(line, &QLineEdit::textChanged, line, [h] {
            if (IsWindow(h)) {
                notifyCommand(h, EN_UPDATE);
                notifyCommand(h, EN_CHANGE);
            }
        });
    else if (auto* plain = widgetOf<QPlainTextEdit>(h))
        QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [h] {
            if (IsWindow(h))
                notifyCommand(h, EN_CHANGE);
        });
    else if (auto* rich = widgetOf<QTextEdit>(h))
        QObject::connect(rich, &QTextEdit::textChanged, rich, [h] {
            if (IsWindow(h))
                notifyCommand(h, EN_CHANGE);
        });
}

// Serves the Edit class and the RichEdit names alike. At most one of the three pointers is set,
// and the branches below choose by it, so a new message has to consider all three widgets.
LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* line = widgetOf<QLineEdit>(h);
    auto* plain = widgetOf<QPlainTextEdit>(h);
    auto* rich = widgetOf<QTextEdit>(h);
    switch (m) {
    case WM_CREATE: connectEdit(h); break;
    case WM_SETTEXT:
        if (line)
            line->setText(qs(l));
        else if (plain)
            plain->setPlainText(qs(l));
        else if (rich)
            rich->setPlainText(qs(l));
        break;
    // w is the buffer size in bytes with the terminator included, which is what copyOut expects as
    // max.
    case WM_GETTEXT: return copyOut(editText(h), l, int(w));
    case WM_GETTEXTLENGTH: return editText(h).toUtf8().size();
    case EM_SETSEL: {
        // Positions count characters of the Qt text, whereas WM_GETTEXTLENGTH counts UTF-8 bytes;
        // the two differ as soon as the text is not plain ASCII.
        const int start = int(w), end = int(l);
        if (line) {
            // In a single-line box a negative start removes the selection and a negative end means
            // the end of the text. QLineEdit wants a length: start 0 and end -1 on "abc" gives
            // setSelection(0, 3).
            if (start < 0)
                line->deselect();
            else
                line->setSelection(start, (end < 0 ? line->text().size() : end) - start);
        } else if (QTextEdit* te = rich) {
            QTextCursor c = te->textCursor();
            // The first setPosition places both anchor and caret; the second moves the caret alone
            // with KeepAnchor and so spans the selection. The changed cursor is a copy and takes
            // effect only with setTextCursor.
            c.setPosition(std::max(start, 0));
            c.setPosition(end < 0 ? te->toPlainText().size() : end, QTextCursor::KeepAnchor);
            te->setTextCursor(c);
        } else if (plain) {
            QTextCursor c = plain->textCursor();
            c.setPosition(std::max(start, 0));
            c.setPosition(end < 0 ? plain->toPlainText().size() : end, QTextCursor::KeepAnchor);
            plain->setTextCursor(c);
        }
        return 0;
    }
    case EM_GETSEL: {
        int start = 0, end = 0;
        if (line) {
            // Without a selection both ends are the caret position, so start equal to end tells
            // the caller that nothing is selected.
            start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            end = line->hasSelectedText() ? line->selectionEnd() : start;
        } else {
            QTextCursor c = rich ? rich->textCursor() : plain ? plain->textCursor() : QTextCursor();
            start = c.selectionStart();
            end = c.selectionEnd();
        }
        // Both output pointers are optional.
        if (w)
            *reinterpret_cast<DWORD*>(w) = DWORD(start);
        if (l)
            *reinterpret_cast<DWORD*>(l) = DWORD(end);
        // The result packs each end into 16 bits, so positions above 65535 fit only through the
        // pointers; the GetSel wrappers use those.
        return MAKELRESULT(start, end);
    }
    // Inserts at the caret and replaces the selected text, if there is one. The change raises
    // textChanged, so the parent hears of it.
    case EM_REPLACESEL:
        if (line)
            line->insert(qs(l));
        else if (rich)
            rich->insertPlainText(qs(l));
        else if (plain)
            plain->insertPlainText(qs(l));
        return 0;
    case EM_LIMITTEXT:
        // A limit of 0 stands for the default, and 32767 is also what QLineEdit starts with. The
        // multi-line widgets take no limit, and EM_GETLIMITTEXT reports the largest int for them.
        if (line)
            line->setMaxLength(w ? int(w) : 32767);
        return 0;
    case EM_GETLIMITTEXT: return line ? line->maxLength() : 0x7FFFFFFF;
    case EM_SETREADONLY:
        if (line)
            line->setReadOnly(w != 0);
        else if (plain)
            setLinesReadOnly(plain, w != 0);
        else if (rich)
            setLinesReadOnly(rich, w != 0);
        // The style bit has to follow the widget's state, because SendCtlColor picks
        // WM_CTLCOLORSTATIC or WM_CTLCOLOREDIT for an edit box by ES_READONLY.
        if (auto* wo = winlayer::Get(h))
            wo->style = w ? (wo->style | ES_READONLY) : (wo->style & ~ES_READONLY);
        return TRUE;
    case EM_GETLINECOUNT:
        // Counts text blocks, that is lines ended by a line break; a long line wrapped on the
        // screen still counts as one.
        if (plain)
            return plain->document()->blockCount();
        if (rich)
            return rich->document()->blockCount();
        return 1;
    case EM_LINESCROLL:
        // The plain text box scrolls in lines, QTextEdit in pixels, hence the factor: three lines
        // at a spacing of 16 move the rich box by 48. The scroll bar itself keeps the value inside
        // its range.
        if (plain)
            plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->value() + int(l));
        else if (rich)
            rich->verticalScrollBar()->setValue(rich->verticalScrollBar()->value() + int(l) * rich->fontMetrics().lineSpacing());
        return TRUE;
    case EM_SCROLLCARET:
        if (plain)
            plain->ensureCursorVisible();
        else if (rich)
            rich->ensureCursorVisible();
        return TRUE;
    case EM_GETMODIFY:
        if (line)
            return line->isModified();
        if (plain)
            return plain->document()->isModified();
        return rich ? rich->document()->isModified() : 0;
    case EM_SETMODIFY:
        if (line)
            line->setModified(w != 0);
        else if (plain)
            plain->document()->setModified(w != 0);
        else if (rich)
            rich->document()->setModified(w != 0);
        return 0;
    case EM_SETPASSWORDCHAR:
        // Only zero or non-zero matters; the character sent is not used as the mask, Qt shows its
        // own.
        if (line)
            line->setEchoMode(w ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: notifyCommand(h, m == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS); break;
    case WM_GETDLGCODE: {
        // The box wants characters and arrow keys. It asks for all keys, Enter among them, only
        // when it has several lines and ES_WANTRETURN; otherwise Enter is left to the dialog.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((styleOf(h) & ES_MULTILINE) && (styleOf(h) & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- ComboBox ---------------------------------------------------------------------------------

QWidget* makeCombo(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // The low two style bits hold the combo type. The drop-down and simple types have a text
    // field, and the remaining drop-down list type can only be chosen from.
    combo->setEditable((cs.style & 0x3) == CBS_DROPDOWN || (cs.style & 0x3) == CBS_SIMPLE);
    // Qt would otherwise add a typed text to the list when Enter is pressed; here the list belongs
    // to the program.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Searches in a circle, beginning after start and ending with start itself: with four items and
// start 1 the order is 2, 3, 0, 1, and with a negative start it is 0 to 3. The comparison ignores
// case and is on the whole text or on its beginning. An empty list or no match gives -1, the same
// value as CB_ERR and LB_ERR.
int findItem(const QStringList& items, int start, const QString& text, bool exact)
{
    const int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = (start < 0 ? k - 1 : start + k) % std::max(n, 1);
        const QString& s = items[i];
        if (exact ? s.compare(text, Qt::CaseInsensitive) == 0 : s.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Takes a copy of the item texts, so findItem and sortedIndex can work on combo and list boxes
// alike.
QStringList comboItems(QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Finds the place for a sorted insert, provided the items are in order already. Equal texts are
// passed over, so a newcomer goes behind them: "Apple" into "apple", "pear" gives 1.
int sortedIndex(const QStringList& items, const QString& text)
{
    int i = 0;
    while (i < items.size() && items[i].compare(text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

// Combo box messages. Item numbers arrive as unsigned parameters and are read as int, so -1 and
// other negative values fail the valid test instead of looking like huge indexes.
LRESULT ComboProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* combo = widgetOf<QComboBox>(h);
    if (!combo)
        return DefWindowProc(h, m, w, l);
    Programmatic guard;
    // The count before the message does its work. The insert cases use it as the append position
    // and to notice the first item.
    const int count = combo->count();
    auto valid = [&](WPARAM i) { return int(i) >= 0 && int(i) < count; };
    switch (m) {
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so no
    // g_programmatic test is needed. It also comes when the same item is chosen again.
    case WM_CREATE: {
        // The template's height includes the dropped-down list; the closed box has its own.
        combo->resize(combo->width(), combo->sizeHint().height());
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [h](int) {
            if (IsWindow(h)) {
                notifyCommand(h, CBN_SELCHANGE);
                notifyCommand(h, CBN_SELENDOK);
            }
        });
        // Present only in an editable combo. textEdited reports typing but not setEditText, so
        // WM_SETTEXT does not send CBN_EDITCHANGE.
        if (combo->lineEdit())
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [h] {
                if (IsWindow(h)) {
                    notifyCommand(h, CBN_EDITUPDATE);
                    notifyCommand(h, CBN_EDITCHANGE);
                }
            });
        break;
    }
    case WM_SETTEXT:
        // A plain drop-down list has no text field to set; its selection stays as it is and the
        // message goes on to the default handling.
        if (combo->isEditable())
            combo->setEditText(qs(l));
        break;
    case WM_GETTEXT: return copyOut(combo->currentText(), l, int(w));
    case WM_GETTEXTLENGTH: return combo->currentText().toUtf8().size();
    case CB_ADDSTRING: {
        const QString text = qs(l);
        // CBS_SORT applies to added strings; CB_INSERTSTRING below puts the text where it is told.
        // The returned index is the real position, which a sorted list decides itself.
        const int at = (styleOf(h) & CBS_SORT) ? sortedIndex(comboItems(combo), text) : count;
        combo->insertItem(at, text);
        // Qt selects the first item put into an empty, non-editable combo. A Win32 combo has no
        // selection until one is made, so it is taken back.
        if (count == 0 && !combo->isEditable())
            combo->setCurrentIndex(-1);
        return at;
    }
    case CB_INSERTSTRING: {
        // An index of -1 or past the end appends: with three items, -1 and 7 both become 3.
        const int at = (int(w) < 0 || int(w) > count) ? count : int(w);
        combo->insertItem(at, qs(l));
        if (count == 0 && !combo->isEditable())
            combo->setCurrentIndex(-1);
        return at;
    }
    case CB_DELETESTRING:
        if (!valid(w))
            return CB_ERR;
        combo->removeItem(int(w));
        // Returns how many items are left, read after the removal, hence not the count taken at
        // the top.
        return combo->count();
    case CB_RESETCONTENT: combo->clear(); return 0;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return combo->currentIndex();
    case CB_SETCURSEL:
        // An index outside the list, -1 included, clears the selection and returns CB_ERR, so a
        // caller that clears on purpose gets CB_ERR as well.
        if (!valid(w)) {
            combo->setCurrentIndex(-1);
            return CB_ERR;
        }
        combo->setCurrentIndex(int(w));
        return LRESULT(w);
    // The message carries no buffer size, so the caller must provide CB_GETLBTEXTLEN plus one
    // byte, as CComboBox::GetLBText does.
    case CB_GETLBTEXT: return valid(w) ? copyOut(combo->itemText(int(w)), l) : CB_ERR;
    case CB_GETLBTEXTLEN: return valid(w) ? combo->itemText(int(w)).toUtf8().size() : CB_ERR;
    case CB_GETITEMDATA: return valid(w) ? LRESULT(combo->itemData(int(w)).value<qlonglong>()) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid(w))
            return CB_ERR;
        // Item data is kept as a 64-bit number in the default role, Qt::UserRole. CComboBoxEx
        // keeps its image index in the role after it, so the two do not overwrite each other.
        combo->setItemData(int(w), QVariant::fromValue(qlonglong(l)));
        return 0;
    case CB_FINDSTRING: return findItem(comboItems(combo), int(w), qs(l), false);
    case CB_FINDSTRINGEXACT: return findItem(comboItems(combo), int(w), qs(l), true);
    case CB_SELECTSTRING: {
        const int i = findItem(comboItems(combo), int(w), qs(l), false);
        // When nothing matches, the present selection stays and -1 is returned.
        if (i >= 0)
            combo->setCurrentIndex(i);
        return i;
    }
    case CB_LIMITTEXT:
        if (combo->lineEdit())
            combo->lineEdit()->setMaxLength(w ? int(w) : 32767);
        return TRUE;
    case CB_SETEDITSEL:
        // l carries the start in its low word and the end in its high word, while Qt wants start
        // and length: 2 and 5 become a selection of three characters from 2.
        if (combo->lineEdit())
            combo->lineEdit()->setSelection(LOWORD(DWORD_PTR(l)), HIWORD(DWORD_PTR(l)) - LOWORD(DWORD_PTR(l)));
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (w)
            combo->showPopup();
        else
            combo->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE: return combo->view() && combo->view()->isVisible();
    case WM_SETFOCUS:
    case WM_KILLFOCUS: notifyCommand(h, m == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- ListBox ----------------------------------------------------------------------------------

// A list box or list view that frames the place of its first item while it has the keyboard and
// no item is current (an empty list).
template <class View> class FocusFramedView : public View
{
public:
    using View::View;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The view paints itself first; the frame goes on top, or the view's own painting would
        // cover it.
        View::paintEvent(event);
        FrameEmptyFocusedView(this);
    }
};

// LBS_EXTENDEDSEL wins over LBS_MULTIPLESEL when both are set. ListBoxProc later tells single from
// multiple selection by the mode chosen here.
QWidget* makeListBox(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* list = new FocusFramedView<QListWidget>(parent);
    if (cs.style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (cs.style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The list box counterpart of comboItems: a copy of the texts for findItem and sortedIndex.
QStringList listItems(QListWidget* list)
{
    QStringList r;
    for (int i = 0; i < list->count(); ++i)
        r << list->item(i)->text();
    return r;
}

// Fills the list for LB_DIR and returns the index of the last entry added, or LB_ERR when the
// folder does not exist or nothing was added.
int listBoxDir(HWND h, QListWidget* list, UINT attributes, const QString& wildcard)
{
    // The folder part of the wildcard names the folder; its file part filters the entries.
    QString pattern = wildcard.isEmpty() ? QStringLiteral("*") : wildcard;
    pattern.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Splits at the last slash after backslashes were turned round: "docs\*.txt" gives folder
    // "docs/" and filter "*.txt". Without a slash the current folder is used and the whole text is
    // the filter.
    const int slash = int(pattern.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash >= 0 ? pattern.left(slash + 1) : QStringLiteral(".");
    QString filter = slash >= 0 ? pattern.mid(slash + 1) : pattern;
    // "*.*" means every file by Win32 custom, but as a Qt filter it would leave out names without
    // a dot, so it becomes "*".
    if (filter.isEmpty() || filter == QStringLiteral("*.*"))
        filter = QStringLiteral("*");
    QDir dir(folder);
    if (!dir.exists())
        return LB_ERR;
    int last = LB_ERR;
    // Entries go through LB_ADDSTRING, so LBS_SORT is honoured and the result is the place the
    // entry really got. The temporary UTF-8 text lives until SendMessage has returned.
    auto add = [&](const QString& text) { last = int(SendMessage(h, LB_ADDSTRING, 0, LPARAM(text.toUtf8().constData()))); };
    // DDL_EXCLUSIVE leaves the ordinary files out, so only the folders or drives asked for by the
    // other flags are listed.
    if (!(attributes & DDL_EXCLUSIVE))
        for (const QString& f : dir.entryList({filter}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            add(f);
    // Folders are listed whatever the file filter says and are shown in brackets, as in "[docs]".
    // The parent entry is kept except in the root folder, which has none.
    if (attributes & DDL_DIRECTORY)
        for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDot, QDir::Name | QDir::IgnoreCase))
            if (d != QStringLiteral("..") || !dir.isRoot())
                add(QStringLiteral("[%1]").arg(d));
    if (attributes & DDL_DRIVES) {
        // The places that stand for drives here: the root, the home and the desktop folders.
        add(QStringLiteral("[-/-]"));
        add(QStringLiteral("[-%1-]").arg(QDir::homePath()));
    }
    (void)list;
    return last;
}

// List box messages. The guard covers the whole procedure, so selection changes made by a message
// do not come back to the parent as LBN_SELCHANGE.
LRESULT ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* list = widgetOf<QListWidget>(h);
    if (!list)
        return DefWindowProc(h, m, w, l);
    Programmatic guard;
    const int count = list->count();
    auto valid = [&](WPARAM i) { return int(i) >= 0 && int(i) < count; };
    // Extended and multiple selection are treated alike from here on.
    const bool multi = list->selectionMode() != QAbstractItemView::SingleSelection;
    switch (m) {
    case WM_CREATE:
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [h] {
            // itemSelectionChanged is raised for program changes as well as for the user's, so
            // g_programmatic has to be tested. The double click below can only come from the user
            // and needs no such test.
            if (!g_programmatic && IsWindow(h) && (styleOf(h) & LBS_NOTIFY))
                notifyCommand(h, LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [h] {
            if (IsWindow(h) && (styleOf(h) & LBS_NOTIFY))
                notifyCommand(h, LBN_DBLCLK);
        });
        break;
    case LB_ADDSTRING: {
        const QString text = qs(l);
        // As in the combo box, LBS_SORT orders added strings, while LB_INSERTSTRING follows the
        // index given.
        const int at = (styleOf(h) & LBS_SORT) ? sortedIndex(listItems(list), text) : count;
        list->insertItem(at, text);
        return at;
    }
    case LB_INSERTSTRING: {
        const int at = (int(w) < 0 || int(w) > count) ? count : int(w);
        list->insertItem(at, qs(l));
        return at;
    }
    case LB_DELETESTRING:
        if (!valid(w))
            return LB_ERR;
        // takeItem hands the item over to the caller, so it must be deleted here or it would leak.
        delete list->takeItem(int(w));
        return list->count();
    case LB_RESETCONTENT: list->clear(); return 0;
    case LB_GETCOUNT: return count;
    case LB_GETCURSEL:
        // With multiple selection the answer is the row that has the focus, selected or not. With
        // single selection it is the selected row, or LB_ERR when there is none.
        if (multi)
            return list->currentRow();
        return list->selectedItems().isEmpty() ? LB_ERR : list->row(list->selectedItems().front());
    case LB_SETCURSEL:
        // An index outside the list clears the selection. -1 is the regular way to ask for that
        // and returns 0; other bad values return LB_ERR.
        if (!valid(w)) {
            list->clearSelection();
            list->setCurrentRow(-1);
            return int(w) == -1 ? 0 : LB_ERR;
        }
        list->setCurrentRow(int(w));
        // Making a row current does not select it in every selection mode, so it is selected
        // explicitly.
        list->item(int(w))->setSelected(true);
        return LRESULT(w);
    case LB_SETSEL:
        // -1 in l applies the new state to the whole list.
        if (int(l) == -1) {
            for (int i = 0; i < count; ++i)
                list->item(i)->setSelected(w != 0);
            return 0;
        }
        if (int(l) < 0 || int(l) >= count)
            return LB_ERR;
        list->item(int(l))->setSelected(w != 0);
        return 0;
    case LB_GETSEL: return valid(w) ? (list->item(int(w))->isSelected() ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: return multi ? list->selectedItems().size() : LB_ERR;
    case LB_GETSELITEMS: {
        // w is the number of ints the caller's array can hold; the loop stops there even when more
        // rows are selected, and returns how many were written.
        auto* out = reinterpret_cast<int*>(l);
        int n = 0;
        for (int i = 0; i < count && n < int(w); ++i)
            if (list->item(i)->isSelected())
                out[n++] = i;
        return n;
    }
    case LB_GETTEXT: return valid(w) ? copyOut(list->item(int(w))->text(), l) : LB_ERR;
    case LB_GETTEXTLEN: return valid(w) ? list->item(int(w))->text().toUtf8().size() : LB_ERR;
    case LB_GETITEMDATA: return valid(w) ? LRESULT(list->item(int(w))->data(Qt::UserRole).value<qlonglong>()) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(w))
            return LB_ERR;
        list->item(int(w))->setData(Qt::UserRole, QVariant::fromValue(qlonglong(l)));
        return 0;
    case LB_FINDSTRING: return findItem(listItems(list), int(w), qs(l), false);
    case LB_FINDSTRINGEXACT: return findItem(listItems(list), int(w), qs(l), true);
    case LB_SELECTSTRING: {
        const int i = findItem(listItems(list), int(w), qs(l), false);
        // Sent as a message so the rules of LB_SETCURSEL apply. The nested guard keeps it silent,
        // and a failed search leaves the selection alone.
        if (i >= 0)
            SendMessage(h, LB_SETCURSEL, WPARAM(i), 0);
        return i;
    }
    case LB_GETTOPINDEX: {
        // Looks for the item under a point just inside the upper left corner of the view; an empty
        // list answers 0.
        QListWidgetItem* top = list->itemAt(QPoint(1, 1));
        return top ? list->row(top) : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid(w))
            return LB_ERR;
        list->scrollToItem(list->item(int(w)), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_DIR: return listBoxDir(h, list, UINT(w), qs(l));
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (styleOf(h) & LBS_NOTIFY)
            notifyCommand(h, m == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        break;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- Progress bar -----------------------------------------------------------------------------

struct ProgressState : ControlState
{
    // How far PBM_STEPIT advances until PBM_SETSTEP changes it.
    int step = 10;
};

QWidget* makeProgress(const CREATESTRUCT&, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    // Qt would otherwise write the percentage next to or into the bar.
    bar->setTextVisible(false);
    return bar;
}

LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* bar = widgetOf<QProgressBar>(h);
    auto* wo = winlayer::Get(h);
    if (!bar || !wo)
        return DefWindowProc(h, m, w, l);
    // The state is made on the first message that arrives, whichever that is. The cast below
    // depends on this class putting nothing but a ProgressState into control.
    if (!wo->control)
        wo->control = std::make_unique<ProgressState>();
    auto* st = static_cast<ProgressState*>(wo->control.get());
    const int pos = bar->value();
    // QProgressBar ignores a value outside its range, so without the clamp a position past the end
    // would leave the bar where it was instead of filling it.
    auto setPos = [&](int v) { bar->setValue(std::clamp(v, bar->minimum(), bar->maximum())); };
    switch (m) {
    // Both ends come as unsigned 16-bit halves of l. The old range is read first, since it is the
    // return value, itself packed into two halves; PBM_SETRANGE32 takes full ints but answers in
    // the same packed form.
    case PBM_SETRANGE: {
        const LRESULT old = MAKELRESULT(bar->minimum(), bar->maximum());
        bar->setRange(LOWORD(DWORD_PTR(l)), HIWORD(DWORD_PTR(l)));
        return old;
    }
    case PBM_SETRANGE32: {
        const LRESULT old = MAKELRESULT(bar->minimum(), bar->maximum());
        bar->setRange(int(w), int(l));
        return old;
    }
    case PBM_GETRANGE:
        if (l) {
            auto* range = reinterpret_cast<int*>(l);
            range[0] = bar->minimum();
            range[1] = bar->maximum();
        }
        // w chooses which limit is returned, the lower one when it is non-zero. The array, if
        // given, receives both.
        return w ? bar->minimum() : bar->maximum();
    // pos was read before the switch, so the moving messages return the position from before the
    // change.
    case PBM_SETPOS: setPos(int(w)); return pos;
    case PBM_DELTAPOS: setPos(pos + int(w)); return pos;
    case PBM_SETSTEP: {
        const int old = st->step;
        st->step = int(w);
        return old;
    }
    // With range 0 to 100, step 10 and position 95, next is 105 and wraps to 0 + 5 = 5. Reaching
    // exactly 100 does not wrap; the step after that does.
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning, as the original control does.
        int next = pos + st->step;
        if (next > bar->maximum())
            next = bar->minimum() + (next - bar->maximum());
        setPos(next);
        return pos;
    }
    case PBM_GETPOS: return pos;
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Trackbar ---------------------------------------------------------------------------------

QWidget* makeTrackbar(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* slider = new QSlider((cs.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setPageStep(20);
    // Ticks go to the right of a vertical slider and below a horizontal one unless TBS_NOTICKS is
    // set.
    slider->setTickPosition((cs.style & TBS_NOTICKS) ? QSlider::NoTicks
                                                      : (cs.style & TBS_VERT) ? QSlider::TicksRight : QSlider::TicksBelow);
    return slider;
}

// A trackbar reports like a scroll bar: code in the low word, position in the high word, and its
// own handle in lParam, by which the parent tells it from the window's scroll bars. The position
// is cut to 16 bits there; TBM_GETPOS gives the full value.
void trackbarScroll(HWND h, UINT code, int pos)
{
    HWND parent = GetParent(h);
    if (parent)
        SendMessage(parent, (styleOf(h) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), LPARAM(h));
}

LRESULT TrackbarProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* slider = widgetOf<QSlider>(h);
    if (!slider)
        return DefWindowProc(h, m, w, l);
    Programmatic guard;
    switch (m) {
    case WM_CREATE: {
        // valueChanged does not say what caused it. Qt emits actionTriggered just before it, so
        // the action is noted there and used up by the handler below, after which it is reset.
        auto lastAction = std::make_shared<int>(QAbstractSlider::SliderNoAction);
        QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [lastAction](int a) { *lastAction = a; });
        QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [h, slider, lastAction](int v) {
            if (g_programmatic || !IsWindow(h))
                return;
            // The starting value stands for a move that matches none of the actions listed, such
            // as dragging the handle.
            UINT code = TB_THUMBTRACK;
            switch (*lastAction) {
            case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = TB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = TB_BOTTOM; break;
            default: break;
            }
            trackbarScroll(h, code, v);
            // Keys and clicks beside the handle are complete at once, so the end is announced
            // here; a drag ends in sliderReleased. The window is checked again because the parent
            // may have destroyed it in the first call.
            if (!slider->isSliderDown() && IsWindow(h))
                trackbarScroll(h, TB_ENDTRACK, 0);
            *lastAction = QAbstractSlider::SliderNoAction;
        });
        // Letting go of the handle sends the final position first and then the end of tracking.
        QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [h, slider] {
            if (!IsWindow(h))
                return;
            trackbarScroll(h, TB_THUMBPOSITION, slider->value());
            trackbarScroll(h, TB_ENDTRACK, 0);
        });
        break;
    }
    case TBM_GETPOS: return slider->value();
    case TBM_SETPOS: slider->setValue(int(l)); return 0;
    case TBM_GETRANGEMIN: return slider->minimum();
    case TBM_GETRANGEMAX: return slider->maximum();
    // The halves are signed 16-bit numbers, unlike those of the progress bar: a low word of 0xFFF6
    // is -10.
    case TBM_SETRANGE: slider->setRange(short(LOWORD(DWORD_PTR(l))), short(HIWORD(DWORD_PTR(l)))); return 0;
    case TBM_SETRANGEMIN: slider->setMinimum(int(l)); return 0;
    case TBM_SETRANGEMAX: slider->setMaximum(int(l)); return 0;
    case TBM_SETTICFREQ: slider->setTickInterval(int(w)); return 0;
    // The new size arrives in l, and the previous one is returned so the caller can restore it.
    // TBM_SETLINESIZE works the same way.
    case TBM_SETPAGESIZE: {
        const int old = slider->pageStep();
        slider->setPageStep(int(l));
        return old;
    }
    case TBM_GETPAGESIZE: return slider->pageStep();
    case TBM_SETLINESIZE: {
        const int old = slider->singleStep();
        slider->setSingleStep(int(l));
        return old;
    }
    case TBM_GETLINESIZE: return slider->singleStep();
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- Tab control ------------------------------------------------------------------------------

class TabControlWidget : public QWidget
{
public:
    // Puts a tab bar along the top edge of a plain widget and leaves the area below it empty;
    // TCM_ADJUSTRECT tells the program where that area lies.
    explicit TabControlWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this))
    {
        bar->setDrawBase(true);
        bar->setExpanding(false);
        bar->move(0, 0);
    }
    // A child of this widget, so Qt deletes it together with its parent.
    QTabBar* bar;
    // The lParam of each tab, by tab index. It must have as many entries as the bar has tabs, so
    // the insert and delete messages change both.
    std::vector<LPARAM> data;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // The bar takes the full width, and its own size hint decides the height.
        bar->resize(width(), bar->sizeHint().height());
        QWidget::resizeEvent(e);
    }
};

LRESULT TabProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // A dynamic_cast because TabControlWidget has no Q_OBJECT macro, without which qobject_cast
    // cannot name it.
    auto* tab = dynamic_cast<TabControlWidget*>(GetWindowWidget(h));
    if (!tab)
        return DefWindowProc(h, m, w, l);
    Programmatic guard;
    QTabBar* bar = tab->bar;
    const int count = bar->count();
    auto valid = [&](WPARAM i) { return int(i) >= 0 && int(i) < count; };
    switch (m) {
    case WM_CREATE: {
        // currentChanged reports only the new index, so the former one is remembered here for the
        // case that the parent refuses. It starts at -1, meaning no tab.
        auto previous = std::make_shared<int>(-1);
        // Qt has already switched when this runs, so the question TCN_SELCHANGING comes after the
        // fact and a refusal is undone. Going from tab 0 to tab 2 with a non-zero answer sets tab
        // 0 again; that inner change runs under a guard and notifies nobody.
        QObject::connect(bar, &QTabBar::currentChanged, bar, [h, bar, previous](int index) {
            const int before = *previous;
            *previous = index;
            // The remembered index was updated before this test, so program changes, though
            // silent, still leave the right tab to go back to.
            if (g_programmatic || !IsWindow(h))
                return;
            NMHDR nm;
            nm.code = TCN_SELCHANGING;
            if (notify(h, &nm) && before >= 0) {
                // The parent refused the change.
                Programmatic guard;
                bar->setCurrentIndex(before);
                *previous = before;
                return;
            }
            nm.code = TCN_SELCHANGE;
            notify(h, &nm);
        });
        break;
    }
    case TCM_GETITEMCOUNT: return count;
    // Qt makes the first inserted tab current by itself; the guard at the top keeps that from
    // reaching the parent as a selection change.
    case TCM_INSERTITEM: {
        auto* item = reinterpret_cast<TCITEM*>(l);
        const int at = (int(w) < 0 || int(w) > count) ? count : int(w);
        bar->insertTab(at, item && (item->mask & TCIF_TEXT) ? qs(item->pszText) : QString());
        // The entry is added at the same index as the tab, with 0 when the caller gives no
        // parameter, to keep data and bar in step.
        tab->data.insert(tab->data.begin() + at, item && (item->mask & TCIF_PARAM) ? item->lParam : 0);
        // The first tab or a new text can change the height the bar needs.
        bar->resize(tab->width(), bar->sizeHint().height());
        return at;
    }
    case TCM_SETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(l);
        // The index check also protects the access to tab->data below, which has no bounds test of
        // its own.
        if (!valid(w) || !item)
            return FALSE;
        if (item->mask & TCIF_TEXT)
            bar->setTabText(int(w), qs(item->pszText));
        if (item->mask & TCIF_PARAM)
            tab->data[w] = item->lParam;
        return TRUE;
    }
    case TCM_GETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(l);
        if (!valid(w) || !item)
            return FALSE;
        // cchTextMax limits the copy, terminator included. The text goes into the caller's buffer,
        // so pszText itself is not changed.
        if ((item->mask & TCIF_TEXT) && item->pszText)
            copyOut(bar->tabText(int(w)), LPARAM(item->pszText), item->cchTextMax);
        if (item->mask & TCIF_PARAM)
            item->lParam = tab->data[w];
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!valid(w))
            return FALSE;
        bar->removeTab(int(w));
        tab->data.erase(tab->data.begin() + int(w));
        return TRUE;
    case TCM_DELETEALLITEMS:
        // Asks the bar anew each time round, because count was taken before the first removal.
        while (bar->count())
            bar->removeTab(0);
        tab->data.clear();
        return TRUE;
    case TCM_GETCURSEL: return bar->currentIndex();
    case TCM_SETCURSEL: {
        const int old = bar->currentIndex();
        // With a bad index the current tab stays and -1 is returned; otherwise the result is the
        // tab that was current before.
        if (!valid(w))
            return -1;
        bar->setCurrentIndex(int(w));
        return old;
    }
    case TCM_GETITEMRECT: {
        if (!valid(w) || !l)
            return FALSE;
        // QRect::right and bottom name the last pixel inside, RECT the first one outside, hence
        // the + 1: a tab at 0 that is 50 wide has right() 49 and a RECT right of 50.
        const QRect r = bar->tabRect(int(w));
        *reinterpret_cast<RECT*>(l) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (!r)
            return 0;
        // The display area lies below the tabs inside a 2-pixel frame.
        const int top = bar->sizeHint().height() + 2;
        // A non-zero w turns a display area into the window rectangle around it, zero does the
        // reverse, and the two are exact opposites. With a bar 24 high, top is 26, and a window of
        // 0, 0, 200, 100 gives the display area 2, 26, 198, 98.
        if (w) {
            r->left -= 2;
            r->right += 2;
            r->top -= top;
            r->bottom += 2;
        } else {
            r->left += 2;
            r->right -= 2;
            r->top += top;
            r->bottom -= 2;
        }
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

// ---- Tree view --------------------------------------------------------------------------------

// The tree scrolls sideways: its one column is as wide as its widest shown item (the item's
// indentation, picture and text), and never narrower than the view, so a selected row is marked
// across the whole view. A name is never cut: what does not fit is reached with the scroll bar.
class TreeView : public QTreeWidget
{
public:
    explicit TreeView(QWidget* parent) : QTreeWidget(parent)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        // Stretching would tie the column to the view's width. Sized by its contents instead, it
        // asks sizeHintForColumn below and can grow wider than the view, which makes the scroll
        // bar appear.
        header()->setStretchLastSection(false);
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setTextElideMode(Qt::ElideNone);
    }

    int sizeHintForColumn(int column) const override
    {
        // In a view 300 wide, a widest item of 120 gives a column of 300, and one of 450 gives 450
        // with a scroll bar.
        return std::max(QTreeWidget::sizeHintForColumn(column), viewport()->width());
    }

    // Brings the item into view: its row, and sideways its picture and name (the name's end when
    // both fit, else its start), so a folder deep in a chain is not left off to the right. A view
    // not shown yet has no layout to scroll: it does so once it shows.
    void ShowItem(QTreeWidgetItem* item)
    {
        // Kept as a persistent index instead of a pointer: if the item is deleted before the view
        // shows, the index turns invalid and showPending does nothing. A null item drops an
        // earlier request.
        m_shown = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
        if (isVisible())
            showPending();
    }

protected:
    bool viewportEvent(QEvent* event) override
    {
        // The view grows or shrinks (a scroll bar comes or goes): the column follows.
        if (event->type() == QEvent::Resize)
            header()->resizeSections(QHeaderView::ResizeToContents);
        return QTreeWidget::viewportEvent(event);
    }

    // The base class goes first; then a request made while the tree was hidden is carried out.
    void showEvent(QShowEvent* event) override
    {
        QTreeWidget::showEvent(event);
        showPending();
    }

private:
    // Carries out the request left by ShowItem, once. The work has a fixed order: lay out the
    // items, size the column, update the scroll bars, scroll to the row, and only then correct the
    // sideways position, since that needs the final range.
    void showPending()
    {
        if (!m_shown.isValid())
            return;
        QTreeWidgetItem* item = itemFromIndex(m_shown);
        // Cleared before the layout work starts, so a later show event does not scroll again after
        // the user has moved the view.
        m_shown = QPersistentModelIndex();
        if (!item)
            return;
        // Qt postpones the layout after items were inserted or opened; positions read before it is
        // done would be out of date.
        executeDelayedItemsLayout();
        header()->resizeSections(QHeaderView::ResizeToContents);
        updateGeometries();
        scrollToItem(item);
        QScrollBar* sideways = horizontalScrollBar();
        // Read after scrollToItem, which may have moved the bar itself.
        const int offset = sideways->value();
        // The item's cell starts after its indentation; its picture and name, with their margins,
        // fill the start of it.
        const QModelIndex index = indexFromItem(item);
        // visualRect is relative to the visible part; adding the offset gives a position in the
        // whole column that does not change while scrolling.
        const int left = visualRect(index).left() + offset;
        const int right = left + sizeHintForIndex(index).width();
        const int width = viewport()->width();
        // Example with a view 200 wide and offset 0: an item from 180 to 300 ends past the view,
        // so wanted becomes 300 - 200 = 100 and all of it shows. An item from 180 to 450 would
        // give 250, which hides its start, so the second test brings it back to 180.
        int wanted = offset;
        if (right - offset > width)
            wanted = right - width;
        if (left < wanted)
            wanted = left;
        sideways->setValue(std::clamp(wanted, sideways->minimum(), sideways->maximum()));
    }

    // The item still to be brought into view; invalid when nothing is pending.
    QPersistentModelIndex m_shown;
};

// TVS_LINESATROOT decides whether top-level items get an expand arrow. The selection is limited to
// one item, matching the single caret item the tree wrapper works with.
QWidget* makeTree(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* tree = new TreeView(parent);
    tree->setRootIsDecorated((cs.style & TVS_LINESATROOT) != 0);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click opens or closes the item only when its owner leaves NM_DBLCLK unanswered
    // (TreeProc): an owner that answers it has already put the item as it must stay.
    tree->setExpandsOnDoubleClick(false);
    return tree;
}

// An HTREEITEM is the item's address in disguise, so it is valid as long as the item lives.
// TVI_ROOT and the other special handles are no addresses and must be sorted out before toItem's
// result is used.
HTREEITEM toHandle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
QTreeWidgetItem* toItem(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }

// Describes an item for a notification. item may be null, as when there was no current item
// before; then only the handle, null, and the mask are filled in.
void fillTvItem(TVITEM& tv, QTreeWidgetItem* item)
{
    tv.hItem = toHandle(item);
    tv.mask = 0x4 | 0x8; // TVIF_PARAM | TVIF_STATE
    if (item) {
        tv.lParam = LPARAM(item->data(0, Qt::UserRole).value<qlonglong>());
        tv.state = (item->isSelected() ? TVIS_SELECTED : 0) | (item->isExpanded() ? TVIS_EXPANDED : 0);
    }
}

// Works in three stages: connect the signals at WM_CREATE, answer the tree messages through
// CTreeCtrl, and leave the rest to DefWindowProc. WM_CREATE also goes on to the default handling
// after the connections are made.
LRESULT TreeProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* tree = widgetOf<QTreeWidget>(h);
    if (tree && m == WM_CREATE) {
        QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [h](QTreeWidgetItem* now, QTreeWidgetItem* before) {
            if (!IsWindow(h))
                return;
            NMTREEVIEW nm;
            // Program changes are reported too, unlike in the list box, but as TVC_UNKNOWN.
            // Whatever happens outside a guard, keyboard moves included, counts as TVC_BYMOUSE.
            nm.action = g_programmatic ? TVC_UNKNOWN : TVC_BYMOUSE;
            fillTvItem(nm.itemOld, before);
            fillTvItem(nm.itemNew, now);
            nm.hdr.code = TVN_SELCHANGED;
            notify(h, &nm.hdr);
        });
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [h](QTreeWidgetItem* item) {
            if (!IsWindow(h))
                return;
            NMTREEVIEW nm;
            nm.action = TVE_EXPAND;
            fillTvItem(nm.itemNew, item);
            nm.hdr.code = TVN_ITEMEXPANDED;
            notify(h, &nm.hdr);
        });
        QObject::connect(tree, &QTreeWidget::itemClicked, tree, [h] {
            NMHDR nm;
            nm.code = NM_CLICK;
            if (IsWindow(h))
                notify(h, &nm);
        });
        QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [h, tree](QTreeWidgetItem* item) {
            if (!IsWindow(h))
                return;
            // The owner may remove items, this one among them, while it handles the click.
            const QPersistentModelIndex index(tree->indexFromItem(item));
            NMHDR nm;
            nm.code = NM_DBLCLK;
            // A non-zero answer means the owner dealt with the double click. The other two tests
            // cover a window or an item that was removed by the handler; the item pointer must not
            // be used after notify, which is why the index is asked.
            if (notify(h, &nm) != 0 || !IsWindow(h) || !index.isValid())
                return;
            // The item is fetched again from the index, and one without children has nothing to
            // open or close.
            if (QTreeWidgetItem* clicked = tree->itemFromIndex(index); clicked && clicked->childCount() > 0)
                clicked->setExpanded(!clicked->isExpanded());
        });
    }
    // Messages from this range are answered inside the block and do not reach DefWindowProc; those
    // without a case of their own return 0.
    if (tree && m >= TVM_INSERTITEM && m <= TVM_SETTEXTCOLOR) {
        // The messages of the tree control go to the same code as the wrapper's calls.
        struct View : CTreeCtrl
        {
            // Borrows the window handle for the length of one message.
            explicit View(HWND hwnd) { m_hWnd = hwnd; }
            // Lets go of the handle before the base class destructor runs, so that it finds no
            // window attached to this temporary object.
            ~View() override { m_hWnd = nullptr; }
        } view(h);
        switch (m) {
        case TVM_INSERTITEM: {
            auto* ins = reinterpret_cast<TVINSERTSTRUCT*>(l);
            if (!ins)
                return 0;
            // Missing values get defaults: an empty text, the root as parent and the end of the
            // list as position. Data and pictures are then set on the new item as far as the mask
            // names them.
            HTREEITEM item = view.InsertItem((ins->item.mask & TVIF_TEXT) && ins->item.pszText ? ins->item.pszText : "",
                                             ins->hParent ? ins->hParent : TVI_ROOT,
                                             ins->hInsertAfter ? ins->hInsertAfter : TVI_LAST);
            if (ins->item.mask & TVIF_PARAM)
                view.SetItemData(item, DWORD_PTR(ins->item.lParam));
            if (ins->item.mask & TVIF_IMAGE)
                view.SetItemImage(item, ins->item.iImage, ins->item.iSelectedImage);
            return LRESULT(item);
        }
        case TVM_DELETEITEM: return view.DeleteItem(reinterpret_cast<HTREEITEM>(l));
        case TVM_EXPAND: return view.Expand(reinterpret_cast<HTREEITEM>(l), UINT(w));
        case TVM_GETCOUNT: return view.GetCount();
        case TVM_GETNEXTITEM: return LRESULT(view.GetNextItem(reinterpret_cast<HTREEITEM>(l), UINT(w)));
        case TVM_SELECTITEM: return view.Select(reinterpret_cast<HTREEITEM>(l), UINT(w));
        case TVM_ENSUREVISIBLE: return view.EnsureVisible(reinterpret_cast<HTREEITEM>(l));
        case TVM_GETITEM:
        case TVM_SETITEM: {
            auto* item = reinterpret_cast<TVITEM*>(l);
            // Both messages find their item by the handle inside the structure, so it has to be
            // filled in even for a read.
            if (!item || !item->hItem)
                return FALSE;
            if (m == TVM_SETITEM) {
                if (item->mask & TVIF_TEXT)
                    view.SetItemText(item->hItem, item->pszText);
                if (item->mask & TVIF_PARAM)
                    view.SetItemData(item->hItem, DWORD_PTR(item->lParam));
                if (item->mask & TVIF_IMAGE)
                    view.SetItemImage(item->hItem, item->iImage, item->iSelectedImage);
                return TRUE;
            }
            if ((item->mask & TVIF_TEXT) && item->pszText)
                copyOut(view.GetItemText(item->hItem).ToQString(), LPARAM(item->pszText), item->cchTextMax);
            if (item->mask & TVIF_PARAM)
                item->lParam = LPARAM(view.GetItemData(item->hItem));
            // A state mask of zero is taken as a request for the whole state.
            if (item->mask & TVIF_STATE)
                item->state = view.GetItemState(item->hItem, item->stateMask ? item->stateMask : ~0u);
            return TRUE;
        }
        case TVM_SETBKCOLOR:
        case TVM_SETTEXTCOLOR: {
            const auto role = m == TVM_SETBKCOLOR ? QPalette::Base : QPalette::Text;
            QPalette p = tree->palette();
            // The old colour is kept for the return value. For the text role the arrows' colour is
            // changed as well, but it is not reported.
            const QColor old = p.color(role);
            const auto c = COLORREF(l);
            p.setColor(role, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
            // The expand arrows are drawn in the window-text colour: they follow the items' text,
            // or a tree on a light background inside a dark dialog shows them light on light.
            if (m == TVM_SETTEXTCOLOR)
                p.setColor(QPalette::WindowText, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
            tree->setPalette(p);
            return LRESULT(RGB(old.red(), old.green(), old.blue()));
        }
        default: return 0;
        }
    }
    if (m == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return DefWindowProc(h, m, w, l);
}

// ---- List view --------------------------------------------------------------------------------

struct ListViewState : ControlState
{
    // The LVS_EX bits last set with SetExtendedStyle. InsertItem looks at them to decide whether a
    // new row gets a check box.
    DWORD extendedStyle = 0;
    // Row numbers that were selected when the last change was reported. They are positions, so
    // inserting and deleting rows must shift them.
    std::vector<int> selectedBefore;
    CHeaderCtrl header; // the window object GetHeaderCtrl hands out
};

// A list view is a QTreeWidget used as a flat table: its rows are top-level items, and the expand
// marks are off. It starts without columns; InsertColumn adds them.
QWidget* makeListView(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* list = new FocusFramedView<QTreeWidget>(parent);
    list->setRootIsDecorated(false);
    list->setColumnCount(0);
    list->setHeaderHidden((cs.style & LVS_NOCOLUMNHEADER) != 0);
    list->setSelectionMode((cs.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(false);
    return list;
}

LRESULT ListViewProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    auto* list = widgetOf<QTreeWidget>(h);
    auto* wo = winlayer::Get(h);
    if (list && wo && m == WM_CREATE) {
        // Created before the signal is connected, because the handler below casts control without
        // creating it. The wrappers that need this state test for it first.
        wo->control = std::make_unique<ListViewState>();
        // Qt says that the selection changed but not where, so the rows are compared with those
        // noted last time. g_programmatic is not consulted: a selection made through SetItemState
        // is reported as well.
        QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [h, list] {
            auto* w2 = winlayer::Get(h);
            if (!w2)
                return;
            auto* st = static_cast<ListViewState*>(w2->control.get());
            std::vector<int> now;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->isSelected())
                    now.push_back(i);
            const auto before = st->selectedBefore;
            // The note is renewed before the parent is told. Its handler may change the selection
            // and bring this code in again, which must then compare with the present rows.
            st->selectedBefore = now;
            auto report = [&](int item, UINT oldState, UINT newState) {
                NMLISTVIEW nm;
                nm.hdr.code = LVN_ITEMCHANGED;
                nm.iItem = item;
                nm.uOldState = oldState;
                nm.uNewState = newState;
                nm.uChanged = LVIF_STATE;
                // The row may be gone by now, in which case topLevelItem returns null and lParam
                // is left as it was.
                if (QTreeWidgetItem* it = list->topLevelItem(item))
                    nm.lParam = LPARAM(it->data(0, Qt::UserRole).value<qlonglong>());
                notify(h, &nm.hdr);
            };
            // Rows that lost the selection are reported first, then those that gained it. From {1,
            // 3} to {3, 4} row 1 is reported as deselected and row 4 as selected; row 3 is not
            // mentioned. The window is checked before each report because a handler may close it.
            for (int i : before)
                if (std::find(now.begin(), now.end(), i) == now.end() && IsWindow(h))
                    report(i, LVIS_SELECTED, 0);
            for (int i : now)
                if (std::find(before.begin(), before.end(), i) == before.end() && IsWindow(h))
                    report(i, 0, LVIS_SELECTED);
        });
        QObject::connect(list, &QTreeWidget::itemClicked, list, [h] {
            NMHDR nm;
            nm.code = NM_CLICK;
            if (IsWindow(h))
                notify(h, &nm);
        });
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, list, [h] {
            NMHDR nm;
            nm.code = NM_DBLCLK;
            if (IsWindow(h))
                notify(h, &nm);
        });
    }
    if (m == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return DefWindowProc(h, m, w, l);
}

// ---- Rich edit --------------------------------------------------------------------------------

QWidget* makeRichEdit(const CREATESTRUCT& cs, QWidget* parent)
{
    // A QTextEdit used for plain text: pasted formatting is dropped and the start text is not read
    // as markup.
    auto* edit = new QTextEdit(parent);
    edit->setAcceptRichText(false);
    edit->setPlainText(qs(cs.lpszName));
    setLinesReadOnly(edit, cs.style & ES_READONLY);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

// Ties each Win32 class name to its window procedure and its widget maker. A window of one of
// these classes needs both, so the registration has to come before the first control is created.
void RegisterStandardControlClasses()
{
    auto reg = [](const char* name, WNDPROC proc, std::function<QWidget*(const CREATESTRUCT&, QWidget*)> make) {
        WindowClassInfo info;
        info.name = name;
        info.proc = proc;
        info.makeWidget = std::move(make);
        RegisterWindowClass(info);
    };
    reg("Static", &StaticProc, &makeStatic);
    reg("Button", &ButtonProc, &makeButton);
    reg("Edit", &EditProc, &makeEdit);
    reg("ComboBox", &ComboProc, &makeCombo);
    reg("ListBox", &ListBoxProc, &makeListBox);
    reg("msctls_progress32", &ProgressProc, &makeProgress);
    reg("msctls_trackbar32", &TrackbarProc, &makeTrackbar);
    reg("SysTabControl32", &TabProc, [](const CREATESTRUCT&, QWidget* parent) { return new TabControlWidget(parent); });
    reg("SysTreeView32", &TreeProc, &makeTree);
    reg("SysListView32", &ListViewProc, &makeListView);
    // The RichEdit names share one maker, and EditProc handles them through its QTextEdit
    // branches.
    for (const char* name : {"RichEdit20A", "RichEdit20W", "RICHEDIT50W", "RichEdit"})
        reg(name, &EditProc, &makeRichEdit);
}

// ---- Wrappers ---------------------------------------------------------------------------------

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The owner-draw request went to the parent and comes back here, so the button class paints
    // itself in DrawItem. The TRUE result marks it as handled; other messages go to the base
    // class.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result)
            *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    // Goes through the pointers because the message's return value holds only 16 bits for each
    // end.
    SendMessage(EM_GETSEL, WPARAM(&s), LPARAM(&e));
    start = int(s);
    end = int(e);
}

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    DWORD s = 0, e = 0;
    // The same message as for CEdit, since rich edit windows use the same procedure; only the type
    // handed back differs.
    SendMessage(EM_GETSEL, WPARAM(&s), LPARAM(&e));
    start = long(s);
    end = long(e);
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL useSystemColor, COLORREF color)
{
    auto* edit = qobject_cast<QTextEdit*>(GetWidget());
    if (!edit)
        return 0;
    QPalette p = edit->palette();
    const QColor old = p.color(QPalette::Base);
    // With useSystemColor the colour argument is ignored and white is used. The background before
    // the change is returned.
    p.setColor(QPalette::Base, useSystemColor ? QColor(Qt::white) : QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    edit->setPalette(p);
    return RGB(old.red(), old.green(), old.blue());
}

// Attaches another picture list and rebuilds the icon of each item from the image index stored
// with it. A null list removes the icons. The list is not copied, so it must stay alive while it
// is attached; the former one is returned to the caller.
CImageList* CComboBoxEx::SetImageList(CImageList* images)
{
    CImageList* old = m_images;
    m_images = images;
    if (auto* combo = qobject_cast<QComboBox*>(GetWidget()))
        for (int i = 0; i < combo->count(); ++i) {
            const QPixmap* picture = m_images ? m_images->GetPixmap(GetItemImage(i)) : nullptr;
            combo->setItemIcon(i, picture ? QIcon(*picture) : QIcon());
        }
    return old;
}

int CComboBoxEx::InsertItem(int index, LPCTSTR text, int image)
{
    // The position actually used can differ from index, for instance when -1 appends, so
    // everything after this works with the returned one.
    const int at = InsertString(index, text);
    if (at < 0)
        return at;
    if (auto* combo = qobject_cast<QComboBox*>(GetWidget())) {
        // The image index is stored even without a picture list, so a later SetImageList can still
        // find the picture.
        combo->setItemData(at, image, Qt::UserRole + 1);
        const QPixmap* picture = m_images ? m_images->GetPixmap(image) : nullptr;
        combo->setItemIcon(at, picture ? QIcon(*picture) : QIcon());
    }
    return at;
}

// Returns -1 for a bad index or an item inserted without an image, and GetPixmap turns -1 into "no
// picture".
int CComboBoxEx::GetItemImage(int index) const
{
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo || index < 0 || index >= combo->count())
        return -1;
    const QVariant image = combo->itemData(index, Qt::UserRole + 1);
    return image.isValid() ? image.toInt() : -1;
}

void CComboBox::GetLBText(int index, CString& text) const
{
    const int n = GetLBTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    // One byte more than the length, because the message writes a terminator. The resize
    // afterwards drops it, so the CString gets the text alone.
    std::string buffer(std::size_t(n) + 1, '\0');
    GetLBText(index, buffer.data());
    buffer.resize(std::size_t(n));
    text = CString(buffer);
}

void CListBox::GetText(int index, CString& text) const
{
    const int n = GetTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    // The same two steps as in CComboBox::GetLBText: ask for the length, then read into a buffer
    // with room for the terminator. A bad index gives an empty text.
    std::string buffer(std::size_t(n) + 1, '\0');
    GetText(index, buffer.data());
    buffer.resize(std::size_t(n));
    text = CString(buffer);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    // The zeros are what the caller gets if no progress bar answers the message.
    int range[2] = {0, 0};
    SendMessage(PBM_GETRANGE, 0, LPARAM(range));
    lower = range[0];
    upper = range[1];
}

int CTabCtrl::InsertItem(int index, LPCTSTR text)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    // pszText is a writable pointer, so the text is copied into a buffer of our own. TabProc
    // converts it during the call, so the buffer need not live longer.
    std::string copy(text ? text : "");
    item.pszText = copy.data();
    return InsertItem(index, &item);
}

// The pictures are held in a vector on the heap that belongs to this object from construction to
// destruction, so the other methods use it without a null test.
CImageList::CImageList() : m_images(new std::vector<QPixmap>) {}
CImageList::~CImageList() { delete m_images; }
// Sets the picture size and empties the list. initial only reserves memory; it does not create
// pictures, and a negative value counts as 0.
BOOL CImageList::Create(int cx, int cy, UINT, int initial, int)
{
    m_cx = cx;
    m_cy = cy;
    m_images->clear();
    m_images->reserve(std::size_t(std::max(initial, 0)));
    return TRUE;
}
// Appends one picture as it is, without scaling it to the list's size, and returns its index.
int CImageList::Add(const QPixmap& picture)
{
    m_images->push_back(picture);
    return int(m_images->size()) - 1;
}
// Loads a strip of pictures side by side and cuts it up. The height comes from the bitmap, and the
// number reserved from the widths: a strip of 64 with cx 16 makes room for four. It fails if the
// bitmap cannot be loaded or gives no complete picture.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId))
        return FALSE;
    const QImage image = bitmap.Image();
    Create(cx, image.height(), 0, cx > 0 ? image.width() / cx : 1, grow);
    return Add(&bitmap, mask) >= 0;
}
// Makes the mask colour transparent, cuts the strip into pictures of the list's width and returns
// the index of the first one, or -1 if none was added.
int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    if (!bitmap)
        return -1;
    // In this format a pixel is one QRgb with an alpha channel, which the loop below needs in
    // order to read and clear it.
    QImage image = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return -1;
    // qRgb gives an opaque colour, so the loop sets a pixel's alpha bits before comparing and
    // matches on the colour alone. A match is set to 0, which is fully transparent.
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    // A list without a size takes it from the first bitmap, which then counts as a single picture.
    const int width = m_cx > 0 ? m_cx : image.width();
    if (m_cx <= 0)
        m_cx = width;
    if (m_cy <= 0)
        m_cy = image.height();
    int first = -1;
    // Only complete pictures are taken: a strip of 40 with width 16 gives those at 0 and 16, and
    // the last 8 pixels are dropped.
    for (int x = 0; x + width <= image.width(); x += width) {
        const int index = Add(QPixmap::fromImage(image.copy(x, 0, width, image.height())));
        if (first < 0)
            first = index;
    }
    return first;
}
int CImageList::GetImageCount() const { return int(m_images->size()); }
// The pointer leads into the vector, so it is good only until a picture is added or removed;
// callers copy it into an icon at once. An index outside the list gives null.
const QPixmap* CImageList::GetPixmap(int index) const
{
    return (index >= 0 && index < GetImageCount()) ? &(*m_images)[std::size_t(index)] : nullptr;
}
BOOL CImageList::DeleteImageList()
{
    m_images->clear();
    return TRUE;
}
BOOL CImageList::Remove(int index)
{
    // -1 removes all pictures. Removing a single one moves the later ones down by one, so image
    // numbers noted for them elsewhere no longer fit.
    if (index == -1) {
        m_images->clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    m_images->erase(m_images->begin() + index);
    return TRUE;
}

namespace {
// Tree and list view wrappers both stand on a QTreeWidget and share this lookup. It gives null
// when the window has another widget, and the methods test for that.
QTreeWidget* treeOf(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }
// A missing list or a bad index gives an empty icon, which clears the item's picture.
QIcon iconOf(CImageList* list, int index)
{
    const QPixmap* p = list ? list->GetPixmap(index) : nullptr;
    return p ? QIcon(*p) : QIcon();
}
} // namespace

// Works out the position among the siblings and returns the new item's handle. parent null or
// TVI_ROOT means the top level; after may be TVI_FIRST, TVI_LAST, TVI_SORT, null or an existing
// sibling.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after)
{
    QTreeWidget* tree = treeOf(this);
    if (!tree)
        return nullptr;
    Programmatic guard;
    auto* item = new QTreeWidgetItem(QStringList(qs(text)));
    QTreeWidgetItem* parentItem = (parent == TVI_ROOT || !parent) ? nullptr : toItem(parent);
    const int count = parentItem ? parentItem->childCount() : tree->topLevelItemCount();
    int at = count;
    if (after == TVI_FIRST)
        at = 0;
    else if (after == TVI_SORT) {
        // Walks past the siblings that sort before or equal to the new text, ignoring case. This
        // assumes that they are in order already.
        at = 0;
        while (at < count) {
            QTreeWidgetItem* sib = parentItem ? parentItem->child(at) : tree->topLevelItem(at);
            if (sib->text(0).compare(qs(text), Qt::CaseInsensitive) > 0)
                break;
            ++at;
        }
    } else if (after != TVI_LAST && after) {
        // Goes right behind the given sibling; if that item is not a child of this parent, the new
        // one goes to the end.
        QTreeWidgetItem* prev = toItem(after);
        const int i = parentItem ? parentItem->indexOfChild(prev) : tree->indexOfTopLevelItem(prev);
        at = i >= 0 ? i + 1 : count;
    }
    // The item was created without an owner; from here on the parent item or the tree owns and
    // deletes it.
    if (parentItem)
        parentItem->insertChild(at, item);
    else
        tree->insertTopLevelItem(at, item);
    return toHandle(item);
}

// If the insert fails the handle is null, and SetItemImage then does nothing.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    HTREEITEM item = InsertItem(text, parent, after);
    SetItemImage(item, image, selectedImage);
    return item;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (item == TVI_ROOT)
        return DeleteAllItems();
    if (!treeOf(this) || !item)
        return FALSE;
    // Deleting a QTreeWidgetItem also takes it out of the tree and deletes its children, so the
    // handles of the whole branch are dead afterwards.
    delete toItem(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* tree = treeOf(this);
    if (!tree)
        return FALSE;
    tree->clear();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const
{
    QTreeWidget* tree = treeOf(this);
    if (!tree)
        return nullptr;
    // TVI_ROOT is a special value and not an item, so it is turned into null; the cases below read
    // null as "the root" or as "no item".
    QTreeWidgetItem* item = (h == TVI_ROOT) ? nullptr : toItem(h);
    switch (code) {
    case TVGN_ROOT: return toHandle(tree->topLevelItem(0));
    case TVGN_CARET: return toHandle(tree->currentItem());
    case TVGN_CHILD:
        // The first child of the root is the first top-level item.
        if (!item)
            return toHandle(tree->topLevelItem(0));
        return toHandle(item->child(0));
    case TVGN_PARENT: return item ? toHandle(item->parent()) : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!item)
            return nullptr;
        QTreeWidgetItem* parent = item->parent();
        // A top-level item has no parent item, so its position comes from the tree itself.
        const int i = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        const int j = code == TVGN_NEXT ? i + 1 : i - 1;
        // Only the step before the first sibling needs a test; after the last one child and
        // topLevelItem return null themselves.
        if (j < 0)
            return nullptr;
        return toHandle(parent ? parent->child(j) : tree->topLevelItem(j));
    }
    default: return nullptr;
    }
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code)
{
    QTreeWidget* tree = treeOf(this);
    if (!tree)
        return FALSE;
    // This code only scrolls the item to the top and leaves the selection alone. Other codes are
    // treated as a request to select.
    if (code == TVGN_FIRSTVISIBLE) {
        if (!item)
            return FALSE;
        tree->scrollToItem(toItem(item), QAbstractItemView::PositionAtTop);
        return TRUE;
    }
    return SelectItem(item);
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    QTreeWidget* tree = treeOf(this);
    if (!tree)
        return FALSE;
    // The parent is still notified of the new current item, but the guard makes TreeProc report
    // TVC_UNKNOWN, so it can tell this from a user's choice. A null item leaves the tree without a
    // current one.
    Programmatic guard;
    tree->setCurrentItem(toItem(item));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!item || !treeOf(this))
        return FALSE;
    QTreeWidgetItem* it = toItem(item);
    // TVE_EXPAND opens, TVE_TOGGLE flips the present state, and any other code closes the item.
    it->setExpanded(code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded()));
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    QTreeWidget* tree = treeOf(this);
    if (!tree || !item)
        return FALSE;
    // TreeView also scrolls sideways and can wait until it is shown; a different QTreeWidget gets
    // Qt's own scrolling.
    if (auto* view = dynamic_cast<TreeView*>(tree))
        view->ShowItem(toItem(item));
    else
        tree->scrollToItem(toItem(item));
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const { return item ? CString(toItem(item)->text(0)) : CString(); }

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text)
{
    if (!item)
        return FALSE;
    toItem(item)->setText(0, qs(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    // Reads the role that SetItemData writes and fillTvItem puts into notifications. An item
    // without data gives 0.
    return item ? DWORD_PTR(toItem(item)->data(0, Qt::UserRole).value<qlonglong>()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!item)
        return FALSE;
    // Qt::UserRole holds the program's value, and the two roles after it hold the image numbers
    // set by SetItemImage.
    toItem(item)->setData(0, Qt::UserRole, QVariant::fromValue(qlonglong(data)));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    if (!item)
        return 0;
    QTreeWidgetItem* it = toItem(item);
    // Builds the two states this tree knows and cuts them down to those asked for.
    return ((it->isSelected() ? TVIS_SELECTED : 0) | (it->isExpanded() ? TVIS_EXPANDED : 0)) & mask;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!item)
        return FALSE;
    QTreeWidgetItem* it = toItem(item);
    // The numbers are stored even without an image list, so GetItemImage can return them. The icon
    // is made only if a list is attached at this moment, and SetImageList does not go over
    // existing items, so attach the list first.
    it->setData(0, Qt::UserRole + 1, image);
    it->setData(0, Qt::UserRole + 2, selectedImage);
    if (auto* list = reinterpret_cast<CImageList*>(GetProp(m_hWnd, "ImageList"))) {
        // The selected item shows its selected picture (the icon's Selected mode).
        QIcon icon = iconOf(list, image);
        if (const QPixmap* selected = list->GetPixmap(selectedImage); selected && !icon.isNull())
            icon.addPixmap(*selected, QIcon::Selected);
        it->setIcon(0, icon);
    }
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!item)
        return FALSE;
    QTreeWidgetItem* it = toItem(item);
    // An item that was given no image reports 0 for both numbers.
    image = it->data(0, Qt::UserRole + 1).isValid() ? it->data(0, Qt::UserRole + 1).toInt() : 0;
    selectedImage = it->data(0, Qt::UserRole + 2).isValid() ? it->data(0, Qt::UserRole + 2).toInt() : 0;
    return TRUE;
}

CImageList* CTreeCtrl::GetImageList(int) const
{
    return reinterpret_cast<CImageList*>(GetProp(m_hWnd, "ImageList"));
}

UINT CTreeCtrl::GetCount() const
{
    QTreeWidget* tree = treeOf(this);
    if (!tree)
        return 0;
    UINT n = 0;
    // Counts the items of all levels, including those inside closed branches.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int)
{
    auto* old = reinterpret_cast<CImageList*>(GetProp(m_hWnd, "ImageList"));
    // Only the pointer is stored, so the list has to outlive its use here. The former one goes
    // back to the caller.
    SetProp(m_hWnd, "ImageList", list);
    // The icon size follows the list, otherwise Qt would fit the pictures to its own default size.
    if (QTreeWidget* tree = treeOf(this); tree && list)
        tree->setIconSize(QSize(list->m_cx, list->m_cy));
    return old;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    QTreeWidget* tree = treeOf(this);
    if (flags)
        *flags = 0;
    if (!tree)
        return nullptr;
    // The point is relative to the control, but itemAt wants it relative to the viewport, which
    // can start further in because of a frame.
    const QPoint p = tree->viewport()->mapFrom(tree, QPoint(point.x, point.y));
    return toHandle(tree->itemAt(p));
}

int CHeaderCtrl::GetItemCount() const
{
    // GetHeaderCtrl gives the header object the list view's own window handle, so the columns can
    // be counted on the list widget.
    auto* list = qobject_cast<QTreeWidget*>(GetWindowWidget(m_hWnd));
    return list ? list->columnCount() : -1;
}

// Adds a column at any position and keeps the existing titles and texts with their old columns.
// Returns the position used, or -1 without a list widget.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int)
{
    QTreeWidget* list = treeOf(this);
    if (!list)
        return -1;
    const int count = list->columnCount();
    // A column number outside the table is moved to the nearest end.
    const int at = std::clamp(column, 0, count);
    // The titles are collected before the table grows and set again afterwards in one go, with the
    // new one in its place.
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << list->headerItem()->text(i);
    labels.insert(at, qs(heading));
    list->setColumnCount(count + 1);
    // Existing rows move their texts right of the new column.
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        // Copies from right to left so that no text is overwritten before it has moved. With two
        // columns and at = 1, the text of column 1 goes to column 2, and then column 1 is emptied.
        for (int c = count; c > at; --c)
            item->setText(c, item->text(c - 1));
        item->setText(at, QString());
    }
    list->setHeaderLabels(labels);
    const Qt::Alignment align = format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    list->headerItem()->setTextAlignment(at, align | Qt::AlignVCenter);
    // The alignment is noted on the widget under a name such as "align1", where InsertItem finds
    // it for rows added later.
    list->setProperty(QStringLiteral("align%1").arg(at).toUtf8().constData(), int(align));
    // A negative width means none was given, and the column keeps Qt's default.
    if (width >= 0)
        list->setColumnWidth(at, width);
    return at;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    QTreeWidget* list = treeOf(this);
    if (!list || column < 0 || column >= list->columnCount())
        return FALSE;
    const int count = list->columnCount();
    QStringList labels;
    for (int i = 0; i < count; ++i)
        if (i != column)
            labels << list->headerItem()->text(i);
    // The texts move left over the deleted column before the table shrinks; shrinking first would
    // cut off the last one.
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        for (int c = column; c + 1 < count; ++c)
            item->setText(c, item->text(c + 1));
    }
    list->setColumnCount(count - 1);
    list->setHeaderLabels(labels);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    QTreeWidget* list = treeOf(this);
    return list ? list->columnWidth(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    QTreeWidget* list = treeOf(this);
    if (!list)
        return FALSE;
    // Negative values are the Win32 requests for automatic width and are answered by fitting the
    // column to its contents.
    if (width < 0)
        list->resizeColumnToContents(column);
    else
        list->setColumnWidth(column, width);
    return TRUE;
}

// Adds a row and returns its position. The overloads with an image or an LVITEM build on this one,
// so the upkeep of the noted selection is done here for all of them.
int CListCtrl::InsertItem(int index, LPCTSTR text)
{
    QTreeWidget* list = treeOf(this);
    if (!list)
        return -1;
    Programmatic guard;
    // An index past the end appends: 99 in a list of three rows becomes 3.
    const int at = std::clamp(index, 0, list->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, qs(text));
    for (int c = 0; c < list->columnCount(); ++c) {
        const QVariant a = list->property(QStringLiteral("align%1").arg(c).toUtf8().constData());
        if (a.isValid())
            item->setTextAlignment(c, Qt::Alignment(a.toInt()) | Qt::AlignVCenter);
    }
    // The box is given before the row goes in; a row without a check state would show none.
    if (auto* wo = winlayer::Get(m_hWnd); wo && wo->control)
        if (static_cast<ListViewState*>(wo->control.get())->extendedStyle & LVS_EX_CHECKBOXES)
            item->setCheckState(0, Qt::Unchecked);
    list->insertTopLevelItem(at, item);
    if (auto* wo = winlayer::Get(m_hWnd); wo && wo->control) {
        // Rows from the insert position on have moved down, so their noted numbers move too. With
        // {2} noted and an insert at 1 the note becomes {3}; otherwise the next change would be
        // reported for rows whose selection did not change.
        auto& sel = static_cast<ListViewState*>(wo->control.get())->selectedBefore;
        for (int& i : sel)
            if (i >= at)
                ++i;
    }
    return at;
}

int CListCtrl::InsertItem(int index, LPCTSTR text, int image)
{
    const int at = InsertItem(index, text);
    if (QTreeWidget* list = treeOf(this); list && at >= 0)
        if (auto* images = reinterpret_cast<CImageList*>(GetProp(m_hWnd, "ImageList")))
            list->topLevelItem(at)->setIcon(0, iconOf(images, image));
    return at;
}

int CListCtrl::InsertItem(const LVITEM* item)
{
    // A negative row is refused here, although the plain overload would move it to the front.
    if (!item || item->iItem < 0)
        return -1;
    const int at = (item->mask & LVIF_IMAGE) ? InsertItem(item->iItem, (item->mask & LVIF_TEXT) ? item->pszText : "", item->iImage)
                                             : InsertItem(item->iItem, (item->mask & LVIF_TEXT) ? item->pszText : "");
    // The data is set before the state on purpose: selecting the row sends LVN_ITEMCHANGED, which
    // carries this value as lParam.
    if (at >= 0 && (item->mask & LVIF_PARAM))
        SetItemData(at, DWORD_PTR(item->lParam));
    if (at >= 0 && (item->mask & LVIF_STATE))
        SetItemState(at, item->state, item->stateMask);
    return at;
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    QTreeWidget* list = treeOf(this);
    if (!list || !item || item->iItem < 0 || item->iItem >= list->topLevelItemCount())
        return FALSE;
    // A bad column ends the call before data, state or picture are touched. Data and state belong
    // to the row, whatever iSubItem says.
    if ((item->mask & LVIF_TEXT) && !SetItemText(item->iItem, item->iSubItem, item->pszText))
        return FALSE;
    if (item->mask & LVIF_PARAM)
        SetItemData(item->iItem, DWORD_PTR(item->lParam));
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    if (item->mask & LVIF_IMAGE)
        if (auto* images = reinterpret_cast<CImageList*>(GetProp(m_hWnd, "ImageList")))
            list->topLevelItem(item->iItem)->setIcon(item->iSubItem, iconOf(images, item->iImage));
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const
{
    QTreeWidget* list = treeOf(this);
    if (!list || !item || item->iItem < 0 || item->iItem >= list->topLevelItemCount())
        return FALSE;
    if ((item->mask & LVIF_TEXT) && item->pszText)
        copyOut(GetItemText(item->iItem, item->iSubItem).ToQString(), LPARAM(item->pszText), item->cchTextMax);
    if (item->mask & LVIF_PARAM)
        item->lParam = LPARAM(GetItemData(item->iItem));
    // Only the bits named in stateMask are returned, so a mask of 0 gives 0.
    if (item->mask & LVIF_STATE)
        item->state = GetItemState(item->iItem, item->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text)
{
    QTreeWidget* list = treeOf(this);
    // Column 0 is accepted even before a column has been inserted, so a row can have its text
    // first.
    if (!list || item < 0 || item >= list->topLevelItemCount() || subItem < 0 || subItem >= std::max(list->columnCount(), 1))
        return FALSE;
    list->topLevelItem(item)->setText(subItem, qs(text));
    return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return CString();
    return CString(list->topLevelItem(item)->text(subItem));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    list->topLevelItem(item)->setData(0, Qt::UserRole, QVariant::fromValue(qlonglong(data)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return 0;
    return DWORD_PTR(list->topLevelItem(item)->data(0, Qt::UserRole).value<qlonglong>());
}

BOOL CListCtrl::DeleteItem(int item)
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    Programmatic guard;
    // takeTopLevelItem hands the row over, so it is deleted here.
    delete list->takeTopLevelItem(item);
    if (auto* wo = winlayer::Get(m_hWnd); wo && wo->control) {
        auto& sel = static_cast<ListViewState*>(wo->control.get())->selectedBefore;
        // The deleted row is forgotten and the later ones move up: with {1, 4} noted and row 1
        // deleted, 1 is dropped and 4 becomes 3.
        sel.erase(std::remove(sel.begin(), sel.end(), item), sel.end());
        for (int& i : sel)
            if (i > item)
                --i;
    }
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* list = treeOf(this);
    if (!list)
        return FALSE;
    Programmatic guard;
    list->clear();
    // With no rows left the noted numbers would point at nothing, or at rows added later.
    if (auto* wo = winlayer::Get(m_hWnd); wo && wo->control)
        static_cast<ListViewState*>(wo->control.get())->selectedBefore.clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    QTreeWidget* list = treeOf(this);
    return list ? list->topLevelItemCount() : 0;
}

// Searches forward from the row after start, so -1 begins at row 0. When both flags are given, a
// row has to meet both; without them the next row is returned.
int CListCtrl::GetNextItem(int start, UINT flags) const
{
    QTreeWidget* list = treeOf(this);
    if (!list)
        return -1;
    for (int i = start + 1; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if ((flags & LVNI_SELECTED) && !item->isSelected())
            continue;
        if ((flags & LVNI_FOCUSED) && list->currentItem() != item)
            continue;
        return i;
    }
    return -1;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    QTreeWidget* list = treeOf(this);
    if (!list)
        return FALSE;
    auto apply = [&](QTreeWidgetItem* it) {
        if (mask & LVIS_SELECTED)
            it->setSelected((state & LVIS_SELECTED) != 0);
        // NoUpdate moves the focus without touching the selection, which the mask controls
        // separately. The focus can be given this way but not taken away.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            list->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    };
    // -1 applies the state to all rows.
    if (item == -1) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            apply(list->topLevelItem(i));
        return TRUE;
    }
    if (item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    apply(list->topLevelItem(item));
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return 0;
    QTreeWidgetItem* it = list->topLevelItem(item);
    return ((it->isSelected() ? LVIS_SELECTED : 0) | (list->currentItem() == it ? LVIS_FOCUSED : 0)) & mask;
}

UINT CListCtrl::GetSelectedCount() const
{
    QTreeWidget* list = treeOf(this);
    return list ? UINT(list->selectedItems().size()) : 0;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    // A POSITION holds the row number plus one, so that row 0 differs from null: row 0 gives 1,
    // and "none selected", -1, gives null.
    return reinterpret_cast<POSITION>(std::intptr_t(first + 1));
}

// Returns the row pos stands for and moves pos on to the next selected one. With rows 2 and 5
// selected, pos 3 returns 2 and becomes 6, then 6 returns 5 and becomes null. A null pos returns
// -1 and starts over at the first selected row, so a loop has to stop at null.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int item = int(reinterpret_cast<std::intptr_t>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(std::intptr_t(next + 1));
    return item;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL)
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    list->scrollToItem(list->topLevelItem(item));
    return TRUE;
}

// Replaces the whole set of extended styles and returns the former one; to add a style, the caller
// combines it with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    auto* wo = winlayer::Get(m_hWnd);
    QTreeWidget* list = treeOf(this);
    if (!wo || !list || !wo->control)
        return 0;
    auto* st = static_cast<ListViewState*>(wo->control.get());
    const DWORD old = st->extendedStyle;
    st->extendedStyle = style;
    // Rows that already have a check state keep it, and the others start unchecked. Rows added
    // later get theirs in InsertItem.
    if (style & LVS_EX_CHECKBOXES)
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::CheckStateRole).isNull())
                list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    auto* wo = winlayer::Get(m_hWnd);
    return (wo && wo->control) ? static_cast<ListViewState*>(wo->control.get())->extendedStyle : 0;
}

BOOL CListCtrl::GetCheck(int item) const
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    return list->topLevelItem(item)->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetCheck(int item, BOOL check)
{
    QTreeWidget* list = treeOf(this);
    if (!list || item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    list->topLevelItem(item)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int)
{
    auto* old = reinterpret_cast<CImageList*>(GetProp(m_hWnd, "ImageList"));
    SetProp(m_hWnd, "ImageList", images);
    if (QTreeWidget* list = treeOf(this); list && images)
        list->setIconSize(QSize(images->m_cx, images->m_cy));
    return old;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    auto* wo = winlayer::Get(m_hWnd);
    if (!wo || !wo->control)
        return nullptr;
    // The header object is part of the list view's state, so the pointer is valid as long as the
    // window and must not be deleted by the caller.
    CHeaderCtrl& header = static_cast<ListViewState*>(wo->control.get())->header;
    header.m_hWnd = m_hWnd;
    return &header;
}

namespace {
// Changes one colour of the list's palette and leaves the other roles as they are.
BOOL setListColor(QTreeWidget* list, QPalette::ColorRole role, COLORREF color)
{
    if (!list)
        return FALSE;
    QPalette p = list->palette();
    p.setColor(role, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    list->setPalette(p);
    return TRUE;
}
} // namespace

BOOL CListCtrl::SetBkColor(COLORREF color) { return setListColor(treeOf(this), QPalette::Base, color); }
BOOL CListCtrl::SetTextColor(COLORREF color) { return setListColor(treeOf(this), QPalette::Text, color); }
// The text background shares the palette role of SetBkColor, so the later of the two calls decides
// both.
BOOL CListCtrl::SetTextBkColor(COLORREF color) { return setListColor(treeOf(this), QPalette::Base, color); }

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    QTreeWidget* list = treeOf(this);
    if (flags)
        *flags = 0;
    if (!list)
        return -1;
    // Converts from the control's coordinates to the viewport's; the header and the frame lie
    // outside the viewport.
    const QPoint p = list->viewport()->mapFrom(list, QPoint(point.x, point.y));
    QTreeWidgetItem* item = list->itemAt(p);
    return item ? list->indexOfTopLevelItem(item) : -1;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT) const
{
    QTreeWidget* list = treeOf(this);
    if (!list || !rect || item < 0 || item >= list->topLevelItemCount())
        return FALSE;
    QRect r = list->visualItemRect(list->topLevelItem(item));
    // visualItemRect is relative to the viewport, so the rectangle is shifted back to the
    // control's coordinates, the reverse of what HitTest does.
    r.translate(list->viewport()->mapTo(list, QPoint(0, 0)));
    *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return TRUE;
}

// Colours a parent chooses for its controls (WM_CTLCOLOR*): the brush becomes the widget's
// background and the DC's text colour its text, before the control paints.
void SendCtlColor(HWND h)
{
    auto* wo = winlayer::Get(h);
    if (!wo || !wo->widget)
        return;
    const CString cls = wo->className;
    const DWORD style = wo->style;
    UINT message = 0;
    HWND asked = wo->parent;
    // The class name of dialogs. A dialog is asked for its own colour, while a control's question
    // goes to its parent.
    if (cls == "#32770") {
        message = WM_CTLCOLORDLG;
        asked = h;
    } else if (cls.CompareNoCase("Edit") == 0 || cls.CompareNoCase("ComboBox") == 0) {
        // An edit box that is read-only or disabled asks as a static, the way Win32 does; a combo
        // box asks as an edit box in either case.
        message = (style & (ES_READONLY | WS_DISABLED)) && cls.CompareNoCase("Edit") == 0 ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    } else if (cls.CompareNoCase("ListBox") == 0) {
        message = WM_CTLCOLORLISTBOX;
    } else if (cls.CompareNoCase("Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        // Its face is painted by the parent through WM_DRAWITEM, so palette colours are of no use
        // to it.
        if (type == BS_OWNERDRAW)
            return;
        // Push buttons ask as buttons; check boxes, radio buttons and group boxes show their text
        // on the parent's ground and ask as statics.
        message = (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    } else if (cls.CompareNoCase("Static") == 0 || cls.CompareNoCase("msctls_trackbar32") == 0) {
        message = WM_CTLCOLORSTATIC;
    }
    // Classes not listed above leave message at 0 and keep their colours, as does a control
    // without a parent.
    if (!message || !asked)
        return;
    // Nothing is drawn on this DC. It exists so that the parent can set a text colour on it, which
    // has to be read before the DC is deleted.
    HDC dc = CreateMemoryDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessage(asked, message, WPARAM(dc), LPARAM(h)));
    CDC* cdc = CDC::FromHandle(dc);
    const COLORREF text = cdc ? cdc->GetTextColor() : 0;
    DeleteDC(dc);
    // No brush means that the parent has no wish, and the palette stays. The window is checked
    // because the parent's handler may have destroyed it, and wo with it.
    if (!brush || !IsWindow(h))
        return;
    QWidget* w = wo->widget;
    auto toQ = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    QPalette p = w->palette();
    const QColor bg = toQ(brush->color), fg = toQ(text);
    // The three ground roles are set together because different widgets paint their background
    // with different ones; the text roles below are handled the same way.
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, bg);
    // The ground is only behind a check box's or radio button's text: its glyph stays white inside
    // while it is enabled (on the ground's colour it would look disabled).
    if (cls.CompareNoCase("Button") == 0 && message == WM_CTLCOLORSTATIC) {
        p.setColor(QPalette::Active, QPalette::Base, QColor(Qt::white));
        p.setColor(QPalette::Inactive, QPalette::Base, QColor(Qt::white));
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, fg);
    // Setting an equal palette again would only ask for another paint.
    if (p != w->palette() || !w->autoFillBackground()) {
        w->setAutoFillBackground(true);
        w->setPalette(p);
    }
}
