// Basic Win32-shaped types used throughout the program. WPARAM and LPARAM are pointer-sized so
// pointers and item data survive a round trip through a message.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

inline constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return WORD(lo | (WORD(hi) << 8)); }
inline constexpr BYTE LOBYTE(WORD w) { return BYTE(w & 0xFF); }
inline constexpr BYTE HIBYTE(WORD w) { return BYTE((w >> 8) & 0xFF); }
inline constexpr WORD LOWORD(DWORD_PTR d) { return WORD(d & 0xFFFF); }
inline constexpr WORD HIWORD(DWORD_PTR d) { return WORD((d >> 16) & 0xFFFF); }
