/*
 * Lets the user compose one raw register request by hand and sends it. Setup fills the server and
 * operation lists with table positions as item data; sending turns those positions back into a
 * group and a type through bounds-checked lookups, parses the object text as the register number
 * and passes the data on as hexadecimal text. A group, register or type of 0 stops the request. It
 * goes to the image given at construction, or else to the running session's image, and with a
 * session present an unanswered request is reported on the status line.
 */
#include "VexolDebugWindow.h"

#include "app/AppServicesAccess.h"
#include "pages/PageServices.h"
#include "platform/win/PendingWait.h"
#include "resources/ResourceIds.h"
#include "platform/res/Resources.h"
#include "ZentaQVApp.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr UINT IDC_SERVER = 1005, IDC_OBJECT = 2543, IDC_OPERATION = 2551, IDC_DATA = 2545, IDC_SEND = 2530,
               IDC_CLOSE = 1286;
constexpr UINT IDS_SERVER = 2610, IDS_OBJECT = 2611, IDS_OPERATION = 2612, IDS_DATA = 2613, IDS_CLOSE = 2614,
               IDS_VALUES_IN_HEX = 2615, IDS_SEND = 2289;
constexpr UINT kCaptionErrorOccurred = 829;

struct Operation
{
    const char* label;
    int type;
};
const Operation kOperations[CVexolDebugWindow::kOperationCount] = {
    {"Get", 0x01}, {"Set", 0x02}, {"SetGet", 0x03}, {"Inc", 0x04}, {"IncGet", 0x05}, {"Dec", 0x06},
    {"DecGet", 0x07}, {"SetDefault", 0x08}, {"SetGetDefault", 0x09}, {"Nop", 0x0A}, {"GetMax", 0x0B},
    {"GetMin", 0x0C}, {"0x80", 0x80}, {"0x81", 0x81}, {"0x82", 0x82}, {"0x83", 0x83}, {"0x84", 0x84},
    {"0x85", 0x85}, {"0x86", 0x86}, {"0x87", 0x87}, {"0x88", 0x88}, {"0x90", 0x90},
};
// Each label shares its index with kGroups, so the two must stay in step: position 2, "PTZ",
// selects group 0x60.
const char* const kServers[] = {"Device", "Camera", "PTZ", "CA", "I/O"};
const int kGroups[] = {0x20, 0x40, 0x60, 0x80, 0xA0};

// An empty text passes, which lets a request go out without data.
bool IsHexText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CVexolDebugWindow, CKLTDialog)
ON_BN_CLICKED(IDC_SEND, &CVexolDebugWindow::OnSend)
ON_BN_CLICKED(IDC_CLOSE, &CVexolDebugWindow::OnCancel)
END_MESSAGE_MAP()

CVexolDebugWindow::CVexolDebugWindow(CWnd* parent, CConfigImage* image) : CKLTDialog(IDD_VEXOL_DEBUG, parent), m_pImage(image) {}

// Position 2 gives 0x03; a position outside the table gives 0, which OnSend takes as no request.
int CVexolDebugWindow::OperationType(int position)
{
    return position >= 0 && position < kOperationCount ? kOperations[position].type : 0;
}

const char* CVexolDebugWindow::OperationLabel(int position)
{
    return position >= 0 && position < kOperationCount ? kOperations[position].label : "";
}

int CVexolDebugWindow::ServerGroup(int position) { return position >= 0 && position < 5 ? kGroups[position] : 0; }

BOOL CVexolDebugWindow::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    const std::pair<UINT, UINT> labels[] = {{2546, IDS_SERVER}, {2547, IDS_OBJECT}, {2548, IDS_OPERATION},
                                            {2549, IDS_DATA},   {2550, IDS_VALUES_IN_HEX}};
    for (int i = 0; i < 5; ++i) {
        m_labels[i].Attach(labels[i].first, this);
        m_labels[i].SetTextId(labels[i].second, FALSE);
    }
    m_send.Attach(IDC_SEND, this);
    m_send.SetText(IDS_SEND);
    m_close.Attach(IDC_CLOSE, this);
    m_close.SetText(IDS_CLOSE);
    m_server.Attach(IDC_SERVER, this);
    for (int i = 0; i < 5; ++i)
        m_server->AddItem(kServers[i], LPARAM(i));
    m_server->SelectByItemData(0);
    m_object.Attach(IDC_OBJECT, this);
    m_operation.Attach(IDC_OPERATION, this);
    // The item data is the table position, not the operation's type; OnSend feeds it to
    // OperationType.
    for (int i = 0; i < kOperationCount; ++i)
        m_operation->AddItem(kOperations[i].label, LPARAM(i));
    m_operation->SelectByItemData(0);
    m_data.Attach(IDC_DATA, this);
    m_data->SetMaxLength(kMaxDataChars);
    return TRUE;
}

void CVexolDebugWindow::OnSend()
{
    CString object, data;
    m_object.GetEditText(object);
    m_data.GetEditText(data);
    object.Trim();
    data.Trim();
    // An empty object is no request at all. Text that is not hexadecimal (or data with half a
    // byte) is refused with a message instead of going out as another register or other bytes.
    if (object.IsEmpty())
        return;
    // Data "1A2" is refused for its half byte while "01A2" passes as two bytes; the limit of four
    // object digits keeps the register within 0xFFFF.
    if (!IsHexText(object) || object.GetLength() > 4 || !IsHexText(data) || data.GetLength() % 2 != 0) {
        CreateMessageDialog(m_hWnd, kMessageDialogError, kMessageButtonsOk, kCaptionErrorOccurred,
                            "Object and data must be hexadecimal: the object 1 to 4 digits, the data two digits per byte.", 0);
        return;
    }
    int group = ServerGroup(int(m_server->GetCurSelItemData()));
    int reg = int(std::strtoul(object, nullptr, 16));
    int type = OperationType(int(m_operation->GetCurSelItemData()));
    // Counts hexadecimal digits, not bytes: "01A2" gives 4.
    int length = data.GetLength();
    // Object "0" passes the text check but gives register 0, so nothing is sent and no message
    // appears.
    if (!group || !reg || !type)
        return;
    // Kept in members because the failure line below takes the group and register from them.
    m_nGroup = group;
    m_nRegister = reg;
    m_nType = type;
    m_nDataLength = length;
    CConfigImage* image = m_pImage;
    if (!image && theApp() && theApp()->m_pDeviceSession)
        image = &theApp()->m_pDeviceSession->Image();
    if (!image)
        return;
    bool answered = false;
    {
        // The window paints while the device's answer is awaited.
        const CPendingWait pending(m_hWnd);
        answered = image->SendTarnRawRequest(group, reg, type, data, length);
    }
    if (!answered && theApp() && theApp()->m_pDeviceSession) {
        CString what;
        what.Format(LoadStringById(IDS_DEBUG_REQUEST_FAILED).c_str(), m_nGroup, m_nRegister);
        theApp()->m_pDeviceSession->PostStatusLine(DeviceRequestFailedLine(what), true);
    }
}

// The Close button is mapped here too, and the dialog ends with IDOK rather than IDCANCEL.
void CVexolDebugWindow::OnCancel() { EndDialog(IDOK); }
