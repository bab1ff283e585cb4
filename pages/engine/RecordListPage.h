// A page that edits one record of a list at a time: each of its tables (the scenes, the sectors)
// chooses its record by a slider and shows that record's title (an edit box) and its value (a row
// of the page: a pair of buttons or a list); Download and Upload move the whole table on the
// worker. What differs between the devices that keep such tables is the page's descriptor.
//
// Written once here for every such page:
// - every record has its own model entries ("SceneTitle5"; a value may have one entry for all
//   records, looked up first): a record the model switches off is disabled and its Select box shows
//   a greyed tick (the bulk transfers never carry it);
// - online, a table stays disabled (only its Download usable) until the whole of it has been read
//   from the connected device (the table's read flag, set by the session when the download ends);
// - the page and the worker share the records and their Select flags: while the worker transfers,
//   the page neither changes nor reads them (transfer buttons, sliders, value controls and Select
//   boxes disabled in both views, a change that slips through is dropped) and shows them again
//   once the worker is idle;
// - a download remembers its refresh timer in the page object, so that a page left during the
//   download and shown again refreshes once when the worker is done; each refresh timer is killed
//   by its own tick;
// - a title is written once its entry is finished, a value when it is chosen; a write the device
//   refuses puts the previous title or value back; offline edits mark the configuration modified;
//   a title character the device's code page cannot hold is refused in the status log;
// - a value is shown and reported by its row's choices (a value no choice stands for as its
//   number); the report lists every record, the titles escaped.
// Application thread only.
#pragma once

#include "pages/engine/SettingsPage.h"

#include <cstdint>
#include <span>
#include <vector>

class CRecordListPage;

namespace recordlist {
// The rows of a record's fields: a title's (its Select box: the text is the page's), and a flag the
// device holds as 0 or any other value, as a Yes/No pair (Yes stands for every value other than 0)
// or as a list of the off and the on text (the on text likewise), on the page and in the report.
PageRow TitleRow(UINT select);
PageRow YesNoRow(UINT yes, UINT no, UINT select);
PageRow OffOnListRow(UINT list, UINT offText, UINT onText, UINT select);
} // namespace recordlist

// One table of records.
struct RecordTable
{
    // The table's heading and the labels of the record number, the title and the value.
    PageCaption heading{}, number{}, titleCaption{}, valueCaption{};
    UINT slider = 0;
    // How many records the table has: the slider's range and the report's lines.
    int (*count)(const CRecordListPage& page) = nullptr;

    // The title: its row (the Select box), edit box, model entry stem, Select flag of the first
    // record, its field in the page's view and its write (a copy of the title: the step keeps it).
    size_t titleRow = 0;
    UINT title = 0;
    const char* titleEntry = nullptr;
    int titleFlag = 0;
    char* (*titleOf)(CRecordListPage& page, int record) = nullptr;
    bool (*writeTitle)(CRecordListPage& page, int record, char* title) = nullptr;

    // The value: its row (pair or list), model entry stem and one entry for all records (looked up
    // first; nullptr: none), Select flag of the first record, field and write.
    size_t valueRow = 0;
    const char* valueEntry = nullptr;
    const char* valueEntryAll = nullptr;
    int valueFlag = 0;
    std::int32_t* (*valueOf)(CRecordListPage& page, int record) = nullptr;
    bool (*writeValue)(CRecordListPage& page, int record, int value) = nullptr;
    // A model without the value at all: its caption, control and box stay disabled.
    bool (*valueAbsent)(const CRecordListPage& page) = nullptr;
    // The report words the value as plain text (not markup) and, for a record whose value entry
    // the model switches off, prints this text instead (0: the value all the same).
    bool reportPlainText = false;
    UINT reportOff = 0;

    // The bulk transfers on the worker: buttons, the operation, whether any record is selected,
    // the answers when none is, the table's read flag (online view) and the download's refresh timer.
    UINT download = 0, upload = 0;
    int (*operation)(const CRecordListPage& page, bool upload) = nullptr;
    bool (*anySelected)(CRecordListPage& page) = nullptr;
    UINT nothingToUpload = 0, nothingToDownload = 0;
    bool (*read)(CRecordListPage& page) = nullptr;
    UINT_PTR refreshTimer = 0;
};

struct RecordListDescriptor
{
    // The report: heading, head and tail (the records' lines are the kind's).
    PageDescriptor page{};
    // The labels are drawn bold white (else the page's plain captions).
    bool boldLabels = false;
    // A title field's size with its terminator.
    int titleSize = 0;
    std::span<const PageRow> rows;
    std::span<const RecordTable> tables;
};

class CRecordListPage : public CSettingsPage
{
public:
    static constexpr UINT kRefreshMs = 100;
    // Worker arguments of the transfers.
    static constexpr int kSelectedRecords = 0, kAllRecords = 1;

    CRecordListPage(CWnd* parent, const std::string& name, int resourceId, const CPagePolicy& policy,
                    const RecordListDescriptor& descriptor);

    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    std::int32_t* FieldOf(const PageRow& row) override;
    BYTE* SelectByteOf(const PageRow& row) override;

    // A table's count and the record its slider shows (0-based, within the count).
    int Count(int table) const;
    int Record(int table);
    // The refresh timer the last download left pending (0: none).
    UINT_PTR PendingTimer() const { return m_refreshTimers.empty() ? 0 : m_refreshTimers.back(); }

protected:
    void BindOtherControls() override;
    bool UploadRow(const PageRow& row, int value) override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void OnOtherTimer(UINT_PTR timerId) override;
    void ReadFromDevice() override {}
    void WriteReportLines(ReportContext& context) override;

    // Shows the records (busy: the worker transfers; only the controls' enabling is set). A page
    // with records of its own kind (lists) shows them here.
    virtual void ShowRecords(bool busy);
    // Shows the records again, unless the worker transfers.
    void Refresh();
    // Requests a download on the worker; timer refreshes the page when the worker is done (it
    // survives the window: a page shown again restarts it).
    void StartDownload(int operation, int argument, UINT_PTR timer);
    // An edit a page makes itself: offline it is a change of the configuration, to be saved.
    void MarkModifiedOffline()
    {
        if (!Online())
            MarkModified();
    }

private:
    const RecordTable* tableOfRow(const PageRow& row, int* index = nullptr) const;
    // The entry of a record's setting: whether the model has it (no entry, or State other than 0).
    bool entryOn(const char* all, const char* stem, int number) const;
    void showTable(int table, bool busy);
    void storeTitle(int table);
    void transfer(int table, bool upload);
    void message(UINT textId, int iconKind);

    const RecordListDescriptor& m_descriptor;
    bool m_bBusySeen = false;
    bool m_bRefreshWhenIdle = false;
    // The refresh timers of downloads not yet seen to end; they live with the page object: a
    // window made again while a download runs restarts them.
    std::vector<UINT_PTR> m_refreshTimers;
};
