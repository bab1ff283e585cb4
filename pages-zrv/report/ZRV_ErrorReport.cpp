// Report formatter: markup errors. Every failed check writes a report of the markup up to the
// error, with numbered lines and columns, to "ZRV_Formatter.txt" in the state folder.
#include "pages-zrv/report/ZRV_Formatter.h"

#include "platform/Paths.h"

#include <QSaveFile>

#include <cstdio>
#include <vector>

namespace {

// Set and called on the thread that writes the report (the user-interface thread).
thread_local ZRV_ErrorReportHandler g_reportHandler = nullptr;

// A private shorthand for building report pieces: it hands its variable arguments to FormatString,
// so a failed conversion gives an empty piece instead of an error.
std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = ZRV_Formatter::FormatString(format, args);
    va_end(args);
    return s;
}

} // namespace

CString ZRV_ErrorReportPath() { return platform::StatePath("ZRV_Formatter.txt"); }

void ZRV_SetErrorReportHandler(ZRV_ErrorReportHandler handler) { g_reportHandler = handler; }

// Formats into a buffer that grows until the text fits. vsnprintf returns the length without the
// terminator, so the text fits only when n is smaller than the buffer; a negative result is traced
// and gives an empty string.
std::string ZRV_Formatter::FormatString(const char* format, va_list args)
{
    std::vector<char> buffer(32);
    for (;;) {
        // vsnprintf uses up the list it is given, so each attempt needs a fresh copy of args.
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n < 0) {
            ZRV_Trace("Out of memory in Format");
            return std::string();
        }
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        // Doubles the buffer, or takes the exact need when doubling is too little: from 32 bytes,
        // n = 40 gives 64, n = 100 gives 101.
        buffer.resize(buffer.size() * 2 > static_cast<std::size_t>(n) ? buffer.size() * 2
                                                                      : static_cast<std::size_t>(n) + 1);
    }
}

// Rebuilds the markup from m_work, so strings inserted by $R appear in it and m_index fits. A new
// numbered row starts after each code that changes line or column: "$K(2)a$tb$nc" gives rows 001,
// 001 01, 001 02 and 002 01.
std::string ZRV_Formatter::DebugReport(const std::string& message) const
{
    const std::string& text = m_work.str();
    const int len = static_cast<int>(text.size());
    // The index may stand past the end of the text; an empty text gives -1 and the loop does not
    // run.
    const int last = std::min(m_index, len - 1);
    int line = 1;
    int column = 0;
    std::string out = Printf("%03d    \"", line);
    auto newLine = [&]() {
        out += "\"\n";
        out += Printf("%03d", line);
        if (column == 0)
            out += "    ";
        else
            out += Printf(" %02d ", column);
        out += '"';
    };
    for (int i = 0; i <= last; ++i) {
        const char ch = text[std::size_t(i)];
        out += ch;
        if (ch != '$' || i + 1 >= len)
            continue;
        const char code = text[std::size_t(i + 1)];
        if (code == '$') {
            // An escaped dollar sign is no code.
            out += code;
            ++i;
            continue;
        }
        if (code != 'n' && code != 'K' && code != 'k' && code != 't')
            continue;
        out += code;
        ++i;
        if ((code == 'n' || code == 'K') && i + 1 < len && text[std::size_t(i + 1)] == '(') {
            // Copies the parameter list up to its bracket, even beyond the error index, so that
            // the row break comes after it.
            while (i + 1 < len) {
                ++i;
                out += text[std::size_t(i)];
                if (text[std::size_t(i)] == ')')
                    break;
            }
        }
        switch (code) {
        case 'n':
            ++line;
            if (column != 0)
                column = 1;
            break;
        case 'K':
            column = 1;
            break;
        case 'k':
            column = 0;
            break;
        case 't':
            // Outside columns a tab starts no new row; this continues the character loop and skips
            // newLine.
            if (column == 0)
                continue;
            ++column;
            break;
        }
        newLine();
    }
    out += "\"\n\n";
    if (column != 0)
        out += Printf("*** ZRV_Formatter error while parsing Line %d, Column %d, Index %d:", line, column, m_index);
    else
        out += Printf("*** ZRV_Formatter error while parsing Line %d, Index %d:", line, m_index);
    out += "\n*** ";
    out += message;
    out += '\n';
    return out;
}

// Returns the condition, so parser code can test or return it directly. A failure stores the
// message first, so m_lastError is set even when no file can be written.
bool ZRV_Formatter::Check(bool condition, const char* format, ...)
{
    if (condition)
        return true;
    va_list args;
    va_start(args, format);
    const std::string message = FormatString(format, args);
    va_end(args);
    m_lastError = CString(message);

    const CString path = ZRV_ErrorReportPath();
    bool written = false;
    if (!path.IsEmpty()) {
        const std::string report = DebugReport(message);
        // QSaveFile replaces the old report only on commit, so a failed write leaves the previous
        // one whole. The handler is called only after a successful commit.
        QSaveFile file(path.ToQString());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(report.data(), static_cast<qint64>(report.size()));
            written = file.commit();
        }
    }
    if (!written)
        ZRV_Trace("Error making debug-report for ZRV_Formatter");
    else if (g_reportHandler)
        g_reportHandler(path, m_lastError);
    ZRV_Trace("Syntax error");
    return false;
}
