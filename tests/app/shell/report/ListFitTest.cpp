// Every item of every closed list on every settings page of every family, and in every dialog of
// the program, fits the list's text field when chosen: no list shows its longest item cut ("High
// Temp Thermal Mete", "(*.Dez/img)Tarn Image"). The room is what the list's style leaves for the
// text beside the arrow, in the font the list draws with. A list whose items are the machine's
// own (the folders of the drive list) cannot be made as wide as any of them: its drop-down list
// shows each whole.
#include "app/VexolDebugWindow.h"
#include "app/ZentaQVApp.h"
#include "app/shell/DeviceTemplateDlg.h"
#include "app/shell/LanguageDlg.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SelectProtocolDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/SettingsDlg.h"
#include "app/shell/VCADataDumpDlg.h"
#include "pages/engine/SettingsPage.h"
#include "platform/Profile.h"
#include "platform/res/DialogTemplate.h"
#include "ui-klt/controls/lists/KLTListBox.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/app/shell/report/Configurations.h"
#include "tests/app/shell/report/OfflineConfigurationTest.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using reportgoldens::Configuration;
using reportgoldens::kConfigurations;

using ListFit = reportgoldens::OfflineDefaultsTest;

// The width the list's text field has, and the width the item needs there.
struct Fit
{
    int room;
    int needed;
};

Fit FitOf(QComboBox* combo, const QString& text)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = text;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return {field.width(), combo->fontMetrics().horizontalAdvance(text)};
}

} // namespace

TEST_P(ListFit, EveryItemOfEveryClosedListFitsItsField)
{
    CSettingsDlg* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    int lists = 0;
    for (int i = 0; i < nav->GetPageCount(); ++i) {
        ZRV_AbstractPage* page = nav->GetPage(i);
        if (!page || !nav->SelectPageAt(i))
            continue;
        testsupport::PumpMessages();
        auto* window = dynamic_cast<CWnd*>(page);
        QWidget* widget = window && window->m_hWnd ? GetWindowWidget(window->m_hWnd) : nullptr;
        if (!widget)
            continue;
        for (QComboBox* combo : widget->findChildren<QComboBox*>()) {
            if (!combo->isVisible() || combo->isEditable())
                continue;
            ++lists;
            for (int item = 0; item < combo->count(); ++item) {
                const QString text = combo->itemText(item);
                const Fit fit = FitOf(combo, text);
                EXPECT_LE(fit.needed, fit.room)
                    << GetParam().name << ", page " << page->GetName() << ": \"" << text.toStdString() << "\" needs "
                    << fit.needed << " pixels, its list has " << fit.room << " (list at " << combo->x() << ", "
                    << combo->y() << ", " << combo->width() << " wide)";
            }
        }
    }
    EXPECT_GT(lists, 0) << "no list seen";
}

// A stored value no choice stands for shows as one more item, "N (not a choice)": the list is as
// wide as that item where the page has the room, else the item shows the number alone; either way
// it is shown whole. Over a digit, five digits and a negative number of every list of every page.
TEST_P(ListFit, TheItemOfAValueNoChoiceStandsForFitsItsField)
{
    CSettingsDlg* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    int measured = 0;
    for (int i = 0; i < nav->GetPageCount(); ++i) {
        ZRV_AbstractPage* page = nav->GetPage(i);
        if (!page || !nav->SelectPageAt(i))
            continue;
        testsupport::PumpMessages();
        auto* settings = dynamic_cast<CSettingsPage*>(page);
        if (!settings || !settings->m_hWnd)
            continue;
        for (const PageRow& row : settings->Rows()) {
            std::int32_t* field = row.kind == PageControl::List ? settings->FieldOf(row) : nullptr;
            auto* combo = field ? qobject_cast<QComboBox*>(GetWindowWidget(::GetDlgItem(settings->m_hWnd, int(row.control))))
                                : nullptr;
            if (!combo || !combo->isVisible() || combo->isEditable())
                continue;
            const std::int32_t stored = *field;
            const int ownWidth = combo->width();
            for (const int value : {4, 88888, -32768}) {
                if (settings->ChoicePosition(row, value) >= 0)
                    continue;
                *field = value;
                settings->UpdateControlLayout();
                testsupport::PumpMessages();
                const std::string number = std::to_string(value);
                const QString text = combo->currentText();
                EXPECT_TRUE(text.toStdString() == number + " (not a choice)" || text.toStdString() == number)
                    << page->GetName() << ": " << text.toStdString();
                const Fit fit = FitOf(combo, text);
                EXPECT_LE(fit.needed, fit.room)
                    << GetParam().name << ", page " << page->GetName() << ": \"" << text.toStdString() << "\" needs "
                    << fit.needed << " pixels, its list has " << fit.room << " (list at " << combo->x() << ", "
                    << combo->y() << ", " << combo->width() << " wide)";
                ++measured;
            }
            *field = stored;
            settings->UpdateControlLayout();
            testsupport::PumpMessages();
            EXPECT_EQ(combo->width(), ownWidth) << page->GetName() << ": the list has its own width again";
        }
    }
    EXPECT_GT(measured, 0) << "no list measured";
}

