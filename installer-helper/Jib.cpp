// The exports of the installer helper library. Dialog helpers act on windows of our window layer;
// system queries go through the platform layer; where this system has no counterpart (INF files,
// the shell's association notice, the Windows 98 edition) the export says so plainly.
#include "installer-helper/Jib.h"

#include "installer-helper/DirectXVersion.h"

#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/res/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"

#include <sys/stat.h>
#include <sys/utsname.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define JIB_X86 1
#endif

const RcTables& JibResources();

namespace jib {

const ExportEntry kExports[23] = {
    {1, "_Jib__CPU_Speed"},
    {2, "_Jib__CheckDlgButton"},
    {3, "_Jib__CreateProcess"},
    {4, "_Jib__DetQuotient"},
    {5, "_Jib__EnableWindow"},
    {6, "_Jib__GetACP"},
    {7, "_Jib__GetDXVersion"},
    {8, "_Jib__GetRGB"},
    {9, "_Jib__GetSysColorCW"},
    {10, "_Jib__GetWindowOrigin"},
    {11, "_Jib__InfCopy"},
    {12, "_Jib__InfInstall"},
    {13, "_Jib__IsOS98FirstEdition"},
    {14, "_Jib__LoadSdBitmap"},
    {15, "_Jib__MMX_Supported"},
    {16, "_Jib__SHChangeNotify_ASSOCCHANGED"},
    {17, "_Jib__SetFocus"},
    {18, "_Jib__ShowWindow"},
    {19, "_Jib__Sleep"},
    {20, "_Jib__SubclassFunc"},
    {21, "_Jib__SubclassWindow"},
    {22, "_Jib__UnSubclassWindow"},
    {23, "_Jib__UsbControllersPresent"},
};

bool DetQuotient(std::int32_t a, std::int32_t b, std::int32_t digits, Quotient& out)
{
    out = Quotient{};
    if (b == 0)
        return false;
    // C++ division truncates toward zero and the remainder takes the sign of a, as the decimal
    // part must; 64 bits hold INT32_MIN / -1.
    const std::int64_t q = std::int64_t(a) / b;
    std::int64_t r = std::int64_t(a) % b;
    auto clamp = [](__int128 v) {
        return std::int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    };
    out.integerPart = clamp(q);
    if (digits <= 0 || r == 0)
        return true;
    // Each step moves one digit into the result; past the 32-bit range the part saturates.
    __int128 decimal = 0;
    for (std::int32_t i = 0; i < digits; ++i) {
        r *= 10;
        decimal = decimal * 10 + r / b;
        r %= b;
        if (decimal > INT32_MAX || decimal < INT32_MIN)
            break;
    }
    out.decimalPart = clamp(decimal);
    return true;
}

LONG PackWindowOrigin(int left, int top)
{
    return LONG((std::uint32_t(left) << 16) | (std::uint32_t(top) & 0xFFFF));
}

std::int64_t CpuMhzFromCounts(std::uint64_t t0, std::uint64_t t1, std::int64_t elapsedMicros)
{
    if (elapsedMicros <= 0)
        return 0;
    return std::int64_t((t1 - t0) / std::uint64_t(elapsedMicros));
}

bool IsWindows98FirstEdition(DWORD major, DWORD minor, const char* servicePack)
{
    return major == 4 && minor == 10 && servicePack && std::strcmp(servicePack, "A") == 0;
}

std::vector<std::string> SplitCommandLine(const char* commandLine)
{
    std::vector<std::string> words;
    if (!commandLine)
        return words;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char* p = commandLine; *p; ++p) {
        const char c = *p;
        if (c == '\\' && p[1] == '"') {
            word += '"';
            inWord = true;
            ++p;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        words.push_back(word);
    return words;
}

namespace {

// What the original kept in globals set by its entry point: the window colour and its brush, the
// module, and (one per window, so that two subclassed windows never share one) the saved window
// procedures. Bitmaps the library loaded for a static control are freed when the control gives
// them back or the library is unloaded.
struct LibraryState
{
    std::recursive_mutex mutex;
    COLORREF windowColour = 0xFFFFFF;
    HBRUSH brush = nullptr;
    HINSTANCE module = nullptr;
    std::map<HWND, WNDPROC> saved;
    std::set<HBITMAP> bitmaps;

    LibraryState()
    {
        const COLORREF c = GetSysColor(COLOR_WINDOW);
        windowColour = c ? c : 0xFFFFFF;
        CBrush b;
        b.CreateSolidBrush(windowColour);
        brush = static_cast<HBRUSH>(b.Detach());
        module = CreateResourceModule(&JibResources(), "Jib");
    }
    ~LibraryState()
    {
        for (HBITMAP bitmap : bitmaps)
            ::DeleteObject(bitmap);
        ::DeleteObject(brush);
        DestroyResourceModule(module);
    }
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

HWND ItemOf(HWND window, int id)
{
    if (!window || !IsWindow(window))
        return nullptr;
    HWND item = GetDlgItem(window, id);
    return item && IsWindow(item) ? item : nullptr;
}

} // namespace

} // namespace jib

using namespace jib;

extern "C" {

std::int64_t _Jib__CPU_Speed()
{
#ifdef JIB_X86
    // The counter runs at the processor's nominal clock; the real time between the readings is
    // measured, so a shorter or longer sleep does not skew the figure.
    ::Sleep(10);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t t0 = __rdtsc();
    ::Sleep(500);
    const std::uint64_t t1 = __rdtsc();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    return CpuMhzFromCounts(t0, t1, micros);
#else
    return 0; // no time-stamp counter that user code may read: the speed is unknown
#endif
}

int _Jib__CheckDlgButton(HWND window, int id, int flag)
{
    HWND item = ItemOf(window, id);
    if (!item)
        return 0;
    SendMessage(item, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
    return 1;
}

int _Jib__CreateProcess(const char* commandLine, const char* workingDirectory)
{
    const std::vector<std::string> argv = SplitCommandLine(commandLine);
    if (argv.empty())
        return 0;
    DWORD error = 0;
    return platform::StartDetachedProcess(argv, workingDirectory ? workingDirectory : "", &error) ? 1 : 0;
}

int _Jib__DetQuotient(std::int32_t a, std::int32_t b, std::int32_t digits, std::int32_t* integerPart, std::int32_t* decimalPart)
{
    Quotient q;
    const bool ok = DetQuotient(a, b, digits, q);
    if (integerPart)
        *integerPart = q.integerPart;
    if (decimalPart)
        *decimalPart = q.decimalPart;
    return ok ? 1 : 0;
}

int _Jib__EnableWindow(HWND window, int id, int enable)
{
    HWND item = ItemOf(window, id);
    return item ? EnableWindow(item, enable ? TRUE : FALSE) : 0;
}

UINT _Jib__GetACP() { return platform::AnsiCodePage(); }

int _Jib__GetDXVersion(DWORD* packedVersion)
{
    DWORD packed = 0;
    char text[10];
    const HRESULT hr = QueryDirectXVersion(&packed, text, int(sizeof text));
    if (packedVersion)
        *packedVersion = hr == S_OK ? packed : 0;
    return hr == S_OK ? 1 : 0;
}

DWORD _Jib__GetRGB(int red, int green, int blue)
{
    return DWORD(red & 0xFF) | (DWORD(green & 0xFF) << 8) | (DWORD(blue & 0xFF) << 16);
}

DWORD _Jib__GetSysColorCW() { return GetSysColor(COLOR_WINDOW); }

LONG _Jib__GetWindowOrigin(HWND window)
{
    if (!window || !IsWindow(window))
        return 0;
    RECT r{};
    if (!GetWindowRect(window, &r))
        return 0;
    return PackWindowOrigin(r.left, r.top);
}

// INF files describe Windows driver and file installations; this system installs neither
// through them (the USB box needs no driver here), so both calls refuse with "not supported".
int _Jib__InfCopy(const char* infPath, std::int32_t* error)
{
    struct stat st{};
    if (error)
        *error = (!infPath || stat(infPath, &st) != 0) ? std::int32_t(ERROR_FILE_NOT_FOUND) : kErrorNotSupported;
    return 0;
}

int _Jib__InfInstall(const char* infPath, const char* infClass, const char* sectionName, HWND window, std::int32_t* error)
{
    struct stat st{};
    if (error) {
        if (!infPath || stat(infPath, &st) != 0)
            *error = std::int32_t(ERROR_FILE_NOT_FOUND);
        else if (!sectionName || !*sectionName)
            *error = kErrorInvalidParameter;
        else
            *error = kErrorNotSupported;
    }
    return 0;
}

int _Jib__IsOS98FirstEdition()
{
    // This system reports its own version; it is never Windows 98.
    utsname u{};
    if (uname(&u) != 0)
        return 0;
    unsigned major = 0, minor = 0;
    std::sscanf(u.release, "%u.%u", &major, &minor);
    return IsWindows98FirstEdition(major, minor, "") ? 1 : 0;
}

LRESULT _Jib__LoadSdBitmap(HWND window, int id, int bitmapId)
{
    LibraryState& s = State();
    std::lock_guard lock(s.mutex);
    HBITMAP bitmap = LoadBitmap(s.module, UINT(bitmapId) & 0xFFFF);
    if (!bitmap)
        bitmap = LoadBitmap(s.module, 103);
    HWND item = window && IsWindow(window) ? GetDlgItem(window, id) : nullptr;
    if (!item) {
        ::DeleteObject(bitmap);
        return 0;
    }
    s.bitmaps.insert(bitmap);
    const LRESULT previous = SendMessage(item, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
    // A picture of ours that the control gives back is no longer shown anywhere.
    auto it = s.bitmaps.find(reinterpret_cast<HBITMAP>(previous));
    if (previous && it != s.bitmaps.end()) {
        ::DeleteObject(*it);
        s.bitmaps.erase(it);
    }
    return previous;
}

int _Jib__MMX_Supported()
{
#ifdef JIB_X86
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    return (edx >> 23) & 1 ? 1 : 0;
#else
    return 0;
#endif
}

// The desktops of this system watch their association files themselves; there is nobody to tell.
void _Jib__SHChangeNotify_ASSOCCHANGED() {}

LRESULT _Jib__SetFocus(HWND window, int id)
{
    HWND item = ItemOf(window, id);
    return item ? LRESULT(SetFocus(item)) : 0;
}

int _Jib__ShowWindow(HWND window, int id, int flag)
{
    HWND item = ItemOf(window, id);
    return item ? ShowWindow(item, flag ? SW_SHOW : SW_HIDE) : 0;
}

int _Jib__Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds);
    return 0;
}

LRESULT _Jib__SubclassFunc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LibraryState& s = State();
    WNDPROC saved = nullptr;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.saved.find(window);
        if (it != s.saved.end())
            saved = it->second;
    }
    if (message == WM_CTLCOLORSTATIC) {
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)))
            dc->SetBkColor(s.windowColour);
        return LRESULT(s.brush);
    }
    const LRESULT result = saved ? CallWindowProc(saved, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        std::lock_guard lock(s.mutex);
        s.saved.erase(window);
    }
    return result;
}

