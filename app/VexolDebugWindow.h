// The serial debug console: one raw register request typed by the user (server, object and data
// in hexadecimal, operation) goes to the connected device through the configuration image's
// raw-request service. The reply is not shown; the status log and the packet log trace it.
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class CConfigImage;

constexpr UINT IDD_VEXOL_DEBUG = 445;

class CVexolDebugWindow : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // image: the configuration image whose raw-request service sends (null: the application's
    // device session's).
    explicit CVexolDebugWindow(CWnd* parent, CConfigImage* image = nullptr);

    BOOL OnInitDialog() override;
    void OnSend();
    void OnCancel() override;

    static constexpr int kMaxDataChars = 50;
    // Request type of each operation position; positions 19 and 20 send the codes their labels
    // name (0x87, 0x88).
    static int OperationType(int position);
    static const char* OperationLabel(int position);
    static constexpr int kOperationCount = 22;
    static int ServerGroup(int position);

    // The request of the last Send that passed the checks (for the status log and tests).
    int m_nGroup = 0;
    int m_nRegister = 0;
    int m_nType = 0;
    int m_nDataLength = 0;

    // Server, Object, Operation, Data and "Values in Hex".
    CLabelWrapper m_labels[5];
    CComboWrapper m_server;
    CComboWrapper m_operation;
    CEditWrapper m_object;
    CEditWrapper m_data;
    CButtonWrapper m_send;
    CButtonWrapper m_close;

private:
    CConfigImage* m_pImage;
};
