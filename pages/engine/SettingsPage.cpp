#include "pages/engine/SettingsPage.h"

#include "pages/engine/CameraKeyPad.h"
#include "pages/engine/PendingChange.h"

#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSlider.h"
#include "ui-klt/controls/KLTSliderEdit.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {
constexpr int kYesNoButtons = 4;
constexpr int kYesButton = 6;  // the answer Yes

void defaultMissingControl(const char* pageClass, UINT controlId)
{
    std::fprintf(stderr, "settings page %s: no control %u in its template\n", pageClass, controlId);
    assert(!"a page binds a control its template does not have");
}
// Pages bind their controls on the user-interface thread; a test sets its handler on that thread.
thread_local MissingControlHandler g_missingControl = defaultMissingControl;

// The descriptor of a page that gives none: its report is its hooks'.
const PageDescriptor kNoDescriptor{};
} // namespace

void SetMissingControlHandler(MissingControlHandler handler)
{
    g_missingControl = handler ? handler : defaultMissingControl;
}

std::string CPagePolicy::EntryName(const CSettingsPage& page, const PageRow& row) const
{
    (void)page;
    return row.setting ? std::string(row.setting) : std::string();
}

void CPagePolicy::BeginReread(CSettingsPage& page) const
{
    if (page.View())
        page.Image().m_bQuiet = 1;  // reads of a re-read report nothing
}

void CPagePolicy::EndReread(CSettingsPage& page) const
{
    if (page.View())
        page.Image().m_bQuiet = 0;
}

CSettingsPage::CSettingsPage(CWnd* parent, const std::string& name, int resourceId, const CPagePolicy& policy)
    : CDialog(UINT(resourceId), parent), CVimco_ZRV_Page(this, name, resourceId), m_policy(policy),
      m_pDescriptor(&kNoDescriptor)
{
    m_pContainer = PageContainerFor(parent);
    m_pView = PageViewOf(m_pContainer ? m_pContainer->SessionForPages() : nullptr);
    if (m_pView) {
        // The view is fixed for the page object's life: the navigator builds new pages whenever it
        // is shown again.
        m_bOnline = m_pView->IsCurrentViewOnline();
        CConfigImage& image = m_pView->Image();
        m_pArea = &image.SettingsArea(m_bOnline);
        m_pSelect = image.SelectFlags(m_bOnline);
        m_nDeviceType = m_bOnline ? m_pView->GetOnlineDeviceType() : m_pView->GetOfflineDeviceType();
        m_caps = m_pView->Capabilities(m_bOnline);
    }
    m_nIndex = m_policy.IndexOfName(name);
}

void CSettingsPage::SelectControlPageAgain() { ::SelectControlPageAgain(m_pContainer); }

CSettingsPage::~CSettingsPage()
{
    // The page's own part is gone by now: an entry its window's going finishes (the focus leaves
    // an edit box) is not taken, as the page's rules and hooks can no longer run.
    m_bGoing = true;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    m_wrappers.clear();
}

CConfigImage& CSettingsPage::Image() const { return m_pView->Image(); }

const PageRow* CSettingsPage::RowOf(UINT controlId) const
{
    for (const PageRow& row : m_rows)
        if (controlId && (row.control == controlId || row.control2 == controlId))
            return &row;
    return nullptr;
}

const PageRow* CSettingsPage::RowOfSetting(const char* setting) const
{
    // A row without a name of its own goes by its policy's entry name (its record's key).
    for (const PageRow& row : m_rows)
        if (setting && (row.setting ? std::string(row.setting) == setting : m_policy.EntryName(*this, row) == setting))
            return &row;
    return nullptr;
}

size_t CSettingsPage::indexOf(const PageRow& row) const { return size_t(&row - m_rows.data()); }

void CSettingsPage::SetRows(std::span<const PageRow> rows)
{
    m_rows = rows;
    m_bRowRules = std::any_of(rows.begin(), rows.end(), [](const PageRow& row) {
        return !row.shownWhen.Empty() || !row.enabledWhen.Empty() || row.sharesPlaceWith != 0 || row.standsInFor != 0 ||
               row.selectFollowsSetting || row.rangeOf;
    });
}

bool CSettingsPage::RuleHolds(const PageRule& rule) const
{
    if (rule.test)
        return rule.test(*this);
    if (!rule.setting)
        return true;
    const PageRow* row = RowOfSetting(rule.setting);
    if (!row)
        return false;
    // The field of a row is the policy's (non-const, as the page edits it); reading it changes nothing.
    const int value = const_cast<CSettingsPage*>(this)->ValueOf(*row);
    const bool listed = std::find(rule.values.begin(), rule.values.end(), value) != rule.values.end();
    return listed != rule.negate;
}

bool CSettingsPage::Found(const PageRow& row) const
{
    const size_t i = indexOf(row);
    return i < m_lookups.size() && m_lookups[i].found;
}

LONG CSettingsPage::State(const PageRow& row) const
{
    const size_t i = indexOf(row);
    return i < m_lookups.size() ? m_lookups[i].state : 1;
}

// ---- Wrappers --------------------------------------------------------------------------------

template <class W> W* CSettingsPage::bindWrapper(UINT id)
{
    auto wrapper = std::make_unique<W>();
    W* raw = wrapper.get();
    if (!raw->Attach(id, this)) {
        // A wrong id is a fault of the page, not of the user: say so where it can be seen.
        g_missingControl(typeid(*this).name(), id);
        return nullptr;
    }
    m_wrappers.push_back({id, std::move(wrapper)});
    return raw;
}

CWrapperBase* CSettingsPage::Wrapper(UINT id)
{
    for (Bound& b : m_wrappers)
        if (b.id == id)
            return b.wrapper.get();
    return nullptr;
}
CComboWrapper* CSettingsPage::List(UINT id) { return dynamic_cast<CComboWrapper*>(Wrapper(id)); }
CSliderEditWrapper* CSettingsPage::Slider(UINT id) { return dynamic_cast<CSliderEditWrapper*>(Wrapper(id)); }
CRadioButtonWrapper* CSettingsPage::Button(UINT id) { return dynamic_cast<CRadioButtonWrapper*>(Wrapper(id)); }
CCheckboxWrapper* CSettingsPage::SelectBox(UINT id) { return dynamic_cast<CCheckboxWrapper*>(Wrapper(id)); }
CLineWrapper* CSettingsPage::Caption(UINT id) { return dynamic_cast<CLineWrapper*>(Wrapper(id)); }
CEditWrapper* CSettingsPage::Edit(UINT id) { return dynamic_cast<CEditWrapper*>(Wrapper(id)); }

CLineWrapper& CSettingsPage::AddCaption(UINT id, UINT textId)
{
    CLineWrapper* w = bindWrapper<CLineWrapper>(id);
    if (!w)
        return standIn<decltype(*w)>();
    w->SetText(textId);
    return *w;
}

CLabelWrapper& CSettingsPage::AddLabel(UINT id)
{
    CLabelWrapper* w = bindWrapper<CLabelWrapper>(id);
    return w ? *w : standIn<decltype(*w)>();
}

CLabelWrapper& CSettingsPage::AddBoldLabel(UINT id, UINT textId)
{
    CLabelWhiteBold* w = bindWrapper<CLabelWhiteBold>(id);
    if (!w)
        return standIn<CLabelWrapper&>();
    w->SetTextId(textId, FALSE);
    return *w;
}

CButtonWrapper& CSettingsPage::AddPushButton(UINT id, UINT textId)
{
    CButtonWrapper* w = bindWrapper<CButtonWrapper>(id);
    if (!w)
        return standIn<decltype(*w)>();
    w->SetText(textId);
    return *w;
}

CNonRectangularButton& CSettingsPage::AddPictureButton(UINT id, UINT pictureUp, UINT pictureDown)
{
    CNonRectangularButton* w = bindWrapper<CNonRectangularButton>(id);
    if (!w)
        return standIn<decltype(*w)>();
    w->SetPictures(pictureUp, pictureDown);
    if (w->Ctrl())
        w->Ctrl()->SetPictureDisabled(int(pictureUp));
    return *w;
}

