// Points, sizes, rectangles and colours shared by the window and drawing layers (the drawing
// layer defines them), plus the packing of coordinates into message parameters.
#pragma once

#include "platform/gdi/GdiTypes.h"

inline constexpr LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(DWORD(WORD(lo) | (DWORD(WORD(hi)) << 16))); }
inline constexpr WPARAM MAKEWPARAM(int lo, int hi) { return WPARAM(DWORD(WORD(lo) | (DWORD(WORD(hi)) << 16))); }
inline constexpr LRESULT MAKELRESULT(int lo, int hi) { return LRESULT(MAKELPARAM(lo, hi)); }
// Mouse coordinates are signed 16-bit halves of lParam.
inline constexpr int GET_X_LPARAM(LPARAM l) { return int(short(LOWORD(DWORD_PTR(l)))); }
inline constexpr int GET_Y_LPARAM(LPARAM l) { return int(short(HIWORD(DWORD_PTR(l)))); }
inline CPoint PointFromLParam(LPARAM l) { return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)); }
