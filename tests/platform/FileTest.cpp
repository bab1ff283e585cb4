/*
 * Checks CFile and CStdioFile against the real file system, mostly in temporary folders: line ends
 * in text mode, the error kept after a failed open, the refusal of what is not a regular file, and
 * which open flags keep or drop existing bytes. Writers sit in inner blocks, so each is gone
 * before the same path is opened again.
 */
#include "platform/File.h"
#include "tests/support/FifoGuard.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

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
    // The text has 8 characters and each of its two line feeds is stored as CR LF, which makes 10
    // bytes.
    EXPECT_EQ(raw.GetLength(), 10);
    raw.Close();
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString("one"));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString("two"));
    // The final line end does not count as the start of a third, empty line.
    EXPECT_FALSE(f.ReadString(line));
}

TEST(File, OpeningAMissingFileFailsWithItsError)
{
    CFile f;
    EXPECT_FALSE(f.Open("/nonexistent/dir/x.bin", CFile::modeRead));
    EXPECT_NE(f.LastError(), 0);
}

// Only regular files open: what is not one (a FIFO, a device, a folder) is refused at once, for
// reading and for writing, and nothing waits for a FIFO's other end.
TEST(File, WhatIsNotARegularFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    testsupport::FifoGuard fifo((dir.path() + "/pipe.img").toStdString());
    ASSERT_TRUE(fifo.Made());
    struct Case
    {
        const char* path;
        UINT flags;
        int error;
    } cases[] = {
        {fifo.Path().c_str(), CFile::modeRead | CFile::typeBinary, EINVAL},
        {fifo.Path().c_str(), CFile::modeReadWrite, EINVAL},
        {fifo.Path().c_str(), CFile::modeCreate | CFile::modeWrite, EINVAL},
        {fifo.Path().c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, EINVAL},
        {"/dev/null", CFile::modeRead, EINVAL},
        {"/dev/null", CFile::modeCreate | CFile::modeWrite, EINVAL},
        {"/tmp", CFile::modeRead, EISDIR},
    };
    for (const Case& c : cases) {
        CFile f;
        // Starts as TRUE so that the refusal check below passes only if Open really returned
        // false.
        BOOL opened = TRUE;
        EXPECT_TRUE(fifo.ReturnsByItself([&] { opened = f.Open(c.path, c.flags); }))
            << c.path << " " << c.flags << " waited";
        EXPECT_FALSE(opened) << c.path << " " << c.flags;
        EXPECT_EQ(f.LastError(), c.error) << c.path << " " << c.flags;
    }
}

TEST(File, ARegularFileOpensInEveryModeAndKeepsItsBytesWithoutTruncation)
{
    QTemporaryDir dir;
    const CString path(dir.path() + "/a.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        EXPECT_TRUE(f.Write("abcdef", 6));
    }
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(f.GetLength(), 6);
        // Without this move to the end, "gh" would overwrite "ab" instead of being appended.
        EXPECT_EQ(f.Seek(0, CFile::end), 6);
        EXPECT_TRUE(f.Write("gh", 2));
    }
    {
        CFile f;
        // Without modeCreate the contents stay and writing starts at offset 0, so "abcdefgh"
        // becomes "ABcdefgh".
        ASSERT_TRUE(f.Open(path, CFile::modeWrite));
        EXPECT_TRUE(f.Write("AB", 2));
    }
    // The ninth byte stays zero after reading eight, which ends the string for EXPECT_STREQ.
    char bytes[9] = {};
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_EQ(f.Read(bytes, 8), 8u);
    EXPECT_STREQ(bytes, "ABcdefgh");
    f.Close();
    CFile emptied;
    // modeCreate without modeNoTruncate empties the existing file.
    ASSERT_TRUE(emptied.Open(path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(emptied.GetLength(), 0);
}
