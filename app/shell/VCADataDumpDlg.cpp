/*
 * Converts 32-bit words between text and bytes and runs the send-and-receive cycles of the dump
 * dialog. OnInitDialog attaches the controls and looks for the board; without it Send stays
 * disabled. OnSend freezes the typed words into one block and starts RunDump on a thread, which
 * queues replies under a mutex and posts messages. OnReply takes one reply per message, formats
 * it, lists it and logs it. Both threads share the stop flag, delay and remaining count as
 * atomics; the log file and row number belong to the dialog's thread alone. OnRunEnded drains the
 * queue and joins the thread before Send or closing works again.
 */
#include "app/shell/VCADataDumpDlg.h"

#include "app/ZentaQVApp.h"
#include "app/shell/ShellFileDialogs.h"
#include "binding/tarn/TarnComponents.h"
#include "app/AppServicesAccess.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTBitmapButton.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vcadump {

// "1A2" becomes "000001A2" and then the bytes 00 00 01 A2. Eight characters are guaranteed before
// the loop, so its four substr calls stay in range.
Word ParseHexWord(const CString& text)
{
    std::string digits = text.c_str();
    if (digits.size() > 8)
        digits = digits.substr(digits.size() - 8);
    while (digits.size() < 8)
        digits.insert(digits.begin(), '0');
    Word out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string pair = digits.substr(2 * i, 2);
        // strtoul stops at the first character that is no hex digit, so the pair "1G" gives 1 and
        // "G1" gives 0.
        out[i] = BYTE(std::strtoul(pair.c_str(), nullptr, 16));
    }
    return out;
}

