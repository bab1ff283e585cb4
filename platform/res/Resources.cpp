/*
 * Holds the resource modules and answers lookups by id and type. CreateResourceModule indexes the
 * generated tables in maps, and the loaders either ask one given module or walk the chain, where
 * the first module that has the id wins. Pictures stay as file bytes until they are first loaded,
 * and the decoded form is then kept in the module. EnsureProgramResources must have run before a
 * chain search can reach the program's module, so the loaders call it first, before they take the
 * mutex that guards the chain and the module contents.
 */
#include "platform/res/Resources.h"

#include "platform/res/DialogTemplate.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

// What an HINSTANCE points to. Strings are copied in, while files and dialogs stay pointers into
// the generated tables, so those tables must outlive the module.
struct ResourceModule
{
    std::string name;
    std::map<unsigned, CString> strings;
    std::map<unsigned, const RcFile*> bitmapFiles;
    std::map<unsigned, QImage> bitmaps; // added in code, or decoded from the files
    std::map<unsigned, const RcFile*> iconFiles;
    std::map<unsigned, const RcFile*> cursorFiles;
    // Filled on first load. LoadIcon and LoadCursor hand out the raw pointers held here, so such a
    // handle is valid for as long as its module exists.
    std::map<unsigned, std::unique_ptr<GdiIconData>> icons;
    std::map<unsigned, std::unique_ptr<GdiIconData>> cursors;
    std::map<unsigned, const RcDialog*> dialogs;
};