CEditWrapper& CSettingsPage::AddEdit(UINT id)
{
    CEditWrapper* w = bindWrapper<CEditWrapper>(id);
    return w ? *w : standIn<decltype(*w)>();
}

CComboWrapper& CSettingsPage::AddList(UINT id, const std::vector<UINT>& textIds)
{
    CComboWrapper* w = bindWrapper<CComboWrapper>(id);
    if (!w)
        return standIn<decltype(*w)>();
    for (UINT text : textIds)
        w->AddStringId(text);
    return *w;
}

CSliderEditWrapper& CSettingsPage::AddSlider(UINT id, int minimum, int maximum)
{
    CSliderEditWrapper* w = bindWrapper<CSliderEditWrapper>(id);
    if (!w)
        return standIn<decltype(*w)>();
    w->SetRange(minimum, maximum);
    if (w->Ctrl())
        w->Ctrl()->SetReportTypingOnce(TRUE);
    return *w;
}

CRadioButtonWrapper& CSettingsPage::AddOnOff(UINT id, UINT textId)
{
    CRadioButtonWrapper* w = bindWrapper<CRadioButtonWrapper>(id);
    if (!w)
        return standIn<decltype(*w)>();
    if (w->Ctrl())
        w->Ctrl()->SetBackColor(kPageDialogColour);
    w->SetText(textId);
    return *w;
}

CCheckboxWrapper& CSettingsPage::AddCheckbox(UINT id)
{
    CCheckboxWrapper* w = bindWrapper<CCheckboxWrapper>(id);
    return w ? *w : standIn<decltype(*w)>();
}

CProgressBarWrapper& CSettingsPage::AddLevelBar(UINT id)
{
    CProgressBarWrapper* w = bindWrapper<CProgressBarWrapper>(id);
    return w ? *w : standIn<decltype(*w)>();
}

void CSettingsPage::bindRow(const PageRow& row)
{
    if (row.caption.control) {
        if (CLineWrapper* w = bindWrapper<CLineWrapper>(row.caption.control))
            w->SetText(CaptionTextOf(row));
    }
    if (row.text.field)
        bindText(row);
    const std::vector<PageChoice>& choices = ChoicesOf(row);
    switch (row.kind) {
    case PageControl::Slider:
        if (CSliderEditWrapper* w = bindWrapper<CSliderEditWrapper>(row.control)) {
            const PageRange range = row.rangeOf ? row.rangeOf(*this) : row.range;
            w->SetRange(range.minimum, range.maximum);
            if (w->Ctrl())
                w->Ctrl()->SetReportTypingOnce(TRUE);
            if (w->Ctrl() && !row.dragOnlyWhen.Empty() && RuleHolds(row.dragOnlyWhen))
                w->Ctrl()->SetEditBoxEnabled(FALSE);
            if (w->Ctrl() && !row.sliderOnlyWhen.Empty() && RuleHolds(row.sliderOnlyWhen)) {
                w->Ctrl()->SetEditBoxWidth(0);
                w->Ctrl()->SetDistanceBetweenSliderAndEditBox(0);
            }
            if (row.boxNumber)
                NumberSlider(row.control, range.maximum - range.minimum + 1, row.boxNumber);
        }
        break;
    case PageControl::List:
        if (CComboWrapper* w = bindWrapper<CComboWrapper>(row.control))
            fillList(row, *w, nullptr);
        break;
    case PageControl::Pair:
        for (int i = 0; i < 2; ++i) {
            const UINT id = i == 0 ? row.control : row.control2;
            CRadioButtonWrapper* w = bindWrapper<CRadioButtonWrapper>(id);
            if (!w)
                continue;
            if (w->Ctrl())
                w->Ctrl()->SetBackColor(kPageDialogColour);
            const UINT text = i < int(choices.size()) && choices[size_t(i)].textId ? choices[size_t(i)].textId
                                                                                  : (i == 0 ? kOnTextId : kOffTextId);
            w->SetText(text);
        }
        break;
    case PageControl::Command: {
        CButtonWrapper& button = AddPushButton(row.control, row.command.text);
        if (row.command.pageColoured && button.Ctrl()) {
            button.Ctrl()->SetUseAmbientBackColor(FALSE);
            button.Ctrl()->SetBackColor(kPageDialogColour);
        }
        if (row.command.busyWatched)
            WatchBusy(row.control);
        break;
    }
    case PageControl::Reading:
        if (CEditWrapper* w = bindWrapper<CEditWrapper>(row.control); w && w->Ctrl())
            w->Ctrl()->SetReadOnly(TRUE);
        break;
    case PageControl::None: break;
    }
    if (row.select)
        bindWrapper<CCheckboxWrapper>(row.select);
}

void CSettingsPage::lookup(const PageRow& row)
{
    ConfigEntry entry;
    Lookup& l = m_lookups[indexOf(row)];
    const std::string name = m_policy.EntryName(*this, row);
    l.found = !name.empty() && m_pView && m_pView->GetConfigEntry(name.c_str(), entry);
    l.state = l.found ? entry.State : 1;
    if (l.found)
        EnableRow(row, entry.State != 0);
    showSelectBox(row);
}

void CSettingsPage::showSelectBox(const PageRow& row)
{
    // The box shows a tick for a setting that the bulk transfers carry; a setting the model does
    // not have is never carried.
    if (CCheckboxWrapper* box = SelectBox(row.select))
        box->SetCheck(SelectFlagSet(row) && State(row) != 0);
    OnLookup(row);
}

BOOL CSettingsPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wrappers.clear();  // a new window gets new controls
    m_busyButtons.clear();
    m_bBusyDisabled = false;
    m_bWorkerTimer = false;
    m_bReloadAfterWorker = false;
    m_lookups.assign(m_rows.size(), Lookup{});
    m_homeRects.clear();
    if (m_pView) {
        m_pView->FindModel(m_bOnline);
        m_caps = m_pView->Capabilities(m_bOnline);  // every showing starts afresh
    }

    for (const PageRow& row : m_rows)
        bindRow(row);
    if (Wrapper(kSelectCaptionId) == nullptr && ::GetDlgItem(m_hWnd, int(kSelectCaptionId)))
        AddCaption(kSelectCaptionId, kSelectTextId);
    if (m_pDescriptor->selectCaption)
        AddCaption(m_pDescriptor->selectCaption, kSelectTextId);
    if (m_ownKeyPad)
        m_ownKeyPad->Bind(m_keyPadCaption.control, m_keyPadCaption.text);
    bindAreaSet();
    BindOtherControls();

    for (const PageRow& row : m_rows)
        lookup(row);

    if (m_bOnline && m_policy.RereadsOnShow())
        StartReload();
    if (!m_busyButtons.empty())
        watchWorker();
    UpdateControlLayout();
    startLivePoll();
    if (m_ownKeyPad) {
        // A menu another page left open is closed (online) or forgotten (offline).
        m_ownKeyPad->LeaveMenu();
        m_ownKeyPad->EnableArrows(false);
    }
    return TRUE;
}

CCameraKeyPad& CSettingsPage::UseKeyPad(std::unique_ptr<CCameraKeyPad> pad, PageCaption caption)
{
    m_ownKeyPad = std::move(pad);
    m_pKeyPad = m_ownKeyPad.get();
    m_keyPadCaption = caption;
    return *m_ownKeyPad;
}

void CSettingsPage::UseLivePoll(const char* profileKey, int defaultMs, int minimumMs)
{
    m_livePoll.key = profileKey;
    m_livePoll.defaultMs = defaultMs;
    m_livePoll.minimumMs = minimumMs;
}

int CSettingsPage::StoredPollPeriod(const IPageSession* view, const char* key, int defaultMs, int minimumMs)
{
    return std::max(view ? view->Services().SettingInt(key, defaultMs) : defaultMs, minimumMs);
}

int CSettingsPage::StoredLivePollPeriod() const
{
    return m_livePoll.key ? StoredPollPeriod(m_pView, m_livePoll.key, m_livePoll.defaultMs, m_livePoll.minimumMs) : 0;
}