// Splits the magnitude into integer and fraction bits, drops the leading 1 and packs the rest.
// 5.75 has integer bits 101 and fraction bits 11: exponent 2, mantissa 0111, result 0x40B80000.
// Cutting shows with 0.1, which gives 0x3DCCCCCC where rounding would give 0x3DCCCCCD.
std::uint32_t EncodeFloat32(double x)
{
    const double m = std::fabs(x);
    if (x == 0 || std::isnan(x))
        return 0;
    // The upper bound keeps the integer part within int32_t, the lower one keeps the biased
    // exponent at 1 or more. Infinity fails the range test and takes this branch too; NaN has
    // already returned 0.
    if (!(m >= std::ldexp(1.0, -126) && m < std::ldexp(1.0, 31))) {
        // Beyond what the bit-by-bit conversion covers: the nearest single-precision value.
        const float f = float(x);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    const std::int32_t n = std::int32_t(std::floor(m));
    double f = m - double(n);
    std::vector<int> integerBits;
    for (std::int32_t v = n; v > 0; v >>= 1)
        integerBits.insert(integerBits.begin(), v & 1);
    std::vector<int> fractionBits;
    // Doubling and subtracting 1 are exact in binary floating point, so f reaches 0 once the
    // double's own bits are used up. For magnitudes let through above that happens long before
    // 1024 steps.
    for (int i = 0; i < 1024 && f != 0; ++i) {
        f *= 2;
        if (f >= 1) {
            fractionBits.push_back(1);
            f -= 1;
        } else {
            fractionBits.push_back(0);
        }
    }
    const int k = int(integerBits.size());
    int exponent = 0;
    std::vector<int> mantissa;
    if (k > 0) {
        // The leading 1 of the integer part is implied by the format: it sets the exponent and is
        // left out of the mantissa.
        exponent = k - 1;
        mantissa.assign(integerBits.begin() + 1, integerBits.end());
        mantissa.insert(mantissa.end(), fractionBits.begin(), fractionBits.end());
    } else {
        // Below 1 the first set fraction bit plays the part of the leading 1. 0.15625 has fraction
        // bits 00101, so first is 2, the exponent is -3 and the mantissa is 01: 0x3E200000.
        std::size_t first = 0;
        while (first < fractionBits.size() && fractionBits[first] == 0)
            ++first;
        exponent = -int(first + 1);
        if (first < fractionBits.size())
            mantissa.assign(fractionBits.begin() + std::ptrdiff_t(first) + 1, fractionBits.end());
    }
    std::uint32_t bits = x > 0 ? 0u : 0x80000000u;
    bits |= std::uint32_t(exponent + 127) << 23;
    // Bit 22 is the first mantissa bit. Bits past the 23rd are dropped without rounding, and a
    // shorter mantissa leaves the low bits 0.
    for (int i = 0; i < 23; ++i)
        if (std::size_t(i) < mantissa.size() && mantissa[std::size_t(i)])
            bits |= 1u << (22 - i);
    return bits;
}

// Reverses the packing: 0x40B80000 has exponent field 129, so exponent 2, and mantissa 0.4375,
// giving 1.4375 * 4 = 5.75. On false, value is left untouched.
bool DecodeFloat32(const Word& b, double& value)
{
    const std::uint32_t word = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    const int field = int((word >> 23) & 0xFF);
    const int exponent = field - 127;
    // Accepts exponents from -62 to 62. Infinities and NaN have field 255, thus exponent 128, and
    // are refused; so is the zero word, whose field 0 gives -127.
    if (std::abs(exponent) >= 63)
        return false;
    const double mantissa = double(word & 0x7FFFFF) / double(1 << 23);
    // Adds back the implied leading 1 that the stored mantissa leaves out.
    value = std::ldexp(1.0 + mantissa, exponent);
    if (word & 0x80000000u)
        value = -value;
    return true;
}

CString FormatExponent(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%10.7e", value);
    // The exponent is written with three digits.
    std::string s = text;
    const std::size_t e = s.find_last_of("eE");
    // Skips the "e" and its sign to reach the digits. A text without an exponent, such as that of
    // an infinity, passes through unchanged.
    if (e != std::string::npos && e + 2 < s.size()) {
        std::string digits = s.substr(e + 2);
        while (digits.size() < 3)
            digits.insert(digits.begin(), '0');
        s = s.substr(0, e + 2) + digits;
    }
    return CString(s.c_str());
}

// Text that does not start with a number counts as 0 in the decimal and float notations, and a
// notation outside the four gives zero bytes, as empty text does.
Word EncodeWord(int notation, const CString& text)
{
    Word out{};
    if (text.IsEmpty())
        return out;
    std::uint32_t value = 0;
    switch (notation) {
    case kUnsigned:
        // A minus sign is dropped here: "-5" is sent as 5. Parsing in 64 bits lets the whole
        // unsigned range through, up to 4294967295.
        value = std::uint32_t(std::llabs(std::strtoll(text.c_str(), nullptr, 10)));
        break;
    case kSigned:
        // The cast keeps the low 32 bits in two's complement, so "-1" becomes FF FF FF FF.
        value = std::uint32_t(std::strtoll(text.c_str(), nullptr, 10));
        break;
    case kHex:
        return ParseHexWord(text);
    case kFloat:
        value = EncodeFloat32(std::strtod(text.c_str(), nullptr));
        break;
    default:
        return out;
    }
    // Shifts by 24, 16, 8 and 0 put the high byte first whatever the machine's byte order: 258
    // becomes 00 00 01 02.
    for (int i = 0; i < 4; ++i)
        out[std::size_t(i)] = BYTE(value >> (24 - 8 * i));
    return out;
}

// The same bytes read differently by notation: FF FF FF FE is 4294967294 unsigned, -2 signed,
// "fffffffe" in hex and "Not Computable" as a float, its exponent being out of DecodeFloat32's
// range.
CString FormatWord(int notation, const Word& b)
{
    const std::uint32_t word = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    CString text;
    switch (notation) {
    case kUnsigned: text.Format("%u", word); break;
    case kSigned: text.Format("%d", std::int32_t(word)); break;
    case kHex: text.Format("%.2x%.2x%.2x%.2x", b[0], b[1], b[2], b[3]); break;
    case kFloat: {
        double value = 0;
        text = DecodeFloat32(b, value) ? FormatExponent(value) : CString("Not Computable");
        break;
    }
    default: text = "00"; break;
    }
    return text;
}

CString ConvertHexText(const CString& text)
{
    // Exactly eight characters are asked for, so ParseHexWord's padding and cutting never come
    // into play here. "40b80000" gives "5.7500000e+000".
    if (text.GetLength() != 8)
        return "Invalid Size";
    return FormatWord(kFloat, ParseHexWord(text));
}

} // namespace vcadump

