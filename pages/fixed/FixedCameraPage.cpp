#include "pages/fixed/FixedCameraPage.h"

#include "binding/fixed/CameraSteps.h"
#include "device-link/MessageDialogRequest.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr UINT WM_PAGE_SLIDER = WM_USER + 30;       // a plain slider's position
constexpr UINT WM_PAGE_ANSWER = WM_USER + 1003;     // a message dialog's answer (tag, button)
constexpr int kYesNoButtons = 4;
} // namespace

CFixedCameraPage::CFixedCameraPage(CWnd* parent, const std::string& name, int resourceId)
    : CDialog(UINT(resourceId), parent), CVimco_ZRV_Page(this, name, resourceId)
{
    m_pSession = PageSession();
    if (m_pSession) {
        // The current view is fixed for the page object's life: the navigator builds new pages
        // whenever it is shown again.
        m_bOnline = m_pSession->m_bCurrentView;
        CConfigImage& image = m_pSession->Image();
        m_pArea = &image.SettingsArea(m_bOnline);
        m_pSettings = &m_pArea->Camera;
        m_pSelect = image.SelectFlags(m_bOnline);
        m_nDeviceType = m_bOnline ? m_pSession->GetOnlineDeviceType() : m_pSession->GetOfflineDeviceType();
    }
    m_nModeIndex = GetModeIndex();
    if (m_pSession) {
        if (m_nDeviceType == 5)
            m_pSession->UpdateTravModelFlags();
        else
            m_pSession->UpdateCameraModelFlags();
    }
}

CFixedCameraPage::~CFixedCameraPage()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    m_wrappers.clear();
}

CConfigImage& CFixedCameraPage::Image() const { return m_pSession->Image(); }
CCameraSteps CFixedCameraPage::Camera() const { return CCameraSteps(m_pSession->Image()); }

PageRow* CFixedCameraPage::RowOf(UINT controlId)
{
    for (PageRow& row : m_rows)
        if (controlId && (row.control == controlId || row.control2 == controlId))
            return &row;
    return nullptr;
}

int CFixedCameraPage::ModeIndexOfName(const std::string& name)
{
    if (name == "Current Mode")
        return 0;
    char word[12] = {};
    int mode = 0;
    if (std::sscanf(name.c_str(), "%11s %d", word, &mode) != 2)
        return 0;
    // The mode indexes a record of the settings block: a name never reaches past the seven.
    return (mode >= 0 && mode < kCameraModeRecords) ? mode : 0;
}

// ---- Wrappers --------------------------------------------------------------------------------

template <class W> W* CFixedCameraPage::bindWrapper(UINT id)
{
    auto wrapper = std::make_unique<W>();
    W* raw = wrapper.get();
    if (!raw->Attach(id, this))
        return nullptr;
    m_wrappers.push_back({id, std::move(wrapper)});
    return raw;
}

CWrapperBase* CFixedCameraPage::Wrapper(UINT id)
{
    for (Bound& b : m_wrappers)
        if (b.id == id)
            return b.wrapper.get();
    return nullptr;
}
CComboWrapper* CFixedCameraPage::List(UINT id) { return dynamic_cast<CComboWrapper*>(Wrapper(id)); }
CSliderEditWrapper* CFixedCameraPage::Slider(UINT id) { return dynamic_cast<CSliderEditWrapper*>(Wrapper(id)); }
CRadioButtonWrapper* CFixedCameraPage::Button(UINT id) { return dynamic_cast<CRadioButtonWrapper*>(Wrapper(id)); }
CCheckboxWrapper* CFixedCameraPage::SelectBox(UINT id) { return dynamic_cast<CCheckboxWrapper*>(Wrapper(id)); }
CLineWrapper* CFixedCameraPage::Caption(UINT id) { return dynamic_cast<CLineWrapper*>(Wrapper(id)); }

CLineWrapper& CFixedCameraPage::AddCaption(UINT id, UINT textId)
{
    static CLineWrapper none;
    CLineWrapper* w = bindWrapper<CLineWrapper>(id);
    if (!w)
        return none;
    w->SetText(textId);
    return *w;
}

CButtonWrapper& CFixedCameraPage::AddPushButton(UINT id, UINT textId)
{
    static CButtonWrapper none;
    CButtonWrapper* w = bindWrapper<CButtonWrapper>(id);
    if (!w)
        return none;
    w->SetText(textId);
    return *w;
}

