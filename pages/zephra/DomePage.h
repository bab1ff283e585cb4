// The base of the Zephra dome's pages: the engine page on the dome policy, and the model probes.
#pragma once

#include "pages/zephra/DomePolicy.h"

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class CDomePage : public CSettingsPage
{
public:
    CDomePage(CWnd* parent, const std::string& name, int resourceId, const CDomePolicy& policy = CDomePolicy::Instance())
        : CSettingsPage(parent, name, resourceId, policy)
    {
    }

    // A model probe: a read of one register that the dome answers only when it has the feature,
    // and the value controls that depend on it.
    struct DomeProbe
    {
        bool (CDomeSteps::*probe)();
        std::vector<UINT> controls;
    };

    // A list of periods: the number, one blank and the unit ("5 sec", "10 min") in the string
    // table's language, first the seconds, then the minutes, standing for their positions from base
    // on; further choices before and after them. The rows of the value controls list them.
    struct DomePeriods
    {
        std::vector<UINT> rows;
        std::vector<int> seconds, minutes;
        int base = 0;
        std::vector<PageChoice> before{}, after{};
    };

    // Runs the page's probes, in order, once its window is made (online only): a probe the dome
    // does not answer disables its controls, with no message; the Select boxes stay as they are.
    BOOL OnInitDialog() override;
    // A period row's periods (made at their first use by the page), else the row's choices.
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    // The page's probes (in the constructor).
    void SetProbes(std::span<const DomeProbe> probes) { m_probes = probes; }
    // The page's periods (in the constructor).
    void SetPeriods(const DomePeriods& periods) { m_pPeriods = &periods; }
    // Whether the dome has the feature of the page's probe by what it answered when the window was
    // made (true offline, and before: the probe reads nothing then).
    bool Has(bool (CDomeSteps::*probe)()) const;

    // A setting the engine has no control kind for (check boxes that make one mask, edit boxes):
    // stored, and online written by the family's rule. false: the dome refused it and the
    // previous value is back in the block.
    bool StoreAndWrite(const PageRow& row, int value);

    // The row of a setting's record (nullptr: the page has none), and whether a row is its row.
    const PageRow* RowOfRecord(zephra::Key key) const { return RowOfSetting(zephra::Record(key).key); }
    static bool IsRowOf(const PageRow& row, zephra::Key key)
    {
        return row.at && static_cast<const DomeSetting*>(row.at)->record == &zephra::Record(key);
    }

private:
    std::span<const DomeProbe> m_probes;
    // The probes the dome did not answer, a bit each by their place.
    unsigned m_nMissing = 0;
    const DomePeriods* m_pPeriods = nullptr;
    // The periods' texts and choices (the choices point into the texts).
    mutable std::vector<std::string> m_periodTexts;
    mutable std::vector<PageChoice> m_periodChoices;
};