namespace {

// The four kFirst... ids each start a run of eight consecutive control ids, one per word, reached
// as first + i. The upload fields, for example, take 1299 to 1306, so no other control may use an
// id inside a run.
constexpr int kLower = 1822, kUpper = 1821, kUploadLine = 1815, kFirstUploadField = 1299, kFirstUploadType = 1005,
              kSend = 1813, kStop = 1286, kRepeatLabel = 1816, kRemainingCaption = 1818, kDelayLabel = 1819,
              kRepeat = 1817, kRemaining = 1854, kDelay = 1855, kFirstIndexLabel = 1845, kDownloadLine = 1832,
              kFirstDisplayType = 1824, kPause = 1838, kClear = 1853, kFileLabel = 1834, kFileName = 1835,
              kBrowse = 1836, kLogToFile = 1837, kHexLabel = 1840, kFloatLabel = 1842, kHex = 1841, kFloat = 1843,
              kConvert = 1844, kClose = 1814;
constexpr int kAnalyticsBoard = 801;
// A COLORREF holds blue in its high byte: this is red 0x35, green 0x64, blue 0x9C.
constexpr COLORREF kLogButtonBack = 0x9C6435;
// The order must match the Notation enum, because a combo's current selection is handed to
// EncodeWord and FormatWord as the notation number.
const char* const kNotations[] = {"Unsigned", "Signed", "Hex", "Float"};

// Used for the upload and the display combos alike, so both directions start out in hex.
void fillNotations(CComboWrapper& combo)
{
    for (const char* n : kNotations)
        combo.AddString(n);
    if (combo.Ctrl())
        combo->SelectByItemData(vcadump::kHex);
}

void styleField(CEditWrapper& edit, int alignment)
{
    if (!edit.Ctrl())
        return;
    edit->SetFont(10, "MS Sans Serif", 400);
    edit->SetAlignment(alignment);
}

CString editText(CEditWrapper& edit)
{
    CString text;
    edit.GetEditText(text);
    return text;
}

// A log field as written: one holding the separator, a quote or a line break is quoted, its
// quotes doubled, so the file opens in a spreadsheet as it was written.
CString logField(const CString& text, const char* separator)
{
    const std::string raw = text.c_str();
    // With a comma as separator, the field a,b"c is written as "a,b""c". With the four-space
    // separator, single spaces inside a field do not cause quoting.
    if (raw.find(separator) == std::string::npos && raw.find_first_of("\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : raw) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return CString(quoted.c_str());
}

} // namespace

// The three WM_DUMP_ messages are posted by RunDump, so their handlers run on the dialog's thread
// and may touch controls.
BEGIN_MESSAGE_MAP(CTarnVCADataDumpDlg, CKLTDialog)
ON_WM_CLOSE()
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CTarnVCADataDumpDlg::OnButtonClicked)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CTarnVCADataDumpDlg::OnCheckChanged)
ON_MESSAGE(WM_DUMP_REPLY, &CTarnVCADataDumpDlg::OnReply)
ON_MESSAGE(WM_DUMP_REMAINING, &CTarnVCADataDumpDlg::OnRemaining)
ON_MESSAGE(WM_DUMP_ENDED, &CTarnVCADataDumpDlg::OnRunEnded)
END_MESSAGE_MAP()

CTarnVCADataDumpDlg::CTarnVCADataDumpDlg(CWnd* parent)
    : CKLTDialog(IDD_VCA_DATA_DUMP, parent), m_pSession(theApp() ? theApp()->m_pDeviceSession : nullptr)
{
    // The log goes to the user's state folder, never to a fixed place on a drive.
    m_strLogFileName = platform::StateFolder() + "/DataDump_log.csv";
}

// The flag goes up before the join, or the join would wait for all remaining cycles. Destroying a
// thread that is still joinable would end the program, and the thread must be gone before the
// members it uses are.
CTarnVCADataDumpDlg::~CTarnVCADataDumpDlg()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_pLog)
        std::fclose(m_pLog);
}

void CTarnVCADataDumpDlg::DoDataExchange(CDataExchange* dx)
{
    CKLTDialog::DoDataExchange(dx);
    // Data exchange can run more than once in a dialog's life; the handle test keeps a list from
    // being subclassed twice.
    if (!m_lower.m_hWnd)
        m_lower.SubclassDlgItem(kLower, this);
    if (!m_upper.m_hWnd)
        m_upper.SubclassDlgItem(kUpper, this);
}

