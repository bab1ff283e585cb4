// The standard controls of the dialog templates ("Static", "Button", "Edit", "ComboBox",
// "ListBox", "msctls_progress32", "msctls_trackbar32", "SysTabControl32", "SysTreeView32",
// "SysListView32", "RichEdit") over Qt widgets, with their messages and notifications, and the
// wrapper classes through which the program drives them.
#pragma once

#include "platform/win/Wnd.h"

#include <vector>

// Naming the Qt classes is enough here, because the declarations below use them only through
// references, pointers and a pointer to a vector. A source file that builds, copies or destroys a
// QPixmap has to include the Qt header itself.
class QPixmap;
class QPrinter;

// Button.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
// The low four bits hold one number, not separate flags, so mask them and compare for equality.
// BS_AUTORADIOBUTTON (0x9) also contains the bit of BS_DEFPUSHBUTTON (0x1), and a plain bit test
// would take a radio button for a default push button.
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr DWORD BS_BITMAP = 0x80;
// Two bits that count together: a style with just one of them set is not centred, so compare
// (style & BS_CENTER) with BS_CENTER instead of testing for nonzero.
constexpr DWORD BS_CENTER = 0x300;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_NOTIFY = 0x4000;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
// BST_PUSHED and BST_FOCUS are flags laid over the check state, which takes up the two bits below
// them. A state of 5 is a checked button held down, and state & 3 gives back BST_CHECKED.
constexpr UINT BST_PUSHED = 4;
constexpr UINT BST_FOCUS = 8;

// Static.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BLACKRECT = 0x4;
constexpr DWORD SS_OWNERDRAW = 0xD;
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_ETCHEDHORZ = 0x10;
constexpr DWORD SS_ETCHEDVERT = 0x11;
constexpr DWORD SS_ETCHEDFRAME = 0x12;
// Like the button types, these five bits form a number. SS_ETCHEDFRAME (0x12) contains the bit of
// SS_RIGHT (0x2), so the type is found by masking and comparing.
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_CENTERIMAGE = 0x200;
constexpr DWORD SS_SUNKEN = 0x1000;
// A static control's picture: lParam the bitmap handle (the caller keeps ownership), the answer
// the previous one.
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr WPARAM IMAGE_BITMAP = 0;

// Edit.
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_UPPERCASE = 0x8;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// The same number as EM_LIMITTEXT, so a switch over messages can have a case for just one of the
// two names; a second case would not compile.
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// ComboBox.
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
// The value is CBS_SIMPLE and CBS_DROPDOWN together. Mask with 0x3 and compare, since a test for
// the CBS_DROPDOWN bit alone also matches a drop-down list, which has no editable text.
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
// Index 0 is a valid item, so results are compared with CB_ERR and not tested for zero or nonzero.
constexpr int CB_ERR = -1;

// ListBox.
constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;
constexpr DWORD LBS_MULTIPLESEL = 0x8;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD LBS_HASSTRINGS = 0x40;
constexpr DWORD LBS_EXTENDEDSEL = 0x800;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_DIR = 0x018D;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr int LB_ERR = -1;
// Zero, so it sets no bit and cannot be tested for; it is the plain request for ordinary files, to
// which the other DDL_ values are added.
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// Progress bar.
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;

// Trackbar.
constexpr DWORD TBS_AUTOTICKS = 0x1;
constexpr DWORD TBS_VERT = 0x2;
constexpr DWORD TBS_NOTICKS = 0x10;
// Trackbar and progress bar numbers both start from WM_USER and overlap, so a message has meaning
// only together with the class of its window. WM_USER + 5 is PBM_STEPIT to a progress bar but
// TBM_SETPOS to a trackbar. A wrapper cast onto the wrong kind of control therefore sends a valid
// but different command.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
// These codes have the same values as the scroll bar's SB_ codes, because a trackbar reports its
// movement to the parent through the WM_HSCROLL and WM_VSCROLL messages.
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

// Common-control notifications (WM_NOTIFY codes).
constexpr UINT NM_CLICK = UINT(-2);
constexpr UINT NM_DBLCLK = UINT(-3);
constexpr UINT NM_RETURN = UINT(-4);
constexpr UINT NM_RCLICK = UINT(-5);
constexpr UINT NM_SETFOCUS = UINT(-7);
constexpr UINT NM_KILLFOCUS = UINT(-8);
constexpr UINT NM_CUSTOMDRAW = UINT(-12);