void CSettingsPage::startLivePoll()
{
    m_livePoll.period = 0;
    if (!m_livePoll.key || !m_bOnline || !m_pView)
        return;
    m_livePoll.period = UINT(StoredLivePollPeriod());
    SetTimer(kPageLiveTimer, m_livePoll.period);
}

void CSettingsPage::livePollTick()
{
    if (!m_hWnd)
        return;
    KillTimer(kPageLiveTimer);
    if (!DeviceBusy()) {
        pollAreaLevel();
        PollLiveValues();
        for (const PageRow& row : m_rows)
            if (row.kind == PageControl::Reading && m_hWnd)
                ShowValue(row);
    }
    if (m_hWnd && m_livePoll.period)
        SetTimer(kPageLiveTimer, m_livePoll.period);
}

// ---- Values on screen ---------------------------------------------------------------------------

std::int32_t* CSettingsPage::FieldOf(const PageRow& row)
{
    const PageSetting* setting = SettingOf(row);
    return setting && m_pView ? m_policy.Field(*this, *setting) : nullptr;
}

BYTE* CSettingsPage::SelectByteOf(const PageRow& row)
{
    const PageSetting* setting = row.selectFollowsSetting && SettingOf(row) ? SettingOf(row) : row.at;
    return setting && m_pSelect ? m_policy.SelectFlag(*this, *setting) : nullptr;
}

bool CSettingsPage::flagSet(const BYTE* flag, int width)
{
    if (!flag || width <= 1)
        return flag && *flag != 0;
    std::int32_t word = 0;
    std::memcpy(&word, flag, sizeof word);
    return word != 0;
}

void CSettingsPage::setFlag(BYTE* flag, int width, bool selected)
{
    if (!flag)
        return;
    if (width <= 1) {
        *flag = selected ? 1 : 0;
        return;
    }
    const std::int32_t word = selected ? 1 : 0;
    std::memcpy(flag, &word, sizeof word);
}

bool CSettingsPage::SelectFlagSet(const PageRow& row) { return flagSet(SelectByteOf(row), row.selectWidth); }

void CSettingsPage::SetSelectFlag(const PageRow& row, bool selected)
{
    if (m_pSelect)
        for (const PageSetting* also : row.selectsAlso)
            if (BYTE* flag = m_policy.SelectFlag(*this, *also))
                *flag = selected ? 1 : 0;
    setFlag(SelectByteOf(row), row.selectWidth, selected);
}

int CSettingsPage::ValueOf(const PageRow& row)
{
    const std::int32_t* field = FieldOf(row);
    return field ? heldValue(row, *field) : 0;
}

int CSettingsPage::SlotShown(const PageRow& row)
{
    CSliderEditWrapper* w = Slider(row.slot.slider);
    return std::clamp(w ? w->GetPos() : 1, 1, 32 / row.slot.bits);
}

int CSettingsPage::heldValue(const PageRow& row, std::int32_t word)
{
    return row.slot.slider ? row.slot.Of(word, SlotShown(row)) : word;
}

int CSettingsPage::itemCount(const PageRow& row, CComboWrapper& list)
{
    return row.valuesAsItemData && list.Ctrl() ? list.Ctrl()->GetCount() : list.GetCount();
}

int CSettingsPage::ValueOfControl(UINT control)
{
    const PageRow* row = RowOf(control);
    return row ? ValueOf(*row) : 0;
}

const std::vector<PageChoice>& CSettingsPage::ChoicesOf(const PageRow& row) const
{
    // The row's list by the device (as the shutter speeds by standard), or its own.
    const std::vector<PageChoice>& choices = row.choicesOf ? row.choicesOf(*this) : row.choices;
    if (std::none_of(choices.begin(), choices.end(), [](const PageChoice& c) { return c.offered; }))
        return choices;
    m_offeredChoices.resize(m_rows.size());
    std::vector<PageChoice>& offered = m_offeredChoices[indexOf(row)];
    offered.clear();
    for (const PageChoice& c : choices)
        if (!c.offered || c.offered(*this))
            offered.push_back(c);
    return offered;
}

int CSettingsPage::ChoiceIndex(const PageRow& row, int value) const
{
    const std::vector<PageChoice>& choices = ChoicesOf(row);
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value)
            return int(i);
    // A factory default the reports word as a choice shows as that choice.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].alsoShows == value)
            return int(i);
    return -1;
}

int CSettingsPage::ChoicePosition(const PageRow& row, int value) const
{
    const int position = row.positionOfValue ? row.positionOfValue(*this, value) : ChoiceIndex(row, value);
    return position >= 0 && position < int(ChoicesOf(row).size()) ? position : -1;
}

CString CSettingsPage::ChoiceText(const PageRow& row, int value) const
{
    const int position = ChoicePosition(row, value);
    if (position < 0) {
        CString number;
        number.Format("%d", value);
        return number;
    }
    const PageChoice& c = ChoicesOf(row)[size_t(position)];
    return c.textId ? LoadStringById(c.textId) : CString(c.text ? c.text : "");
}

void CSettingsPage::fillList(const PageRow& row, CComboWrapper& list, const int* unlisted)
{
    list.ResetContent();
    // Items that carry their values are told apart by them: their texts may repeat.
    CKLTComboBox* valued = row.valuesAsItemData ? list.Ctrl() : nullptr;
    if (valued)
        valued->SetUniqueTexts(FALSE);
    auto add = [&](const CString& text, int value) {
        if (valued)
            valued->AddItem(text.c_str(), value);
        else
            list.AddString(text.c_str());
    };
    const std::vector<PageChoice>& choices = ChoicesOf(row);
    for (const PageChoice& c : choices)
        add(c.textId ? KLTFormatResourceText(LoadStringById(c.textId), nullptr) : CString(c.text ? c.text : ""), c.value);
    if (!unlisted)
        return;
    // The extra item stands among the choices by its value (before the first greater one), but
    // never first nor last: a closed list's Up and Down move one item and stop at its ends, so at
    // an end one of them would do nothing. A value below every choice stands after the first
    // choice, one above every choice before the last, so that each key leaves it for a choice.
    // Beside a single choice it stands before or after it by its value, and the key that would
    // run off the end moves to the choice as well (leaveUnlistedItem). A plain list's item keeps
    // the data past the choices' positions, which a change takes for no choice.
    const CString text = KLTFormatResourceText(LoadStringById(kUnlistedValueTextId), unlisted);
    const auto greater = std::find_if(choices.begin(), choices.end(), [&](const PageChoice& c) { return c.value > *unlisted; });
    int at = int(greater - choices.begin());
    if (choices.size() >= 2)
        at = std::clamp(at, 1, int(choices.size()) - 1);
    if (valued)
        valued->AddItem(text.c_str(), *unlisted, at);
    else
        list.InsertString(text.c_str(), at);
}

void CSettingsPage::ShowValue(const PageRow& row)
{
    if (row.text.field)
        return showText(row);
    if (row.kind == PageControl::Reading) {
        if (CEditWrapper* w = Edit(row.control); w && w->Ctrl() && row.reading.text)
            w->Ctrl()->SetText(row.reading.text(*this));
        return;
    }
    const std::int32_t* field = FieldOf(row);
    if (!field)
        return;
    const int value = heldValue(row, *field);
    switch (row.kind) {
    case PageControl::Slider:
        if (CSliderEditWrapper* w = Slider(row.control); w && w->Ctrl()) {
            if (row.rangeOf) {
                // The range first, then the position in it: a range by the page's values follows them.
                const PageRange range = row.rangeOf(*this);
                w->SetRange(range.minimum, range.maximum);
            }
            w->Ctrl()->SetPos(row.positionOfValue ? row.positionOfValue(*this, value) : value);
        }
        break;
    case PageControl::List: {
        CComboWrapper* w = List(row.control);
        if (!w || !w->Ctrl())
            break;
        const int count = int(ChoicesOf(row).size());
        int position = ChoicePosition(row, value);
        if (position < 0) {
            // One more item among the choices, its number marked as none of them: choosing it
            // changes nothing, choosing a choice replaces the value.
            fillList(row, *w, &value);
            position = count;
        } else if (itemCount(row, *w) != count) {
            fillList(row, *w, nullptr);  // the extra item goes, or the choices changed
        }
        w->Ctrl()->SelectByItemData(!row.valuesAsItemData ? position
                                    : position < count  ? ChoicesOf(row)[size_t(position)].value
                                                        : value);
        fitListWidth(row);
        break;
    }
    case PageControl::Pair: {
        // A value neither button stands for checks neither (a row's positionOfValue decides, as
        // for a list and the report).
        const int index = ChoicePosition(row, value);
        if (CRadioButtonWrapper* w = Button(row.control))
            w->SetCheck(index == 0);
        if (CRadioButtonWrapper* w = Button(row.control2))
            w->SetCheck(index == 1);
        break;
    }
    case PageControl::Command:
    case PageControl::Reading:
    case PageControl::None: break;
    }
}