void CTarnVCADataDumpDlg::SetupList(CListCtrl& list, int firstWord)
{
    if (!list.m_hWnd)
        return;
    CRect rect;
    list.GetClientRect(&rect);
    list.InsertColumn(0, "#", LVCFMT_LEFT, 60);
    // 65 is the 60 pixels of the "#" column and 5 to spare; the four word columns share the rest.
    // A client width of 465 gives 100 each.
    const int width = (rect.Width() - 65) / 4;
    for (int i = 0; i < 4; ++i) {
        CString heading;
        heading.Format("Word%d", firstWord + i);
        list.InsertColumn(i + 1, heading.c_str(), LVCFMT_LEFT, width);
    }
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

BOOL CTarnVCADataDumpDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    // The session may not have existed yet when the dialog was constructed, so it is looked up
    // again.
    if (!m_pSession && theApp())
        m_pSession = theApp()->m_pDeviceSession;
    SetTitle("VCA Data Dump Dialog");

    // Upload section.
    m_uploadLine.Attach(kUploadLine, this);
    m_uploadLine.SetText(882);
    for (int i = 0; i < kWords; ++i) {
        m_uploadFields[std::size_t(i)].Attach(UINT(kFirstUploadField + i), this);
        styleField(m_uploadFields[std::size_t(i)], 2);
        m_uploadTypes[std::size_t(i)].Attach(UINT(kFirstUploadType + i), this);
        fillNotations(m_uploadTypes[std::size_t(i)]);
    }
    m_send.Attach(kSend, this);
    m_stop.Attach(kStop, this);
    m_send.SetText(2289);
    m_stop.SetText(2290);
    m_stop.Enable(FALSE);
    m_repeatLabel.Attach(kRepeatLabel, this);
    m_repeatLabel.SetTextId(2291, FALSE);
    m_remainingCaption.Attach(kRemainingCaption, this);
    m_remainingCaption.SetTextId(2292, FALSE);
    m_delayLabel.Attach(kDelayLabel, this);
    m_delayLabel.SetTextId(2301, FALSE);
    // Defaults are one cycle and a pause of 100 ms. Digits alone are accepted in both fields.
    for (auto [edit, id, value] : {std::tuple{&m_repeat, kRepeat, 1}, std::tuple{&m_delayField, kDelay, 100}}) {
        edit->Attach(UINT(id), this);
        if (edit->Ctrl()) {
            (*edit)->SetValidationPattern("[0-9]*");
            (*edit)->SetAlignment(2);
            (*edit)->SetNumeric(TRUE);
        }
        edit->SetInt(value);
    }
    m_remainingLabel.Attach(kRemaining, this);
    if (m_remainingLabel.Ctrl())
        m_remainingLabel->SetHorAlignment(2);
    m_remainingLabel.SetText("0", FALSE);
    for (int i = 0; i < kWords; ++i) {
        m_indexLabels[std::size_t(i)].Attach(UINT(kFirstIndexLabel + i), this);
        CString number;
        number.Format("%d", i);
        m_indexLabels[std::size_t(i)].SetText(number, TRUE);
    }

    // Download section.
    m_downloadLine.Attach(kDownloadLine, this);
    m_downloadLine.SetText(883);
    for (int i = 0; i < kWords; ++i) {
        m_displayTypes[std::size_t(i)].Attach(UINT(kFirstDisplayType + i), this);
        fillNotations(m_displayTypes[std::size_t(i)]);
    }
    SetupList(m_upper, 0);
    SetupList(m_lower, 4);
    m_pause.Attach(kPause, this);
    m_pause.SetText(2296);
    if (m_pause.Ctrl())
        m_pause->SetButtonStyle(1);
    m_clear.Attach(kClear, this);
    m_clear.SetText(2302);

    // Configuration section.
    m_fileLabel.Attach(kFileLabel, this);
    m_fileLabel.SetTextId(2293, FALSE);
    m_fileName.Attach(kFileName, this);
    styleField(m_fileName, 0);
    if (m_fileName.Ctrl()) {
        m_fileName->SetCodePageCheck(FALSE);  // a path, not a device text: any character
        m_fileName->SetText(m_strLogFileName.c_str());
    }
    m_browse.Attach(kBrowse, this);
    m_browse.SetText(2294);
    m_logToFile.Attach(kLogToFile, this);
    m_logToFile.SetText(2295);
    if (m_logToFile.Ctrl())
        m_logToFile->SetBackColor(kLogButtonBack);
    // Matches the initial value of m_bLogging, so button and flag agree before the first click.
    m_logToFile.SetCheck(TRUE);

    // Conversion section.
    m_hexLabel.Attach(kHexLabel, this);
    m_hexLabel.SetTextId(2297, FALSE);
    m_floatLabel.Attach(kFloatLabel, this);
    m_floatLabel.SetTextId(2298, FALSE);
    m_hex.Attach(kHex, this);
    styleField(m_hex, 2);
    // ConvertHexText takes exactly eight digits, so a longer entry is stopped at the keyboard.
    if (m_hex.Ctrl())
        m_hex->SetMaxLength(8);
    m_float.Attach(kFloat, this);
    styleField(m_float, 2);
    m_convert.Attach(kConvert, this);
    m_convert.SetText(2299);
    m_close.Attach(kClose, this);
    m_close.SetText(2300);

    // The result is kept because LockControls consults it after each run; otherwise unlocking
    // would enable Send without a board.
    m_bBoardFound = FindAnalyticsBoard();
    if (!m_bBoardFound)
        m_send.Enable(FALSE);
    return TRUE;
}