// Tab control.
constexpr UINT TCN_SELCHANGE = UINT(-551);
constexpr UINT TCN_SELCHANGING = UINT(-552);
constexpr UINT TCIF_TEXT = 0x1;
constexpr UINT TCIF_IMAGE = 0x2;
// Mask bits differ between the controls: the parameter bit is 0x8 here but 0x4 in TVIF_PARAM and
// LVIF_PARAM, and 0x8 means the state in those two. Always take the bits from the family that
// belongs to the structure.
constexpr UINT TCIF_PARAM = 0x8;
constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_GETITEM = 0x1305;
constexpr UINT TCM_SETITEM = 0x1306;
constexpr UINT TCM_INSERTITEM = 0x1307;
constexpr UINT TCM_DELETEITEM = 0x1308;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;
constexpr UINT TCM_ADJUSTRECT = 0x1328;
// Describes one tab in both directions. The mask names the members that count and starts at 0, so
// a caller must set it as well as the members; for reading text, pszText must point to a buffer of
// cchTextMax characters.
struct TCITEM
{
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    // Starts at -1, no picture, whereas the tree and list structures below start at 0, which is
    // the index of the first picture.
    int iImage = -1;
    LPARAM lParam = 0;
};

// Tree view.
struct TreeItemTag;
using HTREEITEM = TreeItemTag*;
// Marker values that stand in for a handle when inserting. They lie at the very top of the address
// range, away from real items, and must never be dereferenced. A reinterpret_cast is not a
// constant expression, so they are inline const objects rather than constexpr and cannot be used
// as case labels.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(std::intptr_t(-0x0FFFD));
constexpr DWORD TVS_HASBUTTONS = 0x1;
constexpr DWORD TVS_HASLINES = 0x2;
constexpr DWORD TVS_LINESATROOT = 0x4;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
// Refers to the selected item, both when asking for it with GetNextItem and when setting it with
// Select.
constexpr UINT TVGN_CARET = 0x9;
constexpr UINT TVM_INSERTITEM = 0x1100;
constexpr UINT TVM_DELETEITEM = 0x1101;
constexpr UINT TVM_EXPAND = 0x1102;
constexpr UINT TVM_GETCOUNT = 0x1105;
constexpr UINT TVM_GETNEXTITEM = 0x110A;
constexpr UINT TVM_SELECTITEM = 0x110B;
constexpr UINT TVM_GETITEM = 0x110C;
constexpr UINT TVM_SETITEM = 0x110D;
constexpr UINT TVM_ENSUREVISIBLE = 0x1114;
constexpr UINT TVM_SETBKCOLOR = 0x111D;
constexpr UINT TVM_SETTEXTCOLOR = 0x111E;
constexpr UINT TVIF_TEXT = 0x1;
constexpr UINT TVIF_IMAGE = 0x2;
constexpr UINT TVIF_PARAM = 0x4;
constexpr UINT TVIF_STATE = 0x8;
constexpr UINT TVIF_HANDLE = 0x10;
constexpr UINT TVIF_SELECTEDIMAGE = 0x20;
constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
// Equal to TVE_COLLAPSE | TVE_EXPAND, so the action must be compared as a whole: a test of the
// TVE_EXPAND bit would also match a toggle.
constexpr UINT TVE_TOGGLE = 0x3;
constexpr UINT TVC_UNKNOWN = 0x0;
constexpr UINT TVC_BYMOUSE = 0x1;
constexpr UINT TVC_BYKEYBOARD = 0x2;
constexpr UINT TVN_SELCHANGING = UINT(-401);
constexpr UINT TVN_SELCHANGED = UINT(-402);
constexpr UINT TVN_ITEMEXPANDING = UINT(-405);
constexpr UINT TVN_ITEMEXPANDED = UINT(-406);
constexpr UINT TVIS_SELECTED = 0x2;
constexpr UINT TVIS_EXPANDED = 0x20;
// One tree item for reading or writing. Unlike a tab or a list row, it is addressed by hItem
// inside the structure and not by an index; the mask selects which of the other members take part.
struct TVITEM
{
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
// The place and the content of a new item in one block, since an insert message has room for a
// single pointer. Both handles start as null, so a caller sets the parent and the position, for
// instance TVI_ROOT and TVI_LAST.
struct TVINSERTSTRUCT
{
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};
struct NMTREEVIEW
{
    // Has to stay the first member: a WM_NOTIFY handler receives a pointer to the NMHDR and casts
    // it to LPNMTREEVIEW once the code shows that it came from a tree.
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// List view.
constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles are a separate set whose bits collide with the normal ones: 0x1 is also
// LVS_REPORT and 0x4 is also LVS_SINGLESEL. They go through SetExtendedStyle and must not be mixed
// into the style given to Create.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
// Zero means no condition, so a search with it steps through the items one by one; the other LVNI_
// bits narrow the search.
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
// One cell or row of a list. The position is carried in iItem and iSubItem, where sub-item 0 is
// the row itself and 1 and up are the further columns; state is used together with stateMask,
// which says which state bits are meant.
struct LVITEM
{
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};
constexpr UINT LVN_ITEMCHANGED = UINT(-101);
constexpr UINT LVN_COLUMNCLICK = UINT(-108);
struct NMLISTVIEW
{
    NMHDR hdr;
    // Starts at -1 because some notifications concern no row: for LVN_COLUMNCLICK the clicked
    // column is in iSubItem. Check it before using it as an index.
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    // Tells which kind of data changed, as LVIF_ bits. A handler for a new selection looks for
    // LVIF_STATE here and then compares LVIS_SELECTED in uNewState and uOldState, because losing
    // the selection is reported by the same code.
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using POSITION = struct PositionTag*;

// The window classes above, registered on first use of the window layer.
void RegisterStandardControlClasses();

// The wrapper classes add no data members: the program casts the window object of a dialog item
// (CWnd::GetDlgItem) to them, as it did on the original platform.
class CStatic : public CWnd
{
public:
    // The id has a default because labels are seldom addressed. Statics that share 0xFFFF cannot
    // be told apart by GetDlgItem, so give a number to one whose text or picture will change.
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::Create("Static", text, style, rect, parent, id);
    }
};

class CButton : public CWnd
{
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("Button", text, style, rect, parent, id);
    }
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
    // Returns the check state mixed with BST_PUSHED and BST_FOCUS, so comparing it with
    // BST_CHECKED fails while the button has the focus: 1 + 8 is 9. Use GetCheck for the bare
    // check state.
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, WPARAM(highlight)); }
    // Keeps the low 16 bits, where the BS_ values lie, and drops the general window styles above
    // them. A visible child with BS_PUSHLIKE | BS_AUTOCHECKBOX gives 0x1003; apply BS_TYPEMASK to
    // get the type, 3.
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // A virtual call goes by the class an object was built as. This override therefore runs for
    // objects constructed as CButton or a class derived from it, and not for a plain CWnd that was
    // merely cast to CButton.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("Edit", nullptr, style, rect, parent, id); }
    // Negative positions are sign-extended into both message parameters, so the usual SetSel(0,
    // -1) for the whole text reaches the control as 0 and -1 once they are cast back to int.
    void SetSel(int start, int end, BOOL noScroll = FALSE) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, LPARAM(text)); }
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, WPARAM(max)); }
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    // The parameters change places on the way: the characters travel in WPARAM and the lines in
    // LPARAM, so LineScroll(3) sends 0 and 3.
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    // Without the cast to unsigned char, a character above 127 would be sign-extended where char
    // is signed: 0xB7 would arrive as a huge value and not as 183.
    void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(ch))); }
};

