// CKLTControl: the interface every in-house control carries beside its window class. A control
// derives from a window class first (CStatic, CButton, CWnd or the Qt-hosting base) and from
// CKLTControl second, and passes itself to the constructor:
//
//     class CKLTBitmapLabel : public CStatic, public CKLTControl
//     {
//     public:
//         CKLTBitmapLabel() : CKLTControl(this) {}
//         BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
//         BOOL AttachToPlaceholder(UINT id, CWnd* parent) override
//         { return ReplacePlaceholder(id, parent, "Static"); }
//     };
//
// Names both bases declare (SetFont, MoveWindow, ShowWindow, EnableWindow, GetClientRect,
// GetWindowRect, SetFocus, Create) must be qualified or brought in with a using-declaration in
// the control. It holds the shared properties (enabled, read-only, colours, fonts, palettes,
// focus-mark mode, tool tip, text), the ambient font record, the number format of the user's
// locale, the attachment to a placeholder item of a dialog template, time and date texts, and
// the access to the shared bitmap cache. Application thread only; failed checks go to KLTTrace.
#pragma once

#include "platform/Bstr.h"
#include "platform/NumberFormat.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/ToolTip.h"
#include "platform/win/Wnd.h"

#include <vector>

class CKLTLocalization;
class CDC;

// Library colours (0x00BBGGRR).
constexpr COLORREF KLT_DEFAULT_FORECOLOR = 0x000000;
constexpr COLORREF KLT_DEFAULT_BACKCOLOR = 0x9C6435;
constexpr COLORREF KLT_DEFAULT_KEYINGCOLOR = 0xFF00FF;
constexpr COLORREF KLT_AMBIENT_BACKCOLOR = 0xE69173;
constexpr COLORREF KLT_AMBIENT_FORECOLOR = 0x57DAFF;
constexpr COLORREF KLT_TOOLTIP_BACKCOLOR = 0xFEE7DE;
constexpr COLORREF KLT_TOOLTIP_TEXTCOLOR = 0x663624;

// A UTF-16 system string of a text (the caller frees it with SysFreeString), and back.
BSTR KLTAllocSysString(const CString& text);
CString KLTFromSysString(BSTR text);

// Property exchange: reads or writes named properties of a stored property set. Nothing in the
// program drives it; it names the properties a control persists.
class CPropExchange
{
public:
    virtual ~CPropExchange() = default;
    virtual BOOL IsLoading() const = 0;
    // Exchanges one value: loading replaces value by the stored one (or the default when the set
    // lacks the name); saving stores value. FALSE when the exchange failed.
    virtual BOOL ExchangeBool(const char* name, BOOL& value, BOOL defaultValue) = 0;
    virtual BOOL ExchangeLong(const char* name, long& value, long defaultValue) = 0;
    virtual BOOL ExchangeColor(const char* name, COLORREF& value, COLORREF defaultValue) = 0;
    virtual BOOL ExchangeString(const char* name, CString& value, const CString& defaultValue) = 0;
};
BOOL PX_Bool(CPropExchange* px, const char* name, BOOL& value, BOOL defaultValue);
BOOL PX_Long(CPropExchange* px, const char* name, long& value, long defaultValue);
BOOL PX_Color(CPropExchange* px, const char* name, COLORREF& value, COLORREF defaultValue);
BOOL PX_String(CPropExchange* px, const char* name, CString& value, const CString& defaultValue);

// The ambient fonts of a control: the control font (Arial, 12 pixels) and the tip font.
class CKLTAmbient
{
public:
    CKLTAmbient();
    virtual ~CKLTAmbient() = default;
    void GetControlFont(LOGFONT* out) const { *out = m_controlFont; }
    void SetControlFont(const LOGFONT* font) { m_controlFont = *font; }
    void GetTipFont(LOGFONT* out) const { *out = m_tipFont; }
    void SetTipFont(const LOGFONT* font) { m_tipFont = *font; }

private:
    LOGFONT m_controlFont;
    LOGFONT m_tipFont;
};

class CKLTControl
{
public:
    explicit CKLTControl(CWnd* window);
    virtual ~CKLTControl() = 0;
    CKLTControl(const CKLTControl&) = delete;
    CKLTControl& operator=(const CKLTControl&) = delete;