bool CTarnVCADataDumpDlg::FindAnalyticsBoard()
{
    // Without a device nothing answers: the search would only wait out its time-outs.
    if (!m_pSession || !m_pSession->IsOnline())
        return false;
    CTarnComponents components(m_pSession->Image());
    for (int index = 1; index <= 19; ++index) {
        int code = 0;
        // A failed read ends the search as not found, even if higher indexes are still to be
        // tried.
        if (!components.ReadTarnSubComponentCode(index, &code))
            return false;
        if (code == kAnalyticsBoard)
            return true;
    }
    return false;
}

// Pause is not in the list and stays usable during a run. The upload fields stay open as well, but
// edits there count only from the next Send, since the block is already built.
void CTarnVCADataDumpDlg::LockControls(bool running)
{
    for (CButtonWrapper* b : {&m_send, &m_convert, &m_browse, &m_clear, &m_close})
        b->Enable(running ? FALSE : TRUE);
    m_logToFile.Enable(running ? FALSE : TRUE);
    m_stop.Enable(running ? TRUE : FALSE);
    if (!running && !m_bBoardFound)
        m_send.Enable(FALSE);
    CString remaining;
    remaining.Format("%d", running ? m_nRemaining.load() : 0);
    m_remainingLabel.SetText(remaining, FALSE);
}

// texts must point at four consecutive strings; callers pass the start of word 0 or word 4 of an
// eight-string array.
void CTarnVCADataDumpDlg::InsertRow(CListCtrl& list, const CString& first, const CString* texts)
{
    if (!list.m_hWnd)
        return;
    list.InsertItem(0, first.c_str());
    for (int i = 0; i < 4; ++i)
        list.SetItemText(0, i + 1, texts[i].c_str());
    // Rows go in at index 0, so the oldest is at the bottom and is the one removed.
    while (list.GetItemCount() > kMaxRows)
        list.DeleteItem(list.GetItemCount() - 1);
}

