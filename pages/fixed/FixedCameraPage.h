// The base of the fixed-camera settings pages. A page is a dialog template and a table of rows,
// one per setting: its model-table name, its caption line, its value control (slider with edit
// box, list, pair of On/Off buttons) with items or range, its Select box and flag byte, its field
// in the settings image, its upload and download step and its report line. The base binds the
// controls, looks every setting up in the model's configuration table, shows the values, writes a
// change (online: to the camera at once, re-reading the page when the camera refuses; offline:
// into the offline image, marking the configuration modified), keeps the Select flags, re-reads
// the page from the device and writes the page's report section. A page hangs what it does
// differently on the hooks (groups shown by a value, other controls, other report lines).
//
// The page's window exists only while the navigator shows it: every showing starts again from the
// settings image. Application thread only.
#pragma once

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "platform/CString.h"
#include "platform/win/Dialog.h"
#include "session/blocks/CameraSettings.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"
#include "ui-klt/wrappers/SliderProgressWrappers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDeviceSession;
class CConfigImage;
class CCameraSteps;
union CONFIG_SETTINGS_AREA;
struct ConfigEntry;
class CFixedCameraPage;

// Timers of the pages.
constexpr UINT_PTR kPageReloadTimer = 10;  // re-reads the page from the device (period 0)
constexpr UINT_PTR kPageLiveTimer = 1;     // polls live values
constexpr UINT_PTR kPageWorkerTimer = 0;   // follows the worker's busy flag (100 ms)

// Ids shared by every page.
constexpr UINT kSelectCaptionId = 1179;
constexpr UINT kSelectTextId = 879;
constexpr COLORREF kPageDialogColour = 0x9C6435;
constexpr UINT kOnTextId = 859;
constexpr UINT kOffTextId = 860;

// One choice of a list or of a pair of buttons: the value stored in the image and its text
// (a string id, or a literal text when textId is 0).
struct PageChoice
{
    int value = 0;
    UINT textId = 0;
    const char* text = nullptr;
};

enum class PageControl
{
    None,    // a setting without a control of its own (read and reported only)
    Slider,  // slider with edit box: the value is the position
    List,    // list: position p stands for choices[p].value
    Pair,    // two On/Off buttons: control stands for choices[0], control2 for choices[1]
};

// How the report words a value.
enum class ReportAs
{
    Number,   // "%r$t%d$n"
    Choice,   // "%r$t%r$n" or "%r$t%s$n": the text of the choice that stands for the value
    Custom,   // "%r$t%s$n" with the row's reportText
    Nothing,  // no report line
};

struct PageRow
{
    // Model-table name; nullptr: no lookup (always available).
    const char* setting = nullptr;
    // Caption line and its text.
    UINT captionCtrl = 0;
    UINT captionText = 0;
    // The value control(s).
    PageControl kind = PageControl::None;
    UINT control = 0;
    UINT control2 = 0;
    int minimum = 0, maximum = 0;
    std::vector<PageChoice> choices;
    // The choice shown (and reported) for a value that no choice stands for: an index into
    // choices, or -1 to leave a list's selection as it is.
    int fallback = -1;
    // The report's text for a value no choice stands for (an index into choices; -1: fallback).
    int reportFallback = -1;
    // Select box and its Select index (per mode: modeIndex * 65 + index; common: the byte itself).
    UINT selectBox = 0;
    int selectIndex = -1;
    bool commonSelect = false;
    // The field in the settings image: a field of the edited mode record, or one of the common part.
    std::int32_t CAMERA_MODE_STRUCT::*modeField = nullptr;
    std::int32_t CAMERA_SETTINGS_STRUCT::*commonField = nullptr;
    // Or where a page keeps the field and the Select byte itself (another family's block).
    std::function<std::int32_t*(CFixedCameraPage&)> fieldOf;
    std::function<BYTE*(CFixedCameraPage&)> selectOf;
    // Steps of the configuration image; a row without an upload step stores offline only.
    std::function<bool(CFixedCameraPage&, int value)> upload;
    std::function<bool(CFixedCameraPage&, int& value)> download;
    // Report line: caption (0: captionText), how the value is worded.
    UINT reportCaption = 0;
    ReportAs report = ReportAs::Number;
    std::function<CString(CFixedCameraPage&, int value)> reportText;
    // Custom: the string id of a value's text, printed "%r$t%r$n" (used before reportText).
    std::function<int(CFixedCameraPage&, int value)> reportTextId;
    // A slider whose positions stand for other values (a list of phases): the value of a position
    // and the position that shows a value (also a list's, where two values share an entry; -1
    // for none). Empty: the position is the value (a list: the choice that stands for it).
    std::function<int(CFixedCameraPage&, int position)> valueOfPosition;
    std::function<int(CFixedCameraPage&, int value)> positionOfValue;
    // Extra controls that belong to the setting's group (enabled, shown and hidden with it).
    std::vector<UINT> groupExtras;