CNonRectangularButton& CFixedCameraPage::AddPictureButton(UINT id, UINT pictureUp, UINT pictureDown)
{
    static CNonRectangularButton none;
    CNonRectangularButton* w = bindWrapper<CNonRectangularButton>(id);
    if (!w)
        return none;
    w->SetPictures(pictureUp, pictureDown);
    if (w->Ctrl())
        w->Ctrl()->SetPictureDisabled(int(pictureUp));
    return *w;
}

CEditWrapper& CFixedCameraPage::AddEdit(UINT id)
{
    static CEditWrapper none;
    CEditWrapper* w = bindWrapper<CEditWrapper>(id);
    return w ? *w : none;
}

CComboWrapper& CFixedCameraPage::AddList(UINT id, const std::vector<UINT>& textIds)
{
    static CComboWrapper none;
    CComboWrapper* w = bindWrapper<CComboWrapper>(id);
    if (!w)
        return none;
    for (UINT text : textIds)
        w->AddStringId(text);
    return *w;
}

CSliderEditWrapper& CFixedCameraPage::AddSlider(UINT id, int minimum, int maximum)
{
    static CSliderEditWrapper none;
    CSliderEditWrapper* w = bindWrapper<CSliderEditWrapper>(id);
    if (!w)
        return none;
    w->SetRange(minimum, maximum);
    return *w;
}

CRadioButtonWrapper& CFixedCameraPage::AddOnOff(UINT id, UINT textId)
{
    static CRadioButtonWrapper none;
    CRadioButtonWrapper* w = bindWrapper<CRadioButtonWrapper>(id);
    if (!w)
        return none;
    if (w->Ctrl())
        w->Ctrl()->SetBackColor(kPageDialogColour);
    w->SetText(textId);
    return *w;
}

CCheckboxWrapper& CFixedCameraPage::AddCheckbox(UINT id)
{
    static CCheckboxWrapper none;
    CCheckboxWrapper* w = bindWrapper<CCheckboxWrapper>(id);
    return w ? *w : none;
}

CProgressBarWrapper& CFixedCameraPage::AddLevelBar(UINT id)
{
    static CProgressBarWrapper none;
    CProgressBarWrapper* w = bindWrapper<CProgressBarWrapper>(id);
    return w ? *w : none;
}

void CFixedCameraPage::bindRow(PageRow& row)
{
    if (row.captionCtrl) {
        if (CLineWrapper* w = bindWrapper<CLineWrapper>(row.captionCtrl))
            w->SetText(row.captionText);
    }
    switch (row.kind) {
    case PageControl::Slider:
        if (CSliderEditWrapper* w = bindWrapper<CSliderEditWrapper>(row.control))
            w->SetRange(row.minimum, row.maximum);
        break;
    case PageControl::List:
        if (CComboWrapper* w = bindWrapper<CComboWrapper>(row.control)) {
            for (const PageChoice& c : row.choices) {
                if (c.textId)
                    w->AddStringId(c.textId);
                else
                    w->AddString(c.text ? c.text : "");
            }
        }
        break;
    case PageControl::Pair:
        for (int i = 0; i < 2; ++i) {
            const UINT id = i == 0 ? row.control : row.control2;
            CRadioButtonWrapper* w = bindWrapper<CRadioButtonWrapper>(id);
            if (!w)
                continue;
            if (w->Ctrl())
                w->Ctrl()->SetBackColor(kPageDialogColour);
            const UINT text = i < int(row.choices.size()) && row.choices[size_t(i)].textId
                                  ? row.choices[size_t(i)].textId
                                  : (i == 0 ? kOnTextId : kOffTextId);
            w->SetText(text);
        }
        break;
    case PageControl::None: break;
    }
    if (row.selectBox)
        bindWrapper<CCheckboxWrapper>(row.selectBox);
}

void CFixedCameraPage::lookup(PageRow& row)
{
    ConfigEntry entry;
    row.found = row.setting && m_pSession && m_pSession->GetConfigEntry(row.setting, entry);
    row.state = row.found ? entry.State : 1;
    if (row.found)
        EnableRow(row, entry.State != 0);
    // The box shows a tick for a setting that the bulk transfers carry; a setting the model does
    // not have is never carried.
    if (CCheckboxWrapper* box = SelectBox(row.selectBox)) {
        const BYTE* byte = SelectByteOf(row);
        box->SetCheck(byte && *byte != 0 && row.state != 0);
    }
    OnLookup(row);
}

