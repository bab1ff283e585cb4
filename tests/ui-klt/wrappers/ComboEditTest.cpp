// The combo box and edit box on a dialog through their wrappers: placement, the notifications
// the page receives for user input (keys through the window layer) and none for the program's
// own changes, and a page shown twice.
#include "ui-klt/wrappers/ComboEditWrappers.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "tests/support/DialogControls.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kTemplate = 0x7E11;
constexpr int kLabel = 300, kCombo = 301, kEdit = 302, kOther = 303, kLocked = 304;

DialogControlTemplate Item(const char* cls, int id, DWORD style, int x, int y, int cx, int cy)
{
    return testsupport::Control(cls, "", id, style, x, y, cx, cy);
}

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kTemplate;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 220;
        d.cy = 120;
        d.controls = {
            Item("Static", kLabel, 0, 5, 5, 40, 10),
            Item("ComboBox", kCombo, WS_TABSTOP | WS_VSCROLL | 0x0003, 50, 5, 80, 60),
            Item("Edit", kEdit, WS_TABSTOP | WS_BORDER, 50, 25, 80, 12),
            Item("Edit", kOther, WS_TABSTOP | WS_BORDER, 50, 45, 80, 12),
            Item("ComboBox", kLocked, WS_TABSTOP | WS_DISABLED | 0x0003, 50, 65, 80, 60),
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
    std::string text; // for the edit box's notifications
};

class CPageDlg : public CDialog
{
public:
    std::vector<Note> notes;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if ((message >= WM_USER + 10 && message <= WM_USER + 14) || message == WM_USER + 70) {
            notes.push_back({message, wParam, 0, lParam ? reinterpret_cast<const char*>(lParam) : ""});
        } else if (message == WM_USER + 71 || message == WM_USER + 72) {
            notes.push_back({message, wParam, lParam, {}});
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<Note> Take()
    {
        auto out = std::move(notes);
        notes.clear();
        return out;
    }
};

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Key(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

CString ClassOf(HWND h)
{
    char name[32] = {};
    ::GetClassName(h, name, int(sizeof(name)));
    return CString(name);
}

struct Page
{
    CPageDlg dlg;
    CComboWrapper combo;
    CEditWrapper edit;
    CEditWrapper other;
    CComboWrapper locked;
    bool Show()
    {
        return dlg.CreateIndirect(&Template(), nullptr) && combo.Attach(kCombo, &dlg) && edit.Attach(kEdit, &dlg) &&
               other.Attach(kOther, &dlg) && locked.Attach(kLocked, &dlg);
    }
    ~Page()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
};

TEST(ComboEdit, ControlsTakeThePlaceholdersPlaceOrderAndState)
{
    Page page;
    // The placeholders' places, before the controls take them.
    ASSERT_TRUE(page.dlg.CreateIndirect(&Template(), nullptr));
    std::vector<CRect> rects;
    for (int id : {kCombo, kEdit, kOther, kLocked}) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(page.dlg.m_hWnd, id), &r);
        rects.push_back(r);
    }
    ASSERT_TRUE(page.combo.Attach(kCombo, &page.dlg));
    ASSERT_TRUE(page.edit.Attach(kEdit, &page.dlg));
    ASSERT_TRUE(page.other.Attach(kOther, &page.dlg));
    ASSERT_TRUE(page.locked.Attach(kLocked, &page.dlg));
    Pump();