    // ---- properties (setters refresh as noted) ----
    virtual BOOL GetUseAmbientFont();
    virtual void SetUseAmbientFont(BOOL use);       // refresh when changed
    virtual BOOL GetUseAmbientForeColor();
    virtual void SetUseAmbientForeColor(BOOL use);  // refresh when changed
    virtual BOOL GetUseAmbientBackColor();
    virtual void SetUseAmbientBackColor(BOOL use);  // refresh when changed
    virtual void SetAmbientBackColor(COLORREF color);
    virtual void SetAmbientForeColor(COLORREF color);
    virtual void SetAmbientFont(CFont* font);
    virtual void SetFont(CFont* font);
    // The own font: height (a negative height becomes -8), face (null: "Arial"), weight.
    virtual void SetFont(int height, const char* face = nullptr, int weight = FW_NORMAL);
    // Stores the forcing of the focus mark; with TRUE the window takes the input focus.
    virtual void SetFocus(BOOL force);
    virtual const CString& GetTextRef();
    virtual COLORREF GetForeColor();
    virtual void SetForeColor(COLORREF color);
    virtual COLORREF GetBackColor();
    virtual void SetBackColor(COLORREF color);
    virtual BOOL GetContainerValidate();
    virtual void SetContainerValidate(BOOL validate); // no refresh
    virtual BOOL GetEnabled();
    virtual void SetEnabled(BOOL enabled);             // also enables or disables the window
    virtual COLORREF GetKeyingColor();
    virtual void SetKeyingColor(COLORREF color);
    virtual int GetUseFocus();
    virtual void SetUseFocus(int mode); // 0 never, 1 on keyboard focus, 2 on focus and select
    // Whether to draw a focus mark for an owner-draw item action (ODA_*); suppress: the mouse is down.
    virtual BOOL ShouldShowFocus(int itemAction, BOOL suppress);
    virtual BOOL HasFocus();
    virtual BSTR GetToolTip();
    virtual void SetToolTip(const char* text);
    virtual BOOL GetUsePalette();
    virtual void SetUsePalette(BOOL use);
    virtual BOOL GetBuildInactiveFromActivePalette();
    virtual void SetBuildInactiveFromActivePalette(BOOL build);
    virtual BOOL GetBuildDisabledFromActivePalette();
    virtual void SetBuildDisabledFromActivePalette(BOOL build);
    virtual BOOL GetSingleLine();
    virtual void SetSingleLine(BOOL singleLine);
    virtual long GetStringId();       // always 0
    virtual void SetStringId(long id); // ignored
    virtual void SetProperty276(BOOL readOnly); // the read-only switch
    virtual BOOL GetProperty276();
    virtual BOOL GetRedrawControl();
    virtual void SetRedrawControl(BOOL redraw);

