// CTarnLogsDlg: the main dialog's "Logs" page of a connected Tarn dome. Download reads the dome's
// logs on the worker thread; once the worker has handed in the result the page lays out the report
// (identity, the system controller's counters, readings and events, the analytics events when the
// dome has them); Clear empties the dome's logs after a question; Save writes the report as text.
// While the worker is busy (whoever started it) the three buttons are disabled. The page writes no
// section of the settings report.
#pragma once

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages-zrv/richview/RichViewWrapper.h"
#include "platform/win/Dialog.h"
#include "resources/ResourceIds.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class IPageSession;
struct TarnLogData;
struct TARN_EVENT_STRUCT;

class CTarnLogsDlg : public CDialog, public CVimco_ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kTemplate = IDD_PTZ_PANELS_319;
    static constexpr int kClearQuestionTag = 100;

    explicit CTarnLogsDlg(CWnd* parent, const std::string& name = "Logs", int templateId = kTemplate);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnDownload();
    void OnClear();
    void OnSave();
    // Saves the report to that path; false (and the user told) when it could not be written.
    bool SaveReportTo(const CString& path);
    // The answer to the page's question (tag) by the button the user chose.
    LRESULT OnAnswer(WPARAM tag, LPARAM button);
    void OnTimer(UINT_PTR id);
    bool DownloadPending() const { return m_nDownloadTimer != UINT_PTR(-1); }
    CRichViewWrapper& View() { return m_view; }

private:
    LRESULT OnButton(WPARAM id, LPARAM);
    void Refresh();
    // The report's markup for log data, the dome's identity and the page's serial text.
    void Render();
    void WriteCounters(const TarnLogData& logs);
    void WriteEvents(const std::vector<TARN_EVENT_STRUCT>& events, int count, bool analytics);
    // The heading of a part of the report and its table's two underlined column captions.
    void WriteTableHead(const char* before, UINT heading, UINT second);
    void EnableButtons(bool enable);
    void StartReport();
    void EmptyView();

    CLineWrapper m_heading;
    CButtonWrapper m_clear;
    CButtonWrapper m_save;
    CButtonWrapper m_download;
    CRichViewWrapper m_view;
    CString m_serial;
    IPageSession* m_pSession;
    bool m_bBusySeen = false;
    UINT_PTR m_nDownloadTimer = UINT_PTR(-1);
};
