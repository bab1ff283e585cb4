/*
 * Adds three things to the engine's settings page: probes for features a dome may lack, storing
 * with rollback, and generated period lists. The probe results gathered when the window is made
 * stay in m_nMissing, where Has looks them up later.
 */
#include "pages/zephra/DomePage.h"

#include <algorithm>

BOOL CDomePage::OnInitDialog()
{
    m_nMissing = 0;
    const BOOL result = CSettingsPage::OnInitDialog();
    for (size_t i = 0; i < m_probes.size(); ++i) {
        // A skipped probe leaves its bit clear, so the feature counts as present.
        if (!Online() || !View() || DeviceBusy() || (CDomeSteps(Image()).*m_probes[i].probe)())
            continue;
        m_nMissing |= 1u << i;
        for (UINT id : m_probes[i].controls)
            EnableControl(id, false);
    }
    return result;
}

bool CDomePage::Has(bool (CDomeSteps::*probe)()) const
{
    for (size_t i = 0; i < m_probes.size(); ++i)
        if (m_probes[i].probe == probe)
            return (m_nMissing & (1u << i)) == 0;
    // A probe the page never registered also counts as present.
    return true;
}

bool CDomePage::StoreAndWrite(const PageRow& row, int value)
{
    std::int32_t* field = FieldOf(row);
    const int previous = field ? *field : 0;
    // Stored before the upload, so a refusal must put the previous value back.
    if (field)
        *field = value;
    if (!Online())
        return true;
    if (!UploadRow(row, value)) {
        if (field)
            *field = previous;
        return false;
    }
    return true;
}

const std::vector<PageChoice>& CDomePage::ChoicesOf(const PageRow& row) const
{
    const DomePeriods* p = m_pPeriods;
    if (!p || std::find(p->rows.begin(), p->rows.end(), row.control) == p->rows.end())
        return CSettingsPage::ChoicesOf(row);
    // Built once, then shared by all period rows of this page.
    if (m_periodChoices.empty()) {
        const std::string sec = LoadStringById(IDS_SEC).str(), min = LoadStringById(IDS_MIN).str();
        for (int n : p->seconds)
            m_periodTexts.push_back(std::to_string(n) + " " + sec);
        for (int n : p->minutes)
            m_periodTexts.push_back(std::to_string(n) + " " + min);
        // The texts are complete before the choices point into them.
        m_periodChoices = p->before;
        // Growing m_periodTexts after this could move the strings and leave these pointers
        // dangling.
        for (size_t i = 0; i < m_periodTexts.size(); ++i)
            m_periodChoices.push_back({p->base + int(i), 0, m_periodTexts[i].c_str()});
        m_periodChoices.insert(m_periodChoices.end(), p->after.begin(), p->after.end());
    }
    return m_periodChoices;
}
