/*
 * Implements a slider as an owner-drawn button whose position is kept relative to its minimum.
 * Layout hands geometry, colours, flags and position to two helpers: one paints the background,
 * channel and ticks, the other places, hit-tests and drags the thumb. DrawItem combines both in a
 * memory bitmap. OnWndMsg routes mouse and keyboard input to handlers that move the position and
 * notify the parent. Slider and thumb each hold a copy of the position, so a change in one has to
 * be passed to the other.
 */
#include "ui-klt/controls/KLTSlider.h"

#include "ui-klt/control/KLTDraw.h"
#include "ui-klt/core/KLTUtil.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// Styles added to a control that takes a placeholder's place: owner drawing leads to DrawItem, and
// the tab stop lets the keyboard reach the slider.
constexpr DWORD kOwnerDrawTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW; // 0x5001000B
// A slider without a thumb picture shows (and is grabbed by) a plain thumb of this size.
constexpr int kPlainThumbAlong = 11, kPlainThumbAcross = 19;
} // namespace

// ---- painter ----

void CKLTSliderBackGround::SetColors(const COLORREF colors[6]) { std::copy(colors, colors + 6, m_colors); }

// The tick offsets are derived here, so the tick shift and channel width must be set beforehand,
// as Layout does. With across 18, shift 3 and width 8, the near ticks start at 15 and the far
// ticks at 29.
void CKLTSliderBackGround::SetChannelOrigin(int across, int along)
{
    m_across = across;
    m_along = along;
    m_nearTickOffset = m_shiftTickMarks;
    m_farTickOffset = m_shiftTickMarks + m_channelWidth;
}

