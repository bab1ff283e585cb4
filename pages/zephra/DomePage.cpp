#include "pages/zephra/DomePage.h"

bool CDomePage::Probe(bool (CDomeSteps::*probe)(), std::initializer_list<UINT> controls)
{
    if (!Online() || !View() || DeviceBusy())
        return true;
    const bool present = (CDomeSteps(Image()).*probe)();
    if (!present)
        for (UINT id : controls)
            EnableControl(id, false);
    return present;
}

bool CDomePage::StoreAndWrite(const PageRow& row, int value)
{
    std::int32_t* field = FieldOf(row);
    const int previous = field ? *field : 0;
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

void CDomePage::BuildPeriods(PeriodList& list, std::initializer_list<int> seconds, std::initializer_list<int> minutes,
                             int base)
{
    list.texts.clear();
    list.choices.clear();
    const std::string sec = LoadStringById(IDS_SEC).str(), min = LoadStringById(IDS_MIN).str();
    for (int n : seconds)
        list.texts.push_back(std::to_string(n) + " " + sec);
    for (int n : minutes)
        list.texts.push_back(std::to_string(n) + " " + min);
    // The texts are complete before the choices point into them.
    for (size_t i = 0; i < list.texts.size(); ++i)
        list.choices.push_back({base + int(i), 0, list.texts[i].c_str()});
}
