// Every item of every closed list on every settings page of every family fits the list's text
// field when chosen: no list shows its longest item cut ("High Temp Thermal Mete"). The room is
// what the list's style leaves for the text beside the arrow, in the font the list draws with.
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SettingsDlg.h"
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

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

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

INSTANTIATE_TEST_SUITE_P(EveryFamily, ListFit, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });
