#include "platform/File.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(File, TextModeWritesCrLfAndReadsLinesBack)
{
    QTemporaryDir dir;
    const CString path(dir.path() + "/a.txt");
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        EXPECT_TRUE(f.WriteString("one\ntwo\n"));
    }
    CFile raw;
    ASSERT_TRUE(raw.Open(path, CFile::modeRead));
    EXPECT_EQ(raw.GetLength(), 10);
    raw.Close();
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString("one"));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString("two"));
    EXPECT_FALSE(f.ReadString(line));
}

TEST(File, OpeningAMissingFileFailsWithItsError)
{
    CFile f;
    EXPECT_FALSE(f.Open("/nonexistent/dir/x.bin", CFile::modeRead));
    EXPECT_NE(f.LastError(), 0);
}
