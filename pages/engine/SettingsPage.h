// The page engine: the one base of the settings pages of every device family. A page is a dialog
// template, a static table of rows (PageRow.h) and its family's policy (PagePolicy.h); the engine
// binds the rows' controls, looks every setting up in the model's configuration table, shows the
// values, writes a change by the family's write rule, keeps the Select flags, re-reads the page
// from the device and writes the page's report section. A page hangs what it really does
// differently on the hooks (groups shown by a value, other controls, other report lines).
//
// Written once here for every page:
// - the busy check: while the worker transfers, no page write or re-read reaches the device; the
//   change is not made, and the page shows the image again (re-reading it online) once the
//   worker is done;
// - the busy buttons: command buttons disabled while the worker transfers (WatchBusy);
// - the report head, with the group heading of a page that opens a report group;
// - typed numbers and texts are written once, on the finished entry (Return, focus out);
// - a change that waits for a slow device (a write, a re-read) keeps the window painting, with the
//   busy cursor once it lasts; the page takes no other change meanwhile: one that reaches it is
//   held, the newest of each control, and made once the change in hand is answered;
// - Return and Escape stay inside the page: they never end it.
//
// The page's window exists only while the navigator shows it: every showing starts again from the
// settings image, and showing a page never changes the image or writes the device.
// Application thread only.
#pragma once

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages/engine/PagePolicy.h"
#include "pages/engine/PageRow.h"
#include "platform/CString.h"
#include "resources/ResourceIds.h"
#include "session/PageSessionView.h"
#include "platform/win/Dialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"
#include "ui-klt/wrappers/SliderProgressWrappers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class CCameraKeyPad;
struct AreaSet;
struct AreaFlag;
class CDeviceSession;
class CConfigImage;
class IPageContainer;
union CONFIG_SETTINGS_AREA;

// Timers of the pages.
constexpr UINT_PTR kPageReloadTimer = 10;  // re-reads the page from the device (period 0)
constexpr UINT_PTR kPageLiveTimer = 1;     // polls live values
constexpr UINT_PTR kPageWorkerTimer = 0;   // follows the worker's busy flag (100 ms)
constexpr UINT kPageWorkerPollMs = 100;

// Ids shared by every page (the names the resource scripts give them).
constexpr UINT kSelectCaptionId = IDC_PAGE_SELECT_CAPTION;
constexpr UINT kSelectTextId = IDS_SELECT;
constexpr COLORREF kPageDialogColour = 0x9C6435;
constexpr UINT kOnTextId = IDS_ON;
constexpr UINT kOffTextId = IDS_OFF;
// The extra item of a list for a stored value no choice stands for ("%d (not a choice)").
constexpr UINT kUnlistedValueTextId = IDS_NOT_A_CHOICE;
// The status lines of a change the page did not make: refused by the device (after the row's
// caption), and made while the worker transfers (after the caption, and on its own).
constexpr UINT kNotTakenTextId = IDS_THE_DEVICE_DID_NOT_TAKE_THE_CHANGE;
constexpr UINT kBusyRowTextId = IDS_NOT_CHANGED_WHILE_SETTINGS_ARE;
constexpr UINT kBusyTextId = IDS_NOT_CHANGED_WHILE_SETTINGS_ARE_2;

// A binder that misses its template control: debug builds and the tests stop on it (the tests set
// the handler); a release build leaves the control unbound.
using MissingControlHandler = void (*)(const char* pageClass, UINT controlId);
void SetMissingControlHandler(MissingControlHandler handler);

class CSettingsPage : public CDialog, public CVimco_ZRV_Page
{
    // The shared camera key pad binds, shows and enables its buttons on the page it belongs to.
    friend class CCameraKeyPad;

public:
    CSettingsPage(CWnd* parent, const std::string& name, int resourceId, const CPagePolicy& policy);
    ~CSettingsPage() override;

