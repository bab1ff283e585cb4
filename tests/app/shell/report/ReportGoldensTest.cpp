// What the printed settings report holds for every family, page by page, against golden files:
// the report of an offline configuration of each device type (and the camera variants whose page
// trees differ), once with the factory defaults and once with every setting at a varied value
// (values the lists hold and values they do not). A change of a page's report line, head or tail
// shows here as a difference of the markup.
//
// VIMCO_WRITE_REPORT_GOLDENS=1 writes the golden files anew from what the program prints: do it
// only for a report change that is meant, and read the difference before committing it.
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/app/shell/report/Configurations.h"
#include "tests/app/shell/report/OfflineConfigurationTest.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using reportgoldens::Configuration;
using reportgoldens::kConfigurations;

bool writingGoldens()
{
    const char* v = std::getenv("VIMCO_WRITE_REPORT_GOLDENS");
    return v && *v && std::strcmp(v, "0") != 0;
}

QString goldenPath(const std::string& stem)
{
    return QStringLiteral(VIMCO_REPORT_GOLDEN_DIR "/") + QString::fromStdString(stem) + QStringLiteral(".txt");
}

// The markup split at its line breaks, so that a difference names a line of the file.
std::string readable(const std::string& markup)
{
    std::string out;
    out.reserve(markup.size() + markup.size() / 16);
    for (size_t i = 0; i < markup.size(); ++i) {
        out += markup[i];
        if (markup.compare(i, 2, "$n") == 0) {
            out += 'n';
            ++i;
            out += '\n';
        }
    }
    return out;
}

class ReportGoldens : public reportgoldens::OfflineConfigurationTest
{
protected:
    std::string report()
    {
        testsupport::CloseMainDialog(dlg);
        EXPECT_NE(OpenNavigator(), nullptr);
        CKLTRichViewWnd view;
        dlg->WriteSettingsReport(&view, false, true);
        return readable(view.View().Formatter().GetMarkup().str());
    }

    void compare(const std::string& stem, const std::string& text)
    {
        const QString path = goldenPath(stem);
        if (writingGoldens()) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            out.write(text.data(), qint64(text.size()));
            return;
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no golden file " << path.toStdString();
        const QByteArray golden = in.readAll();
        const std::string expected(golden.constData(), size_t(golden.size()));
        if (expected == text)
            return;
        // The first line that differs, with its number, then the whole report.
        size_t line = 1, at = 0;
        while (at < expected.size() && at < text.size() && expected[at] == text[at]) {
            if (expected[at] == '\n')
                ++line;
            ++at;
        }
        const auto lineAt = [](const std::string& s, size_t pos) {
            const size_t begin = s.rfind('\n', pos == 0 ? 0 : pos - 1);
            const size_t from = begin == std::string::npos ? 0 : begin + 1;
            const size_t end = s.find('\n', pos);
            return s.substr(from, end == std::string::npos ? std::string::npos : end - from);
        };
        ADD_FAILURE() << stem << ": the report differs from " << path.toStdString() << " at line " << line
                      << "\n  golden: " << lineAt(expected, at) << "\n  now:    " << lineAt(text, at)
                      << "\n(VIMCO_WRITE_REPORT_GOLDENS=1 writes the golden files anew, for a meant change only)";
    }
};

} // namespace

TEST_P(ReportGoldens, FactoryDefaultsPrintAsBefore)
{
    ASSERT_TRUE(session.Image().SetDefaults(false));
    compare(std::string(GetParam().name) + "-defaults", report());
}

// Every 32-bit word of the settings area holds one of -1..11 in turn: list values, values no list
// holds, switched flags, short texts; the same fill for every family, so a stored value reaches
// every row of every page.
TEST_P(ReportGoldens, VariedValuesPrintAsBefore)
{
    ASSERT_TRUE(session.Image().SetDefaults(false));
    CONFIG_SETTINGS_AREA& area = session.Image().SettingsArea(false);
    for (size_t k = 0; k < sizeof(area.Raw) / 4; ++k) {
        const std::int32_t value = std::int32_t((k * 7 + 3) % 13) - 1;
        std::memcpy(area.Raw + 4 * k, &value, 4);
    }
    compare(std::string(GetParam().name) + "-varied", report());
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ReportGoldens, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
