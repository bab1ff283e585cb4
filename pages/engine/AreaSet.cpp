// The engine's part of a page's area set (AreaSet.h).
#include "pages/engine/AreaSet.h"

#include "pages/engine/CameraKeyPad.h"
#include "pages/engine/SettingsPage.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTProgressBar.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <algorithm>
#include <string>

// The result counts from 0, while the list shows numbers from 1: the entry "3" is area 2. The
// page's own callback wins over the index, and the index over the engine's field.
int CSettingsPage::ChosenArea() const
{
    if (!m_pAreaSet)
        return 0;
    if (m_pAreaSet->chosen)
        return m_pAreaSet->chosen(*this);
    return m_pAreaSet->byIndex ? m_nIndex : m_nChosenArea;
}

// A page without an area set has 0 areas, so loops over the count do nothing.
int CSettingsPage::AreaCount() const
{
    if (!m_pAreaSet)
        return 0;
    return m_pAreaSet->countOf ? m_pAreaSet->countOf(*this) : m_pAreaSet->count;
}

// Clearing the placed mark lets placeAreaGroup run again for the newly bound controls.
void CSettingsPage::bindAreaSet()
{
    m_bAreaPlaced = false;
    const AreaSet* set = m_pAreaSet;
    if (!set)
        return;
    if (set->list) {
        AddCaption(set->caption.control, set->caption.text);
        CComboWrapper& list = AddList(set->list, {});
        for (int area = 1; area <= AreaCount(); ++area)
            list.AddString(std::to_string(area).c_str());
    }
    if (set->reset.control)
        AddPushButton(set->reset.control, set->reset.text);
    if (set->textIsLabel)
        AddLabel(set->group.value);
    if (!set->levelBar || !m_bOnline)
        return;
    if (CKLTProgressBar* bar = AddLevelBar(set->levelBar).Ctrl()) {
        bar->SetBarSpace(0);
        bar->SetBarWidth(23);
        bar->SetDisplayProgressValue(2);
        bar->SetRange(0, 128, 0);
        bar->SetPos(0, 0);
    }
}

// Needs the window and an anchor caption, and works offline only. The mark is set before the
// moves, so later calls leave the group where the row layout has put it.
void CSettingsPage::placeAreaGroup()
{
    const AreaSet* set = m_pAreaSet;
    if (!set || !m_hWnd || m_bOnline || m_bAreaPlaced || !set->anchor.caption)
        return;
    m_bAreaPlaced = true;
    // A shiftOf callback wins over pitchFrom, and that over the fixed shift. With the anchor
    // caption at top 120 and the pitchFrom control at 96, dy is 24 and the group's caption lands
    // at 144.
    const int dy = set->shiftOf     ? set->shiftOf(*this)
                   : set->pitchFrom ? ControlRect(set->anchor.caption).top - ControlRect(set->pitchFrom).top
                                    : set->shift;
    auto below = [this](UINT id, int by) {
        CRect r = ControlRect(id);
        r.OffsetRect(0, by);
        return r;
    };
    CRect text = below(set->anchor.value, dy);
    text.right += set->widen;
    // The limit applies after widening: a right edge of 200 widened by 40 gives 240, but an anchor
    // box at left 230 cuts it to 228.
    if (set->textBeforeBox)
        text.right = std::min(text.right, ControlRect(set->anchor.box).left - 2);
    MoveControl(set->group.caption, below(set->anchor.caption, dy));
    MoveControl(set->group.value, text);
    // The box moves by the difference between the two tops, so it keeps its column and size and
    // only joins the text's line.
    if (set->boxBesideText && set->group.box)
        MoveControl(set->group.box, below(set->group.box, text.top - ControlRect(set->group.box).top));
    else if (set->group.box && set->anchor.box)
        MoveControl(set->group.box, below(set->anchor.box, dy));
    if (set->text2) {
        CRect second = below(set->anchor.value, set->secondShift);
        second.right += set->widen;
        MoveControl(set->text2, second);
    }
}

// Brings the list, the rectangle texts and, where asked for, the Select boxes in line with the
// chosen area. It changes no stored choice, so it can be called again after any change.
void CSettingsPage::showArea()
{
    const AreaSet* set = m_pAreaSet;
    if (!set || !m_hWnd)
        return;
    const int area = ChosenArea();
    if (CComboWrapper* list = List(set->list); list && list->Ctrl())
        list->Ctrl()->SelectByItemData(area);
    if (set->list && !set->listEnabledWhen.Empty())
        EnableControl(set->list, RuleHolds(set->listEnabledWhen));
    auto showRect = [this, area](UINT text, const std::int32_t* (*rectOf)(CSettingsPage&, int)) {
        // The callback must return four values or nullptr. On nullptr the text already on the page
        // stays.
        if (const std::int32_t* r = text && rectOf ? rectOf(*this, area) : nullptr) {
            CString shown;
            shown.Format("(%d,%d) - (%d,%d)", r[0], r[1], r[2], r[3]);
            if (auto* label = dynamic_cast<CLabelWrapper*>(Wrapper(text)))
                label->SetText(shown, FALSE);
            else
                SetDlgItemText(text, shown.c_str());
        }
    };
    showRect(set->group.value, set->rect);
    showRect(set->text2, set->rect2);
    if (!m_bOnline && m_bAreaPlaced) {
        // The rows above may have moved the group's caption: the text follows it.
        const CRect caption = ControlRect(set->group.caption);
        CRect text = ControlRect(set->group.value);
        // If the anchor's value sits 3 pixels below its caption and the group's caption has moved
        // to 150, the text goes to 153. Nothing moves when it is already there.
        const int top = caption.top + ControlRect(set->anchor.value).top - ControlRect(set->anchor.caption).top;
        if (text.top != top) {
            text.OffsetRect(0, top - text.top);
            MoveControl(set->group.value, text);
        }
    }
    if (!set->boxesShowChosen)
        return;
    // A setting the model switches off shows a greyed tick.
    for (const PageRow& row : m_rows)
        for (const AreaBox& b : set->boxes)
            if (CCheckboxWrapper* box = b.box == row.select && b.flag ? SelectBox(b.box) : nullptr) {
                const AreaFlag flag = b.flag(*this, area);
                // A tick appears in two cases: the area's flag is set and the row's state is not
                // 0, or the row is found with state 0, whatever the flag says.
                box->SetCheck((flagSet(areaFlag(flag), flag.width) && State(row) != 0) || (Found(row) && State(row) == 0));
            }
}