void CSettingsPage::showSelectColumn()
{
    ShowControl(kSelectCaptionId, !m_bOnline);
    if (m_pDescriptor->selectCaption)
        ShowControl(m_pDescriptor->selectCaption, !m_bOnline);
    for (const PageRow& row : m_rows)
        if (row.select)
            ShowControl(row.select, !m_bOnline && RowApplies(row));
}

void CSettingsPage::UpdateControlLayout()
{
    for (const PageRow& row : m_rows) {
        if (!RowApplies(row)) {
            ShowRow(row, false);
            continue;
        }
        ShowValue(row);
        if (row.selectFollowsSetting)
            showSelectBox(row);  // the box of the setting the row stands for now
    }
    showSelectColumn();
    for (UINT id : m_pDescriptor->unusedControls)
        ShowControl(id, false);
    placeAreaGroup();
    layRows();
    // Laying the rows out puts each list back at its own size.
    for (const PageRow& row : m_rows)
        if (row.kind == PageControl::List && RowApplies(row))
            fitListWidth(row);
    showArea();
    if (m_ownKeyPad) {
        // The engine's pad drives the camera online only; offline its room is the page's.
        m_ownKeyPad->Show(m_bOnline);
        if (m_bOnline)
            Invalidate();  // the disc behind the pad
    }
    ArrangeGroups();
}

const PageRow* CSettingsPage::placeSharer(const PageRow& row) const
{
    for (const PageRow& r : m_rows)
        if (r.sharesPlaceWith && &r != &row && RowOf(r.sharesPlaceWith) == &row)
            return &r;
    return nullptr;
}

bool CSettingsPage::rowEnabled(const PageRow& row) const
{
    const bool waits = row.kind == PageControl::Command && row.command.busyWatched && m_bBusyDisabled;
    return RuleHolds(row.enabledWhen) && !(Found(row) && State(row) == 0) && !waits;
}

void CSettingsPage::layRows()
{
    if (!m_bRowRules || !m_hWnd)
        return;
    std::vector<char> shown(m_rows.size());
    for (const PageRow& row : m_rows)
        shown[indexOf(row)] = RowApplies(row) && RuleHolds(row.shownWhen);
    // Of two rows in one place, the other one only where this one is not shown.
    for (const PageRow& row : m_rows)
        if (const PageRow* other = row.sharesPlaceWith ? RowOf(row.sharesPlaceWith) : nullptr; other && other != &row)
            shown[indexOf(*other)] = shown[indexOf(*other)] && !shown[indexOf(row)];

    for (const PageRow& row : m_rows) {
        if (!RowApplies(row))
            continue;  // hidden by UpdateControlLayout
        if (!row.shownWhen.Empty() || row.sharesPlaceWith || placeSharer(row))
            ShowRow(row, shown[indexOf(row)] != 0);
        if (row.enabledWhen.Empty())
            continue;
        const bool enabled = rowEnabled(row);
        if (row.enablesValueOnly) {
            EnableControl(row.control, enabled);
            EnableControl(row.control2, enabled);
        } else {
            EnableRow(row, enabled);
        }
    }
    // The row whose place a row takes now (sharing it, or standing in for a row not shown).
    auto hostOf = [&](const PageRow& row) -> const PageRow* {
        const PageRow* other = row.sharesPlaceWith ? RowOf(row.sharesPlaceWith)
                               : row.standsInFor   ? RowOf(row.standsInFor)
                                                   : nullptr;
        if (!other || other == &row)
            return nullptr;
        if (!row.sharesPlaceWith && (shown[indexOf(*other)] || !RuleHolds(row.standsInWhen)))
            return nullptr;
        return other;
    };
    // Every row a group of its controls at their template places; a row that takes another's place
    // stands at the other's places.
    auto idsOf = [](const PageRow& row, bool valueFromExtras) {
        std::vector<UINT> ids = {row.caption.control, row.control, row.control2, row.select};
        auto extra = row.extras.begin();
        if (valueFromExtras && !row.control && extra != row.extras.end())
            ids[1] = *extra++;
        ids.insert(ids.end(), extra, row.extras.end());
        return ids;
    };
    std::vector<PlacedGroup> groups(m_rows.size());
    std::vector<UINT> seen;
    for (const PageRow& row : m_rows) {
        if (m_pDescriptor->keepsPlaces && !row.standsInFor)
            continue;  // stays where it is
        PlacedGroup& g = groups[indexOf(row)];
        g.shown = shown[indexOf(row)] != 0;
        g.keepsPlace = row.keepsPlace;
        const PageRow* other = hostOf(row);
        // A row standing in keeps its controls' sizes; one sharing a place takes the other's.
        const bool ownSize = other && !row.sharesPlaceWith;
        const std::vector<UINT> ids = idsOf(row, ownSize);
        const std::vector<UINT> places = other ? idsOf(*other, false) : ids;
        int dy = 0;  // a control without a counterpart keeps its distance to the row's first one
        bool haveDy = false;
        for (size_t k = 0; k < ids.size(); ++k) {
            if (!ids[k] || std::find(seen.begin(), seen.end(), ids[k]) != seen.end())
                continue;
            seen.push_back(ids[k]);
            CRect home = homeRect(ids[k]);
            if (k < places.size() && places[k] && places[k] != ids[k]) {
                const CRect place = homeRect(places[k]);
                // Standing in, a control without a counterpart follows the one before it.
                if (!haveDy || ownSize)
                    dy = place.top - home.top;
                haveDy = true;
                home = ownSize ? CRect(place.TopLeft(), home.Size()) : place;
            } else if (other) {
                home.OffsetRect(0, dy);
            }
            g.controls.push_back({ids[k], home});
        }
    }
    if (m_pDescriptor->keepsPlaces) {
        // The rows keep their places; a row standing in for another goes to its place and back.
        for (const PageRow& row : m_rows)
            if (row.standsInFor && RowApplies(row))
                for (const Placed& p : groups[indexOf(row)].controls)
                    if (ControlRect(p.id) != p.home)
                        MoveControl(p.id, p.home);
        return;
    }
    for (const PageRow& row : m_rows) {
        const PageRow* other = hostOf(row);
        if (!other)
            continue;
        PlacedGroup& mine = groups[indexOf(row)];
        PlacedGroup& theirs = groups[indexOf(*other)];
        theirs.controls.insert(theirs.controls.end(), mine.controls.begin(), mine.controls.end());
        theirs.shown = theirs.shown || mine.shown;
        theirs.keepsPlace = theirs.keepsPlace || mine.keepsPlace;
        mine.controls.clear();
    }
    std::erase_if(groups, [](const PlacedGroup& g) { return g.controls.empty(); });
    for (PlacedGroup& g : groups) {
        g.top = g.controls.front().home.top;
        for (const Placed& p : g.controls)
            g.top = std::min(g.top, int(p.home.top));
    }
    std::stable_sort(groups.begin(), groups.end(), [](const PlacedGroup& a, const PlacedGroup& b) { return a.top < b.top; });
    stack(groups);
}

// ---- Changes --------------------------------------------------------------------------------------