namespace {

// Take this after EnsureProgramResources, not before: the first run of that function locks it
// inside call_once, and a thread that waited there while holding the mutex would deadlock with the
// one doing the setup.
std::recursive_mutex g_mutex;
ResourceModule* g_program = nullptr;
// Null means that no handle was set; the program's module is stored as null too.
ResourceModule* g_resourceHandle = nullptr;   // set by AfxSetResourceHandle
std::vector<ResourceModule*> g_chain;         // pushed modules, front first

// Looks at both the raw files and the finished objects, because a bitmap added in code has no file
// entry. The plain and the group type of icons and cursors give the same answer, and a type
// without a case, such as RT_MENU, is reported as absent.
bool Has(const ResourceModule* m, unsigned id, unsigned type)
{
    switch (type) {
    case RT_STRING: return m->strings.count(id) != 0;
    case RT_BITMAP: return m->bitmaps.count(id) || m->bitmapFiles.count(id);
    case RT_ICON:
    case RT_GROUP_ICON: return m->iconFiles.count(id) != 0 || m->icons.count(id) != 0;
    case RT_CURSOR:
    case RT_GROUP_CURSOR: return m->cursorFiles.count(id) != 0 || m->cursors.count(id) != 0;
    case RT_DIALOG: return m->dialogs.count(id) != 0;
    default: return false;
    }
}

// The search order: the resource handle, the pushed modules, the program's module.
std::vector<ResourceModule*> Chain()
{
    // A module can be both the resource handle and a pushed one; it keeps its first place. With
    // handle A, pushed modules B and A, and program P, the order is A, B, P.
    std::vector<ResourceModule*> out;
    auto add = [&](ResourceModule* m) {
        if (m && std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    };
    add(g_resourceHandle);
    for (auto* m : g_chain)
        add(m);
    add(g_program);
    return out;
}

// The caller must hold g_mutex, both for the walk and for as long as it uses the contents of the
// module returned.
ResourceModule* Find(unsigned id, unsigned type)
{
    for (auto* m : Chain())
        if (Has(m, id, type))
            return m;
    return nullptr;
}

// Installed as CString's string-id lookup and also used by LoadStringInto. An unknown id leaves
// out untouched.
bool StringLookup(UINT id, CString& out)
{
    std::lock_guard lock(g_mutex);
    ResourceModule* m = Find(id, RT_STRING);
    if (!m)
        return false;
    out = m->strings[id];
    return true;
}

// Gives a null image for a missing or empty file as well as for bytes that Qt cannot read; callers
// test isNull.
QImage DecodeImage(const RcFile* f)
{
    QImage img;
    if (f && f->data && f->size)
        img.loadFromData(f->data, int(f->size));
    return img;
}

// A cursor file is an icon file with hot spots in place of planes and bit count; Qt reads the
// icon form, so the header is rewritten for decoding.
QImage DecodeCursor(const RcFile* f, int& hotX, int& hotY)
{
    // 22 bytes are the 6-byte file header plus the first 16-byte directory entry, the part read
    // and rewritten below. A shorter file leaves the hot spot as the caller had it.
    if (!f || f->size < 22)
        return QImage();
    // The table's bytes are constant, so the header is changed in a copy.
    std::vector<unsigned char> bytes(f->data, f->data + f->size);
    // Both hot spot values are little-endian 16-bit numbers: bytes 16 and 0 give 16, bytes 4 and 1
    // give 260. They must be read before the same four bytes are overwritten.
    hotX = bytes[10] | (bytes[11] << 8);
    hotY = bytes[12] | (bytes[13] << 8);
    // Type 1 marks an icon file, where a cursor file has 2; then come one plane and 32 bits per
    // pixel in place of the hot spot.
    bytes[2] = 1;
    bytes[10] = 1; bytes[11] = 0;
    bytes[12] = 32; bytes[13] = 0;
    QImage img;
    img.loadFromData(bytes.data(), int(bytes.size()));
    return img;
}

} // namespace

// Needs no lock, because no other thread knows the new module yet. If an id occurs twice in a
// table, the later entry replaces the earlier one. Dialogs are merely indexed here;
// RegisterDialogTemplates is a separate step.
HINSTANCE CreateResourceModule(const RcTables* tables, const char* name)
{
    auto* m = new ResourceModule;
    m->name = name ? name : "";
    if (tables) {
        for (int i = 0; i < tables->stringCount; ++i)
            m->strings[tables->strings[i].id] = CString(tables->strings[i].text);
        for (int i = 0; i < tables->bitmapCount; ++i)
            m->bitmapFiles[tables->bitmaps[i].id] = &tables->bitmaps[i];
        for (int i = 0; i < tables->iconCount; ++i)
            m->iconFiles[tables->icons[i].id] = &tables->icons[i];
        for (int i = 0; i < tables->cursorCount; ++i)
            m->cursorFiles[tables->cursors[i].id] = &tables->cursors[i];
        for (int i = 0; i < tables->dialogCount; ++i)
            m->dialogs[tables->dialogs[i].id] = &tables->dialogs[i];
    }
    return m;
}

void DestroyResourceModule(HINSTANCE module)
{
    // The program's module stays for the whole run, since g_program is the last resort of the
    // searches.
    if (!module || module == g_program)
        return;
    // Taken out of the chain before the delete, so that no later search meets a freed module. Icon
    // and cursor handles loaded from it end with it.
    RemoveResourceModule(module);
    delete module;
}

void AddResourceString(HINSTANCE module, unsigned id, const CString& text)
{
    std::lock_guard lock(g_mutex);
    if (module)
        module->strings[id] = text;
}

// An image added here wins over a bitmap file with the same id, because LoadBitmap looks in this
// map first. It gets the same pixel format as the decoded files.
void AddResourceBitmap(HINSTANCE module, unsigned id, const QImage& image)
{
    std::lock_guard lock(g_mutex);
    if (module)
        module->bitmaps[id] = image.convertToFormat(QImage::Format_RGB32);
}

void PushResourceModule(HINSTANCE module)
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    if (!module)
        return;
    // Removing the module before inserting it makes a repeated push a move to the front: pushing B
    // onto A, B gives B, A without a second entry.
    g_chain.erase(std::remove(g_chain.begin(), g_chain.end(), module), g_chain.end());
    g_chain.insert(g_chain.begin(), module);
}

void RemoveResourceModule(HINSTANCE module)
{
    std::lock_guard lock(g_mutex);
    g_chain.erase(std::remove(g_chain.begin(), g_chain.end(), module), g_chain.end());
    // The resource handle is searched ahead of the pushed modules, so it has to forget the module
    // as well.
    if (g_resourceHandle == module)
        g_resourceHandle = nullptr;
}

// Asks this one module and does not go on to the chain; a null module has nothing.
BOOL HasResource(HINSTANCE module, unsigned id, unsigned type)
{
    std::lock_guard lock(g_mutex);
    return module && Has(module, id, type);
}