    // Template order (z-order, tab order) stays: label, combo, edit, other, locked.
    std::vector<HWND> order;
    for (HWND h = ::GetWindow(page.dlg.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        order.push_back(h);
    const std::vector<HWND> expected = {::GetDlgItem(page.dlg.m_hWnd, kLabel), page.combo->m_hWnd,
                                        page.edit->m_hWnd, page.other->m_hWnd, page.locked->m_hWnd};
    EXPECT_EQ(order, expected);
    for (HWND h : order) {
        EXPECT_NE(ClassOf(h), CString("Edit"));
        EXPECT_NE(ClassOf(h), CString("ComboBox"));
    }
    const HWND controls[] = {page.combo->m_hWnd, page.edit->m_hWnd, page.other->m_hWnd, page.locked->m_hWnd};
    for (size_t i = 0; i < 4; ++i) {
        CRect r;
        ::GetWindowRect(controls[i], &r);
        EXPECT_EQ(r, rects[i]) << i;
    }
    EXPECT_TRUE(page.combo->isEnabled());
    EXPECT_FALSE(page.locked->isEnabled());
    EXPECT_FALSE(::IsWindowEnabled(page.locked->m_hWnd));
    EXPECT_TRUE(page.combo->isVisible());
    // The wrappers' look.
    EXPECT_EQ(page.combo->font().family(), page.combo->font().family());
    EXPECT_TRUE(page.combo->font().bold());
    EXPECT_EQ(page.combo->GetSortMode(), 2);
    EXPECT_FALSE(page.edit->font().bold());
    EXPECT_EQ(FindWrapper(page.edit->m_hWnd), &page.edit);
    EXPECT_EQ(FindWrapper(page.combo->m_hWnd), &page.combo);
}

TEST(ComboEdit, ChoosingAnItemReportsItsIndexOnce)
{
    Page page;
    ASSERT_TRUE(page.Show());
    page.combo.AddString("A");
    page.combo.AddString("B");
    page.combo.AddString("C");
    Pump();
    EXPECT_EQ(page.combo->currentText(), QString("A"));
    EXPECT_EQ(page.combo.GetCurSel(), 0);
    EXPECT_EQ(page.combo->GetCurSelItemData(), 0);
    EXPECT_TRUE(page.dlg.Take().empty()); // the program's own filling says nothing

    // End chooses the last item (keys reach the combo through the window layer).
    Key(page.combo.Ctrl(), Qt::Key_End);
    Pump();
    auto notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].message, UINT(WM_USER + 71));
    EXPECT_EQ(notes[0].id, WPARAM(kCombo));
    EXPECT_EQ(notes[0].value, LPARAM(2));
    EXPECT_EQ(page.combo.GetCurSel(), 2);
    EXPECT_EQ(page.combo->GetCurSelItemData(), LPARAM(2));

    Key(page.combo.Ctrl(), Qt::Key_End); // the same item again: nothing
    Pump();
    EXPECT_TRUE(page.dlg.Take().empty());

    // A program selection sends nothing; the next user choice is measured from it.
    EXPECT_TRUE(page.combo->SelectByItemData(0));
    Key(page.combo.Ctrl(), Qt::Key_Down);
    notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].value, LPARAM(1));

    // No item selected: nothing shows and nothing is said; choosing the item that showed before
    // is a choice again.
    page.combo->ClearSelection();
    Pump();
    EXPECT_EQ(page.combo->currentText(), QString());
    EXPECT_EQ(page.combo->GetCurSel(), -1);
    EXPECT_TRUE(page.dlg.Take().empty());
    Key(page.combo.Ctrl(), Qt::Key_Down);
    Pump();
    notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].value, LPARAM(0));
    EXPECT_EQ(page.combo->GetCurSel(), 0);

    page.combo.ResetContent();
    EXPECT_EQ(page.combo.GetCurSel(), -1);
    EXPECT_EQ(page.combo->GetCurSel(), -1);
}