BOOL CFixedCameraPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wrappers.clear();  // a new window gets new controls
    if (m_pSession)
        m_pSession->FindModel(m_bOnline);

    for (PageRow& row : m_rows)
        bindRow(row);
    if (Wrapper(kSelectCaptionId) == nullptr)
        AddCaption(kSelectCaptionId, kSelectTextId);
    BindOtherControls();

    for (PageRow& row : m_rows)
        lookup(row);

    if (m_bOnline)
        StartReload();
    UpdateControlLayout();
    return TRUE;
}

// ---- Values on screen ---------------------------------------------------------------------------

std::int32_t* CFixedCameraPage::FieldOf(const PageRow& row)
{
    if (row.fieldOf)
        return row.fieldOf(*this);
    if (!m_pSettings)
        return nullptr;
    if (row.modeField)
        return &(m_pSettings->Mode[m_nModeIndex].*row.modeField);
    if (row.commonField)
        return &(m_pSettings->*row.commonField);
    return nullptr;
}

BYTE* CFixedCameraPage::SelectByteOf(const PageRow& row)
{
    if (row.selectOf)
        return row.selectOf(*this);
    if (!m_pSelect || row.selectIndex < 0)
        return nullptr;
    const int index = row.commonSelect ? row.selectIndex : CameraSelect::ModeFlag(m_nModeIndex, row.selectIndex);
    return (index >= 0 && index < kConfigSelectFlagCount) ? &m_pSelect[index] : nullptr;
}

int CFixedCameraPage::ChoiceIndex(const PageRow& row, int value)
{
    for (size_t i = 0; i < row.choices.size(); ++i)
        if (row.choices[i].value == value)
            return int(i);
    return -1;
}

CString CFixedCameraPage::ChoiceText(const PageRow& row, int value, bool forReport) const
{
    int index = ChoiceIndex(row, value);
    if (index < 0)
        index = forReport && row.reportFallback >= 0 ? row.reportFallback : row.fallback;
    if (index < 0 || index >= int(row.choices.size()))
        return CString();
    const PageChoice& c = row.choices[size_t(index)];
    return c.textId ? LoadStringById(c.textId) : CString(c.text ? c.text : "");
}

void CFixedCameraPage::ShowValue(const PageRow& row)
{
    const std::int32_t* field = FieldOf(row);
    if (!field)
        return;
    const int value = *field;
    switch (row.kind) {
    case PageControl::Slider:
        if (CSliderEditWrapper* w = Slider(row.control); w && w->Ctrl())
            w->Ctrl()->SetPos(row.positionOfValue ? row.positionOfValue(*this, value) : value);
        break;
    case PageControl::List: {
        int index = row.positionOfValue ? row.positionOfValue(*this, value) : ChoiceIndex(row, value);
        if (index < 0)
            index = row.fallback;
        if (CComboWrapper* w = List(row.control); w && w->Ctrl() && index >= 0)
            w->Ctrl()->SelectByItemData(index);
        break;
    }
    case PageControl::Pair: {
        int index = ChoiceIndex(row, value);
        if (index < 0)
            index = row.fallback;
        if (CRadioButtonWrapper* w = Button(row.control))
            w->SetCheck(index == 0);
        if (CRadioButtonWrapper* w = Button(row.control2))
            w->SetCheck(index == 1);
        break;
    }
    case PageControl::None: break;
    }
}

void CFixedCameraPage::showSelectColumn()
{
    ShowControl(kSelectCaptionId, !m_bOnline);
    for (const PageRow& row : m_rows)
        if (row.selectBox)
            ShowControl(row.selectBox, !m_bOnline && RowApplies(row));
}

void CFixedCameraPage::UpdateControlLayout()
{
    for (const PageRow& row : m_rows) {
        if (!RowApplies(row)) {
            ShowRow(row, false);
            continue;
        }
        ShowValue(row);
    }
    showSelectColumn();
    ArrangeGroups();
}

// ---- Changes --------------------------------------------------------------------------------------

void CFixedCameraPage::MarkModified()
{
    if (m_pSession)
        m_pSession->m_bOfflineModified = true;
}