// Uses the area set without checking it, so the caller must have made sure there is one. Without a
// callback or a key pad nothing happens.
void CSettingsPage::leaveAreaMenu()
{
    if (m_pAreaSet->leaveMenu)
        m_pAreaSet->leaveMenu(*this);
    else if (m_pKeyPad)
        m_pKeyPad->LeaveMenu();
}

// Returns true when the control belongs to the area set. It only ever sets failed to true, so the
// caller must initialise it.
bool CSettingsPage::areaControl(UINT controlId, LPARAM value, bool& failed)
{
    const AreaSet* set = m_pAreaSet;
    // Id 0 must be turned away here, because an absent list or Reset control also has id 0 and
    // would match below.
    if (!set || !controlId)
        return false;
    if (controlId == set->list) {
        // The new area is stored before afterChoice runs, so that its reads see the new choice. A
        // value outside the range changes no area, but the menu is still left and the page
        // refreshed.
        if (value >= 0 && value < AreaCount()) {
            if (set->choose)
                set->choose(*this, int(value));
            else if (set->byIndex)
                m_nIndex = int(value);
            else
                m_nChosenArea = int(value);
            if (set->afterChoice && !set->afterChoice(*this))
                failed = true;  // the re-read of the page follows
        }
        leaveAreaMenu();
        if (!set->reloadsWhen.Empty() && RuleHolds(set->reloadsWhen))
            StartReload();
        else
            UpdateControlLayout();
        return true;
    }
    if (controlId == set->reset.control) {
        leaveAreaMenu();
        if (set->sendReset)
            set->sendReset(*this, ChosenArea());
        return true;
    }
    return false;
}

BYTE* CSettingsPage::areaFlag(const AreaFlag& flag) const
{
    // The whole flag must fit in the block: a flag of width 4 may start no later than
    // kConfigSelectFlagCount - 4. A width below 1 is checked as 1.
    const bool inside = flag.position >= 0 && flag.position + std::max(flag.width, 1) <= kConfigSelectFlagCount;
    return m_pSelect && inside ? m_pSelect + flag.position : nullptr;
}

void CSettingsPage::areaBoxTicked(UINT box, bool selected)
{
    if (!m_pAreaSet || m_bOnline)
        return;
    // The loop goes on after a match, since one box may stand for several flags. With four areas,
    // everyArea writes areas 0 to 3; otherwise first and last are both the chosen area.
    for (const AreaBox& b : m_pAreaSet->boxes) {
        if (b.box != box || !b.flag)
            continue;
        const int first = b.everyArea ? 0 : ChosenArea();
        const int last = b.everyArea ? AreaCount() - 1 : first;
        for (int area = first; area <= last; ++area) {
            const AreaFlag flag = b.flag(*this, area);
            setFlag(areaFlag(flag), flag.width, selected);
        }
    }
}

void CSettingsPage::pollAreaLevel()
{
    const AreaSet* set = m_pAreaSet;
    int level = 0;
    if (!set || !set->level || !set->level(*this, ChosenArea(), level))
        return;  // the bar keeps its last level
    if (auto* bar = dynamic_cast<CProgressBarWrapper*>(Wrapper(set->levelBar)); bar && bar->Ctrl())
        bar->Ctrl()->SetPos(level, 0);
}

// Gives -1 when there is no bar, as on an offline page, which keeps that apart from a real level
// of 0.
int CSettingsPage::AreaLevel()
{
    auto* bar = m_pAreaSet ? dynamic_cast<CProgressBarWrapper*>(Wrapper(m_pAreaSet->levelBar)) : nullptr;
    return bar && bar->Ctrl() ? bar->Ctrl()->GetPos(0) : -1;
}

void CSettingsPage::PrintAreaTable(ReportContext& context, UINT first, UINT second, int count,
                                   const std::function<CString(int area)>& markup)
{
    const char* start = context.pageHeadingStart.c_str();
    Print(context, "%s%r$al$u$t%s%r%s", start, int(first), start, int(second), context.pageHeadingEnd.c_str());
    for (int area = 0; area < count; ++area)
        Print(context, "%d$t%s$n", area + 1, markup(area).c_str());
}

// Only 0 and 1 become references to the Off and On texts; a value such as 7 is printed as the
// number, so the report does not hide it.
CString CSettingsPage::OnOffMarkup(int value)
{
    CString markup;
    if (value == 0 || value == 1)
        markup.Format("$r(%d)", int(value == 1 ? kOnTextId : kOffTextId));
    else
        markup.Format("%d", value);
    return markup;
}