TEST(ComboEdit, ComboListRules)
{
    Page page;
    ASSERT_TRUE(page.Show());
    CKLTComboBox& c = *page.combo.Ctrl();
    // Unique texts: the second "A" is refused and B stays current.
    c.AddItem("A", 5);
    c.AddItem("B", 6);
    c.AddItem("A", 7);
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.currentText(), QString("B"));
    EXPECT_EQ(c.GetItemTextByData(7), nullptr);
    c.SetUniqueTexts(FALSE);
    c.AddItem("A", 7);
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.GetCurSelItemData(), LPARAM(7));
    // Pointer-sized item data survives whole.
    const LPARAM big = LPARAM(0x7FFFFFFF) * 4 + 3;
    c.AddItem("Big", big);
    EXPECT_EQ(c.GetCurSelItemData(), big);

    // Sorting by code units, upper case first; descending; insertion order kept in mode 2.
    struct Case
    {
        int mode;
        QStringList order;
    } cases[] = {{0, {"C", "a", "b"}}, {1, {"b", "a", "C"}}, {2, {"b", "C", "a"}}};
    for (const Case& k : cases) {
        c.ResetContent();
        c.SetSortMode(2);
        c.AddItem("b", 1);
        c.AddItem("C", 2);
        c.AddItem("a", 3);
        c.SetSortMode(k.mode);
        QStringList shown;
        for (int i = 0; i < c.count(); ++i)
            shown << c.itemText(i);
        EXPECT_EQ(shown, k.order) << k.mode;
    }
    EXPECT_TRUE(page.dlg.Take().empty());

    // A locked drop-down does not open but still reports the request.
    c.SetDropDownEnabled(FALSE);
    c.showPopup();
    auto notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].message, UINT(WM_USER + 72));
    EXPECT_EQ(notes[0].value, 0);

    // Wrapper: numbers, duplicates give the first position.
    page.combo.ResetContent();
    page.combo.AddNumbers(5, 3);
    EXPECT_EQ(page.combo.GetCount(), 0);
    page.combo.AddNumbers(-1, 1);
    EXPECT_EQ(page.combo.GetCount(), 3);
    EXPECT_EQ(page.combo->itemText(0), QString("-1"));
    EXPECT_EQ(page.combo.GetCurSel(), 0);
}

TEST(ComboEdit, EditReportsUserChangesAndTheFinishedEntry)
{
    Page page;
    ASSERT_TRUE(page.Show());
    page.edit->SetText("12");
    Pump();
    EXPECT_TRUE(page.dlg.Take().empty());
    EXPECT_EQ(page.edit.GetInt(), 12);

    ::SetFocus(page.edit->m_hWnd);
    Pump();
    page.edit->setCursorPosition(2);
    Key(page.edit.Ctrl(), Qt::Key_3, "3");
    Pump();
    auto notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].message, UINT(WM_USER + 10));
    EXPECT_EQ(notes[0].id, WPARAM(kEdit));
    EXPECT_EQ(notes[0].text, "123");
    CString text;
    page.edit.GetEditText(text);
    EXPECT_EQ(text, CString("123"));

    // Focus away: WM_USER+14, then the finished entry WM_USER+13, both with the text.
    ::SetFocus(page.other->m_hWnd);
    Pump();
    notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].message, UINT(WM_USER + 14));
    EXPECT_EQ(notes[0].text, "123");
    EXPECT_EQ(notes[1].message, UINT(WM_USER + 13));
    EXPECT_EQ(notes[1].text, "123");

    // In and out again without typing: only WM_USER+14 (besides selection changes: focus by
    // the program selects the whole text).
    ::SetFocus(page.edit->m_hWnd);
    Pump();
    ::SetFocus(page.other->m_hWnd);
    Pump();
    notes.clear();
    for (const Note& n : page.dlg.Take())
        if (n.message != WM_USER + 12 && n.id == WPARAM(kEdit)) // the other box reports its own focus loss
            notes.push_back(n);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].message, UINT(WM_USER + 14));

    // SetText with the text already shown must not swallow the next user change.
    page.edit->SetText("123");
    ::SetFocus(page.edit->m_hWnd);
    Pump();
    page.edit->setCursorPosition(3);
    page.dlg.Take(); // focus in may select the text (WM_USER+12)
    Key(page.edit.Ctrl(), Qt::Key_4, "4");
    notes = page.dlg.Take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].message, UINT(WM_USER + 10));
    EXPECT_EQ(notes[0].text, "1234");

    // In a dialog, Return goes to the dialog's keyboard handling first (the box's dialog code does
    // not ask for it); the line edit's own Return is what the box reports.
    emit page.edit->returnPressed();
    notes = page.dlg.Take();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().message, UINT(WM_USER + 11));
    EXPECT_EQ(notes.back().text, "1234");
}