LONG_PTR _Jib__SubclassWindow(HWND window)
{
    if (!window || !IsWindow(window))
        return 0;
    LibraryState& s = State();
    std::lock_guard lock(s.mutex);
    // Subclassing a window twice would save this library's own procedure and call itself forever.
    auto it = s.saved.find(window);
    if (it != s.saved.end())
        return LONG_PTR(it->second);
    const LONG_PTR previous = SetWindowLongPtr(window, GWL_WNDPROC, LONG_PTR(&_Jib__SubclassFunc));
    if (previous)
        s.saved[window] = reinterpret_cast<WNDPROC>(previous);
    return previous;
}

LONG_PTR _Jib__UnSubclassWindow(HWND window, LONG_PTR procedure)
{
    if (!window || !IsWindow(window))
        return 0;
    LibraryState& s = State();
    std::lock_guard lock(s.mutex);
    const LONG_PTR previous = SetWindowLongPtr(window, GWL_WNDPROC, procedure);
    if (previous)
        s.saved.erase(window);
    return previous;
}

int _Jib__UsbControllersPresent(std::int32_t* error)
{
    DWORD e = 0;
    const BOOL present = platform::UsbHostControllerPresent("/sys", &e);
    if (error)
        *error = std::int32_t(e);
    return present ? 1 : 0;
}

} // extern "C"
