// The installer helper library: the 23 functions the installer's setup scripts call by their
// plain names. Every buffer and handle passed in stays the caller's.
#pragma once

#include "platform/Types.h"
#include "platform/win/WinDefs.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {

std::int64_t _Jib__CPU_Speed();
int _Jib__CheckDlgButton(HWND window, int id, int flag);
int _Jib__CreateProcess(const char* commandLine, const char* workingDirectory);
int _Jib__DetQuotient(std::int32_t a, std::int32_t b, std::int32_t digits, std::int32_t* integerPart, std::int32_t* decimalPart);
int _Jib__EnableWindow(HWND window, int id, int enable);
UINT _Jib__GetACP();
int _Jib__GetDXVersion(DWORD* packedVersion);
DWORD _Jib__GetRGB(int red, int green, int blue);
DWORD _Jib__GetSysColorCW();
LONG _Jib__GetWindowOrigin(HWND window);
int _Jib__InfCopy(const char* infPath, std::int32_t* error);
int _Jib__InfInstall(const char* infPath, const char* infClass, const char* sectionName, HWND window, std::int32_t* error);
int _Jib__IsOS98FirstEdition();
LRESULT _Jib__LoadSdBitmap(HWND window, int id, int bitmapId);
int _Jib__MMX_Supported();
void _Jib__SHChangeNotify_ASSOCCHANGED();
LRESULT _Jib__SetFocus(HWND window, int id);
int _Jib__ShowWindow(HWND window, int id, int flag);
int _Jib__Sleep(DWORD milliseconds);
LRESULT _Jib__SubclassFunc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR _Jib__SubclassWindow(HWND window);
LONG_PTR _Jib__UnSubclassWindow(HWND window, LONG_PTR procedure);
int _Jib__UsbControllersPresent(std::int32_t* error);

} // extern "C"

namespace jib {

// The exports with the ordinals the installer's scripts were written against.
struct ExportEntry
{
    int ordinal;
    const char* name;
};
extern const ExportEntry kExports[23];

// Error codes of the helpers where Linux has no counterpart or the input is refused.
constexpr std::int32_t kErrorNotSupported = 50; // ERROR_NOT_SUPPORTED
constexpr std::int32_t kErrorInvalidParameter = 87; // ERROR_INVALID_PARAMETER

// Pure parts of the exports, so they can be checked without a window or a processor counter.
struct Quotient
{
    std::int32_t integerPart = 0;
    std::int32_t decimalPart = 0;
};
// a / b split into its integer part and `digits` decimal digits, both truncated toward zero and
// computed in integers; false (both parts 0) for b == 0.
bool DetQuotient(std::int32_t a, std::int32_t b, std::int32_t digits, Quotient& out);
// left << 16 combined with the low 16 bits of top.
LONG PackWindowOrigin(int left, int top);
// Processor clock in MHz from two counter readings elapsedMicros apart; the counter may wrap.
std::int64_t CpuMhzFromCounts(std::uint64_t t0, std::uint64_t t1, std::int64_t elapsedMicros);
bool IsWindows98FirstEdition(DWORD major, DWORD minor, const char* servicePack);
// A command line taken apart into program and arguments: blanks separate words, double quotes
// group (a blank inside them belongs to the word), \" is a quote. Empty for an empty line or an
// unterminated quote.
std::vector<std::string> SplitCommandLine(const char* commandLine);

} // namespace jib