    // Filled by the page while its window exists.
    bool found = false;
    LONG state = 1;
};

class CFixedCameraPage : public CDialog, public CVimco_ZRV_Page
{
public:
    CFixedCameraPage(CWnd* parent, const std::string& name, int resourceId);
    ~CFixedCameraPage() override;

    // ---- Page state ---------------------------------------------------------------------------
    CDeviceSession* Session() const { return m_pSession; }
    bool Online() const { return m_bOnline; }
    int ModeIndex() const { return m_nModeIndex; }
    int DeviceType() const { return m_nDeviceType; }
    CAMERA_SETTINGS_STRUCT* Settings() const { return m_pSettings; }
    CONFIG_SETTINGS_AREA* SettingsArea() const { return m_pArea; }
    BYTE* SelectFlags() const { return m_pSelect; }
    CAMERA_MODE_STRUCT& Mode() const { return m_pSettings->Mode[m_nModeIndex]; }
    CConfigImage& Image() const;
    CCameraSteps Camera() const;
    std::vector<PageRow>& Rows() { return m_rows; }
    PageRow* RowOf(UINT controlId);

    // "Current Mode" gives 0; otherwise the number after a first word of at most 11 characters
    // ("Mode 2 (AGC)" gives 2); a name without one gives 0. Clamped to the mode records.
    static int ModeIndexOfName(const std::string& name);
    int GetModeIndex() const { return ModeIndexOfName(GetName()); }

    // ---- Dialog -------------------------------------------------------------------------------
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Shows the values and arranges the groups.
    virtual void UpdateControlLayout();
    // The one handler of the value notifications; value: the control's own value.
    virtual LRESULT OnSettingChanged(UINT controlId, LPARAM value);
    virtual void ReloadTimer(UINT_PTR timerId);
    void WriteReport(ReportContext context) override;