    // ---- Page state ---------------------------------------------------------------------------
    // What the page sees of its session (nullptr without one) and the model's capabilities of the
    // page's view (taken when the page is built and at every showing).
    IPageSession* View() const { return m_pView; }
    const ModelCapabilities& Caps() const { return m_caps; }
    // The window that created the page (nullptr: none).
    // Has the main dialog of the page's container select its control page again.
    void SelectControlPageAgain();
    bool Online() const { return m_bOnline; }
    int DeviceType() const { return m_nDeviceType; }
    // The video standard of the page's view (0 NTSC, any other value PAL; 1 without a session).
    int ViewVideoType() const
    {
        return !m_pView ? 1 : m_bOnline ? m_pView->GetOnlineVideoType() : m_pView->GetOfflineVideoType();
    }
    // The page's index (camera mode, alarm input), by the policy from the page's name.
    int Index() const { return m_nIndex; }
    CONFIG_SETTINGS_AREA* SettingsArea() const { return m_pArea; }
    BYTE* SelectFlags() const { return m_pSelect; }
    CConfigImage& Image() const;
    const CPagePolicy& Policy() const { return m_policy; }
    std::span<const PageRow> Rows() const { return m_rows; }
    const PageRow* RowOf(UINT controlId) const;
    const PageRow* RowOfSetting(const char* setting) const;
    // The model-table lookup of a row while the window exists: found, and its State (1 when none).
    bool Found(const PageRow& row) const;
    LONG State(const PageRow& row) const;
    // The page's descriptor (an empty one for a page that gives none).
    const PageDescriptor& Descriptor() const { return *m_pDescriptor; }
    // Whether a rule holds under the values the page holds (PageRow.h).
    bool RuleHolds(const PageRule& rule) const;

    // ---- Dialog -------------------------------------------------------------------------------
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Shows the values, lays the rows out by their rules (shown, enabled, sharing a place) and
    // arranges the groups. A page with row rules is laid out again after every change.
    virtual void UpdateControlLayout();
    // The one handler of the value notifications; value: the control's own value.
    virtual LRESULT OnSettingChanged(UINT controlId, LPARAM value);
    virtual void ReloadTimer(UINT_PTR timerId);
    // The live poll's period (0: the page does not poll, or the view is offline).
    UINT LivePollPeriod() const { return m_livePoll.period; }
    // The period the profile's setting of key gives a live poll (its default without a session),
    // raised to the minimum; and the page's own (UseLivePoll), in either view (0: no poll).
    static int StoredPollPeriod(const IPageSession* view, const char* key, int defaultMs, int minimumMs);
    int StoredLivePollPeriod() const;
    void WriteReport(ReportContext context) override;

