/*
 * Presents tables of records on a settings page, one record per table at a time. The base class
 * still drives the rows, their writes and their rules; the overrides here point a table's rows at
 * the record its slider has chosen, so the same base code reaches another field when the slider
 * moves. Sliders, title boxes and transfer buttons are no rows, so they are bound and handled
 * here. Bulk transfers run on the session's worker, which shares the records with the page, so
 * edits and redraws of record contents wait while DeviceBusy holds. A worker poll and a refresh
 * timer per download table then bring the display up to date.
 */
#include "pages/engine/RecordListPage.h"

#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageServices.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <algorithm>
#include <string>

namespace {
constexpr UINT kNotOnlineText = IDS_THERE_IS_NO_COMPATIBLE_DEVICE, kMismatchText = IDS_DEVICE_TYPE_IN_MEMORY_DOES_NOT_MATCH,
               kDownloadText = IDS_DOWNLOAD, kUploadText = IDS_UPLOAD, kYesText = IDS_YES, kNoText = IDS_NO;
constexpr int kInformation = 0, kWarning = 1;
} // namespace

// The row carries just the Select box; the edit box is bound in BindOtherControls and its finished
// entries arrive through OnOtherControl.
PageRow recordlist::TitleRow(UINT select) { return {.select = select}; }

PageRow recordlist::YesNoRow(UINT yes, UINT no, UINT select)
{
    // The order of the choices matters: position 0 belongs to the first button, position 1 to the
    // second. A held value of 5 gives position 0 and checks Yes, while clicking Yes stores 1.
    return {.kind = PageControl::Pair, .control = yes, .control2 = no, .choices = {{1, kYesText}, {0, kNoText}},
            .select = select, .positionOfValue = [](const CSettingsPage&, int value) { return value != 0 ? 0 : 1; }};
}

PageRow recordlist::OffOnListRow(UINT list, UINT offText, UINT onText, UINT select)
{
    // Without positionOfValue a held 7 would match no choice, and the base would add an extra item
    // for an unlisted value. Here 7 gives position 1, the on text; choosing an item stores 0 or 1.
    return {.kind = PageControl::List, .control = list, .choices = {{0, offText}, {1, onText}}, .select = select,
            .positionOfValue = [](const CSettingsPage&, int value) { return value != 0 ? 1 : 0; }};
}

// The descriptor is kept by reference and its rows as a span, so both must outlive the page.
CRecordListPage::CRecordListPage(CWnd* parent, const std::string& name, int resourceId, const CPagePolicy& policy,
                                 const RecordListDescriptor& descriptor)
    : CSettingsPage(parent, name, resourceId, policy), m_descriptor(descriptor)
{
    SetRows(descriptor.rows);
    SetDescriptor(descriptor.page);
}

// Gives at least 1 even for an empty table, because Record clamps to the range 1 to Count and
// std::clamp needs an upper bound no lower than the lower one.
int CRecordListPage::Count(int table) const
{
    const RecordTable& t = m_descriptor.tables[size_t(table)];
    return std::max(1, t.count(*this));
}

// Turns the slider's 1-based position into a 0-based record. With 16 records, position 3 gives
// record 2 and a stale position 20 is clamped to 16, giving record 15; without a slider the result
// is record 0.
int CRecordListPage::Record(int table)
{
    CSliderEditWrapper* w = Slider(m_descriptor.tables[size_t(table)].slider);
    return std::clamp(w ? w->GetPos() : 1, 1, Count(table)) - 1;
}

// Finds the row's index from its address, so the row must be an element of Rows() and not a copy.
// On nullptr the index argument is left unchanged.
const RecordTable* CRecordListPage::tableOfRow(const PageRow& row, int* index) const
{
    const size_t r = size_t(&row - Rows().data());
    for (size_t i = 0; i < m_descriptor.tables.size(); ++i) {
        const RecordTable& t = m_descriptor.tables[i];
        if (r == t.titleRow || r == t.valueRow) {
            if (index)
                *index = int(i);
            return &t;
        }
    }
    return nullptr;
}

