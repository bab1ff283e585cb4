// The skinned frame of the styled windows: a bevelled blue frame, a dark caption bar with the
// window icon, the title, an optional right-hand text and its own caption buttons. It hooks the
// window (CSubclassWnd) and answers the non-client messages itself: frame size, painting, hit
// testing, caption-button tracking and the caption text. The caption style is removed from the
// window while the skin is installed (so nothing else draws a caption) and remembered; every
// decision uses the effective style, the window's style with the remembered bits added back.
#pragma once

#include "platform/gdi/DC.h"
#include "ui-klt/core/MsgHook.h"

// Messages and styles the skin handles beyond the window layer's own.
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_GETICON = 0x007F;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFCS_CAPTIONCLOSE = 0x0000, DFCS_CAPTIONMIN = 0x0001, DFCS_CAPTIONMAX = 0x0002,
               DFCS_CAPTIONRESTORE = 0x0003, DFCS_CAPTIONHELP = 0x0004;

// Skin colours (0x00BBGGRR).
constexpr COLORREF KLT_FRAME_LIGHT = 0xFFFFFF;
constexpr COLORREF KLT_FRAME_DARK = 0x6A240A;
constexpr COLORREF KLT_NC_BASE = 0x8A6550;
constexpr COLORREF KLT_CAPTION_SHADE = 0x663624;
constexpr COLORREF KLT_CAPTION_BACK = 0x633B15;
constexpr COLORREF KLT_BUTTON_FACE = 0xF4D8CC;
constexpr COLORREF KLT_BUTTON_HIGHLIGHT = 0xFFECCC;
constexpr COLORREF KLT_BUTTON_SHADOW = 0x663624;
constexpr COLORREF KLT_BUTTON_DARKSHADOW = 0x6A240A;
constexpr COLORREF KLT_GLYPH_INACTIVE = 0x808080;

// Per channel (a * wa + b * wb) / divisor, clamped to 255.
COLORREF BlendColors(COLORREF a, int weightA, COLORREF b, int weightB, int divisor);
// Lines from start to end colour across the rectangle (rows, or columns when vertical); lines of
// the skip colour are left out. At most 512 lines.
void DrawGradientLines(CDC* dc, COLORREF start, COLORREF end, const CRect& rect, COLORREF skip, BOOL vertical);
// A square of size s at pos, blended bilinearly between its corner colours, pixel by pixel.
void DrawGradientSquare(CDC* dc, COLORREF topLeft, COLORREF topRight, COLORREF bottomRight, COLORREF bottomLeft,
                        CPoint pos, COLORREF skip, int size);
// A raised bevel of width k lit from the top left that fades into the base colour.
void DrawGradientFrame(CDC* dc, COLORREF light, COLORREF dark, COLORREF base, const CRect& rect, int width);

class CKLTStyleWindowHook;
// The skin hooked onto a window, or null.
CKLTStyleWindowHook* KLTFindSkin(HWND hwnd);

class CKLTStyleWindowHook : public CSubclassWnd
{
    DECLARE_DYNAMIC(CKLTStyleWindowHook)

public:
    static constexpr int kFrame = 4;
    static constexpr int kCaptionBottom = 19;
    static constexpr int kClientTop = 23;

    CKLTStyleWindowHook();
    ~CKLTStyleWindowHook() override;

    // Saves and removes the caption style, then hooks the window.
    void Install(CWnd* window);
    DWORD GetEffectiveStyle() const;
    DWORD GetSavedCaptionStyle() const { return m_savedCaption; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void DrawCaptionButtons(CDC* dc);
    virtual void DrawTitle(CRect rect, CDC* dc);
    virtual void DrawRightText(CRect rect, CDC* dc);
    virtual void OnNcPaint(void* updateRegion);
    virtual LRESULT OnSetText(const char* text);
    virtual int OnGetText(char* buffer, int size);
    virtual LRESULT OnSettingChange();
    virtual LRESULT OnNcHitTest(CPoint screenPoint);
    virtual LRESULT OnNcMouseMove(UINT hit, CPoint point);
    virtual LRESULT OnNcLButtonUp(UINT hit, CPoint point);
    virtual LRESULT OnNcLButtonDown(UINT hit, CPoint point);
    virtual void GetTitle(CString& out);
    // The title before the window keeps its own text (the creation caption).
    void SetTitleText(const char* text) { m_title = text ? text : ""; }
    virtual int GetTitleText(char* buffer, int size) { return OnGetText(buffer, size); }
    virtual void SetRightText(const char* text);
    virtual void GetRightText(CString& out);
    virtual int ReadRightText(char* buffer, int size);

    // Paints the whole non-client area into a DC in window coordinates (origin at the window's
    // top-left corner): frame, base, caption bar, icon, buttons and texts.
    void PaintNonClient(CDC* dc);
    // The skin's hit code of a screen point (0 when none).
    LRESULT HitTest(CPoint screenPoint);
    // Window-coordinate geometry for the window's current size and effective style.
    CRect GetCaptionRect() const;
    CRect GetTitleRect() const;
    // The non-client insets: left, top, right, bottom.
    CRect GetInsets() const;

    int GetPressedButton() const { return m_pressed; }
    int GetHotButton() const { return m_hot; }
    CRect GetCloseRect() const { return m_closeRect; }
    CRect GetMaxRect() const { return m_maxRect; }
    CRect GetMinRect() const { return m_minRect; }
    CRect GetHelpRect() const { return m_helpRect; }

protected:
    // One caption button (other kinds go to DrawFrameControl).
    void DrawCaptionButton(CDC* dc, CRect rect, UINT kind, UINT state);
    // Draws the buttons again where the window's non-client area shows.
    void RedrawButtons();
    void RedrawCaption();
    CRect WindowRectOrigin() const; // the window rectangle moved to (0, 0)
    HWND Hwnd() const { return m_hWndHooked; }
    bool HasSmallIcon() const;
    bool IsDialogWindow() const;

    DWORD m_savedCaption = 0;
    int m_pressed = 0;
    int m_hot = 0;
    CRect m_iconRect{-1, -1, -1, -1};
    CRect m_helpRect{-1, -1, -1, -1};
    CRect m_minRect{-1, -1, -1, -1};
    CRect m_maxRect{-1, -1, -1, -1};
    CRect m_closeRect{-1, -1, -1, -1};
    CString m_title;
    CString m_rightText;
};