class CComboBox : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("ComboBox", nullptr, style, rect, parent, id); }
    // Use the returned index for a following SetItemData. With CBS_SORT the string is put in its
    // sorted place, which need not be the end.
    int AddString(LPCTSTR text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
    int InsertString(int index, LPCTSTR text) { return int(SendMessage(CB_INSERTSTRING, WPARAM(index), LPARAM(text))); }
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
    // The message carries no buffer size, so the caller must provide room for GetLBTextLen(index)
    // + 1 characters, the last one for the terminating zero.
    int GetLBText(int index, LPTSTR buffer) const { return int(SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(buffer))); }
    // Spares the caller the sizing of a buffer, but returns nothing, so a wrong index has to be
    // ruled out beforehand.
    void GetLBText(int index, CString& text) const;
    // A reply of -1 turns into the largest DWORD_PTR, so an error must be compared with
    // DWORD_PTR(CB_ERR); a test for less than zero is never true on this unsigned type.
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    // The pointer is stored as a plain number, so the control knows nothing of the object behind
    // it. Whoever attached the object must free it before the item is deleted or the contents are
    // reset.
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    // By the Win32 rule the search begins after the item start and wraps round, so -1 searches
    // from the first item. It matches the beginning of an item's text; FindStringExact wants the
    // whole text.
    int FindString(int start, LPCTSTR text) const { return int(SendMessage(CB_FINDSTRING, WPARAM(start), LPARAM(text))); }
    int FindStringExact(int start, LPCTSTR text) const { return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(start), LPARAM(text))); }
    int SelectString(int start, LPCTSTR text) { return int(SendMessage(CB_SELECTSTRING, WPARAM(start), LPARAM(text))); }
    BOOL LimitText(int max) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(max))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
    // Both positions share one LPARAM with 16 bits each: 2 and 5 become 0x00050002. Positions must
    // fit in 16 bits, and -1 arrives as 0xFFFF.
    void SetEditSel(int start, int end) { SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
};