// Uses the pen selected in dc. LineTo leaves out the end point, so a stroke from x to x - 4 paints
// four pixels.
void CKLTSliderBackGround::Stroke(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void CKLTSliderBackGround::Label(CDC* dc, const CString& text, int x, int y)
{
    // The given point is the centre of the text, so labels of different lengths stay centred on
    // their ticks.
    const CSize extent = dc->GetTextExtent(text);
    dc->TextOut(x - extent.cx / 2, y - extent.cy / 2, text);
}

void CKLTSliderBackGround::Paint(CDC* dc, const CRect& rect)
{
    // The channel and ticks are computed from 0, so rect is expected to start at the origin, as
    // the client rectangle from DrawItem does.
    m_height = rect.Height();
    const int width = rect.Width();
    dc->FillSolidRect(&rect, m_colors[0]);
    const bool vertical = (m_flags & KLT_SLIDER_VERTICAL) != 0;
    // The across value is measured over the channel's thickness and the along value is the margin
    // at both of its ends. They swap between x and y with the orientation.
    CRect channel = vertical ? CRect(m_across, m_along, m_across + m_channelWidth, m_height - m_along)
                             : CRect(m_along, m_across, width - m_along, m_across + m_channelWidth);
    dc->FillSolidRect(&channel, m_colors[4]);
    dc->Draw3dRect(&channel, m_colors[3], m_colors[2]);
    channel.DeflateRect(1, 1);
    dc->Draw3dRect(&channel, 0x000000, m_colors[1]);
    // Leaving here skips the labels as well, since they are drawn in place of ticks.
    if (m_flags & KLT_SLIDER_NO_TICKS)
        return;

    CPen pen(PS_SOLID, 1, m_colors[5]);
    CPen* old = dc->SelectObject(&pen);
    // Near means left of a vertical channel or above a horizontal one; far is the opposite side.
    const bool nearSide = (m_flags & (KLT_SLIDER_TICKS_NEAR | KLT_SLIDER_TICKS_BOTH)) != 0;
    const bool farSide = (m_flags & (KLT_SLIDER_TICKS_FAR | KLT_SLIDER_TICKS_BOTH)) != 0;
    const int nearLine = m_across - m_nearTickOffset;
    const int farLine = m_across + m_farTickOffset;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colors[5]);

    // The end ticks.
    if (vertical) {
        for (int y : {m_height - m_along, m_along}) {
            if (nearSide)
                Stroke(dc, nearLine, y, nearLine - 4, y);
            if (farSide)
                Stroke(dc, farLine, y, farLine + 4, y);
        }
    } else {
        const int ends[2] = {m_along, width - m_along};
        for (int e = 0; e < 2; ++e) {
            const int x = ends[e];
            if (nearSide) {
                // The first and last labels belong to the two ends, and an empty one falls back to
                // a plain tick. Labels appear on the near side of a horizontal slider; the
                // vertical and far-side branches draw strokes.
                const CString label = m_labels.empty() ? CString() : (e == 0 ? m_labels.front() : m_labels.back());
                if (!label.IsEmpty())
                    Label(dc, label, x, nearLine);
                else
                    Stroke(dc, x, nearLine, x, nearLine - 4);
            }
            if (farSide)
                Stroke(dc, x, farLine, x, farLine + 4);
        }
    }

    // The intermediate ticks.
    if (m_flags & KLT_SLIDER_AUTOTICKS) {
        if (m_tickSpacing < 0)
            KLTTrace("");
        const int end = (vertical ? m_height : width) - m_along;
        // Each tick is computed from its index, so rounding errors do not add up. With a spacing
        // of 33.4 and a margin of 10, the ticks fall at 43, 77 and 110.
        auto at = [&](int i) { return int(float(i) * m_tickSpacing + 0.5f) + m_along; };
        // The loop ends when p reaches the end of the channel, which a spacing of 0 would never
        // do. Spacings that round to no pixel, and negative ones, therefore draw no intermediate
        // ticks.
        if (at(1) > m_along) {
            for (int i = 1;; ++i) {
                const int p = at(i);
                if (p >= end)
                    break;
                if (vertical) {
                    // Vertical ticks count from the bottom, where the minimum lies.
                    const int y = m_height - p;
                    if (nearSide)
                        Stroke(dc, nearLine, y, nearLine - 3, y);
                    if (farSide)
                        Stroke(dc, farLine, y, farLine + 3, y);
                } else {
                    if (nearSide) {
                        // Label i goes with intermediate tick i, and the last label is left to the
                        // end tick. With three labels, label 1 sits at the first intermediate tick
                        // and later ticks are strokes.
                        const bool labelled = !m_labels.empty() && i < int(m_labels.size()) - 1 &&
                                              !m_labels[std::size_t(i)].IsEmpty();
                        if (labelled)
                            Label(dc, m_labels[std::size_t(i)], p, nearLine);
                        else
                            Stroke(dc, p, nearLine, p, nearLine - 3);
                    }
                    if (farSide)
                        Stroke(dc, p, farLine, p, farLine + 3);
                }
            }
        }
    }
    dc->SelectObject(old);
}

// ---- thumb ----

CKLTSliderThumb::CKLTSliderThumb() { m_region.CreateRectRgn(0, 0, 0, 0); }

void CKLTSliderThumb::SetRegion(CRgn* region)
{
    // The shape is copied, so the caller may destroy its own region afterwards. CopyRgn needs an
    // existing target, which the constructor creates empty.
    if (!region || m_region.CopyRgn(region) == 0)
        KLTTrace("");
}

POINT CKLTSliderThumb::GetCenter()
{
    // An empty range puts the thumb at the start of the channel. A vertical offset is taken from
    // the bottom: with height 200, margin 10 and offset 50, the centre is at y 140.
    const int offset = m_relMax != 0 ? Pixels(m_position) : 0;
    if (Vertical())
        return POINT{m_channelWidth / 2 + m_across, m_height - m_along - offset};
    return POINT{offset + m_along, m_channelWidth / 2 + m_across};
}