bool CFixedCameraPage::changeRow(PageRow& row, LPARAM notified, UINT controlId)
{
    std::int32_t* field = FieldOf(row);
    int value = 0;
    switch (row.kind) {
    case PageControl::Slider: {
        CSliderEditWrapper* w = Slider(row.control);
        value = w ? w->GetPos() : int(notified);
        if (row.valueOfPosition)
            value = row.valueOfPosition(*this, value);
        break;
    }
    case PageControl::List: {
        const int position = int(notified);
        if (position < 0 || position >= int(row.choices.size()))
            return true;
        value = row.choices[size_t(position)].value;
        break;
    }
    case PageControl::Pair: {
        const size_t index = controlId == row.control ? 0 : 1;
        if (index >= row.choices.size())
            return true;
        value = row.choices[index].value;
        break;
    }
    case PageControl::None: return true;
    }

    bool failed = false;
    if (m_bOnline && row.upload && !row.upload(*this, value)) {
        failed = true;
        if (field)
            value = *field;
    }
    if (field)
        *field = value;
    if (!failed) {
        if (row.kind == PageControl::Pair)
            ShowValue(row);
        AfterChange(row, value);
    }
    return !failed;
}

LRESULT CFixedCameraPage::OnSettingChanged(UINT controlId, LPARAM value)
{
    if (!m_bOnline)
        MarkModified();
    bool failed = false;
    if (PageRow* row = RowOf(controlId)) {
        failed = !changeRow(*row, value, controlId);
    } else {
        bool handled = false;
        for (PageRow& r : m_rows) {
            if (r.selectBox && r.selectBox == controlId) {
                if (BYTE* byte = SelectByteOf(r)) {
                    CCheckboxWrapper* box = SelectBox(controlId);
                    *byte = (box ? box->GetCheck() : value != 0) ? 1 : 0;
                }
                handled = true;
                break;
            }
        }
        if (!handled)
            OnOtherControl(controlId, value, failed);
    }
    if (failed)
        StartReload();
    return 0;
}

// ---- Reload -----------------------------------------------------------------------------------------

void CFixedCameraPage::StartReload()
{
    if (m_hWnd)
        m_nReloadTimerId = SetTimer(kPageReloadTimer, 0);
}

void CFixedCameraPage::ReadFromDevice()
{
    for (PageRow& row : m_rows) {
        if (!row.download || !RowApplies(row))
            continue;
        if (std::int32_t* field = FieldOf(row)) {
            int value = *field;
            row.download(*this, value);
            *field = value;
        }
    }
}

void CFixedCameraPage::ReloadTimer(UINT_PTR timerId)
{
    if (timerId != kPageReloadTimer) {
        OnOtherTimer(timerId);
        return;
    }
    if (m_pSession) {
        CConfigImage& image = Image();
        image.m_bQuiet = 1;  // reads of a reload report nothing
        CCameraSteps steps(image);
        steps.SetCameraAutoModeSelect(false);
        steps.SelectCameraMode(ReloadModeSelect());
        ReadFromDevice();
        steps.SetCameraAutoModeSelect(true);
        image.m_bQuiet = 0;
    }
    if (m_hWnd) {
        KillTimer(m_nReloadTimerId);
        UpdateControlLayout();
    }
}

// ---- Messages ------------------------------------------------------------------------------------------

BOOL CFixedCameraPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CFixedCameraPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_KLTBUTTON_CHECK:
    case WM_KLTBUTTON_CLICK:
    case WM_PAGE_SLIDER:
    case WM_KLT_COMBO_SELECT:
    case WM_KLTSLIDEREDIT_CHANGED:
    case WM_KLT_EDIT_DONE: {
        // A text goes to the camera when its entry is finished, not on every keystroke.
        const LRESULT r = OnSettingChanged(UINT(wParam), lParam);
        if (result)
            *result = r;
        return TRUE;
    }
    case WM_TIMER:
        ReloadTimer(UINT_PTR(wParam));
        break;  // then the default processing
    case WM_PAGE_ANSWER:
        if (m_bQuestionOpen)
            EnableMainWindow();
        OnQuestionAnswer(int(wParam), int(lParam));
        if (result)
            *result = 0;
        return TRUE;
    case WM_DESTROY:
        // A page that goes while its question is open (a disconnect switches pages) must not
        // leave the main dialog disabled.
        if (m_bQuestionOpen)
            EnableMainWindow();
        OnPageDestroyed();
        break;
    default: break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CFixedCameraPage::AskQuestion(UINT textId, int tag)
{
    CreateMessageDialog(m_hWnd, 0, kYesNoButtons, textId, CString(), tag);
    if (HWND main = PageMainWindow())
        ::EnableWindow(main, FALSE);
    m_bQuestionOpen = true;
}