class CImageList;

// A combo box whose items carry a picture of its image list.
class CComboBoxEx : public CComboBox
{
public:
    // The list stays the caller's; the previous one is returned.
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return m_images; }
    // index < 0 appends; the item's picture is the image list's picture `image`.
    int InsertItem(int index, LPCTSTR text, int image);
    int GetItemImage(int index) const;

private:
    // This member makes the object larger than a CWnd, so a combo box of this kind must be a real
    // CComboBoxEx object and not a cast result of GetDlgItem. The pointer is borrowed: the image
    // list must outlive its use by the box.
    CImageList* m_images = nullptr;
};

class CListBox : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("ListBox", nullptr, style, rect, parent, id); }
    int AddString(LPCTSTR text) { return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text))); }
    int InsertString(int index, LPCTSTR text) { return int(SendMessage(LB_INSERTSTRING, WPARAM(index), LPARAM(text))); }
    int DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    // Meant for single-selection lists. With LBS_MULTIPLESEL or LBS_EXTENDEDSEL, ask GetSel,
    // GetSelCount and GetSelItems for what is selected.
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
    int GetSel(int index) const { return int(SendMessage(LB_GETSEL, WPARAM(index))); }
    // The order is the reverse of the other item messages: the flag goes in WPARAM and the index
    // in LPARAM. By the Win32 rule an index of -1 applies the flag to every item.
    int SetSel(int index, BOOL select = TRUE) { return int(SendMessage(LB_SETSEL, select, LPARAM(index))); }
    int GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
    // Writes at most max indexes into items, so allocate GetSelCount() ints first and pass that
    // count. The result is the number actually written.
    int GetSelItems(int max, int* items) const { return int(SendMessage(LB_GETSELITEMS, WPARAM(max), LPARAM(items))); }
    int GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }
    int GetText(int index, LPTSTR buffer) const { return int(SendMessage(LB_GETTEXT, WPARAM(index), LPARAM(buffer))); }
    void GetText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int FindString(int start, LPCTSTR text) const { return int(SendMessage(LB_FINDSTRING, WPARAM(start), LPARAM(text))); }
    int FindStringExact(int start, LPCTSTR text) const { return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(start), LPARAM(text))); }
    int SelectString(int start, LPCTSTR text) { return int(SendMessage(LB_SELECTSTRING, WPARAM(start), LPARAM(text))); }
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
    // Adds the files (and with DDL_DIRECTORY the folders, as "[name]") that match a wildcard path.
    int Dir(UINT attributes, LPCTSTR wildcard) { return int(SendMessage(LB_DIR, attributes, LPARAM(wildcard))); }
};

class CProgressCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("msctls_progress32", nullptr, style, rect, parent, id); }
    // Packs both limits into one LPARAM: -10 and 10 become 0x000AFFF6. The receiver has to read
    // each half as a signed 16-bit value to get -10 back. A limit beyond 32767 needs SetRange32.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
    int SetPos(int pos) { return int(SendMessage(PBM_SETPOS, WPARAM(pos))); }
    // A negative delta is converted to the unsigned WPARAM and survives because the control casts
    // it back to int; the bar then moves backwards.
    int OffsetPos(int delta) { return int(SendMessage(PBM_DELTAPOS, WPARAM(delta))); }
    int SetStep(int step) { return int(SendMessage(PBM_SETSTEP, WPARAM(step))); }
    // Advances by the amount last given to SetStep, so set the range and the step before a loop
    // that calls this.
    int StepIt() { return int(SendMessage(PBM_STEPIT)); }
};

class CSliderCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("msctls_trackbar32", nullptr, style, rect, parent, id); }
    int GetPos() const { return int(SendMessage(TBM_GETPOS)); }
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, LPARAM(pos)); }
    // Both limits are cut to 16 bits by MAKELPARAM: a max of 100000 (0x186A0) would arrive as
    // 0x86A0. For larger ranges call SetRangeMin and SetRangeMax, which carry a full int each.
    void SetRange(int min, int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(min, max)); }
    void SetRangeMin(int min, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, LPARAM(min)); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, LPARAM(max)); }
    int GetRangeMin() const { return int(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return int(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& min, int& max) const { min = GetRangeMin(); max = GetRangeMax(); }
    // The frequency goes in WPARAM, unlike the page and line sizes, which go in LPARAM. Ticks at a
    // regular distance belong with the TBS_AUTOTICKS style.
    void SetTicFreq(int freq) { SendMessage(TBM_SETTICFREQ, WPARAM(freq)); }
    int SetPageSize(int size) { return int(SendMessage(TBM_SETPAGESIZE, 0, LPARAM(size))); }
    int SetLineSize(int size) { return int(SendMessage(TBM_SETLINESIZE, 0, LPARAM(size))); }
};

class CTabCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("SysTabControl32", nullptr, style, rect, parent, id); }
    int InsertItem(int index, LPCTSTR text);
    // The members of item are taken according to its mask, so set TCIF_TEXT for a label and
    // TCIF_PARAM for attached data; a default TCITEM has a mask of 0.
    int InsertItem(int index, TCITEM* item) { return int(SendMessage(TCM_INSERTITEM, WPARAM(index), LPARAM(item))); }
    BOOL GetItem(int index, TCITEM* item) const { return BOOL(SendMessage(TCM_GETITEM, WPARAM(index), LPARAM(item))); }
    BOOL SetItem(int index, TCITEM* item) { return BOOL(SendMessage(TCM_SETITEM, WPARAM(index), LPARAM(item))); }
    BOOL DeleteItem(int index) { return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(TCM_DELETEALLITEMS)); }
    int GetItemCount() const { return int(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return int(SendMessage(TCM_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(TCM_SETCURSEL, WPARAM(index))); }
    BOOL GetItemRect(int index, LPRECT rect) const { return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(index), LPARAM(rect))); }
    // Changes rect in place. With larger FALSE the control's rectangle is turned into the area
    // left for the page below the tabs; with TRUE a wanted page area is turned into the size the
    // control needs.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, LPARAM(rect)); }
};

// An image list: pictures of one size, added in order and addressed by index.
class CImageList
{
public:
    CImageList();
    ~CImageList();
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // From a bitmap resource cut into pictures cx wide; pixels of the mask colour are left out.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    int Add(const QPixmap& picture);
    // Adds the bitmap cut into pictures of the list's width (all of it when the width is 0);
    // pixels of the mask colour are left out. The index of the first, -1 without a picture.
    int Add(class CBitmap* bitmap, COLORREF mask);
    int GetImageCount() const;
    // Use the pointer at once and do not keep it across Add, Remove or DeleteImageList: the
    // pictures are held in a std::vector, which moves its elements when it grows.
    const QPixmap* GetPixmap(int index) const;
    BOOL DeleteImageList();
    BOOL Remove(int index);
    int m_cx = 0;
    int m_cy = 0;

private:
    // An implicit copy of a CImageList would copy this pointer and not the pictures, leaving two
    // objects tied to one vector. Pass image lists by pointer or reference, as the controls do.
    std::vector<QPixmap>* m_images;
};