RECT CKLTSliderThumb::GetRect()
{
    CRect box;
    m_region.GetRgnBox(&box);
    const POINT c = GetCenter();
    const int w = box.Width(), h = box.Height();
    // Only the size of the region's box matters here, not where the region currently lies. The +1
    // makes up for the halving of odd sizes: a width of 11 gives c.x - 5 to c.x + 6, again 11
    // pixels.
    return RECT{c.x - w / 2, c.y - h / 2, c.x + w / 2 + 1, c.y + h / 2 + 1};
}

BOOL CKLTSliderThumb::HitTest(POINT point)
{
    CRect box;
    m_region.GetRgnBox(&box);
    const POINT c = GetCenter();
    // The region stays wherever the previous test left it, so it is shifted by the difference
    // between its present centre and the thumb's. The test then uses the real outline and not just
    // the bounding box.
    const CPoint boxCentre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    m_region.OffsetRgn(c.x - boxCentre.x, c.y - boxCentre.y);
    return m_region.PtInRegion(point);
}

BOOL CKLTSliderThumb::Grab(POINT point)
{
    if (!HitTest(point))
        return FALSE;
    // Drag moves the thumb only while this state is 1.
    m_drag = 1;
    return TRUE;
}

void CKLTSliderThumb::Drag(CWnd* slider, POINT point)
{
    // Taken before the position changes, so that the place the thumb leaves is repainted too.
    const RECT old = GetRect();
    if (m_drag != 1) {
        if (slider && slider->m_hWnd) {
            slider->InvalidateRect(&old, FALSE);
            slider->UpdateWindow();
        }
        return;
    }
    if (m_relMax <= 0)
        return;
    // The distance in pixels from the thumb's current place to the pointer, positive towards the
    // maximum. The vertical form flips y because values grow upwards. The thumb's centre follows
    // the pointer, whichever point of it was grabbed.
    const int d = Vertical() ? m_height - point.y - Pixels(m_position) - m_channelStart
                             : point.x - Pixels(m_position) - m_channelStart;
    const float units = float(d) / PixelsPerUnit();
    // Rounds to the nearest unit, with halves going away from zero so that both directions behave
    // alike. At 2 pixels per unit, a distance of 5 gives 3 and -5 gives -3.
    int step = int(units < 0 ? std::ceil(units - 0.5f) : std::floor(units + 0.5f));
    // Cuts the step to what the range still allows: from 95 with a maximum of 100, a step of 10
    // becomes 5.
    step = std::clamp(m_position + step, m_relMin, m_relMax) - m_position;
    if (step == 0)
        return;
    m_position += step;
    Invalidate(slider, old);
}

void CKLTSliderThumb::Invalidate(CWnd* slider, const RECT& old)
{
    if (!slider || !slider->m_hWnd)
        return;
    const CRect now(GetRect());
    CRect both(old);
    both.UnionRect(&both, &now);
    // One rectangle covers the old and the new place. Nothing is erased, because DrawItem repaints
    // the background under the thumb.
    slider->InvalidateRect(&both, FALSE);
}

// ---- slider ----

CKLTSlider::CKLTSlider(CWnd* owner) : CButton(), CKLTControl(owner ? owner : this)
{
    AddBitmap(m_nPictureThumbEnabled);
    AddBitmap(m_nPictureThumbDisabled);
    AddBitmap(m_nPictureThumbSelected);
    SetAmbientBackColor(0x9C6435);
    SetAmbientForeColor(0xFEE7DE);
    SetColorTable({0xBF6443});
}

CKLTSlider::~CKLTSlider() = default;

BOOL CKLTSlider::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    return CWnd::Create("BUTTON", "KLTSlider", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, parent, id);
}

BOOL CKLTSlider::AttachToPlaceholder(UINT id, CWnd* parent)
{
    const BOOL result = ReplacePlaceholder(id, parent, "msctls_trackbar32");
    // The new bits are added to the style the window already has, and the extended style is
    // written back unchanged.
    if (IsWindowThere())
        SetStyles(DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)) | kOwnerDrawTabStop,
                  DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)));
    return result;
}

