/*
 * Lets the user choose a device model from the model database and turns the choice into an offline
 * configuration in the session. Each visible database row becomes a list item whose text is a
 * comma-separated key. That key is parsed again whenever the selection changes, to adapt the video
 * choices, and once more on Continue, when ApplyTemplate writes identity, video type and defaults
 * into the session. A refusal leaves the dialog open and the session as it was.
 */
#include "app/shell/DeviceTemplateDlg.h"

#include "app/ZentaQVApp.h"
#include "app/shell/StartupDialogs.h"
#include "app/AppServicesAccess.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/ModelSet.h"
#include "ui-klt/controls/lists/KLTListBox.h"

#include <cctype>

namespace {
constexpr int kPrompt = 1004, kVideoLabel = 1003, kTemplateList = 1064, kVideoList = 1266;
constexpr int kContinueButton = 1061, kCancelButton = 1154;

bool sameText(const CString& a, const char* b) { return a.CompareNoCase(b) == 0; }

struct ProductFamilyRow
{
    const char* product;
    int family;
};
// "Vantor" is a containment test of its own, after "Dome".
constexpr ProductFamilyRow kFamilies[] = {
    {"Tarn", 3},     {"Calyx", 4},     {"Trav", 5},     {"Tarn Lumo", 13},          {"Fenn", 22},
    {"HolmZ41", 17}, {"HolmZ17", 23},  {"HolmZ41 Vezodod", 27},
};

struct ProductTypeRow
{
    const char* product;
    int type;
};
// Names are compared whole, ignoring case, so "Tarn" does not catch "Tarn Lumo" and the order of
// the rows is free. These codes are not the families above: "Vantor WDR" is family 2 but device
// type 9.
constexpr ProductTypeRow kDeviceTypes[] = {
    {"Dome", 1},       {"Vantor WDR", 9},  {"Vantor 7400", 9}, {"Calyx 6200", 9},     {"Vantor QJ+", 10},
    {"Vantor", 2},     {"Tarn", 3},        {"Calyx", 4},       {"Trav", 5},           {"Calyx 3R", 8},
    {"Tarn Lumo", 13}, {"Fenn", 22},       {"HolmZ41", 17},    {"HolmZ17", 23},       {"HolmZ41 Vezodod", 27},
};

void messageBox(CWnd* parent, int kind, UINT id)
{
    CreateMessageDialog(parent ? parent->m_hWnd : nullptr, kind, kMessageButtonsOk, id, CString(), 0);
}
} // namespace

BEGIN_MESSAGE_MAP(CDeviceTemplateDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CDeviceTemplateDlg::OnButtonClicked)
ON_MESSAGE(WM_KLT_LIST_CURRENT, &CDeviceTemplateDlg::OnListNotify)
END_MESSAGE_MAP()

CDeviceTemplateDlg::CDeviceTemplateDlg(CWnd* parent) : CKLTDialog(IDD_DEVICE_TEMPLATE, parent)
{
    // The session is taken once, here. When it is null the list stays empty and ApplyTemplate
    // refuses.
    CZentaQVApp* app = theApp();
    m_pSession = app ? app->m_pDeviceSession : nullptr;
}

BOOL CDeviceTemplateDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    SetTitle(LoadStringById(765).c_str());
    m_prompt.Attach(kPrompt, this);
    m_prompt.SetTextId(874, FALSE);
    m_videoLabel.Attach(kVideoLabel, this);
    m_videoLabel.SetTextId(853, FALSE);
    m_video.Attach(kVideoList, this);
    // The two video entries must exist before UpdateVideoTypeList runs at the end, since it only
    // rewrites their texts and picks one of them.
    m_video.AddStringId(854);
    m_video.AddStringId(855);
    if (m_video.Ctrl())
        m_video->SelectByItemData(0);
    m_continue.Attach(kContinueButton, this);
    m_continue.SetText(791);
    m_cancel.Attach(kCancelButton, this);
    m_cancel.SetText(785);
    m_list.Attach(kTemplateList, this);
    FillTemplateList();
    UpdateVideoTypeList();
    return TRUE;
}

