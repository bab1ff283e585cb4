// Every text of every dialog template the program ships fits its control's rectangle in the font
// the control draws it with: the template's dialog font, and where a control wrapper binds the
// control, the font that wrapper pins (captions, push buttons, check boxes and On/Off buttons).
// Widths are text advances plus the control's own margins; heights are the font's cell with its
// descenders. A template that cuts a text fails here, before anyone sees it on the screen.
// The looks are the user-interface library's (a header of constants), so this test of the
// resource layer needs no library above the platform layer.
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/res/DialogUnits.h"
#include "platform/res/ResourceTable.h"
#include "platform/res/Resources.h"
#include "ui-klt/wrappers/WrapperLooks.h"

#include <QFontMetrics>
#include <QImage>

#include <strings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kStaticTypeMask = 0x1F, kSsLeft = 0x0, kSsCenter = 0x1, kSsRight = 0x2, kSsSimple = 0xB,
                   kSsLeftNoWordWrap = 0xC;
constexpr unsigned kButtonTypeMask = 0xF, kBsPush = 0x0, kBsDefPush = 0x1, kBsCheck = 0x2, kBsAutoCheck = 0x3,
                   kBsRadio = 0x4, kBs3State = 0x5, kBsAuto3State = 0x6, kBsGroupBox = 0x7, kBsAutoRadio = 0x9,
                   kBsIcon = 0x40, kBsBitmap = 0x80;
constexpr unsigned kDsControl = 0x400, kWsChild = 0x40000000;
// A plain check box's or radio button's glyph and the gap before its text; a group box's text
// starts this far in and leaves as much room at its end.
constexpr int kPlainGlyph = 13 + 3;
constexpr int kGroupTextInset = 8;
// The settings navigator and its page area, in whose place the settings pages show; the main
// dialog and its page area, in whose place the navigator and the control pages show.
constexpr unsigned kNavigatorTemplate = 139;
constexpr int kNavigatorPageArea = 1004;
constexpr unsigned kMainTemplate = 154;
constexpr int kMainPageArea = 1004;
constexpr unsigned kWsVScroll = 0x00200000;
constexpr int kClosedComboHeight = 12;

enum class Kind { None, Static, Push, Check, GroupBox };

Kind KindOf(const RcControl& c)
{
    const std::string cls = c.className ? c.className : "";
    if (strcasecmp(cls.c_str(), "Static") == 0) {
        const unsigned type = c.style & kStaticTypeMask;
        if (type == kSsLeft || type == kSsCenter || type == kSsRight || type == kSsSimple || type == kSsLeftNoWordWrap)
            return Kind::Static;
        return Kind::None;
    }
    if (strcasecmp(cls.c_str(), "Button") == 0) {
        if (c.style & (kBsIcon | kBsBitmap)) // a picture, its caption never drawn
            return Kind::None;
        switch (c.style & kButtonTypeMask) {
        case kBsPush:
        case kBsDefPush: return Kind::Push;
        case kBsCheck:
        case kBsAutoCheck:
        case kBsRadio:
        case kBs3State:
        case kBsAuto3State:
        case kBsAutoRadio: return Kind::Check;
        case kBsGroupBox: return Kind::GroupBox;
        default: return Kind::None;
        }
    }
    return Kind::None;
}

QFont PinnedQFont(const PinnedFont& pinned)
{
    LOGFONT lf;
    lf.lfHeight = pinned.height;
    lf.lfWeight = pinned.weight;
    std::strncpy(lf.lfFaceName, pinned.face, LF_FACESIZE - 1);
    return QFontFromLogFont(lf);
}

// The text as drawn: a "&" marks the next character's underline and is not shown.
QString Shown(const char* text)
{
    const QString s = QString::fromUtf8(text);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

int PictureWidth(int id)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(UINT(id)))
        return 0;
    return bitmap.Image().width();
}

struct Misfit
{
    std::string where;
    std::string text;
    std::string look;
    int needWidth, haveWidth, needHeight, haveHeight;
};