void CKLTSlider::PreSubclassWindow()
{
    UpdatePictures();
    // Strong focus lets the widget take the focus by click as well as by Tab, which the key
    // handling depends on.
    if (QWidget* widget = CWnd::GetWidget())
        widget->setFocusPolicy(Qt::StrongFocus);
    CButton::PreSubclassWindow();
}

void CKLTSlider::LoadPicture(int id) { AddBitmap(id); }

void CKLTSlider::UpdatePictures()
{
    LoadPicture(m_nPictureThumbEnabled);
    // Only the enabled picture gets a region, since Layout takes the thumb's shape from it
    // whichever picture is being shown.
    BuildBitmapRegion(m_nPictureThumbEnabled, FALSE);
    LoadPicture(m_nPictureThumbDisabled);
    LoadPicture(m_nPictureThumbSelected);
}

void CKLTSlider::Refresh()
{
    // Colours and the enabled state reach the helpers only through Layout, so it has to run before
    // the repaint.
    Layout();
    CKLTControl::Refresh();
}

void CKLTSlider::Relayout()
{
    Layout();
    Refresh();
}

int CKLTSlider::GetDrawFlags()
{
    int flags = 0;
    switch (m_nTickMarkStyle) {
    case 0: flags |= KLT_SLIDER_TICKS_NEAR; break;
    case 1: flags |= KLT_SLIDER_TICKS_FAR; break;
    case 2: flags |= KLT_SLIDER_TICKS_BOTH; break;
    // An unknown style sets no side, so the painter draws no ticks. An unknown orientation is
    // traced below and treated as horizontal.
    default: KLTTrace(""); break;
    }
    if (m_nOrientation == 0)
        flags |= KLT_SLIDER_VERTICAL;
    else if (m_nOrientation != 1)
        KLTTrace("");
    if (m_bUseAutoTicks)
        flags |= KLT_SLIDER_AUTOTICKS;
    if (!m_bUseTickMarks)
        flags |= KLT_SLIDER_NO_TICKS;
    if (!GetEnabled())
        flags |= KLT_SLIDER_DISABLED;
    return flags;
}

CRect CKLTSlider::GetChannelRect()
{
    CRect client;
    if (IsWindowThere())
        CWnd::GetClientRect(&client);
    // Layout uses the same formula, and the two must stay in step: this rectangle decides whether
    // a click hits the channel that the painter draws. With no shift and ticks in use, the channel
    // starts at 18.
    const int across = 14 + m_nShiftChannel + (m_bUseTickMarks ? 4 : 0);
    const int along = m_nChannelLeftBottomPos;
    if (m_nOrientation == 0)
        return CRect(across, along, across + m_nChannelWidth, client.Height() - along);
    return CRect(along, across, client.Width() - along, across + m_nChannelWidth);
}