// The base shows, changes and uploads a value through this field, so the slider's position at the
// time of the call decides which record is affected. Rows that belong to no table get nullptr too;
// there is no fall-back to the base here.
std::int32_t* CRecordListPage::FieldOf(const PageRow& row)
{
    int i = 0;
    const RecordTable* t = tableOfRow(row, &i);
    if (!t || !SettingsArea() || size_t(&row - Rows().data()) != t->valueRow)
        return nullptr;  // a title is no number
    return t->valueOf(*this, Record(i));
}

// The Select flags of a table's records lie one byte apart from the first record's flag: with a
// titleFlag of 40 and the slider at 3, the title's flag is byte 42. Rows outside the tables keep
// the base's lookup.
BYTE* CRecordListPage::SelectByteOf(const PageRow& row)
{
    int i = 0;
    const RecordTable* t = tableOfRow(row, &i);
    if (!t)
        return CSettingsPage::SelectByteOf(row);
    if (!SelectFlags())
        return nullptr;
    const bool title = size_t(&row - Rows().data()) == t->titleRow;
    return SelectFlags() + (title ? t->titleFlag : t->valueFlag) + Record(i);
}

// The number is 1-based, unlike the record indexes elsewhere. If the entry for all records exists,
// it decides alone and the numbered one is not consulted. With no session or no entry the setting
// counts as present.
bool CRecordListPage::entryOn(const char* all, const char* stem, int number) const
{
    IPageSession* s = View();
    if (!s)
        return true;
    ConfigEntry entry;
    if (all && s->GetConfigEntry(all, entry))
        return entry.State != 0;
    const std::string name = stem + std::to_string(number);
    return !s->GetConfigEntry(name.c_str(), entry) || entry.State != 0;
}

// ---- Window ----------------------------------------------------------------------------------------

void CRecordListPage::BindOtherControls()
{
    // The base calls this after binding the rows and before UpdateControlLayout, so the sliders
    // have a range and a position by the time Record is first needed for display.
    for (const RecordTable& t : m_descriptor.tables) {
        AddCaption(t.heading.control, t.heading.text);
        for (const PageCaption& c : {t.number, t.titleCaption, t.valueCaption}) {
            if (m_descriptor.boldLabels)
                AddBoldLabel(c.control, c.text);
            else
                AddCaption(c.control, c.text);
        }
        AddSlider(t.slider, 1, std::max(1, t.count(*this)));
        CEditWrapper& edit = AddEdit(t.title);
        if (edit.Ctrl()) {
            // titleSize includes the terminator, so a field of 24 bytes accepts 23 typed
            // characters.
            edit.Ctrl()->SetMaxLength(m_descriptor.titleSize - 1);
            edit.Ctrl()->SetAlignment(2);  // right
        }
        AddPushButton(t.download, kDownloadText);
        AddPushButton(t.upload, kUploadText);
        if (CSliderEditWrapper* w = Slider(t.slider); w && w->Ctrl())
            w->Ctrl()->SetPos(1);
    }
}

BOOL CRecordListPage::OnInitDialog()
{
    // Cleared before the base's call, which ends in UpdateControlLayout and so shows the records
    // or, while the worker is busy, notes that state for the poll.
    m_bRefreshWhenIdle = false;
    CSettingsPage::OnInitDialog();
    SetTimer(kPageWorkerTimer, kPageWorkerPollMs);
    for (UINT_PTR timer : m_refreshTimers)
        SetTimer(timer, kRefreshMs);
    return TRUE;
}