void CTarnVCADataDumpDlg::OnSend()
{
    if (m_bRunning || !m_bBoardFound)
        return;
    // A repeat count of 0 starts nothing and leaves log and lists as they were.
    m_nRepeat = m_repeat.GetInt();
    if (m_nRepeat == 0)
        return;
    if (!m_pSession || !m_pSession->IsOnline()) {
        CreateMessageDialog(m_hWnd, 0, 0, 815, CString(), 0);
        return;
    }
    // Run state is reset before the thread starts, and m_nRemaining also before LockControls,
    // which displays it.
    m_nRow = 0;
    m_bStop = false;
    m_nRemaining = m_nRepeat;
    // A negative delay is no pause at all.
    m_nDelay = std::max(0, m_delayField.GetInt());
    // OpenLogFile returns true just for a file that is still empty; false may equally mean that an
    // open log carries on.
    if (OpenLogFile())
        WriteLogHeader();

    // The run's upload block, built once: every cycle sends the same bytes.
    for (int i = 0; i < kWords; ++i) {
        const int notation = m_uploadTypes[std::size_t(i)].GetCurSel();
        const CString text = editText(m_uploadFields[std::size_t(i)]);
        // An empty field is shown and logged as "00", while EncodeWord gets the empty text itself
        // and returns four zero bytes.
        m_uploadTexts[std::size_t(i)] = text.IsEmpty() ? CString("00") : text;
        const vcadump::Word word = vcadump::EncodeWord(notation, text);
        // Word i fills bytes 4i to 4i + 3, so word 2 takes bytes 8 to 11.
        std::copy(word.begin(), word.end(), m_uploadBlock.begin() + 4 * i);
    }
    // From here until OnRunEnded clears the flag, Send and both ways of closing return at once.
    m_bRunning = true;
    LockControls(true);
    if (!m_bPaused) {
        InsertRow(m_upper, "*", &m_uploadTexts[0]);
        InsertRow(m_lower, "*", &m_uploadTexts[4]);
    }
    // Pausing holds back the lists alone; the sent words still go to the log, marked "*" and set
    // off by an empty line.
    if (m_bLogging && m_pLog) {
        const char* separator = m_bCommaFormat ? "," : "    ";
        CString line = CString("*") + separator;
        for (const CString& text : m_uploadTexts)
            line += logField(text, separator) + separator;
        if (WriteLogLine(""))
            WriteLogLine(line);
    }
    // Assigning to a std::thread that is still joinable would end the program, so a finished
    // earlier thread is joined first.
    if (m_thread.joinable())
        m_thread.join();
    m_thread = std::thread([this] { RunDump(); });
}

// Runs on m_thread. It reads the upload block without a lock, which works because OnSend fills the
// block before starting the thread and refuses to run again until the end is handled.
void CTarnVCADataDumpDlg::RunDump()
{
    const HWND window = m_hWnd;
    CTarnComponents components(m_pSession->Image());
    while (!m_bStop && m_nRemaining > 0 && m_pSession->IsOnline()) {
        std::array<BYTE, kBlockSize> reply{};
        int length = 0;
        // A failed exchange leaves no row but still uses up one of the repeats, so a silent board
        // cannot keep the run going for ever.
        if (components.ExchangeTarnDataDump(m_uploadBlock.data(), kBlockSize, reply.data(), kBlockSize, &length)) {
            if (length >= kBlockSize) {
                {
                    // The reply is queued before its message is posted, so the handler finds it
                    // there; the lock is already released by then.
                    std::lock_guard lock(m_replyMutex);
                    m_replies.push_back(reply);
                }
                ::PostMessage(window, WM_DUMP_REPLY, 0, 0);
            } else {
                // A short reply holds no eight words: showing its missing bytes as zeros would
                // show values the board never sent.
                CString line;
                line.Format("VCA data dump: a reply of %d bytes, %d expected; no row.", length, kBlockSize);
                m_pSession->PostStatusLine(line, true);
            }
        }
        // The count travels with the message, so each update shows the value of its own cycle even
        // if the thread has moved on.
        const int left = --m_nRemaining;
        ::PostMessage(window, WM_DUMP_REMAINING, WPARAM(left), 0);
        // The pause between cycles; Stop ends it at once.
        platform::PollUntil([this] { return m_bStop.load(); }, DWORD(m_nDelay.load()), 1);
    }
    // Stop or a lost connection can leave the loop with cycles still to go; the count is cleared
    // for those cases too.
    m_nRemaining = 0;
    ::PostMessage(window, WM_DUMP_ENDED, 0, 0);
}