void RegisterDialogTemplates(const RcTables& t)
{
    for (int i = 0; i < t.dialogCount; ++i) {
        const RcDialog& d = t.dialogs[i];
        DialogTemplate dt;
        dt.id = d.id;
        dt.style = d.style;
        dt.exStyle = d.exStyle;
        dt.x = d.x;
        dt.y = d.y;
        dt.cx = d.cx;
        dt.cy = d.cy;
        dt.caption = d.caption ? d.caption : "";
        // Without a FONT statement the font members keep the defaults of DialogTemplate.
        if (d.fontName) {
            dt.fontName = d.fontName;
            dt.fontPointSize = d.fontPointSize;
            dt.fontWeight = d.fontWeight;
            dt.fontItalic = d.fontItalic != 0;
        }
        dt.menu = d.menu ? d.menu : "";
        dt.windowClass = d.windowClass ? d.windowClass : "";
        for (int c = 0; c < d.controlCount; ++c) {
            const RcControl& rc = d.controls[c];
            DialogControlTemplate ct;
            ct.className = rc.className;
            ct.text = rc.text ? rc.text : "";
            ct.id = rc.id;
            ct.style = rc.style;
            ct.exStyle = rc.exStyle;
            ct.x = rc.x;
            ct.y = rc.y;
            ct.cx = rc.cx;
            ct.cy = rc.cy;
            dt.controls.push_back(ct);
        }
        RegisterDialogTemplate(dt);
    }
}

void EnsureProgramResources()
{
    static std::once_flag once;
    // Runs once, and other threads wait until it is done. Nothing called in here may lead back to
    // EnsureProgramResources, because call_once would then wait for itself.
    std::call_once(once, [] {
        HINSTANCE program = CreateResourceModule(&VimcoProgramResources(), "Vimco");
        {
            std::lock_guard lock(g_mutex);
            g_program = program;
        }
        RegisterDialogTemplates(VimcoProgramResources());
        InstallFontSubstitutes();
        SetStringTableLookup(&StringLookup);
    });
}

HINSTANCE AfxGetInstanceHandle()
{
    EnsureProgramResources();
    // Read without the lock: g_program is written once, inside the call_once that has finished by
    // now.
    return g_program;
}

HINSTANCE AfxGetResourceHandle()
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    return g_resourceHandle ? g_resourceHandle : (g_chain.empty() ? g_program : g_chain.front());
}

void AfxSetResourceHandle(HINSTANCE module)
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    // Setting the program's module clears the handle instead of putting that module first. Pushed
    // modules therefore keep their precedence: with L pushed, the search is still L, then the
    // program.
    g_resourceHandle = module == g_program ? nullptr : module;
}

HINSTANCE AfxFindResourceHandle(unsigned id, unsigned type)
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    if (ResourceModule* m = Find(id, type))
        return m;
    // When nobody has the resource, the fallback passes over the pushed modules, unlike
    // AfxGetResourceHandle.
    return g_resourceHandle ? g_resourceHandle : g_program;
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferSize)
{
    EnsureProgramResources();
    if (!buffer || bufferSize <= 0)
        return 0;
    // Ends the buffer before the lookup, so an unknown id leaves an empty text.
    buffer[0] = 0;
    CString text;
    {
        std::lock_guard lock(g_mutex);
        // A given module is asked alone; its missing ids are not looked up in the chain.
        ResourceModule* m = module ? (Has(module, id, RT_STRING) ? module : nullptr) : Find(id, RT_STRING);
        if (!m)
            return 0;
        text = m->strings[id];
    }
    // Cut at a character boundary so the buffer never ends in half a UTF-8 sequence.
    int n = std::min(text.GetLength(), bufferSize - 1);
    // Bytes of the form 10xxxxxx continue a character. For "aé" (61 C3 A9) and a buffer of 3, n
    // starts at 2, the byte at 2 is A9, so n drops to 1 and the result is "a". A text that fits
    // whole skips the loop.
    while (n > 0 && n < text.GetLength() && (static_cast<unsigned char>(text.GetAt(n)) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.c_str(), std::size_t(n));
    buffer[n] = 0;
    return n;
}

CString LoadStringText(UINT id)
{
    CString s;
    LoadStringInto(s, id);
    return s;
}

BOOL LoadStringInto(CString& out, UINT id)
{
    EnsureProgramResources();
    // Cleared first, because StringLookup does not touch it for an unknown id.
    out = CString();
    return StringLookup(id, out);
}

HBITMAP LoadBitmap(HINSTANCE module, UINT id)
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    ResourceModule* m = module ? (Has(module, id, RT_BITMAP) ? module : nullptr) : Find(id, RT_BITMAP);
    if (!m)
        return nullptr;
    auto it = m->bitmaps.find(id);
    if (it == m->bitmaps.end()) {
        // The id is known to be in bitmapFiles, since Has found it and bitmaps does not have it. A
        // failed decode is not stored, so the next call tries again.
        QImage img = DecodeImage(m->bitmapFiles[id]);
        if (img.isNull())
            return nullptr;
        it = m->bitmaps.emplace(id, img.convertToFormat(QImage::Format_RGB32)).first;
    }
    return CreateBitmapHandle(it->second);
}