void CKLTSlider::Layout()
{
    // Before the window exists the setters merely store their values; a later layout applies them.
    if (!IsWindowThere())
        return;
    CRect client;
    CWnd::GetClientRect(&client);
    const int flags = GetDrawFlags();
    const COLORREF back = GetColor(-1);
    // Index 0 is the background, 1 to 3 are shades of it for the edges and the plain thumb, 4
    // fills the channel, and 5 draws ticks and labels.
    m_colors[0] = back;
    m_colors[1] = ShadeColor(0, back);
    m_colors[2] = ShadeColor(1, back);
    m_colors[3] = ShadeColor(3, back);
    m_colors[4] = GetColor(0);
    m_colors[5] = GetColor(-2);
    m_painter.SetDrawFlags(flags);
    m_thumb.SetDrawFlags(flags);
    m_thumb.SetHeight(client.Height());
    const int across = 14 + m_nShiftChannel + (m_bUseTickMarks ? 4 : 0);
    const int along = m_nChannelLeftBottomPos;
    CRgn region;
    if (HasBitmap(m_nPictureThumbEnabled) && GetBitmapRegion(m_nPictureThumbEnabled, &region) != 0) {
        m_thumb.SetRegion(&region);
    } else {
        // No picture: the plain thumb is what the mouse grabs.
        const bool vertical = m_nOrientation == 0;
        // The plain thumb's longer side lies across the channel, so a horizontal slider gets a
        // region 11 wide and 19 high.
        region.CreateRectRgn(0, 0, vertical ? kPlainThumbAcross : kPlainThumbAlong,
                             vertical ? kPlainThumbAlong : kPlainThumbAcross);
        m_thumb.SetRegion(&region);
    }
    m_thumb.SetChannelWidth(m_nChannelWidth);
    m_painter.SetChannelWidth(m_nChannelWidth);
    m_painter.SetShiftTickMarks(m_nShiftTickMarks);
    m_thumb.SetOrigin(across, along);
    // Comes after the channel width and tick shift, because the painter derives its tick offsets
    // from them in this call.
    m_painter.SetChannelOrigin(across, along);
    m_painter.SetColors(m_colors);
    const int length = (m_nOrientation == 0 ? client.Height() : client.Width()) - 2 * along;
    m_thumb.SetChannelLength(length);
    m_thumb.SetChannelStart(along);
    m_thumb.SetPosition(m_nPosition);
    m_thumb.SetRelativeMinimum(m_nRelMin);
    m_thumb.SetRelativeMaximum(m_nRelMax);
    if (length != 0) {
        m_unitsPerPixel = float(m_nRelMax - m_nRelMin) / float(length);
        // An empty range gives 0 units per pixel and must not be divided by, so the former spacing
        // stays. For a width of 220, a margin of 10 and a range of 100, the length is 200 and the
        // scale 0.5, so a frequency of 10 puts ticks 20 pixels apart.
        if (m_unitsPerPixel > 0)
            m_painter.SetTickSpacing(float(m_nTickFrequency) / m_unitsPerPixel);
    }
}

// ---- range and position ----

BOOL CKLTSlider::SetRange(int min, int max)
{
    if (max < min)
        return FALSE;
    // The absolute position is kept where the new range allows it. From 50, a range of 60 to 80
    // moves it to 60, which is stored as 0.
    const int absolute = GetPos();
    m_nMinimum = min;
    m_nRelMin = 0;
    m_nRelMax = max - min;
    m_nPosition = std::clamp(absolute, min, max) - min;
    Relayout();
    return TRUE;
}

BOOL CKLTSlider::SetPos(int pos)
{
    // Computed in 64 bits because pos minus the minimum may not fit an int. A position outside the
    // range is still applied, clamped, and answered with FALSE. The parent is not notified; that
    // is left to mouse and keyboard input.
    const long long relative = (long long)pos - m_nMinimum;
    const int clamped = int(std::clamp<long long>(relative, m_nRelMin, m_nRelMax));
    m_nPosition = clamped;
    Relayout();
    return clamped == relative ? TRUE : FALSE;
}

void CKLTSlider::SetTickLabels(const std::vector<CString>& labels)
{
    m_painter.SetTickLabels(labels);
    Relayout();
}

// Each generated setter stores the value as given and lays out again, so the helpers follow at
// once. GetDrawFlags traces an orientation or tick style it does not know.
#define KLT_SLIDER_SETTER(Name, member)                                                                               \
    void CKLTSlider::Set##Name(int value)                                                                             \
    {                                                                                                                 \
        member = value;                                                                                               \
        Relayout();                                                                                                   \
    }