    // ---- Values ---------------------------------------------------------------------------------
    // The field of a row in the page's view of the image (nullptr for a row without one).
    virtual std::int32_t* FieldOf(const PageRow& row);
    // The Select flag of a row (nullptr for none).
    virtual BYTE* SelectByteOf(const PageRow& row);
    // The setting a row's value stands for now (its settingOf, else at).
    const PageSetting* SettingOf(const PageRow& row) const { return row.settingOf ? row.settingOf(*this) : row.at; }
    // The value a row holds (0 without a field).
    int ValueOf(const PageRow& row);
    int ValueOfControl(UINT control);
    // The slot a slot row's slider shows (1 up to the slots of a word).
    int SlotShown(const PageRow& row);
    // The choices of a row: its list by the device when its choicesOf says so (as the shutter speeds
    // by standard), else its own; of those, the ones the page offers (PageChoice::offered).
    virtual const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const;
    // The text of a value as the page shows it and the report prints it: its choice's text, or
    // for a value no choice stands for, its number.
    CString ChoiceText(const PageRow& row, int value) const;
    // The choice whose value is value; -1 for none.
    int ChoiceIndex(const PageRow& row, int value) const;
    // The list position (a pair's button) that stands for value: by the row's positionOfValue or
    // its choices; -1 when no choice stands for it.
    int ChoicePosition(const PageRow& row, int value) const;
    // Whether the worker is transferring (no page write or re-read goes to the device then).
    bool DeviceBusy() const;
    // The area set (AreaSet.h): the chosen area, the number of areas, the level the bar shows (-1
    // without the bar).
    int ChosenArea() const;
    int AreaCount() const;
    int AreaLevel();
    // A text row's text of an item (TextRow.cpp) as the box shows it, its trailing blanks kept.
    CString TextOf(const PageRow& row, int item);

protected:
    // ---- Hooks ----------------------------------------------------------------------------------
    // After the rows' controls are bound (bind the page's other controls here).
    virtual void BindOtherControls() {}
    // The caption text of a row (a page may word it by the device).
    virtual UINT CaptionTextOf(const PageRow& row) const { return row.caption.text; }
    // After a row's lookup (remember an optional setting).
    virtual void OnLookup(const PageRow& row) { (void)row; }
    // Whether a row belongs to this page for this device (its controls hidden, no Select, no line).
    virtual bool RowApplies(const PageRow& row) const { return RuleHolds(row.appliesWhen); }
    // After the values are shown: groups that follow a value. Shows only: changes nothing.
    virtual void ArrangeGroups() {}
    // After a change that did not fail.
    virtual void AfterChange(const PageRow& row, int value) { (void)row; (void)value; }
    // A notification of a control that is no row's; true when handled.
    virtual bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) { (void)controlId; (void)value; (void)failed; return false; }
    // The device write of a row (by default the policy's upload step).
    virtual bool UploadRow(const PageRow& row, int value);
    // The reads of the re-read, between the policy's opening and closing steps.
    virtual void ReadFromDevice();
    bool DownloadRow(const PageRow& row);
    // The re-read's reads of the rows (what ReadFromDevice does by default): every row that applies,
    // in the descriptor's read order; true when each read answered.
    bool ReadRows();
    // A text row's read and report line for one item (the engine's do the chosen area's).
    bool ReadText(const PageRow& row, int item);
    void PrintText(ReportContext& context, const PageRow& row, int item);
    // A row's Select flag as the box shows it (a wide flag: its whole word), and its setting.
    bool SelectFlagSet(const PageRow& row);
    void SetSelectFlag(const PageRow& row, bool selected);
    // The report: its title, the group it opens (0: none), whether it opens and closes the
    // two-column layout (by default the descriptor's), its head and tail (by the descriptor's
    // kinds) and its lines (by default one per row by the line rule and the row's reportedWhen).
    virtual UINT ReportTitle() const { return m_pDescriptor->title; }
    virtual UINT ReportGroup() const { return m_pDescriptor->group; }
    virtual bool ReportOpensColumns() const { return m_pDescriptor->opensColumns; }
    virtual bool ReportClosesColumns() const { return m_pDescriptor->closesColumns; }
    virtual void WriteReportHead(ReportContext& context);
    virtual void WriteReportLines(ReportContext& context);
    virtual void WriteReportTail(ReportContext& context);
    // Whether a report line of a row is written under the values the page holds.
    virtual bool ReportLineApplies(const PageRow& row) { (void)row; return true; }
    // Other timers than the reload and the worker watch.
    virtual void OnOtherTimer(UINT_PTR timerId) { (void)timerId; }
    virtual void OnPageDestroyed() {}
    // The message dialog answer (WM_USER+1003).
    virtual void OnQuestionAnswer(int tag, int button) { (void)tag; (void)button; }
    // The index the report prints (by default the page's own).
    virtual int ReportIndex() const { return m_nIndex; }

    // ---- Helpers for pages --------------------------------------------------------------------
    // The page's table of rows (a static array; set in the constructor).
    void SetRows(std::span<const PageRow> rows);
    // The page's descriptor (a static const; set in the constructor).
    void SetDescriptor(const PageDescriptor& descriptor) { m_pDescriptor = &descriptor; }
    // Pages that fix their index instead of reading it from their name (in their constructor).
    void SetIndex(int index) { m_nIndex = index; }
    // The configuration entry of a setting by the line rule: true when a line is written.
    bool LineRule(const char* setting);
    // The same for a row, under its entry name (the policy's: an indexed setting's carries the
    // page's number).
    bool LineRuleOf(const PageRow& row);
    void Print(ReportContext& context, const char* format, ...);
    // The report's markup of the text the page shows for a row's value (its choice's text, or its
    // number), for lines a page writes by hand; PrintChoice writes "caption<tab>text".
    CString ChoiceMarkup(const PageRow& row, int value) const;
    void PrintChoice(ReportContext& context, UINT caption, const PageRow& row, int value);
    // The head of a table inside the section (a tour's scenes, a rule's slots): its heading on a
    // line of its own, then three columns with the underlined column captions (string ids; a
    // third of 0: two columns). The lines follow as "%d$t...$n"; "$k" ends it.
    void PrintTableHead(ReportContext& context, UINT heading, UINT first, UINT second, UINT third = 0);
    // Starts the reload timer (period 0); while the worker transfers, the reload waits for it.
    void StartReload();
    // A command button that is disabled while the worker transfers (call in BindOtherControls).
    void WatchBusy(UINT buttonId);
    bool BusyDisabled() const { return m_bBusyDisabled; }
    // Shows, hides, enables and moves a control by id.
    void ShowControl(UINT id, bool show);
    void EnableControl(UINT id, bool enable);
    void ShowRow(const PageRow& row, bool show);
    void EnableRow(const PageRow& row, bool enable);
    // Enables a row by a rule of the page's own; a setting the model switches off (State 0) stays
    // disabled: its step sends nothing, so an enabled control would store what the device never
    // gets.
    void EnableByRule(const PageRow& row, bool enable);
    // Gives a slider's box the numbers its positions stand for: number(page, p) at position p
    // (0 to positions - 1, the slider's range); the box then takes no typing.
    void NumberSlider(UINT slider, int positions, int (*number)(const CSettingsPage& page, int position));
    CRect ControlRect(UINT id);
    void MoveControl(UINT id, const CRect& rect);
    // A control's place in the template: taken at the window's first call for it (or the row
    // layout's), so a page that moves the control by hand calls it before the first move.
    CRect HomeRect(UINT id) { return homeRect(id); }
    // Lays groups of controls (a row's caption, value controls and Select box) out top-down in
    // their template order so that a hidden group leaves no gap: each shown group moves up into
    // the place the hidden ones above it left, keeping its height and its spacing to the next
    // group. The template's positions are taken at the window's first call, so calling it again
    // with other groups shown lays the page out anew.
    struct StackGroup
    {
        std::vector<UINT> ids;
        bool shown = true;
    };
    void StackGroups(const std::vector<StackGroup>& groups);
    // Shows a row's value in its control.
    void ShowValue(const PageRow& row);
    // Marks the configuration modified (offline).
    void MarkModified();
    // The user set a row's setting in the offline configuration: from now on the configuration
    // holds it, whatever the file it was loaded from lacked (CConfigImage::SetByUser).
    void MarkSetByUser(const PageRow& row);
    // Asks a question (Yes/No) with the main dialog disabled until the answer or the page's end;
    // iconKind 1 shows it as a warning.
    void AskQuestion(UINT textId, int tag, int iconKind = 0);
    void EnableMainWindow();
    // A control wrapper of the page by its control id (nullptr when none).
    CWrapperBase* Wrapper(UINT id);
    CComboWrapper* List(UINT id);
    CSliderEditWrapper* Slider(UINT id);
    CRadioButtonWrapper* Button(UINT id);
    CCheckboxWrapper* SelectBox(UINT id);
    CLineWrapper* Caption(UINT id);
    CEditWrapper* Edit(UINT id);
    // Wrappers of controls outside the rows (bind them in BindOtherControls).
    CLineWrapper& AddCaption(UINT id, UINT textId);
    // A plain label (a note, a value the page only shows).
    CLabelWrapper& AddLabel(UINT id);
    // A label in the white bold look of the pages' headings, with its text.
    CLabelWrapper& AddBoldLabel(UINT id, UINT textId);
    CButtonWrapper& AddPushButton(UINT id, UINT textId);
    // A button drawn by its pictures (released, pressed; the released one also when disabled).
    CNonRectangularButton& AddPictureButton(UINT id, UINT pictureUp, UINT pictureDown);
    CEditWrapper& AddEdit(UINT id);
    CComboWrapper& AddList(UINT id, const std::vector<UINT>& textIds);
    CSliderEditWrapper& AddSlider(UINT id, int minimum, int maximum);
    CRadioButtonWrapper& AddOnOff(UINT id, UINT textId);
    CCheckboxWrapper& AddCheckbox(UINT id);
    CProgressBarWrapper& AddLevelBar(UINT id);

    // ---- The camera key pad (CameraKeyPad.h) ---------------------------------------------------
    // A page hands its camera key pad to the engine in its constructor, in one of two ways:
    // - the engine owns it (with the pad's "Setup" caption): the engine binds it before
    //   BindOtherControls, shows it online only and leaves a camera menu left open when the window
    //   opens (the arrows then wait for the first centre press);
    // - the page keeps it as its own member: the page binds it and says what the window's opening
    //   does, and destroys its window in its own destructor, while the pad is whole (with
    //   leavesMenuOnClose false the window's going only lets a held key go).
    // Either way the pad sees the page's mouse presses (before the dialog), its buttons' messages
    // and its paint, and the engine lets a held key go and leaves the camera's menu (the camera
    // takes no setting while it is open) before every write of a row and when the window goes,
    // also when the page object goes with its window.
    CCameraKeyPad& UseKeyPad(std::unique_ptr<CCameraKeyPad> pad, PageCaption caption);
    void UseKeyPad(CCameraKeyPad& pad, bool leavesMenuOnClose = true)
    {
        m_pKeyPad = &pad;
        m_bPadLeavesMenuOnClose = leavesMenuOnClose;
    }
    CCameraKeyPad* KeyPad() const { return m_pKeyPad; }

    // ---- The live poll (timer 1) ----------------------------------------------------------------
    // Values the page shows live (call in the constructor): in the online view, every period (the
    // profile's setting of key, its default, raised to the minimum) PollLiveValues runs; a tick
    // while the worker transfers is skipped (a read would take the worker's reply). The period
    // counts from the end of each tick.
    void UseLivePoll(const char* profileKey, int defaultMs, int minimumMs);
    // A tick's reads (by default the Reading rows', which the re-read also reads after the rows;
    // the engine shows the Reading rows after every tick).
    virtual void PollLiveValues();

    // ---- The area set (AreaSet.h) -----------------------------------------------------------------
    // A page that edits one area of several at a time gives its area set in its constructor: the
    // engine binds the area list, Reset and the level bar (before BindOtherControls), shows the
    // chosen area (before ArrangeGroups), takes the list's and Reset's notifications (before
    // OnOtherControl) and the ticks of the set's Select boxes, and polls the level (before
    // PollLiveValues).
    void UseAreaSet(const AreaSet& set) { m_pAreaSet = &set; }
    // The report's table of the areas: the two underlined column captions, then each area's
    // number and markup(area).
    void PrintAreaTable(ReportContext& context, UINT first, UINT second, int count,
                        const std::function<CString(int area)>& markup);
    // On (1) and Off (0) as the report words them; another value as its number.
    static CString OnOffMarkup(int value);

    bool m_bQuestionOpen = false;