// One text in one font: single-line (advance + margins, one cell high) or wrapped in the width.
void Measure(const std::string& where, const QString& text, const QFont& font, const std::string& look, int margins,
             bool wraps, const CRect& px, std::vector<Misfit>& out)
{
    QFontMetrics fm(font);
    const int cell = FontCellOf(font).height();
    const int width = px.Width() - margins;
    int needWidth = fm.horizontalAdvance(text) + margins;
    int needHeight = cell;
    if (wraps && fm.horizontalAdvance(text) > width) {
        // Word-wrapped: as many cells as lines, and the widest word must fit a line.
        int lines = 0;
        int widest = 0;
        for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
            QString line;
            ++lines;
            for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                widest = std::max(widest, fm.horizontalAdvance(word));
                const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                    ++lines;
                    line = word;
                } else {
                    line = longer;
                }
            }
        }
        needWidth = widest + margins;
        needHeight = cell * lines;
    }
    if (needWidth > px.Width() || needHeight > px.Height())
        out.push_back({where, text.toStdString(), look, needWidth, px.Width(), needHeight, px.Height()});
}

std::vector<Misfit> CheckTables(const RcTables& tables)
{
    std::vector<Misfit> misfits;
    const QFont caption = PinnedQFont(looks::kCaption);
    const QFont button = PinnedQFont(looks::kButton);
    const QFont sideText = PinnedQFont(looks::kSideText);
    const int picture = std::max(PictureWidth(looks::kCheckBoxPicture), PictureWidth(looks::kOnOffPicture));
    for (int d = 0; d < tables.dialogCount; ++d) {
        const RcDialog& dialog = tables.dialogs[d];
        const QFont font = DialogFont(dialog.fontName ? dialog.fontName : "MS Shell Dlg", dialog.fontPointSize,
                                      dialog.fontWeight, dialog.fontItalic != 0);
        const DialogBaseUnits base = GetDialogBaseUnits(font);
        const bool page = (dialog.style & kDsControl) && (dialog.style & kWsChild);
        for (int i = 0; i < dialog.controlCount; ++i) {
            const RcControl& c = dialog.controls[i];
            const QString text = Shown(c.text ? c.text : "");
            const Kind kind = KindOf(c);
            const CRect px = MapDialogRect(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy), base);
            std::ostringstream where;
            where << "dialog " << dialog.id << " control " << c.id << " (" << c.x << "," << c.y << " " << c.cx << "x"
                  << c.cy << " dlu)";
            // A page's captions get their texts at run time: whatever the text, the caption
            // font with its descenders needs the height.
            if (page && kind == Kind::Static && text.trimmed().isEmpty() && c.id != -1 && c.id != 0xFFFF)
                Measure(where.str(), QString(), caption, "caption", 0, false, px, misfits);
            if (kind == Kind::None || text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            switch (kind) {
            case Kind::Static: {
                const unsigned type = c.style & kStaticTypeMask;
                const bool wraps = type == kSsLeft || type == kSsCenter || type == kSsRight;
                Measure(where.str(), text, font, "dialog font", 0, wraps && !page, px, misfits);
                // On a settings page every static text is a caption drawn after its etched line.
                if (page)
                    Measure(where.str(), text, caption, "caption", looks::kLineIndent + 2 * looks::kLineSpacing, false,
                            px, misfits);
                break;
            }
            case Kind::Push:
                Measure(where.str(), text, font, "dialog font", 2 * looks::kButtonFrame, false, px, misfits);
                Measure(where.str(), text, button, "button", 2 * looks::kButtonFrame, false, px, misfits);
                break;
            case Kind::Check:
                Measure(where.str(), text, font, "dialog font", kPlainGlyph, false, px, misfits);
                Measure(where.str(), text, sideText, "side text", picture + looks::kSideTextShift, false, px, misfits);
                break;
            case Kind::GroupBox:
                Measure(where.str(), text, font, "dialog font", 2 * kGroupTextInset, false, px, misfits);
                break;
            case Kind::None: break;
            }
        }
    }
    return misfits;
}

// A dialog's control rectangle in pixels, in the dialog's own font.
CRect PixelsOf(const RcDialog& dialog, const RcControl& c)
{
    const QFont font = DialogFont(dialog.fontName ? dialog.fontName : "MS Shell Dlg", dialog.fontPointSize,
                                  dialog.fontWeight, dialog.fontItalic != 0);
    return MapDialogRect(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy), GetDialogBaseUnits(font));
}

CSize PixelSizeOf(const RcDialog& dialog)
{
    const QFont font = DialogFont(dialog.fontName ? dialog.fontName : "MS Shell Dlg", dialog.fontPointSize,
                                  dialog.fontWeight, dialog.fontItalic != 0);
    return MapDialogRect(CRect(0, 0, dialog.cx, dialog.cy), GetDialogBaseUnits(font)).Size();
}

