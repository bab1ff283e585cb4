// The base of the Zephra dome's pages: the engine page on the dome policy, and the model probes.
#pragma once

#include "pages/zephra/DomePolicy.h"

#include <initializer_list>
#include <string>
#include <vector>

class CDomePage : public CSettingsPage
{
public:
    CDomePage(CWnd* parent, const std::string& name, int resourceId, const CDomePolicy& policy = CDomePolicy::Instance())
        : CSettingsPage(parent, name, resourceId, policy)
    {
    }

protected:
    // A model probe (online only; call after the base's OnInitDialog): a read of one register
    // that the dome answers only when it has the feature. When the read fails, the value controls
    // that depend on it are disabled, with no message; the Select boxes stay as they are. Returns
    // whether the feature is there (true offline: the probe reads nothing there).
    bool Probe(bool (CDomeSteps::*probe)(), std::initializer_list<UINT> controls);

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

    // A list of periods: the number, one blank and the unit ("5 sec", "10 min") in the string
    // table's language; first takes the seconds, the rest the minutes. The choices stand for
    // their positions, from base on.
    struct PeriodList
    {
        std::vector<std::string> texts;
        std::vector<PageChoice> choices;
    };
    static void BuildPeriods(PeriodList& list, std::initializer_list<int> seconds, std::initializer_list<int> minutes,
                             int base);
};
