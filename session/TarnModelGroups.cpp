// The register groups each Tarn model answers on, kept as the image's second server list so that
// pages can ask what a model offers without a device.
#include "session/ConfigImage.h"

#include <initializer_list>

namespace {

struct ModelGroups
{
    std::initializer_list<const char*> models;
    std::initializer_list<int> groups;
};

const ModelGroups kModelGroups[] = {
    {{"DeZ_26DN", "DeZ_18DN", "DeZ_18COLOR", "DeZ_36DN"}, {0x20, 0x40, 0x80, 0xA0, 0x60}},
    {{"Tn_26DN", "Tn_18DN", "Tn_18COLOR", "Tn_36DN"}, {0x20, 0x40, 0xA0, 0x60}},
    {{"TnB_26DN", "TnB_18DN", "TnB_18COLOR", "TnB_36DN"}, {0x20, 0x40, 0x60}},
    {{"Tn_500_FIXED_DN", "Tn_500_FIXED_COLOR"}, {0x20, 0x40, 0xA0, 0x80}},
    {{"Tn_300_FIXED_DN", "Tn_300_FIXED_COLOR"}, {0x20, 0x40, 0xA0}},
    {{"TnORVIN_DN", "TnORVIN_COLOR", "Tn_200_FIXED_DN", "Tn_200_FIXED_COLOR"}, {0x20, 0x40}},
    {{"Holm_Z41_36X_E", "Holm_Z41_28X_E"}, {0x20, 0x40, 0xA0, 0x60}},
    {{"Holm_Z17_36X_E_320", "Holm_Z17_36X_E_640", "Holm_Z17_28X_E_320", "Holm_Z17_28X_E_640"}, {0x20, 0x40, 0xA0, 0x60}},
    // The Holm Z41 Tessel under both names: identification (and so every file it saves) writes
    // "Tessel", older files say "Vezodod".
    {{"Holm_Z41_Tessel_36X_E", "Holm_Z41_Tessel_28X_E", "Holm_Z41_Vezodod_36X_E", "Holm_Z41_Vezodod_28X_E"},
     {0x20, 0x40, 0xA0, 0x60}},
    // The H8 variants are Lumos as well (identification names them so).
    {{"Tn_Lumo", "Tn_Lumo_IP", "Tn_Lumo_H8", "Tn_Lumo_IP_H8"}, {0x20, 0x40, 0xA0, 0x60}},
    {{"Fenn_600_36X_E", "Fenn_600_36X_EP", "Fenn_600_28X_E", "Fenn_600_28X_EP"}, {0x20, 0x40, 0x80, 0xA0, 0x60}},
};

// These codes must match letter for letter; every other one regardless of case.
bool exactOnly(const CString& code)
{
    return code == "TnORVIN_DN" || code == "TnORVIN_COLOR" || code == "Fenn_600_28X_E" || code == "Fenn_600_28X_EP";
}

bool sameModel(const CString& rowCode, const CString& model)
{
    return exactOnly(rowCode) ? rowCode == model : rowCode.CompareNoCase(model) == 0;
}

} // namespace

void CConfigImage::SetTarnGroupsForModel(const CString& model)
{
    m_serverLists[1] = REGISTER_GROUP_LIST{};
    for (const ModelGroups& row : kModelGroups) {
        for (const char* code : row.models) {
            if (!sameModel(CString(code), model))
                continue;
            for (int group : row.groups)
                AddTarnGroup(group);
            return;
        }
    }
}

void CConfigImage::AddTarnGroup(int group)
{
    REGISTER_GROUP_LIST& list = m_serverLists[1];
    if (list.Count < 0)
        list.Count = 0;
    if (list.Count < 5)
        list.Ids[list.Count++] = group;
}