// A page that opens on stored values no list holds (as a loaded file's): each list widened for
// its value keeps its drop arrow in sight and the gap to the next control on its line: no shown
// control covers the arrow or comes within the gap of the list's right edge. Every list of every
// page, each value in turn (a digit, a negative number of five digits), the page opened anew on
// it; the pages are kept in the build folder (widened_lists/).
TEST_P(ListFit, AListWidenedForAStoredValueKeepsItsArrowAndTheGapToTheNextControl)
{
    constexpr int kGap = 4;
    CSettingsDlg* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    const QString shots = QStringLiteral(VIMCO_SHOT_DIR "/widened_lists");
    QDir().mkpath(shots);
    int widened = 0;
    for (int i = 0; i < nav->GetPageCount(); ++i) {
        ZRV_AbstractPage* page = nav->GetPage(i);
        auto* settings = dynamic_cast<CSettingsPage*>(page);
        if (!settings || !nav->SelectPageAt(i))
            continue;
        testsupport::PumpMessages();
        if (!settings->m_hWnd)
            continue;
        // The lists of the page, their fields and their own widths.
        struct Shown
        {
            const PageRow* row;
            std::int32_t* field;
            std::int32_t stored;
            int ownWidth;
        };
        std::vector<Shown> lists;
        for (const PageRow& row : settings->Rows()) {
            std::int32_t* field = row.kind == PageControl::List ? settings->FieldOf(row) : nullptr;
            auto* combo = field ? qobject_cast<QComboBox*>(GetWindowWidget(::GetDlgItem(settings->m_hWnd, int(row.control))))
                                : nullptr;
            if (combo && combo->isVisible() && !combo->isEditable())
                lists.push_back({&row, field, *field, combo->width()});
        }
        if (lists.empty())
            continue;
        const int other = i == 0 ? 1 : 0;
        for (const int value : {4, -32768}) {
            for (const Shown& l : lists)
                if (settings->ChoicePosition(*l.row, value) < 0)
                    *l.field = value;
            // The page opened anew on the values, as when it is chosen after a file was loaded.
            nav->SelectPageAt(other);
            testsupport::PumpMessages();
            ASSERT_TRUE(nav->SelectPageAt(i));
            testsupport::PumpMessages();
            ASSERT_TRUE(settings->m_hWnd);
            QWidget* pageWidget = GetWindowWidget(settings->m_hWnd);
            bool any = false;
            for (const Shown& l : lists) {
                const HWND h = ::GetDlgItem(settings->m_hWnd, int(l.row->control));
                auto* combo = qobject_cast<QComboBox*>(GetWindowWidget(h));
                if (!combo || !combo->isVisible() || *l.field != value)
                    continue;
                any = true;
                if (combo->width() <= l.ownWidth)
                    continue;
                ++widened;
                QWidget* outer = GetWindowOuterWidget(h);
                const QRect list(outer->mapTo(pageWidget, QPoint(0, 0)), outer->size());
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = false;
                option.frame = combo->hasFrame();
                option.currentText = combo->currentText();
                const QRect arrow = combo->style()
                                        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
                                        .translated(combo->mapTo(pageWidget, QPoint(0, 0)));
                EXPECT_TRUE(list.contains(arrow)) << page->GetName() << ": the arrow lies outside the list";
                for (HWND sibling = ::GetWindow(settings->m_hWnd, GW_CHILD); sibling;
                     sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
                    QWidget* w = sibling == h ? nullptr : GetWindowOuterWidget(sibling);
                    if (!w || !w->isVisible())
                        continue;
                    const QRect r(w->mapTo(pageWidget, QPoint(0, 0)), w->size());
                    const std::string what = std::string(page->GetName()) + ", list " + std::to_string(l.row->control) +
                                             " (\"" + combo->currentText().toStdString() + "\") and control " +
                                             std::to_string(::GetDlgCtrlID(sibling));
                    // A frame around the list holds it; any other control stays off the arrow.
                    const bool around = r.contains(list);
                    if (!around)
                        EXPECT_FALSE(r.intersects(arrow)) << GetParam().name << ", page " << what << ": the control covers the arrow";
                    if (!around && r.top() < list.bottom() && r.bottom() > list.top() && r.left() >= list.left() + l.ownWidth - 1)
                        EXPECT_GE(r.left() - (list.right() + 1), kGap)
                            << GetParam().name << ", page " << what << ": no gap between them";
                }
            }
            if (any)
                reportgoldens::SaveShot(pageWidget->grab(), shots + QStringLiteral("/%1_%2_%3.png")
                                                                 .arg(QString::fromLatin1(GetParam().name), QString::number(i))
                                                                 .arg(value));
            for (const Shown& l : lists)
                *l.field = l.stored;
        }
        // The next page is chosen straight from this one: leaving it is all it needs.
    }
    EXPECT_GT(widened, 0) << "no list was widened";
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ListFit, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

// ---- Dialogs ----------------------------------------------------------------------------------

namespace {

// What a dialog of the program is opened with, and the states that change the items of its lists.
struct DialogCase
{
    UINT templateId;
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
    // Walks the dialog through the states that give its lists other items, checking each.
    std::function<void(CDialog&, const std::function<void(const char*)>& check)> states;
    // Lists whose items are the machine's own (folders): only their drop-down list is checked.
    std::set<int> machineLists;
};

template <class Dialog, class... Args> std::function<std::unique_ptr<CDialog>()> Make(UINT id, Args... args)
{
    return [=] {
        auto dialog = std::make_unique<Dialog>(args...);
        return dialog->Create(id, nullptr) ? std::unique_ptr<CDialog>(std::move(dialog)) : nullptr;
    };
}

void OnlyOpened(CDialog&, const std::function<void(const char*)>& check) { check("as opened"); }

const std::vector<DialogCase>& DialogCases()
{
    static const std::vector<DialogCase> cases = {
        {IDD_DEVICE_TEMPLATE, "device template", Make<CDeviceTemplateDlg>(IDD_DEVICE_TEMPLATE),
         [](CDialog& d, const std::function<void(const char*)>& check) {
             // The video types follow the chosen template's family.
             auto& dlg = static_cast<CDeviceTemplateDlg&>(d);
             CKLTListBox* list = dlg.TemplateList().Ctrl();
             ASSERT_NE(list, nullptr);
             int templates = 0;
             for (CKLTListItem* item = list->GetFirstItem(); item; item = list->GetNextItem(item), ++templates) {
                 list->SetSelected(item, TRUE);
                 dlg.UpdateVideoTypeList();
                 check(item->GetText().c_str());
             }
             EXPECT_GT(templates, 0) << "no template listed";
         },
         {}},
        {IDD_LANGUAGE, "language", Make<CLanguageDlg>(IDD_LANGUAGE), OnlyOpened, {}},
        {IDD_VEXOL_DEBUG, "serial debug console", Make<CVexolDebugWindow>(IDD_VEXOL_DEBUG, nullptr, nullptr), OnlyOpened, {}},
        {IDD_SERVICE_PACK_SELECT, "service-pack folder", Make<CServicePackSelectDlg>(IDD_SERVICE_PACK_SELECT),
         OnlyOpened, {1884}},
        {IDD_VCA_DATA_DUMP, "analytics data dump", Make<CTarnVCADataDumpDlg>(IDD_VCA_DATA_DUMP), OnlyOpened, {}},
        {IDD_SELECT_PROTOCOL, "protocol and port", Make<CSelectProtocolDlg>(IDD_SELECT_PROTOCOL),
         [](CDialog& d, const std::function<void(const char*)>& check) {
             // The baud rates follow the interface and the converter's side.
             auto& dlg = static_cast<CSelectProtocolDlg&>(d);
             const std::pair<int, const char*> interfaces[] = {{1895, "serial"}, {1901, "converter"}, {2560, "Holm RS-485"}};
             for (int chosen = 0; chosen < 3; ++chosen) {
                 for (int i = 0; i < 3; ++i)
                     dlg.CheckDlgButton(interfaces[i].first, i == chosen ? BST_CHECKED : BST_UNCHECKED);
                 dlg.OnInterfaceCommand(UINT(interfaces[chosen].first));
                 EXPECT_EQ(dlg.m_nInterface, chosen);
                 for (int side : {2190, 2191}) {
                     dlg.OnButtonCheck(WPARAM(side), 1);
                     check((std::string(interfaces[chosen].second) + (side == 2190 ? ", RS-232" : ", RS-485")).c_str());
                 }
             }
         },
         {}},
    };
    return cases;
}

// The closed lists of a dialog template: its drop-down lists without an edit field.
std::vector<int> ClosedLists(const DialogTemplate& t)
{
    std::vector<int> ids;
    for (const DialogControlTemplate& c : t.controls)
        if (c.className.CompareNoCase("ComboBox") == 0 && (c.style & 0x3) == CBS_DROPDOWNLIST)
            ids.push_back(c.id);
    return ids;
}

class DialogListFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
        session.SetDatabasePath(VIMCO_TEST_MODEL_DB);
    }
    void TearDown() override { platform::WriteProfileString("Init", "ServicePack", ""); }

    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
};

} // namespace