namespace {
// Returns -1 for an id that is no standard cursor. Zero cannot serve for that, because
// Qt::ArrowCursor is 0; callers test for >= 0.
int StandardShape(UINT id)
{
    switch (id) {
    case IDC_ARROW: return Qt::ArrowCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    default: return -1;
    }
}
} // namespace

namespace {
// The standard icons: a 32 x 32 picture of four coloured panes (the platform's own logo).
QImage StandardIconImage()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QColor panes[] = {QColor(220, 60, 40), QColor(60, 170, 60), QColor(40, 100, 210), QColor(240, 190, 30)};
    for (int i = 0; i < 4; ++i) {
        // Panes of 15 pixels start at 0 and 17, which leaves a transparent gap at 15 and 16. Pane
        // 3 covers 17 to 31 both ways and so ends at the image's edge.
        const int x0 = (i % 2) * 17, y0 = (i / 2) * 17;
        for (int y = y0; y < y0 + 15; ++y)
            for (int x = x0; x < x0 + 15; ++x)
                image.setPixelColor(x, y, panes[i]);
    }
    return image;
}
} // namespace

HICON LoadIcon(HINSTANCE module, UINT id)
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    if (!module && (id == IDI_APPLICATION || id == IDI_WINLOGO)) {
        // Guarded by g_mutex, which is held here. The unique_ptr keeps each icon at a fixed
        // address while the map grows, so handles given out earlier stay valid.
        static std::map<UINT, std::unique_ptr<GdiIconData>> standard;
        auto& slot = standard[id];
        if (!slot) {
            slot = std::make_unique<GdiIconData>();
            slot->image = StandardIconImage();
        }
        return slot.get();
    }
    ResourceModule* m = module ? (Has(module, id, RT_ICON) ? module : nullptr) : Find(id, RT_ICON);
    if (!m)
        return nullptr;
    auto& slot = m->icons[id];
    if (!slot) {
        auto icon = std::make_unique<GdiIconData>();
        icon->image = DecodeImage(m->iconFiles[id]).convertToFormat(QImage::Format_ARGB32);
        // Converting a null image gives a null image, so this catches a failed decode. The slot
        // stays empty and a later call decodes again.
        if (icon->image.isNull())
            return nullptr;
        slot = std::move(icon);
    }
    return slot.get();
}

HCURSOR LoadCursor(HINSTANCE module, UINT id)
{
    EnsureProgramResources();
    std::lock_guard lock(g_mutex);
    int shape = StandardShape(id);
    // The standard cursors come before the chain when no module is named; with a module, the same
    // id is looked up in that module.
    if (!module && shape >= 0) {
        static std::map<UINT, std::unique_ptr<GdiIconData>> standard;
        auto& slot = standard[id];
        if (!slot) {
            slot = std::make_unique<GdiIconData>();
            slot->cursor = true;
            slot->standardShape = shape;
        }
        return slot.get();
    }
    ResourceModule* m = module ? (Has(module, id, RT_CURSOR) ? module : nullptr) : Find(id, RT_CURSOR);
    if (!m)
        return nullptr;
    auto& slot = m->cursors[id];
    if (!slot) {
        auto cursor = std::make_unique<GdiIconData>();
        cursor->cursor = true;
        // DecodeCursor writes the hot spot straight into the new cursor through its reference
        // parameters.
        cursor->image = DecodeCursor(m->cursorFiles[id], cursor->hotX, cursor->hotY).convertToFormat(QImage::Format_ARGB32);
        if (cursor->image.isNull())
            cursor->standardShape = Qt::ArrowCursor; // an unreadable cursor file shows the arrow
        // The arrow fallback is stored as well, so an unreadable file is decoded once, where
        // LoadIcon would try again and return null.
        slot = std::move(cursor);
    }
    return slot.get();
}