// The firmware comes last because ParseTemplateText takes everything after the third comma, so a
// firmware text may contain commas. A comma in product or model would shift the fields behind it.
CString CDeviceTemplateDlg::MakeTemplateKey(const CString& product, const CString& model, int type,
                                            const CString& firmware)
{
    CString key;
    key.Format("%s,%s,%d,%s", product.c_str(), model.c_str(), type, firmware.c_str());
    return key;
}

void CDeviceTemplateDlg::FillTemplateList()
{
    CKLTListBox* list = m_list.Ctrl();
    if (!list || !m_pSession)
        return;
    CModelSet models;
    models.m_strDatabasePath = m_pSession->ModelDatabasePath();
    CKLTListItem* last = nullptr;
    try {
        models.Open();
        while (!models.IsBOF() && !models.IsEOF()) {
            if (models.m_Visible != 0) {
                last = list->CreateItem(last);
                // The key becomes the item's own text, which CurrentKey reads back with GetText;
                // the model's name is set separately through the list.
                last->SetText(MakeTemplateKey(models.m_Product, models.m_Model, int(models.m_Type), models.m_Firmware).c_str());
                list->SetItemText(last, models.m_Name.c_str());
            }
            models.MoveNext();
        }
        models.Close();
    } catch (...) {
        // What was read stays listed, without a selection.
        return;
    }
    if (CKLTListItem* first = list->GetFirstItem())
        list->SetSelected(first, TRUE);
}

// Falls back to the first item when none is selected, as after a failed database read. The key is
// empty only if there is no list, no item or no text in the item.
CString CDeviceTemplateDlg::CurrentKey()
{
    CKLTListBox* list = m_list.Ctrl();
    if (!list)
        return CString();
    CKLTListItem* item = list->GetSelectedItem();
    if (!item)
        item = list->GetFirstItem();
    return item ? item->GetText() : CString();
}

// Fields are filled from left to right and parsing stops at the first missing comma, keeping what
// was found. "Dome,A,2,1.0" gives product Dome, model A, type 2 and firmware 1.0, while "Dome,A"
// gives the product alone. A key without a comma, or starting with one, yields no field.
TemplateRow CDeviceTemplateDlg::ParseTemplateText(const CString& key)
{
    TemplateRow row;
    const std::string text = key.c_str();
    const std::size_t first = text.find(',');
    if (first == std::string::npos || first == 0)
        return row;
    row.product = text.substr(0, first).c_str();
    const std::size_t second = text.find(',', first + 1);
    if (second == std::string::npos)
        return row;
    row.model = text.substr(first + 1, second - first - 1).c_str();
    const std::size_t third = text.find(',', second + 1);
    if (third == std::string::npos)
        return row;
    const std::string type = text.substr(second + 1, third - second - 1);
    long value = 0;
    for (char c : type) {
        // Only leading digits count: "2b" gives 2, and an empty field gives 0.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + (c - '0');
        // Stopping here also keeps the number from overflowing: "12345678" ends at 1234567, and no
        // input gets past 10000009.
        if (value > 1000000)
            break; // a row's Type is a small code; longer digit runs are not one
    }
    row.type = int(value);
    row.firmware = text.substr(third + 1).c_str();
    return row;
}

int CDeviceTemplateDlg::ProductFamily(const CString& product)
{
    if (sameText(product, "Dome"))
        return 1;
    // This test finds the word anywhere in the name but respects case, unlike the whole-name
    // comparisons around it: "Vantor QJ+" is family 2.
    if (std::string(product.c_str()).find("Vantor") != std::string::npos)
        return 2;
    for (const ProductFamilyRow& r : kFamilies)
        if (sameText(product, r.product))
            return r.family;
    return 0;
}

// Returns 0 for an unknown product, which ApplyTemplate refuses.
int CDeviceTemplateDlg::ProductDeviceType(const CString& product)
{
    for (const ProductTypeRow& r : kDeviceTypes)
        if (sameText(product, r.product))
            return r.type;
    return 0;
}