TEST(ComboEdit, EditValidatorsAndIntegers)
{
    Page page;
    ASSERT_TRUE(page.Show());
    CKLTEditBox& e = *page.edit.Ctrl();
    struct Case
    {
        const char* text;
        int value;
    } ints[] = {{"42abc", 42}, {"abc", 0}, {" -17", -17}, {"", 0}};
    for (const Case& k : ints) {
        e.SetText(k.text);
        EXPECT_EQ(page.edit.GetInt(), k.value) << k.text;
    }
    page.edit.SetInt(-5);
    EXPECT_EQ(e.text(), QString("-5"));

    int pos = 0;
    e.SetValidationPattern("[a-c]+");
    ASSERT_NE(e.validator(), nullptr);
    QString probe = "abx";
    EXPECT_EQ(e.validator()->validate(probe, pos), QValidator::Invalid); // anchored: the whole text
    probe = "abc";
    EXPECT_EQ(e.validator()->validate(probe, pos), QValidator::Acceptable);
    e.SetNumeric(TRUE);
    EXPECT_EQ(e.GetValidationPattern(), CString());
    probe = "1.5";
    EXPECT_EQ(e.validator()->validate(probe, pos), QValidator::Acceptable); // C locale
    probe = "1,5";
    EXPECT_NE(e.validator()->validate(probe, pos), QValidator::Acceptable);
    e.SetValidationPattern("[a-c]+"); // installed again: the stored pattern was emptied
    probe = "abc";
    EXPECT_EQ(e.validator()->validate(probe, pos), QValidator::Acceptable);
    e.SetValidationPattern("(");      // invalid: the previous validator stays
    EXPECT_EQ(e.validator()->validate(probe, pos), QValidator::Acceptable);

    e.SetMaxLength(3);
    EXPECT_EQ(e.maxLength(), 3);
    e.SetMaxLength(0);
    EXPECT_GT(e.maxLength(), 1000);
    e.SetAlignment(3);
    EXPECT_EQ(e.GetAlignment(), 3);
    EXPECT_TRUE(e.alignment() & Qt::AlignLeft);
}

TEST(ComboEdit, NumericBoxRefusesGroupSeparators)
{
    Page page;
    ASSERT_TRUE(page.Show());
    CKLTEditBox& e = *page.edit.Ctrl();
    e.SetNumeric(TRUE);
    int pos = 0;
    for (const char* text : {"1,500", "1,500.5", "-2,000"}) {
        QString probe = text;
        EXPECT_EQ(e.validator()->validate(probe, pos), QValidator::Invalid) << text;
    }
    // Typed, the separator never enters the box: the page reads what the user sees.
    ::SetFocus(e.m_hWnd);
    Pump();
    for (const char* ch : {"1", ",", "5", "0", "0"})
        Key(&e, QChar(ch[0]).unicode(), ch);
    Pump();
    EXPECT_EQ(e.text(), QString("1500"));
    EXPECT_EQ(page.edit.GetInt(), 1500);
}

TEST(ComboEdit, EditStoresWhatItShows)
{
    Page page;
    ASSERT_TRUE(page.Show());
    CKLTEditBox& e = *page.edit.Ctrl();
    struct Case
    {
        int limit;
        int length;
        int shown;
    } cases[] = {{16, 20, 16}, {0, 40000, 40000}, {-1, 33000, 33000}, {5, 5, 5}};
    for (const Case& k : cases) {
        e.SetMaxLength(k.limit);
        e.SetText(std::string(std::size_t(k.length), 'x').c_str());
        CString stored;
        page.edit.GetEditText(stored);
        EXPECT_EQ(e.text().size(), k.shown) << k.limit << "/" << k.length;
        EXPECT_EQ(stored.GetLength(), k.shown) << k.limit << "/" << k.length;
        e.SetMaxLength(1000000); // the next case starts from a high limit
    }

    // Lowering the limit below the text cuts it as the program's change: stored, not reported.
    e.SetMaxLength(0);
    e.SetText("123456");
    Pump();
    page.dlg.Take();
    e.SetMaxLength(3);
    Pump();
    for (const Note& n : page.dlg.Take())
        EXPECT_NE(n.message, UINT(WM_USER + 10)) << n.text;
    CString stored;
    page.edit.GetEditText(stored);
    EXPECT_EQ(stored, CString("123"));
    EXPECT_EQ(e.text(), QString("123"));
}