    // ---- Values ---------------------------------------------------------------------------------
    // The field of a row in the current view's image (nullptr for a row without one).
    virtual std::int32_t* FieldOf(const PageRow& row);
    // The Select byte of a row (nullptr for none).
    virtual BYTE* SelectByteOf(const PageRow& row);
    // The text of a value as the page shows it and the report prints it.
    CString ChoiceText(const PageRow& row, int value, bool forReport) const;
    // The index of the choice that stands for a value; -1 for none.
    static int ChoiceIndex(const PageRow& row, int value);

protected:
    // ---- Hooks ----------------------------------------------------------------------------------
    // After the rows' controls are bound (bind the page's other controls here).
    virtual void BindOtherControls() {}
    // After a row's lookup (hide a group by State, remember an optional setting).
    virtual void OnLookup(PageRow& row) { (void)row; }
    // Whether a row belongs to this page for this device (its controls hidden, no Select, no line).
    virtual bool RowApplies(const PageRow& row) const { (void)row; return true; }
    // After the values are shown: groups that follow a value.
    virtual void ArrangeGroups() {}
    // After a change that did not fail.
    virtual void AfterChange(PageRow& row, int value) { (void)row; (void)value; }
    // A notification of a control that is no row's; true when handled.
    virtual bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) { (void)controlId; (void)value; (void)failed; return false; }
    // The reads of the reload, between its opening and closing steps.
    virtual void ReadFromDevice();
    // The mode the reload selects on the camera (0 unless a page says otherwise).
    virtual int ReloadModeSelect() const { return 0; }
    // The report: its title id and its lines (by default one per row by the line rule).
    virtual UINT ReportTitle() const = 0;
    virtual void WriteReportHead(ReportContext& context);
    virtual void WriteReportLines(ReportContext& context);
    virtual void WriteReportTail(ReportContext& context);
    // Whether a report line of a row is written under the value the page holds.
    virtual bool ReportLineApplies(const PageRow& row) { (void)row; return true; }
    // Other timers than the reload.
    virtual void OnOtherTimer(UINT_PTR timerId) { (void)timerId; }
    virtual void OnPageDestroyed() {}
    // The message dialog answer (WM_USER+1003).
    virtual void OnQuestionAnswer(int tag, int button) { (void)tag; (void)button; }

    // The mode record the report prints (by default the mode of the page's name).
    virtual int ReportModeIndex() const { return GetModeIndex(); }

    // ---- Helpers for pages --------------------------------------------------------------------
    // Pages that fix their mode instead of reading it from their name (in their constructor).
    void SetModeIndex(int mode) { m_nModeIndex = (mode >= 0 && mode < kCameraModeRecords) ? mode : 0; }
    void AddRow(PageRow row) { m_rows.push_back(std::move(row)); }
    // The configuration entry of a setting by the line rule: true when a line is written.
    bool LineRule(const char* setting);
    void Print(ReportContext& context, const char* format, ...);
    // Starts the reload timer (period 0).
    void StartReload();
    // Shows, hides, enables and moves a control by id.
    void ShowControl(UINT id, bool show);
    void EnableControl(UINT id, bool enable);
    void ShowRow(const PageRow& row, bool show);
    void EnableRow(const PageRow& row, bool enable);
    // Moves a control into a rectangle taken in page coordinates.
    CRect ControlRect(UINT id);
    void MoveControl(UINT id, const CRect& rect);
    // Shows a row's value in its control.
    void ShowValue(const PageRow& row);
    // Marks the configuration modified (offline).
    void MarkModified();
    // Asks a question (Yes/No) with the main dialog disabled until the answer or the page's end.
    void AskQuestion(UINT textId, int tag);
    void EnableMainWindow();
    // A control wrapper of the page by its control id (nullptr when none).
    CWrapperBase* Wrapper(UINT id);
    CComboWrapper* List(UINT id);
    CSliderEditWrapper* Slider(UINT id);
    CRadioButtonWrapper* Button(UINT id);
    CCheckboxWrapper* SelectBox(UINT id);
    CLineWrapper* Caption(UINT id);
    // Wrappers of controls outside the rows (bind them in BindOtherControls).
    CLineWrapper& AddCaption(UINT id, UINT textId);
    CButtonWrapper& AddPushButton(UINT id, UINT textId);
    // A button drawn by its pictures (released, pressed; the released one also when disabled).
    CNonRectangularButton& AddPictureButton(UINT id, UINT pictureUp, UINT pictureDown);
    CEditWrapper& AddEdit(UINT id);
    CComboWrapper& AddList(UINT id, const std::vector<UINT>& textIds);
    CSliderEditWrapper& AddSlider(UINT id, int minimum, int maximum);
    CRadioButtonWrapper& AddOnOff(UINT id, UINT textId);
    CCheckboxWrapper& AddCheckbox(UINT id);
    CProgressBarWrapper& AddLevelBar(UINT id);

    bool m_bQuestionOpen = false;

private:
    void bindRow(PageRow& row);
    void lookup(PageRow& row);
    void showSelectColumn();
    bool changeRow(PageRow& row, LPARAM notified, UINT controlId);

    CDeviceSession* m_pSession = nullptr;
    CONFIG_SETTINGS_AREA* m_pArea = nullptr;
    CAMERA_SETTINGS_STRUCT* m_pSettings = nullptr;
    BYTE* m_pSelect = nullptr;
    int m_nDeviceType = 0;
    int m_nModeIndex = 0;
    bool m_bOnline = false;
    UINT_PTR m_nReloadTimerId = 0;
    std::vector<PageRow> m_rows;

    struct Bound
    {
        UINT id;
        std::unique_ptr<CWrapperBase> wrapper;
    };
    std::vector<Bound> m_wrappers;
    template <class W> W* bindWrapper(UINT id);
};
