// Every settings page of every family, shown in the main dialog's settings navigator as a user
// opens it offline, saved as a screenshot (build folder: page_shots/<configuration>/): the pictures
// to look at for cut texts, holes and gaps. Each page must have a window that lies inside the
// navigator's page area and draws something, and show the fresh configuration's factory defaults
// as the page's own choices (no list holds a "(not a choice)" item).
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SettingsDlg.h"
#include "pages/engine/SettingsPage.h"
#include "platform/win/Window.h"
#include "resources/ResourceIds.h"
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
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

using reportgoldens::Configuration;
using reportgoldens::kConfigurations;

using PageShots = reportgoldens::OfflineDefaultsTest;

// The items of every list a page shows that say a stored value is none of their choices.
std::vector<std::string> unlistedItems(QWidget* page)
{
    std::vector<std::string> found;
    for (const QComboBox* list : page->findChildren<QComboBox*>())
        for (int i = 0; list->isVisibleTo(page) && i < list->count(); ++i)
            if (list->itemText(i).contains(QStringLiteral("(not a choice)")))
                found.push_back(list->objectName().toStdString() + ": " + list->itemText(i).toStdString());
    return found;
}

// A picture draws something when it holds more than one colour.
bool drawsSomething(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// The pages side by side, six to a sheet (three across, two down), for looking at them in one go.
void saveSheets(const QString& folder, const std::vector<QImage>& pages)
{
    for (size_t first = 0; first < pages.size(); first += 6) {
        const QSize cell = pages[first].size();
        QImage sheet(cell.width() * 3, cell.height() * 2, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (size_t k = first; k < pages.size() && k < first + 6; ++k) {
            const int at = int(k - first);
            painter.drawImage(QPoint((at % 3) * cell.width(), (at / 3) * cell.height()), pages[k]);
        }
        painter.end();
        reportgoldens::SaveShot(sheet, folder + QStringLiteral("/sheet_%1.png").arg(first / 6));
    }
}

} // namespace

TEST_P(PageShots, EveryPageShowsInsideThePageAreaAndIsSaved)
{
    CSettingsDlg* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    QWidget* main = GetWindowWidget(dlg->m_hWnd);
    ASSERT_NE(main, nullptr);
    const QString folder = QStringLiteral(VIMCO_SHOT_DIR "/page_shots/") + QString::fromUtf8(GetParam().name);
    QDir().mkpath(folder);
    CWnd* area = nav->GetDlgItem(1004);
    ASSERT_NE(area, nullptr);
    CRect areaRect;
    area->GetWindowRect(&areaRect);

    QWidget* navWidget = GetWindowWidget(nav->m_hWnd);
    ASSERT_NE(navWidget, nullptr);
    const QRect navInMain(navWidget->mapTo(main, QPoint(0, 0)), navWidget->size());
    std::vector<QImage> pages;
    int shown = 0;
    for (int i = 0; i < nav->GetPageCount(); ++i) {
        ZRV_AbstractPage* page = nav->GetPage(i);
        if (!page || !nav->SelectPageAt(i))
            continue;
        testsupport::PumpMessages();
        auto* window = dynamic_cast<CWnd*>(page);
        if (!window || !window->m_hWnd)
            continue;  // a folder entry
        ++shown;
        CRect pageRect;
        window->GetWindowRect(&pageRect);
        EXPECT_TRUE(pageRect.left >= areaRect.left && pageRect.top >= areaRect.top &&
                    pageRect.right <= areaRect.right + 1 && pageRect.bottom <= areaRect.bottom + 1)
            << page->GetName() << " lies outside the page area";
        // A fresh configuration holds the factory defaults, and every one is a value its page
        // offers or words: no list holds a "(not a choice)" item, no list or pair shows one.
        if (QWidget* pageWidget = GetWindowWidget(window->m_hWnd))
            EXPECT_EQ(unlistedItems(pageWidget), std::vector<std::string>{}) << page->GetName();
        if (auto* settings = dynamic_cast<CSettingsPage*>(page)) {
            for (const PageRow& row : settings->Rows()) {
                if (row.kind != PageControl::List && row.kind != PageControl::Pair)
                    continue;
                const std::int32_t* field = settings->FieldOf(row);
                if (!field || settings->ChoicesOf(row).empty() ||
                    !::IsWindowVisible(::GetDlgItem(settings->m_hWnd, int(row.control))))
                    continue;
                EXPECT_GE(settings->ChoicePosition(row, *field), 0)
                    << page->GetName() << ": the default " << *field << " of " << (row.setting ? row.setting : "?")
                    << " is no choice of its row";
            }
        }
        const QImage shot = main->grab().toImage();
        EXPECT_TRUE(drawsSomething(shot)) << page->GetName();
        std::string file = std::to_string(100 + i).substr(1) + "_" + page->GetName();
        for (char& c : file)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                c = '_';
        reportgoldens::SaveShot(shot, folder + "/" + QString::fromStdString(file) + ".png");
        pages.push_back(shot.copy(navInMain));
    }
    saveSheets(folder, pages);
    EXPECT_GT(shown, 0) << "no page shown";
}

// A fresh Holm Z17 configuration with a thermal meter chosen on input option 8, as a user does it
// offline: the threshold list words the configuration's threshold (no "(not a choice)" item), the
// threshold stays as the configuration holds it, and the page is saved beside the others
// (page_shots/holm-z17/InputOption_8_<type>.png).
class ThermalMeterShots : public reportgoldens::OfflineDefaultsTest
{
};

TEST_P(ThermalMeterShots, ATypeChosenOfflineShowsTheThresholdAsADegree)
{
    CSettingsDlg* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    QWidget* main = GetWindowWidget(dlg->m_hWnd);
    ASSERT_NE(main, nullptr);
    const QString folder = QStringLiteral(VIMCO_SHOT_DIR "/page_shots/") + QString::fromUtf8(GetParam().name);
    QDir().mkpath(folder);
    int at = -1;
    for (int i = 0; i < nav->GetPageCount() && at < 0; ++i)
        if (ZRV_AbstractPage* page = nav->GetPage(i); page && page->GetName() == "InputOption 8")
            at = i;
    ASSERT_GE(at, 0) << "no input option 8";
    const std::int32_t threshold = session.Image().SettingsArea(false).Tarn.InputAlarmData[7];
    for (const char* type : {"High Temp Thermal Meter", "Low Temp Thermal Meter"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(nav->SelectPageAt(at));
        testsupport::PumpMessages();
        auto* window = dynamic_cast<CWnd*>(nav->GetPage(at));
        ASSERT_TRUE(window && window->m_hWnd);
        auto* types = dynamic_cast<QComboBox*>(
            GetWindowWidget(::GetDlgItem(window->m_hWnd, int(IDC_TARN_ALARM_INPUT_OPTION_TYPE))));
        ASSERT_NE(types, nullptr);
        const int item = types->findText(QString::fromUtf8(type));
        ASSERT_GE(item, 0) << "the type is not offered";
        types->setCurrentIndex(item);
        emit types->activated(item);
        testsupport::PumpMessages();

        auto* thresholds = dynamic_cast<QComboBox*>(
            GetWindowWidget(::GetDlgItem(window->m_hWnd, int(IDC_TARN_ALARM_INPUT_OPTION_DATA))));
        ASSERT_NE(thresholds, nullptr);
        QWidget* pageWidget = GetWindowWidget(window->m_hWnd);
        ASSERT_NE(pageWidget, nullptr);
        EXPECT_TRUE(thresholds->isVisibleTo(pageWidget));
        EXPECT_EQ(thresholds->currentText().toStdString(), std::to_string(threshold) + " \xC2\xB0" "C");
        EXPECT_EQ(unlistedItems(pageWidget), std::vector<std::string>{});
        EXPECT_EQ(session.Image().SettingsArea(false).Tarn.InputAlarmData[7], threshold) << "choosing the type keeps it";

        QString file = QStringLiteral("InputOption_8_") + QString::fromUtf8(type);
        file.replace(QLatin1Char(' '), QLatin1Char('_'));
        reportgoldens::SaveShot(main->grab(), folder + "/" + file + ".png");
    }
}

// The pictures are written by the tests' own PNG writer: what a reader reads back is the picture,
// pixel for pixel, a window's (opaque) and one with see-through parts.
TEST(ShotFiles, ASavedPictureReadsBackPixelForPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget window;
    window.resize(173, 61);
    auto* label = new QLabel(QStringLiteral("Camera Setting Group 1"), &window);
    label->move(8, 8);
    window.show();
    QImage translucent(37, 23, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(Qt::transparent);
    {
        QPainter painter(&translucent);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(200, 30, 90, 128));
        painter.drawEllipse(3, 2, 30, 18);
    }
    QImage small(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgb(50 * x, 90 * y, 7));
    const QImage pictures[] = {window.grab().toImage(), translucent, small};
    for (const QImage& picture : pictures) {
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        ASSERT_TRUE(reportgoldens::SaveShot(picture, path));
        const QImage back(path);
        ASSERT_EQ(back.size(), picture.size());
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
    }
}

INSTANTIATE_TEST_SUITE_P(HolmZ17, ThermalMeterShots,
                         ::testing::Values(*std::find_if(std::begin(kConfigurations), std::end(kConfigurations),
                                                         [](const Configuration& c) {
                                                             return std::string(c.name) == "holm-z17";
                                                         })),
                         [](const ::testing::TestParamInfo<Configuration>&) { return std::string("holm_z17"); });

INSTANTIATE_TEST_SUITE_P(EveryFamily, PageShots, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