TEST(ComboEdit, APageShownAgainGetsNewControlsAndNoStaleEntry)
{
    const size_t entries = RegisteredWrapperCount();
    CPageDlg dlg;
    CComboWrapper combo;
    CEditWrapper edit;
    std::vector<HWND> oldWindows;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(dlg.CreateIndirect(&Template(), nullptr));
        ASSERT_TRUE(combo.Attach(kCombo, &dlg)) << round;
        ASSERT_TRUE(edit.Attach(kEdit, &dlg)) << round;
        EXPECT_FALSE(combo.Attach(kCombo, &dlg)); // already attached
        combo.AddString("X");
        EXPECT_EQ(combo.GetCount(), 1); // emptied at every Attach
        EXPECT_EQ(RegisteredWrapperCount(), entries + 2);
        EXPECT_EQ(FindWrapper(combo->m_hWnd), &combo);
        const HWND comboWnd = combo->m_hWnd;
        dlg.DestroyWindow();
        Pump();
        EXPECT_EQ(combo.Ctrl(), nullptr);
        EXPECT_EQ(edit.Ctrl(), nullptr);
        EXPECT_FALSE(combo.IsCreated());
        EXPECT_EQ(RegisteredWrapperCount(), entries);
        EXPECT_EQ(FindWrapper(comboWnd), nullptr);
        EXPECT_EQ(combo.GetCount(), 1); // the texts stay until the next Attach
    }
}

TEST(ComboEdit, ResourceTextsAreFormattedSafely)
{
    const int v = 7;
    struct Case
    {
        const char* format;
        const int* value;
        const char* text;
    } cases[] = {
        {"100%%", nullptr, "100%"},      {"%d s", &v, "7 s"},         {"%03d", &v, "007"},
        {"%s and %d", &v, "%s and 7"},   {"%d %d", &v, "7 %d"},       {"%d", nullptr, "%d"},
        {"plain", &v, "plain"},          {"%ld%%", &v, "7%"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(KLTFormatResourceText(k.format, k.value), CString(k.text)) << k.format;
}

} // namespace

// What an entry holds goes into a device text field byte for byte: a character the device code
// page cannot hold is refused as it is typed, and the box says which one; every other character,
// accented or not, is taken, one byte of the limit each.
TEST(ComboEdit, TheBoxRefusesACharacterTheDeviceCannotHoldAndSaysWhich)
{
    Page page;
    ASSERT_TRUE(page.Show());
    CKLTEditBox& e = *page.edit.Ctrl();
    e.SetText("");
    e.SetMaxLength(4);
    ::SetFocus(e.m_hWnd);
    Pump();
    for (const QString ch : {QString::fromUtf8("\xC3\x86"), QString("r"), QString::fromUtf8("\xD0\x96"), QString::fromUtf8("\xC3\xB8")})
        Key(&e, 0, ch);
    Pump();
    EXPECT_EQ(e.text(), QString::fromUtf8("\xC3\x86r\xC3\xB8"));
    const std::string said = e.GetRefusalText().str();
    EXPECT_NE(said.find("\xD0\x96"), std::string::npos) << said;
    EXPECT_NE(said.find("U+0416"), std::string::npos) << said;
    // The limit counts bytes of the code page: "€" and "ÿ" are one each.
    Key(&e, 0, QString::fromUtf8("\xE2\x82\xAC"));
    Key(&e, 0, QString::fromUtf8("\xC3\xBF"));
    EXPECT_EQ(e.text(), QString::fromUtf8("\xC3\x86r\xC3\xB8\xE2\x82\xAC"));
    CString got;
    page.edit.GetEditText(got);
    EXPECT_EQ(got, CString("\xC3\x86r\xC3\xB8\xE2\x82\xAC"));

    // With a pattern or a number check, the code page is checked first and the pattern still holds.
    e.SetText("");
    e.SetValidationPattern("[A-Z\\x{C0}-\\x{DE}]*");
    Key(&e, 0, QString::fromUtf8("\xC3\x89"));  // É
    Key(&e, 0, QString("a"));
    EXPECT_EQ(e.text(), QString::fromUtf8("\xC3\x89"));

    // A box for other text (a file path) takes any character.
    e.SetValidationPattern("");
    e.SetMaxLength(0);
    e.SetCodePageCheck(FALSE);
    e.SetText("");
    Key(&e, 0, QString::fromUtf8("\xD0\x96"));
    EXPECT_EQ(e.text(), QString::fromUtf8("\xD0\x96"));
}