    // ---- the window ----
    // Creates the control's window as a child of parent at rect (parent client coordinates).
    virtual BOOL Create(UINT id, const RECT& rect, CWnd* parent) = 0;
    // Places the window behind after, and before behind the window (either may be null).
    virtual BOOL SetZOrder(CWnd* after, CWnd* before);
    // Replaces every style and extended-style bit, keeping the control id.
    virtual BOOL SetStyles(const DWORD& style, const DWORD& exStyle);
    // Palette group 0 active, 1 inactive, 2 disabled.
    virtual void SetPalette(int group, std::vector<COLORREF> colors);
    virtual void SetText(const char* text);
    virtual BSTR GetText();
    virtual void DoPropExchange(CPropExchange* px);
    // Invalidates the window (with erase) when it exists and RedrawControl is set.
    virtual void Refresh();
    // Whether the parent's dialog item id has exactly this window class (first 19 characters).
    virtual BOOL CheckPlaceholder(UINT id, CWnd* parent, CString className);
    virtual void MoveWindow(const CRect& rect);
    virtual void GetClientRect(CRect* rect);
    virtual void GetWindowRect(CRect* rect);
    virtual BOOL ShowWindow(int command);
    // Binds the control to the parent's dialog item id (SubclassPlaceholder or ReplacePlaceholder
    // with the class name the control expects).
    virtual BOOL AttachToPlaceholder(UINT id, CWnd* parent) = 0;
    // The control id when the text is wider than the client width less two margins (full = the
    // text, fitting = its longest leading part that fits); else -1 and both empty.
    virtual int FitText(CString* full, CString* fitting, int margin);
    virtual BOOL SubclassPlaceholder(UINT id, CWnd* parent, CString className);
    // Creates the control in the place of the dialog item: its rectangle, Z order (and so tab
    // order), visibility and enabled state; the item is destroyed. A missing item or one of
    // another class is refused (FALSE) and nothing changes.
    virtual BOOL ReplacePlaceholder(UINT id, CWnd* parent, CString className);
    virtual void EnableWindow(BOOL enable);
    virtual BOOL IsCreated();
    virtual BOOL ShouldLoadBitmap(); // TRUE: AddBitmap loads the resource
    virtual COLORREF GetPaletteColor(unsigned index);
    // -1 background, -2 text colour, 0.. palette (UsePalette) or colour table.
    virtual COLORREF GetColor(int index);
    // The ambient control font while UseAmbientFont is set, else the own font.
    virtual LOGFONT* GetFont(LOGFONT* out);
    virtual void SetColorTable(const std::vector<COLORREF>& colors); // no refresh
    // fields 2 h:m:s, 1 h:m, other h; without the locale "%02u" fields and "  AM"/"  PM".
    virtual CString FormatTime(int hour, int minute, int second, int fields, BOOL useLocale, BOOL use24Hour);
    // order 0 MM-DD-YYYY, 1 DD-MM-YYYY, 2 YYYY-MM-DD without the locale.
    virtual CString FormatDate(int day, int month, int year, int order, BOOL useLocale, BOOL shortForm);
    virtual void SetGrouping(int grouping);
    virtual NUMBERFMT* GetNumberFormat(NUMBERFMT* out);
    virtual int GetLocaleGrouping();
    virtual void SetDigits(int digits); // negative: the locale's digit count
    // Controls made from a placeholder's styles clear the bits they do not accept, then SetStyles.
    virtual BOOL FilterStyles(DWORD& style, DWORD& exStyle);
    // Hands the mouse messages to the tool tip; always FALSE (the caller goes on with the message).
    virtual BOOL RelayToolTipEvent(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LOGFONT* GetAmbientFont(LOGFONT* out); // the ambient tip font

    // ---- the shared bitmap cache, by bitmap resource id ----
    virtual BOOL AddBitmap(int id);
    virtual CBitmap* GetBitmap(int id);
    virtual BOOL GetBitmapSize(int id, CSize* size);
    virtual void SetBitmapKeyingColor(int id, COLORREF color);
    virtual BOOL HasBitmap(int id);
    virtual BOOL PtInBitmap(int id, POINT* point);
    virtual void BuildBitmapRegion(int id, BOOL force);
    virtual int GetBitmapRegion(int id, CRgn* region);

    // Empties colors, copies the colour table into it and answers its size.
    int GetColorTable(std::vector<COLORREF>& colors);

    // Other spellings of the operations above (callers use both; override the ones above).
    void SetReadOnly(BOOL readOnly) { SetProperty276(readOnly); }
    BOOL GetReadOnly() { return GetProperty276(); }
    BOOL IsWindowCreated() { return IsCreated(); }
    BOOL LoadsBitmaps() { return ShouldLoadBitmap(); }
    LOGFONT* GetLogFont(LOGFONT* out) { return GetFont(out); }
    BOOL AdjustCreateStyles(DWORD& style, DWORD& exStyle) { return FilterStyles(style, exStyle); }
    BOOL PtInBitmapRegion(int id, POINT* point) { return PtInBitmap(id, point); }
    int FitText(CString& full, CString& fitting) { return FitText(&full, &fitting, 0); }
    void MoveWindow(const RECT* rect) { MoveWindow(CRect(rect)); }
    void GetClientRect(RECT& rect) { CRect r; GetClientRect(&r); rect = r; }
    void GetWindowRect(RECT* rect) { CRect r; GetWindowRect(&r); *rect = r; }

    CToolTipCtrl& GetToolTipCtrl() { return m_toolTip; }
    CWnd* GetControlWindow() const { return m_pWindow; }

protected:
    CWnd* m_pWindow;
    CToolTipCtrl m_toolTip;
    void* m_pContainerSite = nullptr; // the container's window site; nothing sets it
    LOGFONT m_ownFont;
    CKLTAmbient* m_pAmbient = nullptr;
    CKLTLocalization* m_pLocalization = nullptr;
    std::vector<COLORREF> m_activePalette;
    std::vector<COLORREF> m_inactivePalette;
    std::vector<COLORREF> m_disabledPalette;
    std::vector<COLORREF> m_colorTable;
    BOOL m_bFocusShown = FALSE;
    BOOL m_bFocusForced = FALSE;
    BOOL m_bContainerValidate = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bUseAmbientFont = TRUE;
    BOOL m_bUseAmbientForeColor = TRUE;
    BOOL m_bUseAmbientBackColor = TRUE;
    BOOL m_bUsePalette = FALSE;
    BOOL m_bBuildInactiveFromActive = TRUE;
    BOOL m_bBuildDisabledFromActive = TRUE;
    BOOL m_bRedrawControl = TRUE;
    BOOL m_bSingleLine = TRUE;
    COLORREF m_foreColor = KLT_DEFAULT_FORECOLOR;
    COLORREF m_backColor = KLT_DEFAULT_BACKCOLOR;
    COLORREF m_keyingColor = KLT_DEFAULT_KEYINGCOLOR;
    COLORREF m_ambientBackColor = KLT_AMBIENT_BACKCOLOR;
    COLORREF m_ambientForeColor = KLT_AMBIENT_FORECOLOR;
    int m_useFocus = 1;
    CString m_toolTipText;
    CString m_text;
    NUMBERFMT m_numberFormat;
    CString m_decimalSeparator;
    CString m_thousandSeparator;

private:
    CFont m_toolTipFont; // lives as long as the tool tip
};