void CRecordListPage::UpdateControlLayout()
{
    // While the worker transfers, nothing of the records is read: they are shown once it is done.
    if (!DeviceBusy())
        CSettingsPage::UpdateControlLayout();
    const bool offline = !Online();
    ShowControl(kSelectCaptionId, offline);
    for (const RecordTable& t : m_descriptor.tables) {
        ShowControl(t.upload, offline);
        ShowControl(Rows()[t.titleRow].select, offline);
        ShowControl(Rows()[t.valueRow].select, offline);
    }
    // Runs even while the worker is busy: the base layout is skipped then, but the controls still
    // have to be disabled.
    Refresh();
}

void CRecordListPage::Refresh()
{
    // Remembers the state that is now on screen; the worker poll compares against it to see
    // whether another redraw is due.
    m_bBusySeen = DeviceBusy();
    ShowRecords(m_bBusySeen);
}

void CRecordListPage::ShowRecords(bool busy)
{
    for (int i = 0; i < int(m_descriptor.tables.size()); ++i)
        showTable(i, busy);
}

void CRecordListPage::showTable(int table, bool busy)
{
    const RecordTable& t = m_descriptor.tables[size_t(table)];
    const PageRow& titleRow = Rows()[t.titleRow];
    const PageRow& valueRow = Rows()[t.valueRow];
    const int record = Record(table);
    const bool titleOn = entryOn(nullptr, t.titleEntry, record + 1);
    const bool absent = t.valueAbsent && t.valueAbsent(*this);
    const bool valueOn = !absent && entryOn(t.valueEntryAll, t.valueEntry, record + 1);
    const size_t titleSize = size_t(m_descriptor.titleSize);
    // While the worker is busy the old contents stay on screen and only the enabling below is
    // brought up to date.
    if (!busy && SettingsArea()) {
        if (CEditWrapper* w = Edit(t.title); w && w->Ctrl())
            w->Ctrl()->SetText(devicetext::Show(t.titleOf(*this, record), titleSize).c_str());
        ShowValue(valueRow);
        // A setting the model switches off shows a greyed tick: the transfers never carry it.
        auto tick = [&](const PageRow& row, bool on) {
            const BYTE* flag = SelectByteOf(row);
            if (CCheckboxWrapper* box = SelectBox(row.select))
                box->SetCheck(!on || (flag && *flag != 0));
        };
        tick(titleRow, titleOn);
        tick(valueRow, valueOn);
    }
    // Online the table shows the device's records only once it has been read whole.
    const bool read = !Online() || (SettingsArea() && t.read(*this));
    // Offline, read is true without asking the table, so there only a running transfer blocks the
    // controls.
    const bool usable = !busy && read;
    EnableControl(t.slider, usable);
    EnableControl(t.title, usable && titleOn);
    EnableControl(valueRow.control, usable && valueOn);
    EnableControl(valueRow.control2, usable && valueOn);
    // The Select boxes do not depend on read, as they are shown in the offline view alone.
    EnableControl(titleRow.select, !busy && titleOn);
    EnableControl(valueRow.select, !busy && valueOn);
    if (absent)
        EnableControl(t.valueCaption.control, false);
    // Offline, Download is available whenever the worker is idle. Online it is available until the
    // table has been read and is disabled from then on.
    EnableControl(t.download, !busy && !(Online() && read));
    EnableControl(t.upload, !busy);
}

// ---- Changes ----------------------------------------------------------------------------------------

LRESULT CRecordListPage::OnSettingChanged(UINT controlId, LPARAM value)
{
    // These controls are handled before the base sees them, since the base would mark the offline
    // configuration modified for any control it is given.
    for (int i = 0; i < int(m_descriptor.tables.size()); ++i) {
        const RecordTable& t = m_descriptor.tables[size_t(i)];
        // Choosing a record and the transfer commands are no edits.
        if (controlId == t.slider) {
            // A slider moved during a transfer needs no note: the next refresh takes the record
            // from its position then.
            if (!DeviceBusy())
                showTable(i, false);  // the other table's controls stay as they are
            return 0;
        }
        if (controlId == t.upload || controlId == t.download) {
            transfer(i, controlId == t.upload);
            return 0;
        }
    }
    if (DeviceBusy()) {
        // The worker owns the records now, in either view: the change is not made, and the page
        // shows the records again once it is done.
        m_bRefreshWhenIdle = true;
        // The flag matters when a transfer starts and ends between two polls: the poll would see
        // no change of state, and the control would go on showing the dropped change.
        return 0;
    }
    return CSettingsPage::OnSettingChanged(controlId, value);
}

