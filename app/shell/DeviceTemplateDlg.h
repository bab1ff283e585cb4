// The device template dialog: the user picks a model of the model database and a video standard;
// the model becomes the offline identity, with the model's factory defaults as its settings.
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"
#include "ui-klt/wrappers/ListWrappers.h"

class CDeviceSession;

constexpr UINT IDD_DEVICE_TEMPLATE = 250;

// A template's key text ("Product,Model,Type,Firmware") taken apart.
struct TemplateRow
{
    CString product;
    CString model;
    CString firmware;
    int type = 0;
};

class CDeviceTemplateDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CDeviceTemplateDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnContinue();
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    LRESULT OnListNotify(WPARAM id, LPARAM);

    void FillTemplateList();
    void UpdateVideoTypeList();
    // True when the template was applied. Refused (with a message, nothing changed) while the
    // worker runs or for a product no device type belongs to.
    bool ApplyTemplate(const CString& key);

    static TemplateRow ParseTemplateText(const CString& key);
    static CString MakeTemplateKey(const CString& product, const CString& model, int type, const CString& firmware);
    // The family of the video-type list (0: not classified) and the device type a template
    // applies (0: unknown product).
    static int ProductFamily(const CString& product);
    static int ProductDeviceType(const CString& product);

    CListBoxWrapper& TemplateList() { return m_list; }
    CComboWrapper& VideoList() { return m_video; }
    // The key text of the selected item, else of the first; empty for an empty list.
    CString CurrentKey();

private:
    CLabelWhiteBold m_prompt;
    CListBoxWrapper m_list;
    CLabelWhiteBold m_videoLabel;
    CComboWrapper m_video;
    CButtonWrapper m_continue;
    CButtonWrapper m_cancel;
    CDeviceSession* m_pSession = nullptr;
};