const RcControl* ControlOf(const RcTables& tables, unsigned dialogId, int controlId, const RcDialog** owner)
{
    for (int d = 0; d < tables.dialogCount; ++d) {
        const RcDialog& dialog = tables.dialogs[d];
        if (dialog.id != dialogId)
            continue;
        for (int i = 0; i < dialog.controlCount; ++i)
            if (dialog.controls[i].id == controlId) {
                *owner = &dialog;
                return &dialog.controls[i];
            }
    }
    return nullptr;
}

// Every child page shows in the main dialog's page area, the settings pages further in the
// navigator's page area, which the main dialog's area cuts at its bottom: a page taller than the
// room it gets (in pixels, each template in its own font) hides its lower controls unless it
// scrolls.
std::vector<std::string> CheckPageHeights(const RcTables& tables)
{
    std::vector<std::string> out;
    const RcDialog* main = nullptr;
    const RcDialog* navigator = nullptr;
    const RcControl* mainArea = ControlOf(tables, kMainTemplate, kMainPageArea, &main);
    const RcControl* navigatorArea = ControlOf(tables, kNavigatorTemplate, kNavigatorPageArea, &navigator);
    if (!mainArea || !navigatorArea) {
        out.push_back("the main dialog's or the navigator's page area is missing");
        return out;
    }
    const int room = std::min(PixelsOf(*main, *mainArea).Height(), PixelsOf(*navigator, *navigatorArea).Height());
    // The navigator's tree and page area side by side fill the main dialog's area, no wider.
    const CSize navigatorSize = PixelSizeOf(*navigator);
    if (navigatorSize.cx > PixelsOf(*main, *mainArea).Width()) {
        std::ostringstream m;
        m << "the navigator is " << navigatorSize.cx << " px wide, the main dialog's page area "
          << PixelsOf(*main, *mainArea).Width() << " px";
        out.push_back(m.str());
    }
    // Nor taller: the tree's last row and the pages' bottom must not be cut at its edge.
    for (int i = 0; i < navigator->controlCount; ++i) {
        const int bottom = PixelsOf(*navigator, navigator->controls[i]).bottom;
        if (bottom > PixelsOf(*main, *mainArea).Height()) {
            std::ostringstream m;
            m << "the navigator's control " << navigator->controls[i].id << " ends at " << bottom
              << " px, below the main dialog's page area of " << PixelsOf(*main, *mainArea).Height() << " px";
            out.push_back(m.str());
        }
    }
    for (int d = 0; d < tables.dialogCount; ++d) {
        const RcDialog& dialog = tables.dialogs[d];
        const bool page = (dialog.style & kDsControl) && (dialog.style & kWsChild);
        if (!page || dialog.id == kNavigatorTemplate || (dialog.style & kWsVScroll))
            continue;
        // The template may leave room below its last control: the controls are what must show.
        for (int i = 0; i < dialog.controlCount; ++i) {
            RcControl c = dialog.controls[i];
            if (c.className && strcasecmp(c.className, "ComboBox") == 0)
                c.cy = kClosedComboHeight;  // cy is the open list's
            const int bottom = PixelsOf(dialog, c).bottom;
            if (bottom > room) {
                std::ostringstream m;
                m << "page " << dialog.id << " control " << c.id << " ends at " << c.y + c.cy << " dlu (" << bottom
                  << " px), below its area of " << room << " px, and the page does not scroll";
                out.push_back(m.str());
            }
        }
    }
    return out;
}