// A view of the heading row that CListCtrl::GetHeaderCtrl hands out; its item count is the usual
// way to learn how many columns a list has.
class CHeaderCtrl : public CWnd
{
public:
    int GetItemCount() const;
};

class CTreeCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("SysTreeView32", nullptr, style, rect, parent, id); }
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // Beware of literal zeros: InsertItem(text, 0, 0) picks this overload, since 0 is an int
    // before it is a null pointer. Write nullptr or a TVI_ value where a handle is meant.
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // The children go with their parent, so every handle into that branch is dead afterwards. In a
    // loop, fetch the next sibling before deleting the current item.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // The single way through the tree: the wrappers for root, child, sibling, parent and selection
    // differ only in the code they pass. A null result ends a walk, so a level is read with
    // GetChildItem and then GetNextSiblingItem until null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    // Looks for a real first child and does not consult TVITEM::cChildren, so a branch that is
    // filled only on expanding counts as childless until something is inserted.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    CImageList* GetImageList(int kind) const;
    UINT GetCount() const;
    CImageList* SetImageList(CImageList* list, int kind);
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    BOOL Select(HTREEITEM item, UINT code);
    // Scrolls the item to the top through the same call that changes the selection; the code
    // decides which of the two happens, and the selected item stays as it is here.
    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    COLORREF SetBkColor(COLORREF color) { return COLORREF(SendMessage(TVM_SETBKCOLOR, 0, LPARAM(color))); }
    COLORREF SetTextColor(COLORREF color) { return COLORREF(SendMessage(TVM_SETTEXTCOLOR, 0, LPARAM(color))); }
};

class CListCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("SysListView32", nullptr, style, rect, parent, id); }
    // The defaults of -1 mean that no width or sub-item was given. The heading is only shown in a
    // list with LVS_REPORT.
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // Returns the index the row really got. Use that one for SetItemText on the further columns
    // and for SetItemData, as it may differ from the index asked for.
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    int InsertItem(const LVITEM* item);
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    // The search begins after start, so -1 begins at row 0. To visit all selected rows, pass each
    // result back with LVNI_SELECTED until -1 comes back.
    int GetNextItem(int start, UINT flags) const;
    // Only the bits in mask change, and they take their value from state: (LVIS_SELECTED,
    // LVIS_SELECTED) selects a row, (0, LVIS_SELECTED) deselects it and leaves the focus alone.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    // Returns the row that pos stands for and moves pos on to the next selected one, null after
    // the last. Test pos before each call, and collect the rows first if they are to be deleted,
    // since deleting shifts the rows below.
    int GetNextSelectedItem(POSITION& pos) const;
    // Worked out from the selection and not remembered separately: with rows 2 and 5 selected it
    // gives 2, and without a selection -1.
    int GetSelectionMark() const { return GetNextItem(-1, LVNI_SELECTED); }
    BOOL EnsureVisible(int item, BOOL partialOK);
    // Takes the whole set of extended styles, so to add one, combine it with GetExtendedStyle() or
    // the others are lost.
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;
    BOOL GetCheck(int item) const;
    // Check boxes exist only with LVS_EX_CHECKBOXES, so set that extended style before the first
    // call.
    BOOL SetCheck(int item, BOOL check = TRUE);
    CImageList* SetImageList(CImageList* list, int kind);
    CHeaderCtrl* GetHeaderCtrl();
    BOOL SetBkColor(COLORREF color);
    BOOL SetTextColor(COLORREF color);
    BOOL SetTextBkColor(COLORREF color);
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
};

class CRichEditCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create("RichEdit", nullptr, style, rect, parent, id); }
    // Uses the same EM_ messages as CEdit, with long positions for longer texts. Both values
    // travel in full width and are not packed into 16-bit halves.
    void SetSel(long start, long end) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
    void GetSel(long& start, long& end) const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, LPARAM(text)); }
    void LimitText(long max = 0) { SendMessage(EM_LIMITTEXT, WPARAM(max)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
    long GetTextLength() const { return long(GetWindowTextLength()); }
    COLORREF SetBackgroundColor(BOOL useSystemColor, COLORREF color);
};