private:
    bool m_bGoing = false;  // in the destructor
    std::unique_ptr<CCameraKeyPad> m_ownKeyPad;  // a pad the engine binds and opens
    PageCaption m_keyPadCaption;

    struct LivePoll
    {
        const char* key = nullptr;
        int defaultMs = 0;
        int minimumMs = 0;
        UINT period = 0;
    } m_livePoll;
    void startLivePoll();
    void livePollTick();
    void readReadings();
    CCameraKeyPad* m_pKeyPad = nullptr;
    bool m_bPadLeavesMenuOnClose = true;

    // The area set (AreaSet.cpp).
    const AreaSet* m_pAreaSet = nullptr;
    int m_nChosenArea = 0;
    bool m_bAreaPlaced = false;  // the offline group placed in this window
    void bindAreaSet();
    void placeAreaGroup();
    void showArea();
    bool areaControl(UINT controlId, LPARAM value, bool& failed);
    void areaBoxTicked(UINT box, bool selected);
    void pollAreaLevel();
    void leaveAreaMenu();
    BYTE* areaFlag(const AreaFlag& flag) const;
    // A Select flag of width bytes (4: a 32-bit word, read and written whole).
    static bool flagSet(const BYTE* flag, int width);
    static void setFlag(BYTE* flag, int width, bool selected);

    // ---- The pending change (PendingChange.cpp) -----------------------------------------------
    // While a change of the page (or its re-read) waits for the device, the window keeps painting
    // and shows the busy cursor once the wait lasts a moment (CPendingWait); changes that reach
    // the page meanwhile are held, the newest per control, and made after it.
    class PendingChange;
    bool holdWhilePending(UINT controlId, LPARAM value);
    void makeHeldChanges();
    struct HeldChange
    {
        UINT controlId;
        LPARAM value;
    };
    std::vector<HeldChange> m_heldChanges;
    bool m_bChangePending = false;
    void applyChange(UINT controlId, LPARAM value);

    void bindRow(const PageRow& row);
    // The text rows (TextRow.cpp): the box, the text shown, a finished entry stored and written.
    void bindText(const PageRow& row);
    void showText(const PageRow& row);
    bool changeText(const PageRow& row);
    // The rows' rules: shown, enabled, sharing a place; the rows stacked without gaps.
    void layRows();
    const PageRow* placeSharer(const PageRow& row) const;
    // Whether a row with an enabled-when rule is enabled now (its rule, the model's State, and a
    // busy-watched command button while the worker transfers).
    bool rowEnabled(const PageRow& row) const;
    struct Placed
    {
        UINT id;
        CRect home;
    };
    struct PlacedGroup
    {
        std::vector<Placed> controls;
        bool shown = true;
        bool keepsPlace = false;  // hidden, its place stays empty
        int top = 0;
    };
    void stack(std::vector<PlacedGroup>& groups);
    CRect homeRect(UINT id);
    // The report head's parts.
    CString titleMarkup() const;
    CString groupMarkup() const;
    bool hasGroup() const;
    void printGroupHeading(ReportContext& context, const CString& markup, bool ownLine);
    void printPageHeading(ReportContext& context, const CString& markup);
    void lookup(const PageRow& row);
    // The row's Select box as its lookup shows it (the page's OnLookup included).
    void showSelectBox(const PageRow& row);
    void showSelectColumn();
    bool changeRow(const PageRow& row, LPARAM notified, UINT controlId);
    // A command that asks first: the question (or the notice without a device), and its answer
    // (true when the tag is a command's).
    void askCommand(const PageRow& row);
    bool answerCommand(int tag, int button);
    // The device write of a change; a refusal the step did not report itself gets its line.
    bool uploadChange(const PageRow& row, int value);
    void watchWorker();
    void onWorkerTimer();
    void finishEntry(HWND focus);
    void cancelEntry(HWND focus);
    bool leaveUnlistedItem(HWND focus, bool down);
    void fitListWidth(const PageRow& row);
    int roomRightOf(HWND list, const CRect& rect);
    void fillList(const PageRow& row, CComboWrapper& list, const int* unlisted);
    // A row's value in its field's word (its slot's bits, or the word).
    int heldValue(const PageRow& row, std::int32_t word);
    static int itemCount(const PageRow& row, CComboWrapper& list);
    size_t indexOf(const PageRow& row) const;

    const CPagePolicy& m_policy;
    IPageSession* m_pView = nullptr;
    ModelCapabilities m_caps;
    IPageContainer* m_pContainer = nullptr;
    CONFIG_SETTINGS_AREA* m_pArea = nullptr;
    BYTE* m_pSelect = nullptr;
    int m_nDeviceType = 0;
    int m_nIndex = 0;
    bool m_bOnline = false;
    UINT_PTR m_nReloadTimerId = 0;
    std::span<const PageRow> m_rows;
    const PageDescriptor* m_pDescriptor;
    // Whether a row of the page has a shown, enabled or place rule (the page is laid out again
    // after every change).
    bool m_bRowRules = false;
    struct Lookup
    {
        bool found = false;
        LONG state = 1;
    };
    std::vector<Lookup> m_lookups;
    // The template positions of the controls StackGroups moves, for the window's life.
    std::vector<std::pair<UINT, CRect>> m_homeRects;
    // The widths lists had before one was widened for the item of a value no choice stands for.
    std::vector<std::pair<UINT, int>> m_listWidths;
    // What an Add... call returns for a control the template lacks: never bound, the page's own.
    std::vector<std::unique_ptr<CWrapperBase>> m_standIns;
    template <class Ref>
    Ref standIn()
    {
        using W = std::remove_reference_t<Ref>;
        m_standIns.push_back(std::make_unique<W>());
        return static_cast<W&>(*m_standIns.back());
    }

    // The worker watch: buttons disabled while it transfers, and a re-read held back for it.
    std::vector<UINT> m_busyButtons;
    bool m_bBusyDisabled = false;
    bool m_bWorkerTimer = false;
    bool m_bReloadAfterWorker = false;
    UINT m_nBusyLineControl = 0;  // the control whose refused change the status log told last

    struct Bound
    {
        UINT id;
        std::unique_ptr<CWrapperBase> wrapper;
    };
    std::vector<Bound> m_wrappers;
    // The choices a row offers now, for rows whose choices depend on the page (by row).
    mutable std::vector<std::vector<PageChoice>> m_offeredChoices;
    template <class W> W* bindWrapper(UINT id);
};