void CDeviceTemplateDlg::UpdateVideoTypeList()
{
    const CString key = CurrentKey();
    if (key.IsEmpty() || !m_video.Ctrl() || !m_pSession)
        return;
    const TemplateRow row = ParseTemplateText(key);
    const int family = ProductFamily(row.product);
    if (family == 0)
        return;
    CKLTComboBox* video = m_video.Ctrl();
    // For these two families, older models get their own pair of texts and a free choice, whatever
    // type the row has.
    if ((family == 2 || family == 4) && !m_pSession->IsNewGenerationModelOfType(family, row.model)) {
        m_video.Enable(TRUE);
        video->SetItemText(0, LoadStringById(863).c_str());
        video->SetItemText(1, LoadStringById(864).c_str());
        video->SelectByItemData(0);
        return;
    }
    // The usual texts are put back each time, because a previously selected row may have left the
    // other pair in the list.
    video->SetItemText(0, LoadStringById(854).c_str());
    video->SetItemText(1, LoadStringById(855).c_str());
    // This is the type from the database row, not the result of ProductDeviceType. Types 2 and 3
    // fix the choice and lock the list: a "Tarn" row with type 3 selects the entry with data 1 and
    // disables the control. Other types start at data 0 and leave the choice open.
    if (row.type == 2) {
        video->SelectByItemData(0);
        m_video.Enable(FALSE);
    } else if (row.type == 3) {
        video->SelectByItemData(1);
        m_video.Enable(FALSE);
    } else {
        video->SelectByItemData(0);
        m_video.Enable(TRUE);
    }
}

LRESULT CDeviceTemplateDlg::OnListNotify(WPARAM id, LPARAM)
{
    if (int(id) == kTemplateList)
        UpdateVideoTypeList();
    return 0;
}

LRESULT CDeviceTemplateDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kContinueButton)
        OnContinue();
    else if (int(id) == kCancelButton)
        EndDialog(IDCANCEL);
    return 0;
}

void CDeviceTemplateDlg::OnOK()
{
    // OK acts as Cancel while the Cancel button has the focus. Otherwise it takes the same path as
    // Continue, without the base class's OnOK, so a refused template does not close the dialog.
    CWnd* focus = GetFocus();
    if (focus && focus->GetDlgCtrlID() == kCancelButton)
        EndDialog(IDCANCEL);
    else
        OnContinue();
}

void CDeviceTemplateDlg::OnContinue()
{
    const CString key = CurrentKey();
    if (key.IsEmpty()) {
        // Nothing to apply: an empty list would make an offline configuration of no device.
        messageBox(this, 0, 3300);
        return;
    }
    if (ApplyTemplate(key))
        EndDialog(IDOK);
}

bool CDeviceTemplateDlg::ApplyTemplate(const CString& key)
{
    if (!m_pSession)
        return false;
    const TemplateRow row = ParseTemplateText(key);
    const int type = ProductDeviceType(row.product);
    // Defaults are not filled while the worker runs, and a product without a device type would
    // leave the old block under the new identity: both are refused before anything changes.
    if (m_pSession->IsWorkerBusy()) {
        messageBox(this, 1, 3301);
        return false;
    }
    if (type == 0) {
        messageBox(this, kMessageDialogError, 3302);
        return false;
    }
    // The identity and video type are in place before SetDefaults fills the image.
    // SetOfflineModified(false) stays last, so a mark set by the steps before it does not remain.
    m_pSession->SetOfflineDeviceType(type);
    m_pSession->SetOfflineModel(row.model);
    m_pSession->SetOfflineSerial("N/A");
    m_pSession->SetOfflineFirmware(row.firmware);
    m_pSession->SetOfflineMacAddress("N/A");
    // Index 0, also assumed when there is no video control, stores 0; every other index stores 1.
    const int index = m_video.Ctrl() ? m_video->GetCurSel() : 0;
    m_pSession->SetOfflineVideoType(index == 0 ? 0 : 1);
    m_pSession->Image().SetDefaults(false);
    // A Tarn model answers on its own register groups: the offline page tree and the report
    // ask the model's list for its PTZ, alarm and advanced sections.
    if (CConfigImage::IsTarnType(type))
        m_pSession->Image().SetTarnGroupsForModel(row.model);
    m_pSession->SetOfflineModified(false);
    return true;
}
