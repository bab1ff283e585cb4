/*
 * Serves a page's rows from the Plexa block while the Calyx binding holds, and hands them to the
 * base page otherwise. Field, Select flag, write and re-read each test the binding anew, then
 * follow the member pointers in the row's setting. The re-read takes its targets from FieldOf.
 */
#include "pages/camplatform/PlatformCommonPage.h"

#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"

CPlatformCommonPage::CPlatformCommonPage(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
}

std::int32_t* CPlatformCommonPage::FieldOf(const PageRow& row)
{
    // Past this test the row's setting is cast unchecked, so it must be a PlatformBothCommon.
    if (!row.at || !CalyxBinding())
        return CPlatformPage::FieldOf(row);
    PLEXA_SETTINGS_STRUCT* plexa = Plexa();
    return plexa && both(row)->plexaCommon ? &(plexa->Common.*both(row)->plexaCommon) : nullptr;
}

BYTE* CPlatformCommonPage::SelectByteOf(const PageRow& row)
{
    if (!row.at || !CalyxBinding())
        return CPlatformPage::SelectByteOf(row);
    const int index = both(row)->plexaCommonSelect;
    BYTE* flags = SelectFlags();
    // The default index -1 yields null, as does one past the block.
    return flags && index >= 0 && index < kConfigSelectFlagCount ? &flags[index] : nullptr;
}

bool CPlatformCommonPage::UploadRow(const PageRow& row, int value)
{
    if (!row.at || !CalyxBinding())
        return CPlatformPage::UploadRow(row, value);
    // A setting without an upload step fails here, before its null pointer could be called.
    if (!Session() || !both(row)->calyxCommonUp)
        return false;
    CCalyxSteps steps(Image());
    return (steps.*both(row)->calyxCommonUp)(value);
}

void CPlatformCommonPage::ReadFromDevice()
{
    if (!CalyxBinding()) {
        CPlatformPage::ReadFromDevice();
        return;
    }
    if (!Session())
        return;
    CCalyxSteps steps(Image());
    for (const PageRow& row : Rows()) {
        std::int32_t* field = FieldOf(row);
        if (!field || !RowApplies(row) || !both(row)->calyxCommonDown)
            continue;
        // A failed read leaves the field as it was.
        int value = *field;
        if ((steps.*both(row)->calyxCommonDown)(&value))
            *field = value;
    }
}

void CPlatformCommonPage::OnLookup(const PageRow& row)
{
    CPlatformPage::OnLookup(row);
    // State 0 disables the heading, other states enable it.
    if (Found(row))
        EnableControl(row.caption.control, State(row) != 0);
}