// Returning true means the value was taken, which is also the answer for rows outside the tables
// and when there is no session. On false, the page policy's write rule makes the base put the
// previous value back.
bool CRecordListPage::UploadRow(const PageRow& row, int value)
{
    int i = 0;
    const RecordTable* t = tableOfRow(row, &i);
    return !t || !View() || t->writeValue(*this, Record(i), value);
}

// Leaves failed untouched even if the device refuses the title: storeTitle restores the field and
// the box itself, so no re-read is needed.
bool CRecordListPage::OnOtherControl(UINT controlId, LPARAM value, bool& failed)
{
    (void)value;
    (void)failed;
    for (int i = 0; i < int(m_descriptor.tables.size()); ++i) {
        if (controlId == m_descriptor.tables[size_t(i)].title) {
            storeTitle(i);
            return true;
        }
    }
    return false;
}

void CRecordListPage::storeTitle(int table)
{
    const RecordTable& t = m_descriptor.tables[size_t(table)];
    CEditWrapper* edit = Edit(t.title);
    if (!edit || !SettingsArea())
        return;
    const size_t size = size_t(m_descriptor.titleSize);
    const int record = Record(table);
    char* field = t.titleOf(*this, record);
    CString typed;
    edit->GetEditText(typed);
    std::string bytes;
    if (!devicetext::FromTyped(typed, bytes)) {
        // A character the device's code page cannot hold: the field keeps its title.
        if (View())
            View()->PostStatusLine(LoadStringById(t.titleCaption.text) + ": " + devicetext::FirstUnheldCharacter(typed),
                                      false);
    } else {
        // Copies the whole field, terminator and any bytes after it included, so that a refusal
        // restores it byte for byte.
        const std::string previous(field, size);
        // Cuts the converted bytes, not the typed characters, to leave room for the terminator:
        // with a size of 24, 30 bytes become 23.
        devicetext::Store(field, size, bytes.substr(0, size - 1));
        if (Online() && View()) {
            // The step stores what it sent into the online block: it gets its own copy.
            std::string title(field, size);
            // A title the device refused is not shown as if it held it.
            if (!t.writeTitle(*this, record, title.data()))
                std::copy(previous.begin(), previous.end(), field);
        }
    }
    // Shows the box from the field on every path, so it ends up with what is held: the new title,
    // a shortened one, or the previous one after a refusal.
    if (edit->Ctrl())
        edit->Ctrl()->SetText(devicetext::Show(field, size).c_str());
}

// ---- Transfers --------------------------------------------------------------------------------------

void CRecordListPage::message(UINT textId, int iconKind)
{
    // Modeless: the command returns at once.
    PageMessageDialog(View(), iconKind, kMessageButtonsOk, textId, CString(), 0);
}

void CRecordListPage::transfer(int table, bool up)
{
    const RecordTable& t = m_descriptor.tables[size_t(table)];
    IPageSession* s = View();
    if (!s || DeviceBusy())
        return;
    // The checks run from the general to the particular, connection, then model, then selection,
    // and the first that fails gives the one message.
    if (!s->IsOnline()) {
        message(kNotOnlineText, kInformation);
        return;
    }
    // An upload is of the offline configuration's selected records, to a device of its model; a
    // download in the online view reads every record.
    if (up || !Online()) {
        // An upload asked for in the online view ends here as well, with the mismatch text.
        if (Online() || !s->OnlineMatchesOffline()) {
            message(kMismatchText, kWarning);
            return;
        }
        if (!t.anySelected(*this)) {
            message(up ? t.nothingToUpload : t.nothingToDownload, kInformation);
            return;
        }
    }
    // An upload registers no refresh timer; the worker poll enables the controls again once it
    // ends.
    if (up)
        s->RequestWorkerOperation(t.operation(*this, true), kSelectedRecords);
    else
        StartDownload(t.operation(*this, false), Online() ? kAllRecords : kSelectedRecords, t.refreshTimer);
}