void CSettingsPage::MarkModified()
{
    if (m_pView)
        m_pView->SetOfflineModified(true);
}

void CSettingsPage::MarkSetByUser(const PageRow& row)
{
    if (m_bOnline || !m_pView || !m_pSelect)
        return;
    const PageSetting* setting = SettingOf(row);
    const BYTE* flag = setting ? m_policy.SelectFlag(*this, *setting) : SelectByteOf(row);
    if (flag && flag >= m_pSelect && flag < m_pSelect + kConfigSelectFlagCount)
        Image().SetByUser(int(flag - m_pSelect));
}

bool CSettingsPage::DeviceBusy() const { return m_pView && m_pView->IsWorkerBusy(); }

bool CSettingsPage::UploadRow(const PageRow& row, int value)
{
    const PageSetting* setting = SettingOf(row);
    return setting ? m_policy.Upload(*this, *setting, value) : true;
}

bool CSettingsPage::changeRow(const PageRow& row, LPARAM notified, UINT controlId)
{
    if (row.text.field)
        return changeText(row);
    std::int32_t* field = FieldOf(row);
    const std::vector<PageChoice>& choices = ChoicesOf(row);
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
        if (row.valuesAsItemData) {
            // The value the item carries; the extra item of a value no choice stands for changes nothing.
            value = int(notified);
            if (ChoiceIndex(row, value) < 0 && field && value == heldValue(row, *field))
                return true;
            break;
        }
        const int position = int(notified);
        if (position < 0 || position >= int(choices.size()))
            return true;
        value = choices[size_t(position)].value;
        break;
    }
    case PageControl::Pair: {
        const size_t index = controlId == row.control ? 0 : 1;
        if (index >= choices.size())
            return true;
        value = choices[index].value;
        break;
    }
    case PageControl::Command:
        if (row.command.send)
            row.command.send(*this);
        return true;
    case PageControl::Reading:
    case PageControl::None: return true;
    }

    if (row.slot.slider && field)
        value = row.slot.With(*field, SlotShown(row), value);  // the whole word with the slot's bits
    bool failed = false;
    if (!m_bOnline) {
        if (field) {
            *field = value;
            MarkSetByUser(row);
        }
    } else {
        const int previous = field ? *field : 0;
        switch (m_policy.Rule()) {
        case WriteRule::WriteThenStore:
            if (!uploadChange(row, value)) {
                failed = true;
                value = previous;
            }
            if (field)
                *field = value;
            break;
        case WriteRule::StoreThenWrite:
            if (field)
                *field = value;
            uploadChange(row, value);
            break;
        case WriteRule::StoreThenWriteRestoring:
            if (field)
                *field = value;
            if (!uploadChange(row, value)) {
                if (field)
                    *field = previous;
                ShowValue(row);
                return true;  // the page shows the previous value: nothing to re-read
            }
            break;
        }
    }
    if (!failed) {
        if (row.kind == PageControl::Pair)
            ShowValue(row);
        else if (CComboWrapper* w = row.kind == PageControl::List ? List(row.control) : nullptr;
                 w && itemCount(row, *w) != int(choices.size()))
            ShowValue(row);  // the extra item of a value no choice stood for goes
        if (row.rereadsOnChange && m_bOnline)
            StartReload();
        AfterChange(row, value);
    }
    return !failed;
}

void CSettingsPage::askCommand(const PageRow& row)
{
    if (row.command.offlineNotice && !(m_pView && m_pView->IsOnline())) {
        PageMessageDialog(m_pView, 0, 0, row.command.offlineNotice, CString(), 0);
        return;
    }
    AskQuestion(row.command.question, row.command.questionTag);
}

bool CSettingsPage::answerCommand(int tag, int button)
{
    for (const PageRow& row : m_rows) {
        if (row.kind != PageControl::Command || !row.command.question || row.command.questionTag != tag)
            continue;
        if (button == kYesButton && row.command.send)
            row.command.send(*this);
        return true;
    }
    return false;
}

bool CSettingsPage::uploadChange(const PageRow& row, int value)
{
    // The click checked the clicked button alone; while the device is asked, the pair shows the
    // value the configuration holds (one choice checked), not both choices or neither.
    if (row.kind == PageControl::Pair)
        ShowValue(row);
    const int posted = m_pView ? Image().PostedLines() : 0;
    if (m_pKeyPad)
        m_pKeyPad->LeaveMenu();  // the camera takes no setting while its menu is open
    if (UploadRow(row, value))
        return true;
    // Each family's step names a refusal in the status log; a write refused before any step (by
    // the page, or a step that failed silently) gets the line here, so that the log always says it.
    if (m_pView && Image().PostedLines() == posted)
        m_pView->PostStatusLine(LoadStringById(CaptionTextOf(row)) + ": " + LoadStringById(kNotTakenTextId), false);
    return false;
}

LRESULT CSettingsPage::OnSettingChanged(UINT controlId, LPARAM value)
{
    if (m_bGoing)
        return 0;
    if (const PageRow* row = RowOf(controlId); row && row->kind == PageControl::Command && row->command.question) {
        askCommand(*row);
        return 0;
    }
    if (holdWhilePending(controlId, value))
        return 0;
    {
        const PendingChange pending(*this);
        applyChange(controlId, value);
    }
    makeHeldChanges();
    return 0;
}

void CSettingsPage::applyChange(UINT controlId, LPARAM value)
{
    if (!m_bOnline)
        MarkModified();
    if (m_bOnline && DeviceBusy() && controlId) {
        // The worker owns the line: nothing of the page goes out now. The page shows the image
        // again and, once the worker is done, the device's values; the status log says why.
        // (Once a control for the transfer: a slider dragged meanwhile says it once.)
        if (controlId != m_nBusyLineControl) {
            m_nBusyLineControl = controlId;
            // A command is no setting: the line without a caption; a text's box says it so too.
            const PageRow* row = RowOf(controlId);
            if (row && (row->kind == PageControl::Command || row->text.field))
                row = nullptr;
            m_pView->PostStatusLine(row ? LoadStringById(CaptionTextOf(*row)) + ": " + LoadStringById(kBusyRowTextId)
                                        : LoadStringById(kBusyTextId),
                                    false);
        }
        m_bReloadAfterWorker = true;
        watchWorker();
        UpdateControlLayout();
        return;
    }
    bool failed = false;
    if (const PageRow* row = RowOf(controlId)) {
        failed = !changeRow(*row, value, controlId);
    } else {
        bool handled = false;
        for (const PageRow& r : m_rows) {
            if (r.select && r.select == controlId) {
                CCheckboxWrapper* box = SelectBox(controlId);
                const bool selected = box ? box->GetCheck() != FALSE : value != 0;
                SetSelectFlag(r, selected);
                areaBoxTicked(controlId, selected);
                handled = true;
                break;
            }
        }
        for (const PageRow& r : m_rows)
            if (r.slot.slider && r.slot.slider == controlId)
                ShowValue(r);  // the slot the slider chooses now
        if (!handled && !areaControl(controlId, value, failed))
            OnOtherControl(controlId, value, failed);
    }
    if (failed)
        StartReload();
    // The rows' rules follow the values the change left.
    if (m_bRowRules && m_hWnd)
        UpdateControlLayout();
}

// ---- Reload and the worker -----------------------------------------------------------------------

void CSettingsPage::StartReload()
{
    if (m_hWnd)
        m_nReloadTimerId = SetTimer(kPageReloadTimer, 0);
}

void CSettingsPage::WatchBusy(UINT buttonId) { m_busyButtons.push_back(buttonId); }

void CSettingsPage::watchWorker()
{
    if (m_hWnd && !m_bWorkerTimer) {
        SetTimer(kPageWorkerTimer, kPageWorkerPollMs);
        m_bWorkerTimer = true;
    }
}