KLT_SLIDER_SETTER(LineSize, m_nLineSize)
KLT_SLIDER_SETTER(Orientation, m_nOrientation)
KLT_SLIDER_SETTER(PageSize, m_nPageSize)
KLT_SLIDER_SETTER(UseTickMarks, m_bUseTickMarks)
KLT_SLIDER_SETTER(UseAutoTicks, m_bUseAutoTicks)
KLT_SLIDER_SETTER(TickFrequency, m_nTickFrequency)
KLT_SLIDER_SETTER(ChannelWidth, m_nChannelWidth)
KLT_SLIDER_SETTER(ShiftChannel, m_nShiftChannel)
KLT_SLIDER_SETTER(TickMarkStyle, m_nTickMarkStyle)
KLT_SLIDER_SETTER(ShiftTickMarks, m_nShiftTickMarks)
#undef KLT_SLIDER_SETTER

void CKLTSlider::SetChannelLeftBottomPos(int pixels)
{
    if (pixels < 0)
        KLTTrace("");
    m_nChannelLeftBottomPos = pixels;
    Relayout();
}

void CKLTSlider::SetPictureThumbEnabled(int id)
{
    // The picture is loaded first because the region is built from it, and Relayout then passes
    // the new outline to the thumb.
    LoadPicture(id);
    m_nPictureThumbEnabled = id;
    BuildBitmapRegion(id, FALSE);
    Relayout();
}

void CKLTSlider::SetPictureThumbDisabled(int id)
{
    // No region is built here: the thumb keeps the enabled picture's outline for hit tests.
    LoadPicture(id);
    m_nPictureThumbDisabled = id;
    Relayout();
}

void CKLTSlider::SetPictureThumbSelected(int id)
{
    LoadPicture(id);
    m_nPictureThumbSelected = id;
    Relayout();
}

void CKLTSlider::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    BOOL ok = TRUE;
    // Both helpers offer the current value as the default and apply the result through the setter,
    // so every property is followed by a new layout. Failures are gathered in ok and traced once
    // at the end.
    auto exBool = [&](const char* name, int value, void (CKLTSlider::*set)(int)) {
        BOOL v = value;
        ok &= PX_Bool(px, name, v, v) ? TRUE : FALSE;
        (this->*set)(v);
    };
    auto exLong = [&](const char* name, int value, void (CKLTSlider::*set)(int)) {
        long v = value;
        ok &= PX_Long(px, name, v, v) ? TRUE : FALSE;
        (this->*set)(int(v));
    };
    exBool("UseTickMarks", m_bUseTickMarks, &CKLTSlider::SetUseTickMarks);
    exBool("UseAutoTicks", m_bUseAutoTicks, &CKLTSlider::SetUseAutoTicks);
    exLong("LineSize", m_nLineSize, &CKLTSlider::SetLineSize);
    exLong("ChannelWidth", m_nChannelWidth, &CKLTSlider::SetChannelWidth);
    exLong("Orientation", m_nOrientation, &CKLTSlider::SetOrientation);
    exLong("PageSize", m_nPageSize, &CKLTSlider::SetPageSize);
    exLong("TickFrequency", m_nTickFrequency, &CKLTSlider::SetTickFrequency);
    exLong("PictureThumbEnabled", m_nPictureThumbEnabled, &CKLTSlider::SetPictureThumbEnabled);
    exLong("PictureThumbDisabled", m_nPictureThumbDisabled, &CKLTSlider::SetPictureThumbDisabled);
    exLong("PictureThumbSelected", m_nPictureThumbSelected, &CKLTSlider::SetPictureThumbSelected);
    exLong("ShiftChannel", m_nShiftChannel, &CKLTSlider::SetShiftChannel);
    exLong("ShiftTickMarks", m_nShiftTickMarks, &CKLTSlider::SetShiftTickMarks);
    exLong("TickMarkStyle", m_nTickMarkStyle, &CKLTSlider::SetTickMarkStyle);
    exLong("ChannelLeftBottomPos", m_nChannelLeftBottomPos, &CKLTSlider::SetChannelLeftBottomPos);
    if (!ok)
        KLTTrace("");
}