void CFixedCameraPage::EnableMainWindow()
{
    m_bQuestionOpen = false;
    if (HWND main = PageMainWindow()) {
        ::EnableWindow(main, TRUE);
        ::BringWindowToTop(main);
    }
}

// ---- Controls -----------------------------------------------------------------------------------------

void CFixedCameraPage::ShowControl(UINT id, bool show)
{
    if (!m_hWnd || !id)
        return;
    if (HWND h = ::GetDlgItem(m_hWnd, int(id)))
        ::ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

void CFixedCameraPage::EnableControl(UINT id, bool enable)
{
    if (!id)
        return;
    if (CWrapperBase* w = Wrapper(id)) {
        w->Enable(enable);
        return;
    }
    if (m_hWnd)
        if (HWND h = ::GetDlgItem(m_hWnd, int(id)))
            ::EnableWindow(h, enable);
}

void CFixedCameraPage::ShowRow(const PageRow& row, bool show)
{
    ShowControl(row.captionCtrl, show);
    ShowControl(row.control, show);
    ShowControl(row.control2, show);
    ShowControl(row.selectBox, show && !m_bOnline);
    for (UINT id : row.groupExtras)
        ShowControl(id, show);
}

void CFixedCameraPage::EnableRow(const PageRow& row, bool enable)
{
    EnableControl(row.control, enable);
    EnableControl(row.control2, enable);
    EnableControl(row.selectBox, enable);
    for (UINT id : row.groupExtras)
        EnableControl(id, enable);
}

CRect CFixedCameraPage::ControlRect(UINT id)
{
    CRect r;
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, int(id)) : nullptr;
    if (!h)
        return r;
    ::GetWindowRect(h, &r);
    ScreenToClient(&r);
    return r;
}

void CFixedCameraPage::MoveControl(UINT id, const CRect& rect)
{
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, int(id)) : nullptr)
        ::MoveWindow(h, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

// ---- Report ----------------------------------------------------------------------------------------------

void CFixedCameraPage::Print(ReportContext& context, const char* format, ...)
{
    if (!context.view)
        return;
    va_list args;
    va_start(args, format);
    context.view->View().Formatter().AppendFormatV(format, args);
    va_end(args);
}

bool CFixedCameraPage::LineRule(const char* setting)
{
    if (!setting || !m_pSession)
        return true;
    ConfigEntry entry;
    return !m_pSession->GetConfigEntry(setting, entry) || entry.State != 0;
}

void CFixedCameraPage::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CFixedCameraPage::WriteReportLines(ReportContext& context)
{
    for (PageRow& row : m_rows) {
        if (row.report == ReportAs::Nothing || !RowApplies(row) || !ReportLineApplies(row))
            continue;
        if (!LineRule(row.setting))
            continue;
        const std::int32_t* field = FieldOf(row);
        if (!field)
            continue;
        const int value = *field;
        const int caption = int(row.reportCaption ? row.reportCaption : row.captionText);
        switch (row.report) {
        case ReportAs::Number: Print(context, "%r$t%d$n", caption, value); break;
        case ReportAs::Choice: {
            int index = ChoiceIndex(row, value);
            if (index < 0)
                index = row.reportFallback >= 0 ? row.reportFallback : row.fallback;
            if (index >= 0 && index < int(row.choices.size()) && row.choices[size_t(index)].textId)
                Print(context, "%r$t%r$n", caption, int(row.choices[size_t(index)].textId));
            else
                Print(context, "%r$t%s$n", caption, EscapeMarkup(ChoiceText(row, value, true)).c_str());
            break;
        }
        case ReportAs::Custom:
            if (row.reportTextId) {
                Print(context, "%r$t%r$n", caption, row.reportTextId(*this, value));
                break;
            }
            Print(context, "%r$t%s$n", caption,
                  EscapeMarkup(row.reportText ? row.reportText(*this, value) : CString()).c_str());
            break;
        case ReportAs::Nothing: break;
        }
    }
}

void CFixedCameraPage::WriteReportTail(ReportContext& context) { Print(context, "%s", context.settingTabStops.c_str()); }

void CFixedCameraPage::WriteReport(ReportContext context)
{
    if (!context.view || !m_pSettings)
        return;
    const int shownMode = m_nModeIndex;
    SetModeIndex(ReportModeIndex());
    WriteReportHead(context);
    WriteReportLines(context);
    WriteReportTail(context);
    m_nModeIndex = shownMode;  // a page still shown goes on editing its own mode
}