void CSettingsPage::onWorkerTimer()
{
    if (!m_pView)
        return;
    const bool busy = DeviceBusy();
    if (!busy)
        m_nBusyLineControl = 0;
    if (busy != m_bBusyDisabled) {
        m_bBusyDisabled = busy;
        for (UINT id : m_busyButtons)
            EnableControl(id, !busy);
        // A command button with a rule of its own stays under it once the worker is done.
        for (const PageRow& row : m_rows)
            if (row.kind == PageControl::Command && row.command.busyWatched && !row.enabledWhen.Empty() && RowApplies(row))
                EnableRow(row, rowEnabled(row));
    }
    if (!busy && m_bReloadAfterWorker) {
        m_bReloadAfterWorker = false;
        if (m_bOnline)
            StartReload();
        else
            UpdateControlLayout();
        if (m_busyButtons.empty() && m_hWnd) {
            KillTimer(kPageWorkerTimer);
            m_bWorkerTimer = false;
        }
    }
}

bool CSettingsPage::DownloadRow(const PageRow& row)
{
    if (row.text.field)
        return ReadText(row, ChosenArea());
    std::int32_t* field = FieldOf(row);
    const PageSetting* setting = SettingOf(row);
    if (!field || !setting)
        return true;
    int value = *field;
    const bool ok = m_policy.Download(*this, *setting, value);
    *field = value;
    return ok;
}

void CSettingsPage::ReadFromDevice() { ReadRows(); }

bool CSettingsPage::ReadRows()
{
    bool answered = true;
    if (m_pDescriptor->readOrder.empty()) {
        for (const PageRow& row : m_rows)
            if (RowApplies(row))
                answered = DownloadRow(row) && answered;
    } else {
        for (UINT control : m_pDescriptor->readOrder)
            if (const PageRow* row = RowOf(control); row && RowApplies(*row))
                answered = DownloadRow(*row) && answered;
    }
    // The device's readings after its settings; they are no answer of the settings' read.
    readReadings();
    return answered;
}

void CSettingsPage::PollLiveValues() { readReadings(); }

void CSettingsPage::readReadings()
{
    for (const PageRow& row : m_rows)
        if (row.kind == PageControl::Reading && row.reading.read && RowApplies(row))
            row.reading.read(*this);
}

void CSettingsPage::ReloadTimer(UINT_PTR timerId)
{
    if (timerId == kPageLiveTimer && m_livePoll.key) {
        livePollTick();
        return;
    }
    if (timerId == kPageWorkerTimer) {
        onWorkerTimer();
        OnOtherTimer(timerId);
        return;
    }
    if (timerId != kPageReloadTimer) {
        OnOtherTimer(timerId);
        return;
    }
    if (m_hWnd)
        KillTimer(m_nReloadTimerId);
    if (DeviceBusy()) {
        // The re-read waits for the worker: its reads would take the worker's replies.
        m_bReloadAfterWorker = true;
        watchWorker();
        return;
    }
    if (m_pView) {
        const PendingChange pending(*this);
        m_policy.BeginReread(*this);
        ReadFromDevice();
        m_policy.EndReread(*this);
    }
    if (m_hWnd)
        UpdateControlLayout();
    makeHeldChanges();
}

// ---- Messages ------------------------------------------------------------------------------------------

void CSettingsPage::finishEntry(HWND focus)
{
    // The child of the page that holds the focus: a slider's edit box finishes its number, an edit
    // box of the page its text; both are written once, as a focus change would.
    auto childOfPage = [this](HWND h) {
        while (h && ::GetParent(h) != m_hWnd)
            h = ::GetParent(h);
        return h;
    };
    HWND child = childOfPage(focus);
    if (!child)
        child = childOfPage(::GetFocus());
    if (!child)
        return;
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    if (dynamic_cast<CKLTSliderEdit*>(wnd)) {
        ::SendMessage(child, WM_KLT_EDIT_DONE, WPARAM(::GetDlgCtrlID(child)), 0);
    } else if (auto* edit = dynamic_cast<CKLTEditBox*>(wnd)) {
        if (edit->TakeTextChanged())
            OnSettingChanged(UINT(::GetDlgCtrlID(child)), 0);
    }
}

void CSettingsPage::cancelEntry(HWND focus)
{
    // What was typed is dropped and every control shows again what the configuration holds.
    HWND child = focus;
    while (child && ::GetParent(child) != m_hWnd)
        child = ::GetParent(child);
    CWnd* wnd = child ? CWnd::FromHandlePermanent(child) : nullptr;
    if (auto* slider = dynamic_cast<CKLTSliderEdit*>(wnd))
        slider->CancelEntry();
    else if (auto* edit = dynamic_cast<CKLTEditBox*>(wnd))
        edit->TakeTextChanged();
    UpdateControlLayout();
}

// A list shows the item of a value no choice stands for whole: it grows to the item's width where
// the page has the room to its right, else the item shows the number alone. It has its own width
// again once the item goes.
void CSettingsPage::fitListWidth(const PageRow& row)
{
    CComboWrapper* w = List(row.control);
    CKLTComboBox* list = w ? w->Ctrl() : nullptr;
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, int(row.control)) : nullptr;
    if (!list || !h)
        return;
    const CRect rect = ControlRect(row.control);
    auto own = std::find_if(m_listWidths.begin(), m_listWidths.end(), [&](const auto& e) { return e.first == row.control; });
    const int ownWidth = own != m_listWidths.end() ? own->second : rect.Width();
    int width = ownWidth;
    const std::int32_t* field = FieldOf(row);
    const int count = int(ChoicesOf(row).size());
    if (field && itemCount(row, *w) == count + 1) {
        const int value = heldValue(row, *field);
        const int item = list->GetCurSel();
        if (ChoicePosition(row, value) < 0 && item >= 0 && list->WidthForItem(item) > ownWidth) {
            const int right = roomRightOf(h, rect);
            if (rect.left + list->WidthForItem(item) > right) {
                CString number;
                number.Format("%d", value);
                list->SetItemText(item, number.c_str());
                list->SelectByItemData(row.valuesAsItemData ? value : count);
            }
            const int needed = list->WidthForItem(item);
            if (needed > ownWidth && rect.left + needed <= right)
                width = needed;
        }
    }
    if (width == rect.Width())
        return;
    if (own == m_listWidths.end())
        m_listWidths.emplace_back(row.control, rect.Width());
    ::MoveWindow(h, rect.left, rect.top, width, rect.Height(), TRUE);
}

// The right edge a control at rect may reach: the page's edge, the next control to its right on
// its line, the right side of a frame around it. A control counts by its own shown state: the
// page lays its rows out before it shows (then no control of it is visible on the screen yet).
int CSettingsPage::roomRightOf(HWND list, const CRect& rect)
{
    constexpr int kGap = 4;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    int right = client.right - kGap;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == list || !(::GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE))
            continue;
        CRect r;
        ::GetWindowRect(h, &r);
        ScreenToClient(&r);
        if (r.top >= rect.bottom || r.bottom <= rect.top)
            continue;
        if (r.left >= rect.right - 1)
            right = std::min(right, int(r.left) - kGap);
        else if (r.left <= rect.left && r.right >= rect.right && r.top <= rect.top && r.bottom >= rect.bottom)
            right = std::min(right, int(r.right) - kGap);
    }
    return right;
}

bool CSettingsPage::leaveUnlistedItem(HWND focus, bool down)
{
    // Only a list of one choice showing the item of a value no choice stands for: the two items
    // are the choice and that item, and either key leaves the item for the choice.
    HWND child = focus;
    while (child && ::GetParent(child) != m_hWnd)
        child = ::GetParent(child);
    const PageRow* row = child ? RowOf(UINT(::GetDlgCtrlID(child))) : nullptr;
    if (!row || row->kind != PageControl::List || ChoicesOf(*row).size() != 1)
        return false;
    CComboWrapper* w = List(row->control);
    CKLTComboBox* list = w ? w->Ctrl() : nullptr;
    const std::int32_t* field = FieldOf(*row);
    if (!list || !field || itemCount(*row, *w) != 2 || ChoicePosition(*row, heldValue(*row, *field)) >= 0)
        return false;
    const int item = list->GetCurSel();
    if (item != (down ? 1 : 0))
        return false;  // the key moves to the choice by itself
    list->ChooseItem(1 - item);
    return true;
}

