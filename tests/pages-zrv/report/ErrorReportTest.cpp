/*
 * Checks what a failed format leaves behind: the report file, the handler call, the trace messages
 * and the formatter's earlier extent. The trace and report hooks are plain functions, so they
 * collect into file-level vectors that the tests read afterwards. The fixture empties those
 * vectors, deletes the old report and installs the hooks before each test, then removes the hooks
 * again. Two layouts that succeed also show that mere diagnostics use the same trace.
 */
#include "FakeDevice.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_traces;
std::vector<std::string> g_reports;

void RecordTrace(const char* text) { g_traces.emplace_back(text); }
void RecordReport(const CString& path, const CString& message) { g_reports.push_back(path.str() + "|" + message.str()); }

std::string ReadReport()
{
    QFile file(ZRV_ErrorReportPath().ToQString());
    // A missing report reads as an empty string, which fails the comparison in the calling test.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

class ErrorReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_traces.clear();
        g_reports.clear();
        QFile::remove(ZRV_ErrorReportPath().ToQString());
        ZRV_SetTraceSink(RecordTrace);
        ZRV_SetErrorReportHandler(RecordReport);
    }
    void TearDown() override
    {
        ZRV_SetTraceSink(nullptr);
        ZRV_SetErrorReportHandler(nullptr);
    }
    FakeDevice dev;
    ZRV_Formatter f;
};

TEST_F(ErrorReportTest, ReportNumbersTheLinesUpToTheError)
{
    EXPECT_FALSE(FormatMarkup(f, dev, "$T(100)$nx$T(5)"));
    // The index counts from 0 over the whole markup: $T(100) takes 0 to 6, $n 7 and 8, x 9, and
    // the T of the second $T is 11. The quoted text stops there.
    EXPECT_EQ(ReadReport(), "001    \"$T(100)$n\"\n"
                            "002    \"x$T\"\n"
                            "\n"
                            "*** ZRV_Formatter error while parsing Line 2, Index 11:\n"
                            "*** $T may only be used at the beginning of a line\n");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], ZRV_ErrorReportPath().str() + "|$T may only be used at the beginning of a line");
    EXPECT_EQ(g_traces.back(), "Syntax error");
    EXPECT_TRUE(ZRV_ErrorReportPath().str().rfind(platform::StateFolder().str(), 0) == 0);
}

TEST_F(ErrorReportTest, ReportNamesTheColumnInsideColumns)
{
    EXPECT_FALSE(FormatMarkup(f, dev, "$T(10,20,30)$K(2)a$tb$q"));
    EXPECT_EQ(ReadReport(), "001    \"$T(10,20,30)$K(2)\"\n"
                            "001 01 \"a$t\"\n"
                            "001 02 \"b$q\"\n"
                            "\n"
                            "*** ZRV_Formatter error while parsing Line 1, Column 2, Index 22:\n"
                            "*** Format specifier $q\n");
}

TEST_F(ErrorReportTest, AnUnwritableReportStillFailsTheFormat)
{
    // A folder in the report's place: the file cannot be made.
    const QString path = ZRV_ErrorReportPath().ToQString();
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(FormatMarkup(f, dev, "$q"));
    EXPECT_EQ(f.GetLastError(), CString("Format specifier $q"));
    EXPECT_TRUE(g_reports.empty());
    ASSERT_GE(g_traces.size(), 2u);
    EXPECT_EQ(g_traces[g_traces.size() - 2], "Error making debug-report for ZRV_Formatter");
    // QFile::remove in SetUp does not delete a folder, so one left here would block the report in
    // later tests.
    QDir(path).removeRecursively();
}

TEST_F(ErrorReportTest, LayoutDiagnosticsReachTheTraceSink)
{
    // At height 60 the W measures 60 * 10 / 12 = 50 pixels, wider than the 40 available; the run
    // is dropped but the format succeeds.
    ASSERT_TRUE(FormatMarkup(f, dev, "$p(60)W$n", ZRV_Rect(0, 0, 40, 1000)));
    ASSERT_FALSE(g_traces.empty());
    EXPECT_EQ(g_traces[0], "View is to small, left out formatting segment");

    g_traces.clear();
    ASSERT_TRUE(FormatMarkup(f, dev, "$S(a)$S(a)"));
    ASSERT_EQ(g_traces.size(), 1u);
    EXPECT_EQ(g_traces[0], "Overwriting Style in ZRV_Formatter");
}

TEST_F(ErrorReportTest, FailedFormatKeepsTheEarlierExtent)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "A$nB$n"));
    const ZRV_Rect extent = f.GetExtent();
    EXPECT_FALSE(FormatMarkup(f, dev, "C$nD$q"));
    EXPECT_EQ(f.GetExtent(), extent);
    // What was laid out before the error stays.
    ASSERT_EQ(TextNodes(f).size(), 1u);
    // D was still in an unfinished line when $q failed, so only C became a node.
    EXPECT_EQ(TextNodes(f)[0].text, "C");
}

} // namespace