// ---- drawing ----

void CKLTSlider::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!IsWindowThere() || !dis)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) {
        KLTTrace("");
        return;
    }
    CRect client;
    CWnd::GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height()))
        KLTTrace("");
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    CFont* oldFont = font.CreateFontIndirect(&lf) ? memory.SelectObject(&font) : nullptr;
    m_painter.Paint(&memory, client);

    // Being disabled takes precedence over being dragged when the picture is chosen.
    const int picture = !GetEnabled() ? m_nPictureThumbDisabled
                        : m_thumb.GetDragState() ? m_nPictureThumbSelected
                                                 : m_nPictureThumbEnabled;
    const POINT c = m_thumb.GetCenter();
    CSize size;
    CBitmap* thumb = HasBitmap(picture) ? GetBitmap(picture) : nullptr;
    if (thumb && GetBitmapSize(picture, &size)) {
        const COLORREF key = GetKeyingColor();
        DrawTransparentBitmap(&memory, c.x - size.cx / 2, c.y - size.cy / 2, size.cx, size.cy, HBITMAP(*thumb), 0, 0,
                              &key, nullptr, nullptr, nullptr, FALSE);
    } else {
        // No picture: a plain raised thumb in the channel's colours.
        const CRect plain(m_thumb.GetRect());
        // Also reached when a picture is registered but its bitmap or size cannot be had.
        memory.FillSolidRect(&plain, m_colors[1]);
        memory.Draw3dRect(&plain, m_colors[2], m_colors[3]);
    }

    int itemAction = int(dis->itemAction);
    const bool focused = (dis->itemState & ODS_FOCUS) != 0;
    // A focus change may arrive with a draw request for another reason. Comparing with the state
    // of the previous draw turns it into a focus action before ShouldShowFocus decides on the
    // dotted frame.
    if (focused != m_bHadFocus)
        itemAction = int(ODA_FOCUS);
    m_bHadFocus = focused;
    if (ShouldShowFocus(itemAction, m_bPressed)) {
        CRect frame = client;
        frame.DeflateRect(1, 1);
        DrawDottedRect(&memory, frame, FALSE, GetColor(-2));
    }
    dc->BitBlt(dis->rcItem.left, dis->rcItem.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    if (oldFont)
        memory.SelectObject(oldFont);
    memory.SelectObject(oldBitmap);
}

// ---- input ----

void CKLTSlider::Notify(UINT message)
{
    if (!IsWindowThere())
        return;
    // SendMessage returns after the parent has handled the message. The parent receives the
    // control id in wParam and the position in lParam.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, message, WPARAM(::GetDlgCtrlID(m_hWnd)), LPARAM(GetPos()));
}

BOOL CKLTSlider::Step(int delta)
{
    const int before = m_nPosition;
    // Adds in 64 bits so that a large delta cannot overflow before it is clamped. Only the
    // slider's own position changes; the caller must pass it to the thumb and repaint.
    m_nPosition = int(std::clamp<long long>((long long)m_nPosition + delta, m_nRelMin, m_nRelMax));
    return m_nPosition != before;
}