BOOL CSettingsPage::PreTranslateMessage(MSG* msg)
{
    if (m_pKeyPad)
        m_pKeyPad->PreTranslate(msg);
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) && GetKeyState(VK_MENU) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0 && leaveUnlistedItem(static_cast<HWND>(msg->hwnd), msg->wParam == VK_DOWN))
        return TRUE;
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
        // Neither key ends the page (the dialog manager of the page or of its container would take
        // them for OK and Cancel); Return finishes the entry in hand, Escape drops it.
        if (msg->wParam == VK_RETURN)
            finishEntry(static_cast<HWND>(msg->hwnd));
        else
            cancelEntry(static_cast<HWND>(msg->hwnd));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CSettingsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_pKeyPad && m_pKeyPad->HandleMessage(message, wParam, result))
        return TRUE;
    switch (message) {
    case WM_KLTBUTTON_CHECK:
    case WM_KLTBUTTON_CLICK:
    case WM_KLTSLIDER_CHANGED:
    case WM_KLT_COMBO_SELECT:
    case WM_KLTSLIDEREDIT_CHANGED:
    case WM_KLTSLIDEREDIT_ENTERED:
    case WM_KLT_EDIT_DONE: {
        // A number or a text goes to the device when its entry is finished, not on every keystroke.
        const LRESULT r = OnSettingChanged(UINT(wParam), lParam);
        if (result)
            *result = r;
        return TRUE;
    }
    case WM_KLT_EDIT_RETURN:
        // Return in an edit box of the page: the box tells the page itself (the key never passes
        // the page's message filter), and the entry ends as Return ends any other.
        if (HWND box = ::GetDlgItem(m_hWnd, int(wParam)))
            finishEntry(box);
        if (result)
            *result = 0;
        return TRUE;
    case WM_KLTSLIDEREDIT_REFUSED:
        // A typed number outside the range: the box went back; the status line names the range.
        if (const PageRow* row = RowOf(UINT(wParam)); row && m_pView)
            if (CSliderEditWrapper* w = Slider(row->control); w && w->Ctrl())
                m_pView->PostStatusLine(LoadStringById(CaptionTextOf(*row)) + ": " + w->Ctrl()->RefusalText(), false);
        if (result)
            *result = 0;
        return TRUE;
    case WM_TIMER:
        ReloadTimer(UINT_PTR(wParam));
        break;  // then the default processing
    case WM_MSGDLG_ANSWER:
        if (m_bQuestionOpen)
            EnableMainWindow();
        if (!answerCommand(int(wParam), int(lParam)))
            OnQuestionAnswer(int(wParam), int(lParam));
        if (result)
            *result = 0;
        return TRUE;
    case WM_DESTROY:
        // A page that goes while its question is open (a disconnect switches pages) must not
        // leave the main dialog disabled.
        if (m_bQuestionOpen)
            EnableMainWindow();
        if (m_pKeyPad) {
            m_pKeyPad->LetGo();
            if (m_bPadLeavesMenuOnClose)
                m_pKeyPad->LeaveMenu();
        }
        OnPageDestroyed();
        break;
    default: break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CSettingsPage::AskQuestion(UINT textId, int tag, int iconKind)
{
    PageMessageDialog(m_pView, m_hWnd, iconKind, kYesNoButtons, textId, CString(), tag);
    if (HWND main = PageMainWindow(m_pView))
        ::EnableWindow(main, FALSE);
    m_bQuestionOpen = true;
}

void CSettingsPage::EnableMainWindow()
{
    m_bQuestionOpen = false;
    if (HWND main = PageMainWindow(m_pView)) {
        ::EnableWindow(main, TRUE);
        ::BringWindowToTop(main);
    }
}

// ---- Controls -----------------------------------------------------------------------------------------

void CSettingsPage::ShowControl(UINT id, bool show)
{
    if (!m_hWnd || !id)
        return;
    if (HWND h = ::GetDlgItem(m_hWnd, int(id)))
        ::ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

void CSettingsPage::EnableControl(UINT id, bool enable)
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

void CSettingsPage::ShowRow(const PageRow& row, bool show)
{
    ShowControl(row.caption.control, show);
    ShowControl(row.control, show);
    ShowControl(row.control2, show);
    ShowControl(row.select, show && !m_bOnline);
    for (UINT id : row.extras)
        ShowControl(id, show);
}

void CSettingsPage::EnableRow(const PageRow& row, bool enable)
{
    EnableControl(row.control, enable);
    EnableControl(row.control2, enable);
    EnableControl(row.select, enable);
    for (UINT id : row.extras)
        EnableControl(id, enable);
}

void CSettingsPage::EnableByRule(const PageRow& row, bool enable)
{
    EnableRow(row, enable && !(Found(row) && State(row) == 0));
}

void CSettingsPage::NumberSlider(UINT slider, int positions, int (*number)(const CSettingsPage& page, int position))
{
    CSliderEditWrapper* w = Slider(slider);
    if (!w || !w->Ctrl())
        return;
    std::vector<CString> texts;
    for (int p = 0; p < positions; ++p)
        texts.push_back(CString(std::to_string(number(*this, p)).c_str()));
    w->Ctrl()->SetValueList(texts);
}

CRect CSettingsPage::ControlRect(UINT id)
{
    CRect r;
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, int(id)) : nullptr;
    if (!h)
        return r;
    ::GetWindowRect(h, &r);
    ScreenToClient(&r);
    return r;
}

void CSettingsPage::MoveControl(UINT id, const CRect& rect)
{
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, int(id)) : nullptr)
        ::MoveWindow(h, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

CRect CSettingsPage::homeRect(UINT id)
{
    for (const auto& [known, rect] : m_homeRects)
        if (known == id)
            return rect;
    m_homeRects.emplace_back(id, ControlRect(id));
    return m_homeRects.back().second;
}

void CSettingsPage::StackGroups(const std::vector<StackGroup>& groups)
{
    if (!m_hWnd || groups.empty())
        return;
    std::vector<PlacedGroup> placed;
    for (const StackGroup& g : groups) {
        PlacedGroup p;
        p.shown = g.shown;
        p.top = g.ids.empty() ? 0 : homeRect(g.ids.front()).top;
        placed.push_back(std::move(p));
    }
    for (size_t i = 0; i < groups.size(); ++i)
        for (UINT id : groups[i].ids)
            placed[i].controls.push_back({id, homeRect(id)});
    stack(placed);
}

void CSettingsPage::stack(std::vector<PlacedGroup>& groups)
{
    if (groups.empty())
        return;
    int next = groups.front().top;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i].shown && !groups[i].keepsPlace)
            continue;
        const int shift = next - groups[i].top;
        // A place kept empty moves up with the rows above it, and the rows below keep their distance.
        for (const Placed& p : groups[i].controls) {
            CRect r = p.home;
            r.OffsetRect(0, shift);
            const CRect now = ControlRect(p.id);
            if (groups[i].shown && (r.left != now.left || r.top != now.top || r.right != now.right || r.bottom != now.bottom))
                MoveControl(p.id, r);
        }
        next += i + 1 < groups.size() ? groups[i + 1].top - groups[i].top : 0;
    }
}

// ---- Report ----------------------------------------------------------------------------------------------

void CSettingsPage::Print(ReportContext& context, const char* format, ...)
{
    if (!context.view)
        return;
    va_list args;
    va_start(args, format);
    context.view->View().Formatter().AppendFormatV(format, args);
    va_end(args);
}

void CSettingsPage::PrintTableHead(ReportContext& context, UINT heading, UINT first, UINT second, UINT third)
{
    Print(context, "%r$n", int(heading));
    Print(context, "$T(125,327,330,630,830)");
    Print(context, "$K(3)");
    if (third)
        Print(context, "$U%r$t%r$t%r%s", int(first), int(second), int(third), context.pageHeadingEnd.c_str());
    else
        Print(context, "$U%r$t%r%s", int(first), int(second), context.pageHeadingEnd.c_str());
}