LRESULT CTarnVCADataDumpDlg::OnReply(WPARAM, LPARAM)
{
    std::array<BYTE, kBlockSize> reply{};
    {
        std::lock_guard lock(m_replyMutex);
        // OnRunEnded also calls this to drain the queue, so a message may find nothing left and
        // then adds no row.
        if (m_replies.empty())
            return 0;
        reply = m_replies.front();
        m_replies.pop_front();
    }
    // Each word in the notation chosen for it now.
    std::array<CString, kWords> texts;
    // The selection is read as the reply is handled: changing a notation during a run affects
    // later rows, while rows already listed keep their text.
    for (int i = 0; i < kWords; ++i) {
        vcadump::Word word{};
        std::copy(reply.begin() + 4 * i, reply.begin() + 4 * i + 4, word.begin());
        texts[std::size_t(i)] = vcadump::FormatWord(m_displayTypes[std::size_t(i)].GetCurSel(), word);
    }
    CString number;
    number.Format("%d", m_nRow);
    // While paused, rows are still logged and numbered. After rows 0 and 1, a pause over three
    // replies makes the list go on with row 5.
    if (!m_bPaused) {
        InsertRow(m_upper, number, &texts[0]);
        InsertRow(m_lower, number, &texts[4]);
    }
    if (m_bLogging && m_pLog) {
        const char* separator = m_bCommaFormat ? "," : "    ";
        CString line = number + separator;
        for (const CString& text : texts)
            line += logField(text, separator) + separator;
        WriteLogLine(line);
    }
    ++m_nRow;
    return 0;
}

LRESULT CTarnVCADataDumpDlg::OnRemaining(WPARAM remaining, LPARAM)
{
    // A count handled after the run has ended is ignored, so it cannot replace the 0 that
    // LockControls has shown.
    if (m_bRunning) {
        CString text;
        text.Format("%d", int(remaining));
        m_remainingLabel.SetText(text, FALSE);
    }
    return 0;
}

LRESULT CTarnVCADataDumpDlg::OnRunEnded(WPARAM, LPARAM)
{
    // The replies posted before the end are shown first.
    for (;;) {
        {
            // The lock covers the test alone. OnReply locks the same mutex, which is not
            // recursive, so calling it with the lock held would hang.
            std::lock_guard lock(m_replyMutex);
            if (m_replies.empty())
                break;
        }
        OnReply(0, 0);
    }
    // Posting the end message is the thread's last act, so this join is short.
    if (m_thread.joinable())
        m_thread.join();
    m_nRemaining = 0;
    LockControls(false);
    m_bRunning = false;
    return 0;
}

// Returns true when the caller has to write the header. The name is read from the field at each
// Send, so a typed or browsed change takes effect then and not in mid-run.
bool CTarnVCADataDumpDlg::OpenLogFile()
{
    if (!m_bLogging)
        return false;
    m_strLogFileName = editText(m_fileName);
    // The same log stays open across runs and gets no second header.
    if (m_pLog && m_strLogPath == m_strLogFileName)
        return false;
    if (m_pLog) {
        std::fclose(m_pLog);
        m_pLog = nullptr;
    }
    if (m_strLogFileName.IsEmpty())
        return false;
    // An existing log is appended to, never emptied; only a new (empty) file gets the header. Only
    // a regular file is opened: a pipe or a device typed as the log is refused at once instead of
    // holding the run until something reads it.
    platform::FileAccess access;
    access.write = access.create = access.append = true;
    int error = 0;
    m_pLog = platform::OpenRegularFile(m_strLogFileName.c_str(), access, &error);
    if (!m_pLog) {
        CString line;
        line.Format("VCA data dump: the log file %s could not be opened (%s); the run goes on without it.",
                    m_strLogFileName.c_str(), std::strerror(error));
        if (m_pSession)
            m_pSession->PostStatusLine(line, true);
        return false;
    }
    m_strLogPath = m_strLogFileName;
    // The last three characters alone decide, and the choice holds for each line until another
    // file is opened.
    m_bCommaFormat = m_strLogFileName.Right(3) == "csv";
    // A stream opened for appending need not report the end of the file before its first write, so
    // the position is moved there before the size is judged.
    std::fseek(m_pLog, 0, SEEK_END);
    return std::ftell(m_pLog) == 0;
}

bool CTarnVCADataDumpDlg::WriteLogLine(const CString& line)
{
    if (!m_pLog)
        return false;
    // The file holds Windows-1252 text, as every text file of the program.
    const std::string bytes = line.ToWindows1252();
    // Flushing after each line gets the rows out of the program's buffer during a long run and
    // brings up a write error, such as a full disk, at that very line.
    if (std::fputs(bytes.c_str(), m_pLog) >= 0 && std::fputs("\r\n", m_pLog) >= 0 && std::fflush(m_pLog) == 0)
        return true;
    // A log that cannot be written is given up, and the user is told: the rows stop going there.
    CString text;
    // The message is put together before fclose, which may change errno, and before m_strLogPath
    // is emptied.
    text.Format("VCA data dump: the log file %s could not be written (%s); logging stopped.", m_strLogPath.c_str(),
                std::strerror(errno));
    std::fclose(m_pLog);
    m_pLog = nullptr;
    m_strLogPath.Empty();
    if (m_pSession)
        m_pSession->PostStatusLine(text, true);
    return false;
}