void CRecordListPage::StartDownload(int operation, int argument, UINT_PTR timer)
{
    if (!View())
        return;
    View()->RequestWorkerOperation(operation, argument);
    // A pending download of another table keeps its own timer running.
    std::erase(m_refreshTimers, timer);
    // Erasing first keeps each timer in the list once and puts the newest last, where PendingTimer
    // looks: 7 and 9 pending, then 7 again, gives 9, 7. Without a window the timer is just
    // remembered, and OnInitDialog starts it.
    m_refreshTimers.push_back(timer);
    if (m_hWnd)
        SetTimer(timer, kRefreshMs);
}

void CRecordListPage::OnOtherTimer(UINT_PTR timerId)
{
    const bool busy = DeviceBusy();
    if (timerId == kPageWorkerTimer) {
        // Redraws when the worker has started or stopped since the last display, or when a change
        // was dropped meanwhile; other polls cost nothing.
        if (busy != m_bBusySeen || (!busy && m_bRefreshWhenIdle)) {
            m_bRefreshWhenIdle = false;
            Refresh();
        }
        return;
    }
    // While the worker is busy the timer is left running, so it ticks again every kRefreshMs until
    // a tick finds the worker idle.
    if (busy || std::find(m_refreshTimers.begin(), m_refreshTimers.end(), timerId) == m_refreshTimers.end())
        return;
    Refresh();
    // Each download's timer ends with its own tick: two downloads in a row leave no timer.
    KillTimer(timerId);
    std::erase(m_refreshTimers, timerId);
}

// ---- Report -----------------------------------------------------------------------------------------

void CRecordListPage::WriteReportLines(ReportContext& context)
{
    if (!SettingsArea())
        return;
    // Every record, whatever the model's entries; a title's "$" is text, not markup.
    const size_t titleSize = size_t(m_descriptor.titleSize);
    for (size_t i = 0; i < m_descriptor.tables.size(); ++i) {
        const RecordTable& t = m_descriptor.tables[i];
        const PageRow& valueRow = Rows()[t.valueRow];
        // Each table after the first closes the columns of the one before it and sets up the
        // layout again for its own heading.
        if (i > 0) {
            Print(context, "$k");
            Print(context, "$K(2)");
            Print(context, "%s", context.detailTabStops.c_str());
        }
        Print(context, "%r$n", int(t.heading.text));
        Print(context, "$T(125,327,330,630,830)");
        Print(context, "$K(3)");
        Print(context, "$U%r$t%r$t%r%s", int(t.number.text), int(t.titleCaption.text), int(t.valueCaption.text),
              context.pageHeadingEnd.c_str());
        // Goes through the records by index, independent of the sliders, and prints them numbered
        // from 1.
        for (int r = 0; r < Count(int(i)); ++r) {
            const int value = *t.valueOf(*this, r);
            CString text;
            // The model's entry is consulted just for tables that have a reportOff text; the
            // others print the held value even where the entry is switched off.
            if (t.reportOff && !entryOn(t.valueEntryAll, t.valueEntry, r + 1))
                text = EscapeMarkup(LoadStringById(t.reportOff));
            else
                text = t.reportPlainText ? EscapeMarkup(ChoiceText(valueRow, value)) : ChoiceMarkup(valueRow, value);
            Print(context, "%d$t%s$t%s$n", r + 1, EscapeMarkup(devicetext::Show(t.titleOf(*this, r), titleSize)).c_str(),
                  text.c_str());
        }
    }
}