CString CSettingsPage::ChoiceMarkup(const PageRow& row, int value) const
{
    // The text the page shows for the value, from the same choices.
    const int position = ChoicePosition(row, value);
    CString markup;
    if (position < 0)
        markup.Format("%d", value);
    else if (const PageChoice& c = ChoicesOf(row)[size_t(position)]; c.textId)
        markup.Format("$r(%d)", int(c.textId));  // what "%r" writes
    else
        markup = EscapeMarkup(CString(c.text ? c.text : ""));
    return markup;
}

void CSettingsPage::PrintChoice(ReportContext& context, UINT caption, const PageRow& row, int value)
{
    Print(context, "%r$t%s$n", int(caption), ChoiceMarkup(row, value).c_str());
}

bool CSettingsPage::LineRule(const char* setting)
{
    if (!setting || !m_pView)
        return true;
    ConfigEntry entry;
    return !m_pView->GetConfigEntry(setting, entry) || entry.State != 0;
}

bool CSettingsPage::LineRuleOf(const PageRow& row)
{
    const std::string name = m_policy.EntryName(*this, row);
    return name.empty() || LineRule(name.c_str());
}

CString CSettingsPage::titleMarkup() const
{
    if (m_pDescriptor->titleText)
        return EscapeMarkup(m_pDescriptor->titleText(*this));
    CString markup;
    markup.Format("$r(%d)", int(ReportTitle()));  // what "%r" writes
    return markup;
}

CString CSettingsPage::groupMarkup() const
{
    if (m_pDescriptor->groupText)
        return EscapeMarkup(m_pDescriptor->groupText(*this));
    CString markup;
    markup.Format("$r(%d)", int(ReportGroup()));
    return markup;
}

bool CSettingsPage::hasGroup() const { return m_pDescriptor->groupText || ReportGroup() != 0; }

void CSettingsPage::printGroupHeading(ReportContext& context, const CString& markup, bool ownLine)
{
    if (context.withGroupHeadings)
        Print(context, "%s%s%s%s", ownLine ? "$n" : "", context.groupHeadingStart.c_str(), markup.c_str(),
              context.groupHeadingEnd.c_str());
}

void CSettingsPage::printPageHeading(ReportContext& context, const CString& markup)
{
    Print(context, "$n$n%s%s%s", context.pageHeadingStart.c_str(), markup.c_str(), context.pageHeadingEnd.c_str());
}

void CSettingsPage::WriteReportHead(ReportContext& context)
{
    if (!RuleHolds(m_pDescriptor->headedWhen))
        return;
    const ReportHead head = m_pDescriptor->head;
    auto columns = [&] {
        if (ReportOpensColumns())
            Print(context, "$K(2)");
    };
    auto stops = [&](const CString& tabStops) { Print(context, "%s", tabStops.c_str()); };
    switch (head) {
    case ReportHead::Standard:
    case ReportHead::GroupLine:
        columns();
        if (hasGroup()) {
            // The page opens a group of the report: its heading first.
            stops(context.groupTabStops);
            printGroupHeading(context, groupMarkup(), head == ReportHead::GroupLine);
            stops(context.settingTabStops);
        }
        printPageHeading(context, titleMarkup());
        stops(context.settingTabStops);
        stops(context.detailTabStops);
        break;
    case ReportHead::StopsFirst:
        columns();
        stops(context.settingTabStops);
        printPageHeading(context, titleMarkup());
        stops(context.settingTabStops);
        stops(context.detailTabStops);
        break;
    case ReportHead::TitleOnly:
        columns();
        printPageHeading(context, titleMarkup());
        stops(context.detailTabStops);
        break;
    case ReportHead::GroupOnly:
        columns();
        stops(context.groupTabStops);
        printGroupHeading(context, titleMarkup(), true);
        stops(context.settingTabStops);
        break;
    case ReportHead::GroupThenColumns:
        if (context.withGroupHeadings) {
            printGroupHeading(context, groupMarkup(), true);
            stops(context.settingTabStops);
        }
        columns();
        printPageHeading(context, titleMarkup());
        stops(context.detailTabStops);
        break;
    case ReportHead::FirstOpensGroup:
        stops(context.groupTabStops);
        if (Index() == 0)
            printGroupHeading(context, groupMarkup(), true);
        stops(context.settingTabStops);
        columns();
        printPageHeading(context, titleMarkup());
        stops(context.detailTabStops);
        break;
    case ReportHead::FolderItem:
    case ReportHead::FolderItemGroupStops: {
        const bool groupStops = head == ReportHead::FolderItemGroupStops;
        columns();
        if (groupStops)
            stops(context.groupTabStops);
        if (Index() == 0 && context.withGroupHeadings) {
            // The first item opens the folder's part of the report.
            if (!groupStops)
                stops(context.settingTabStops);
            Print(context, "$n$n%s$B%s$b%s", context.pageHeadingStart.c_str(), groupMarkup().c_str(),
                  context.pageHeadingEnd.c_str());
        }
        stops(context.detailTabStops);
        printPageHeading(context, titleMarkup());
        Print(context, "$T(100, 540, 550)");
        break;
    }
    }
}

void CSettingsPage::WriteReportLines(ReportContext& context)
{
    for (const PageRow& row : m_rows) {
        if (row.report == ReportAs::Nothing || row.kind == PageControl::Command || row.kind == PageControl::Reading ||
            !RowApplies(row) || !RuleHolds(row.reportedWhen) ||
            !ReportLineApplies(row))
            continue;
        if (!m_pDescriptor->linesWithoutRule && !(row.reportEntry ? LineRule(row.reportEntry) : LineRuleOf(row)))
            continue;
        if (row.text.field) {
            PrintText(context, row, ChosenArea());
            continue;
        }
        const std::int32_t* field = FieldOf(row);
        if (!field)
            continue;
        const int value = *field;
        const int caption = int(row.reportCaption ? row.reportCaption : CaptionTextOf(row));
        switch (row.report) {
        case ReportAs::Number: Print(context, "%r$t%d$n", caption, value); break;
        case ReportAs::Choice: PrintChoice(context, UINT(caption), row, value); break;
        case ReportAs::Custom:
            if (row.reportTextId) {
                Print(context, "%r$t%r$n", caption, row.reportTextId(*this, value));
                break;
            }
            Print(context, "%r$t%s$n", caption, EscapeMarkup(row.reportText ? row.reportText(*this, value) : CString()).c_str());
            break;
        case ReportAs::Nothing: break;
        }
    }
}

void CSettingsPage::WriteReportTail(ReportContext& context)
{
    switch (m_pDescriptor->tail) {
    case ReportTail::DetailClosed:
        Print(context, "$k");
        [[fallthrough]];
    case ReportTail::Standard:
        Print(context, "%s", context.settingTabStops.c_str());
        if (ReportClosesColumns())
            Print(context, "$k");
        break;
    case ReportTail::CloseOnly: Print(context, "$k"); break;
    case ReportTail::None: break;
    }
}

void CSettingsPage::WriteReport(ReportContext context)
{
    if (!context.view || !m_pArea)
        return;
    const int shown = m_nIndex;
    m_nIndex = ReportIndex();
    if (RuleHolds(m_pDescriptor->reportedWhen)) {
        WriteReportHead(context);
        WriteReportLines(context);
        WriteReportTail(context);
    } else if (m_pDescriptor->unreportedOpensColumns && ReportOpensColumns()) {
        Print(context, "$K(2)");  // the section the page would have opened stays in the columns' layout
    }
    m_nIndex = shown;  // a page still shown goes on editing its own index
}

int PageIndexOfName(const std::string& name, int count)
{
    if (count <= 0)
        return 0;
    const size_t blank = name.find(' ');
    if (blank == std::string::npos)
        return 0;
    const char* digits = name.c_str() + blank + 1;
    if (*digits < '0' || *digits > '9')
        return 0;
    // strtol saturates a number too long for a long; the range check below does the rest.
    const long number = std::strtol(digits, nullptr, 10);
    if (number < 1)
        return 0;
    if (number > count)
        return count - 1;
    return int(number - 1);
}
