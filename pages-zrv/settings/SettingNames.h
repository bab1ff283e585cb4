// Free routines of the settings module: dotted setting names and their paths, sets of names, a
// few text conversions, system error texts and the device-name lister.
#pragma once

#include "platform/Bstr.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <cstdarg>
#include <list>
#include <set>
#include <string>

// A sorted set of names without duplicates, ordered by plain text comparison.
using ZRV_NameSet = std::set<CString>;

namespace ZRV {

// The longest name the settings text can carry.
constexpr int kMaxNameLength = 511;

// Components of ASCII letters, digits, "_" and "-" joined by single dots; 1 to 511 characters.
BOOL IsValidName(const CString& name);
CString FirstComponent(const CString& name);
CString RestAfterFirst(const CString& name);
CString ParentPath(const CString& name);
int ComponentCount(const CString& name);
// The part of name after "base."; empty when name is base itself or lies elsewhere.
CString RelativePath(const CString& base, const CString& name);
BOOL IsAncestorOrSelf(const CString& a, const CString& b);
int ComparePaths(const CString& a, const CString& b);

ZRV_NameSet& AddAll(ZRV_NameSet& set, const ZRV_NameSet& other);
ZRV_NameSet& RemoveAll(ZRV_NameSet& set, const ZRV_NameSet& other);
int CountCommon(const ZRV_NameSet& set, const ZRV_NameSet& other);
ZRV_NameSet FirstComponents(const ZRV_NameSet& set);
ZRV_NameSet SelectUnder(const ZRV_NameSet& set, const ZRV_NameSet& prefixes);
ZRV_NameSet Intersection(const ZRV_NameSet& a, const ZRV_NameSet& b);
ZRV_NameSet SymmetricDifference(const ZRV_NameSet& a, const ZRV_NameSet& b);
// Names in which pattern occurs; with wholeComponents the match must begin and end at component
// boundaries (a leading or trailing dot in the pattern lifts that side's rule).
ZRV_NameSet FilterNames(const ZRV_NameSet& set, const CString& pattern, BOOL wholeComponents, BOOL caseSensitive);

CString Left(const CString& text, int count);
CString Right(const CString& text, int count);
CString ToLower(const CString& text);
CString ToUpper(const CString& text);
CString Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
CString FormatV(const char* format, va_list args);

// The UTF-8 text as a new BSTR (UTF-16) that the caller frees with SysFreeString.
BSTR ToBSTR(const CString& text);
CString FromBSTR(BSTR text);

// The system's text for an error code, with "\n" and extra appended when extra is not empty;
// empty when the system has no text for the code.
CString SystemErrorText(DWORD code, const CString& extra);

// Device names (all of them for a null deviceName) that hold include and not exclude; without
// caseSensitive the names and filters are compared, and the names returned, in upper case.
BOOL ListDosDevices(std::list<CString>& out, const char* deviceName, const char* include, const char* exclude,
                    BOOL caseSensitive);

} // namespace ZRV