// Every dialog template with a closed list is a dialog this check opens (a page's template is a
// child window's and is checked with its page above).
TEST_F(DialogListFit, EveryDialogWithAClosedListIsChecked)
{
    std::set<UINT> checked;
    for (const DialogCase& c : DialogCases())
        checked.insert(c.templateId);
    int dialogs = 0;
    for (UINT id = 1; id < 0x10000; ++id) {
        const DialogTemplate* t = FindDialogTemplate(id);
        if (!t || (t->style & WS_CHILD) || ClosedLists(*t).empty())
            continue;
        ++dialogs;
        EXPECT_TRUE(checked.count(id)) << "dialog template " << id << " (" << t->caption.c_str()
                                       << ") has a closed list no case opens";
    }
    EXPECT_GT(dialogs, 0);
}

TEST_F(DialogListFit, EveryItemOfEveryClosedListOfEveryDialogFitsItsField)
{
    QTemporaryDir folder;
    platform::WriteProfileString("Init", "ServicePack", CString::FromQString(folder.path()));
    // A home folder far longer than the drive list is wide (the list shows the home folder).
    const QString home = folder.path() + "/a home folder whose name is much longer than the drive list is wide";
    ASSERT_TRUE(QDir().mkpath(home));
    const QByteArray homeBefore = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    struct RestoreHome
    {
        QByteArray before;
        ~RestoreHome() { qputenv("HOME", before); }
    } restoreHome{homeBefore};
    for (const DialogCase& c : DialogCases()) {
        const DialogTemplate* t = FindDialogTemplate(c.templateId);
        ASSERT_NE(t, nullptr) << c.name;
        std::unique_ptr<CDialog> dialog = c.make();
        ASSERT_NE(dialog, nullptr) << c.name;
        dialog->ShowWindow(SW_SHOW);
        testsupport::PumpMessages();
        int lists = 0;
        auto check = [&](const char* state) {
            testsupport::PumpMessages();
            for (int id : ClosedLists(*t)) {
                QWidget* widget = GetWindowWidget(::GetDlgItem(dialog->m_hWnd, id));
                auto* combo = qobject_cast<QComboBox*>(widget);
                if (!combo && widget)
                    combo = widget->findChild<QComboBox*>();
                ASSERT_NE(combo, nullptr) << c.name << ": list " << id;
                ++lists;
                const bool machine = c.machineLists.count(id) != 0;
                if (machine) {
                    // The drop-down list: each row at least as wide as a closed list that shows
                    // the item whole.
                    combo->showPopup();
                    testsupport::PumpMessages();
                    const int rows = combo->view()->viewport()->width();
                    for (int item = 0; item < combo->count(); ++item) {
                        const QString text = combo->itemText(item);
                        const Fit fit = FitOf(combo, text);
                        EXPECT_LE(fit.needed + combo->width() - fit.room, rows)
                            << c.name << " (" << state << "), list " << id << ": \"" << text.toStdString()
                            << "\" is cut in the drop-down list, " << rows << " pixels wide";
                    }
                    combo->hidePopup();
                    testsupport::PumpMessages();
                    continue;
                }
                for (int item = 0; item < combo->count(); ++item) {
                    const QString text = combo->itemText(item);
                    const Fit fit = FitOf(combo, text);
                    EXPECT_LE(fit.needed, fit.room)
                        << c.name << " (" << state << "), list " << id << ": \"" << text.toStdString() << "\" needs "
                        << fit.needed << " pixels, its list has " << fit.room << " (" << combo->width() << " wide)";
                }
            }
        };
        c.states(*dialog, check);
        EXPECT_GT(lists, 0) << c.name << ": no list seen";
        reportgoldens::SaveShot(GetWindowOuterWidget(dialog->m_hWnd)->grab(),
                                QStringLiteral(VIMCO_SHOT_DIR "/dialog_lists_%1.png").arg(c.templateId));
        dialog->DestroyWindow();
        testsupport::PumpMessages();
    }
}