// Needs OpenLogFile to have run first, since that sets m_bCommaFormat. It stops at the first
// failed line because WriteLogLine has then already closed the log.
void CTarnVCADataDumpDlg::WriteLogHeader()
{
    const char* separator = m_bCommaFormat ? "," : "\t\t\t";
    const CString model = m_pSession ? m_pSession->GetModelDisplayName(m_pSession->GetOnlineModel(), true) : CString();
    const CString lines[] = {"KORVO Security Systems", "", logField(model, separator), "", "Data Dump Log", "",
                             CString("Count") + separator + "Download Words"};
    for (const CString& line : lines)
        if (!WriteLogLine(line))
            return;
}

// Both values are set before Notify, so the woken wait finds its condition true. An exchange under
// way is not cut short: the run ends once it returns. The next Send reads the delay from its field
// again.
void CTarnVCADataDumpDlg::OnStop()
{
    m_nDelay = 0;
    m_bStop = true;
    platform::CurrentClock().Notify(); // ends the pause between cycles
}

void CTarnVCADataDumpDlg::OnBrowse()
{
    ShellFileRequest request;
    request.open = false;
    request.defaultExtension = "csv";
    request.filterId = 3307;
    CString path;
    // Cancelling the file dialog keeps the current name.
    if (!ChooseShellFile(request, this, path))
        return;
    m_strLogFileName = path;
    if (m_fileName.Ctrl())
        m_fileName->SetText(path.c_str());
}

void CTarnVCADataDumpDlg::OnConvert()
{
    const CString result = vcadump::ConvertHexText(editText(m_hex));
    if (m_float.Ctrl()) {
        m_float->SetText("");
        m_float->SetText(result.c_str());
    }
}

// Removes the rows and leaves the columns; the log file is not affected.
void CTarnVCADataDumpDlg::ClearLists()
{
    if (m_upper.m_hWnd)
        m_upper.DeleteAllItems();
    if (m_lower.m_hWnd)
        m_lower.DeleteAllItems();
}

// Callers must have checked m_bRunning first, since the join here would otherwise hold up the
// dialog's thread.
void CTarnVCADataDumpDlg::CloseDump()
{
    // No run is in progress: its thread has ended, so nothing is left to wait for.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_pLog) {
        std::fclose(m_pLog);
        // Cleared so that the destructor does not close the file a second time.
        m_pLog = nullptr;
    }
    if (m_pSession && m_pSession->IsOnline())
        CTarnComponents(m_pSession->Image()).SelectTarnMainComponent();
}

void CTarnVCADataDumpDlg::OnCloseButton()
{
    // Closing is refused during a run because the thread still uses this dialog's members; the
    // user has to stop the run first.
    if (m_bRunning)
        return;
    CloseDump();
    EndDialog(IDOK);
}

// Same steps as the Close button, but the dialog ends with IDCANCEL instead of IDOK.
void CTarnVCADataDumpDlg::OnClose()
{
    if (m_bRunning)
        return;
    CloseDump();
    EndDialog(IDCANCEL);
}

// Pause and the log button are absent here because their state arrives through OnCheckChanged.
LRESULT CTarnVCADataDumpDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    switch (int(id)) {
    case kStop: OnStop(); break;
    case kSend: OnSend(); break;
    case kBrowse: OnBrowse(); break;
    case kConvert: OnConvert(); break;
    case kClear: ClearLists(); break;
    case kClose: OnCloseButton(); break;
    default: break;
    }
    return 0;
}

LRESULT CTarnVCADataDumpDlg::OnCheckChanged(WPARAM id, LPARAM state)
{
    // A state other than 1 turns logging off, while Pause ignores values besides 0 and 1. Turning
    // logging off does not close the file; it stays open for a later Send with the same name.
    if (int(id) == kLogToFile)
        m_bLogging = state == 1;
    else if (int(id) == kPause && (state == 0 || state == 1))
        m_bPaused = state == 1;
    return 0;
}