// Controls that reach out of their dialog are cut at its edge; a settings page wider than the
// navigator's page area is cut at the navigator's edge.
std::vector<std::string> CheckGeometry(const RcTables& tables)
{
    std::vector<std::string> out;
    int pageAreaWidth = 0, navigatorWidth = 0;
    for (int d = 0; d < tables.dialogCount; ++d) {
        const RcDialog& dialog = tables.dialogs[d];
        if (dialog.id != kNavigatorTemplate)
            continue;
        navigatorWidth = dialog.cx;
        for (int i = 0; i < dialog.controlCount; ++i)
            if (dialog.controls[i].id == kNavigatorPageArea)
                pageAreaWidth = dialog.controls[i].cx;
    }
    for (int d = 0; d < tables.dialogCount; ++d) {
        const RcDialog& dialog = tables.dialogs[d];
        for (int i = 0; i < dialog.controlCount; ++i) {
            const RcControl& c = dialog.controls[i];
            const bool combo = c.className && strcasecmp(c.className, "ComboBox") == 0; // cy is the list's
            if (c.x < 0 || c.y < 0 || c.x + c.cx > dialog.cx || (!combo && c.y + c.cy > dialog.cy)) {
                std::ostringstream m;
                m << "dialog " << dialog.id << " (" << dialog.cx << "x" << dialog.cy << " dlu) control " << c.id << " at "
                  << c.x << "," << c.y << " " << c.cx << "x" << c.cy << " reaches out of it";
                out.push_back(m.str());
            }
        }
        const bool page = (dialog.style & kDsControl) && (dialog.style & kWsChild);
        if (page && pageAreaWidth > 0 && dialog.cx < navigatorWidth && dialog.cx > pageAreaWidth) {
            std::ostringstream m;
            m << "settings page " << dialog.id << " is " << dialog.cx << " dlu wide, the navigator's page area "
              << pageAreaWidth;
            out.push_back(m.str());
        }
    }
    return out;
}

TEST(TemplateTextFit, EveryControlLiesInsideItsDialogAndEveryPageInsideTheNavigator)
{
    const std::vector<std::string> faults = CheckGeometry(VimcoProgramResources());
    std::ostringstream report;
    for (const std::string& f : faults)
        report << f << "\n";
    EXPECT_TRUE(faults.empty()) << report.str();
}

TEST(TemplateTextFit, EveryPageFitsTheAreaItShowsInOrScrolls)
{
    const std::vector<std::string> faults = CheckPageHeights(VimcoProgramResources());
    std::ostringstream report;
    for (const std::string& f : faults)
        report << f << "\n";
    EXPECT_TRUE(faults.empty()) << report.str();
}

TEST(TemplateTextFit, EveryShippedTemplateTextFitsItsControl)
{
    // The program's own templates are the only ones shipped: language libraries carry strings.
    const RcTables& tables = VimcoProgramResources();
    ASSERT_GT(tables.dialogCount, 40);
    const std::vector<Misfit> misfits = CheckTables(tables);
    std::ostringstream report;
    for (const Misfit& m : misfits)
        report << m.where << " \"" << m.text << "\" in the " << m.look << ": needs " << m.needWidth << "x"
               << m.needHeight << " px, has " << m.haveWidth << "x" << m.haveHeight << "\n";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:\n" << report.str();
}

TEST(TemplateTextFit, MeasuresDescendersAndMarginsOfEachKind)
{
    // A caption 10 dialog units high in the pages' font holds the caption font with its
    // descenders; one a unit lower does not. A push button too narrow for its bold text fails.
    struct Case
    {
        const char* name;
        const char* className;
        unsigned style;
        const char* text;
        int cx, cy;
        bool fits;
    };
    const Case cases[] = {
        {"caption", "Static", 0, "Day/Night", 130, 10, true},
        {"caption one unit too low", "Static", 0, "Day/Night", 130, 9, false},
        {"caption too narrow for its line", "Static", 0, "Select", 34, 10, false},
        {"push button", "Button", 0, "Restore Mode Defaults", 110, 16, true},
        {"push button too narrow", "Button", 0, "Restore Mode Defaults", 80, 16, false},
        {"caption set at run time, too low", "Static", 0, "", 130, 9, false},
        {"caption set at run time", "Static", 0, "", 130, 10, true},
        {"check box", "Button", kBsAutoCheck, "On", 40, 14, true},
        {"group box", "Button", kBsGroupBox, "Synchronization", 120, 40, true},
    };
    for (const Case& c : cases) {
        RcControl control{c.className, c.text, 1000, c.style, 0, 4, 4, c.cx, c.cy};
        RcDialog dialog{1, kDsControl | kWsChild, 0, 0, 0, 200, 200, "", "MS Sans Serif", 8, 400, 0, nullptr, nullptr,
                        &control, 1};
        RcTables tables{};
        tables.dialogs = &dialog;
        tables.dialogCount = 1;
        EXPECT_EQ(CheckTables(tables).empty(), c.fits) << c.name;
    }
}

} // namespace
