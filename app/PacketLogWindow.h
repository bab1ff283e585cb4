// The packet-log window and the logging thread. The transports' trace lines (device-link's
// TracePacket) go to the logging thread as WM_USER+1030; the thread hands each line to the window,
// which lives on the application thread with every other window and can be saved, cleared and
// closed. The thread runs only while profile "Logging" is set.
#pragma once

#include "device-link/AppMessages.h"
#include "device-link/PacketLog.h"
#include "platform/Thread.h"
#include "platform/win/Controls.h"
#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"

#include <atomic>

constexpr UINT IDD_PACKET_LOG = 276;
constexpr UINT IDC_PACKET_LOG_TEXT = 1279;
constexpr UINT IDC_PACKET_LOG_SAVE = 1017;
constexpr UINT IDC_PACKET_LOG_CLEAR = 1020;
constexpr UINT IDC_PACKET_LOG_CLOSE = 1016;

class CLoggingDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CLoggingDlg();
    // Builds the window modeless without a parent and shows it.
    BOOL CreateAndShow();
    // Binds Save, Clear and Close to the library's buttons, each with the template's caption.
    BOOL OnInitDialog() override;

    // Appends one trace line; nothing once the window was closed. After 20000 lines since the
    // last emptying the text starts afresh.
    void AppendLine(const CString& text);
    // Writes the window's text to path (through a temporary file renamed at the end); false
    // when it could not be written.
    bool SaveToFile(const CString& path);
    CString GetText() const;
    bool IsClosed() const { return m_bClosed; }

    static constexpr int kMaxLines = 20000;
    // Lines appended since the text was last emptied by the 20000-line rule.
    static int s_nLines;

    void OnSave();
    void OnClear();
    void OnClose();
    void OnCancel() override { OnClose(); }
    void OnOK() override {}
    LRESULT OnLogLine(WPARAM direction, LPARAM text);

    CButtonWrapper m_save;
    CButtonWrapper m_clear;
    CButtonWrapper m_close;

protected:
    void PostNcDestroy() override;

private:
    // The text control: its own object when it has one, else a view on its handle (the dialog
    // item's plain window object must not be used as a rich edit control).
    CRichEditCtrl* Edit();

    bool m_bClosed = false;
    long m_nChars = 0; // characters in the control
    CRichEditCtrl m_editView;
};

class CLoggingThread : public CWinThread, public CPacketLogSink
{
public:
    // window: where the lines go (the application thread's packet-log window). Reads the
    // LoggingData flag at once, so a trace may ask for it before the thread runs.
    explicit CLoggingThread(CLoggingDlg* window);
    CLoggingDlg* GetWindow() const { return m_pWindow; }

    bool TracesFirmwareBlocks() const override { return m_bLoggingData.load(); }
    bool PostLine(CString* line, int direction) override;
    // Lines still queued when the thread is told to end are freed, not left behind.
    int ExitInstance() override;

private:
    void OnLogLine(WPARAM direction, LPARAM text);
    CLoggingDlg* m_pWindow;
    HWND m_hWindow;
    std::atomic<bool> m_bLoggingData{false};
};
