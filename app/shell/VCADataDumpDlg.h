// The data dump of a Tarn dome's video-analytics board: eight 32-bit words typed in a chosen
// notation go out, eight come back, a given number of times with a pause between cycles. Every
// reply becomes a row of the two lists (words 0-3 above, 4-7 below, newest on top) and a line of
// the log file (comma-separated for a name ending in "csv", else separated by spaces). A box
// turns eight hex digits into the single-precision number they encode.
//
// The cycles run on a thread of their own; it touches no control: it posts each reply, the count
// left and its end to the dialog, which shows, logs and unlocks on the application thread.
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

constexpr UINT IDD_VCA_DATA_DUMP = 357;

class CDeviceSession;

namespace vcadump {

enum Notation { kUnsigned = 0, kSigned = 1, kHex = 2, kFloat = 3 };
using Word = std::array<BYTE, 4>;

// Eight hex digits, the last eight of a longer text, "0"-padded in front when shorter; a pair
// that is no hex number gives 0.
Word ParseHexWord(const CString& text);
// The single-precision layout of x with the mantissa cut toward zero. 0 gives four zero bytes;
// a magnitude outside [2^-126, 2^31) takes the nearest single-precision value.
std::uint32_t EncodeFloat32(double x);
// False ("Not Computable") when the exponent's magnitude is 63 or more.
bool DecodeFloat32(const Word& bytes, double& value);
// "%10.7e" with a three-digit exponent: 1 gives "1.0000000e+000".
CString FormatExponent(double value);
// The four bytes sent for an upload word, most significant first.
Word EncodeWord(int notation, const CString& text);
// A download word as shown and logged.
CString FormatWord(int notation, const Word& bytes);
// The conversion box: the float text, "Not Computable" or "Invalid Size".
CString ConvertHexText(const CString& text);

} // namespace vcadump

class CTarnVCADataDumpDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kWords = 8;
    static constexpr int kBlockSize = 32;

    explicit CTarnVCADataDumpDlg(CWnd* parent = nullptr);
    ~CTarnVCADataDumpDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    // Escape takes the close-box path.
    void OnCancel() override { OnClose(); }

    void OnCloseButton();
    void OnClose();
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    LRESULT OnCheckChanged(WPARAM id, LPARAM state);
    LRESULT OnReply(WPARAM, LPARAM);
    LRESULT OnRemaining(WPARAM remaining, LPARAM);
    LRESULT OnRunEnded(WPARAM, LPARAM);

    void OnSend();
    void OnStop();
    void OnBrowse();
    void OnConvert();
    void ClearLists();

    // What tests look at.
    int ModalResult() const { return m_nModalResult; }
    bool IsRunning() const { return m_bRunning; }
    bool AnalyticsBoardFound() const { return m_bBoardFound; }
    bool LogFileOpen() const { return m_pLog != nullptr; }
    // Each list keeps this many rows, the newest: a long run must not grow them without end.
    static constexpr int kMaxRows = 1000;
    CListCtrl& UpperList() { return m_upper; }
    CListCtrl& LowerList() { return m_lower; }
    CEditWrapper& UploadField(int i) { return m_uploadFields[std::size_t(i)]; }
    CComboWrapper& UploadType(int i) { return m_uploadTypes[std::size_t(i)]; }
    CComboWrapper& DisplayType(int i) { return m_displayTypes[std::size_t(i)]; }
    CEditWrapper& RepeatField() { return m_repeat; }
    CEditWrapper& DelayField() { return m_delayField; }
    CEditWrapper& FileNameField() { return m_fileName; }
    CEditWrapper& HexField() { return m_hex; }
    CEditWrapper& FloatField() { return m_float; }
    CButtonWrapper& SendButton() { return m_send; }
    CLabelWhiteBold& RemainingLabel() { return m_remainingLabel; }

private:
    bool FindAnalyticsBoard();
    void LockControls(bool running);
    bool OpenLogFile();
    void WriteLogHeader();
    // Writes one line; false (the log given up and the user told) when the write fails.
    bool WriteLogLine(const CString& line);
    void CloseDump();
    void RunDump();
    void InsertRow(CListCtrl& list, const CString& first, const CString* texts);
    static void SetupList(CListCtrl& list, int firstWord);

    CListCtrl m_lower;
    CListCtrl m_upper;
    CLineWrapper m_uploadLine;
    std::array<CEditWrapper, kWords> m_uploadFields;
    std::array<CComboWrapper, kWords> m_uploadTypes;
    CButtonWrapper m_send;
    CButtonWrapper m_stop;
    CLabelWhiteBold m_repeatLabel;
    CLabelWhiteBold m_remainingCaption;
    CLabelWhiteBold m_delayLabel;
    CEditWrapper m_repeat;
    CLabelWhiteBold m_remainingLabel;
    CEditWrapper m_delayField;
    std::array<CLabelWhiteBold, kWords> m_indexLabels;
    CLineWrapper m_downloadLine;
    std::array<CComboWrapper, kWords> m_displayTypes;
    CButtonWrapper m_pause;
    CButtonWrapper m_clear;
    CLabelWhiteBold m_fileLabel;
    CEditWrapper m_fileName;
    CButtonWrapper m_browse;
    CRadioButtonWrapper m_logToFile;
    CLabelWhiteBold m_hexLabel;
    CLabelWhiteBold m_floatLabel;
    CEditWrapper m_hex;
    CEditWrapper m_float;
    CButtonWrapper m_convert;
    CButtonWrapper m_close;

    std::array<CString, kWords> m_uploadTexts;
    std::array<BYTE, kBlockSize> m_uploadBlock{};
    int m_nRow = 0;
    std::FILE* m_pLog = nullptr;
    CString m_strLogPath;     // the path of the open log file
    CString m_strLogFileName; // the name used at the next Send
    bool m_bCommaFormat = false;
    std::atomic<int> m_nDelay{100};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bLogging{true};
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bStop{true};
    int m_nRepeat = 1;
    std::atomic<int> m_nRemaining{0};
    bool m_bBoardFound = false;
    CDeviceSession* m_pSession;
    std::thread m_thread;
    std::mutex m_replyMutex;
    std::deque<std::array<BYTE, kBlockSize>> m_replies;
};