void CKLTSlider::OnButtonDown(CPoint point)
{
    // Remembered so that OnButtonUp can tell whether the whole gesture changed anything.
    m_nPositionAtPress = m_nPosition;
    m_bPressed = TRUE;
    m_bNotifyOnRelease = FALSE;
    if (m_thumb.Grab(point)) {
        // The capture taken next keeps mouse moves coming while the pointer is outside the slider.
        m_bNotifyOnRelease = TRUE;
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    const CRect channel = GetChannelRect();
    if (!channel.PtInRect(point))
        return;
    const POINT c = m_thumb.GetCenter();
    // A click in the channel moves one page towards the pointer. With a page size of 10, a click
    // to the right of a thumb at 50 gives 60.
    const bool towardsMax = m_nOrientation == 0 ? point.y < c.y : point.x > c.x;
    const RECT old = m_thumb.GetRect();
    Step(towardsMax ? m_nPageSize : -m_nPageSize);
    // The parent hears of a page move when the button is released, not at the press.
    if (m_nPageSize != 0)
        m_bNotifyOnRelease = TRUE;
    m_thumb.SetPosition(m_nPosition);
    m_thumb.Invalidate(this, old);
}

void CKLTSlider::OnMove(CPoint point)
{
    if (!m_thumb.GetDragState())
        return;
    const int before = m_nPosition;
    m_thumb.Drag(this, point);
    // During a drag the thumb works out the position, so it is copied back here. Moves too small
    // to change the value send no tracking message.
    m_nPosition = m_thumb.GetPosition();
    if (m_nPosition != before)
        Notify(WM_KLTSLIDER_TRACKING);
}

void CKLTSlider::OnButtonUp()
{
    m_bPressed = FALSE;
    m_thumb.Release();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // A thumb dragged away and back to its starting value sends no final message, although
    // tracking messages were sent on the way.
    if (m_bNotifyOnRelease && m_nPosition != m_nPositionAtPress) {
        m_bNotifyOnRelease = FALSE;
        Notify(WM_KLTSLIDER_CHANGED);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKLTSlider::OnKey(UINT key)
{
    int delta = 0;
    switch (key) {
    case VK_PRIOR: delta = m_nPageSize; break;
    case VK_NEXT: delta = -m_nPageSize; break;
    // The whole range is used as the delta and Step cuts it to fit: from 30 of 100, End gives 130
    // and stops at 100, while Home gives -70 and stops at 0.
    case VK_END: delta = m_nRelMax; break;
    case VK_HOME: delta = -m_nRelMax; break;
    case VK_UP:
    case VK_RIGHT: delta = m_nLineSize; break;
    case VK_LEFT:
    case VK_DOWN: delta = -m_nLineSize; break;
    default: return;
    }
    const RECT old = m_thumb.GetRect();
    // At the end of the range a key changes nothing, so there is neither a repaint nor a message.
    if (!Step(delta))
        return;
    m_thumb.SetPosition(m_nPosition);
    m_thumb.Invalidate(this, old);
    // Keys report the final change at once, without a tracking message before it.
    Notify(WM_KLTSLIDER_CHANGED);
}

BOOL CKLTSlider::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    RelayToolTipEvent(message, wParam, lParam, result);
    LRESULT r = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as this message, so it is handled like a normal
    // press and quick page clicks are not lost.
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // A disabled slider takes no part in the mouse at all.
        if (!GetEnabled())
            break;
        if (message == WM_MOUSEMOVE)
            OnMove(PointFromLParam(lParam));
        else if (message == WM_LBUTTONUP)
            OnButtonUp();
        else
            OnButtonDown(PointFromLParam(lParam));
        r = DefWindowProc(message, wParam, lParam);
        break;
    case WM_KEYDOWN:
        if (!GetEnabled())
            break;
        OnKey(UINT(wParam));
        r = DefWindowProc(message, wParam, lParam);
        break;
    case WM_SIZE:
        r = DefWindowProc(message, wParam, lParam);
        if (IsWindowThere()) {
            // The pictures and the thumb's region are refreshed before the layout, which reads
            // both.
            UpdatePictures();
            Relayout();
        }
        break;
    // Answered as done because DrawItem paints the whole client area from its bitmap.
    case WM_ERASEBKGND: r = TRUE; break;
    case WM_GETDLGCODE: r = LRESULT(GetDlgCodeValue()); break;
    default: return CButton::OnWndMsg(message, wParam, lParam, result);
    }
    // The caller may pass no result pointer. TRUE marks the message as handled, including input
    // that a disabled slider ignored, so CButton does not see it.
    if (result)
        *result = r;
    return TRUE;
}
