// The locale's character set as a code page number, read without touching the process's locale
// (a library loaded into another program must not change it).
#include "../SystemInfo.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace platform {

UINT AnsiCodePage()
{
    locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (!loc)
        loc = newlocale(LC_CTYPE_MASK, "C", locale_t(0));
    if (!loc)
        return 0;
    const char* set = nl_langinfo_l(CODESET, loc);
    UINT page = 0;
    if (set) {
        if (!strcasecmp(set, "UTF-8") || !strcasecmp(set, "utf8"))
            page = 65001;
        else if (!strcasecmp(set, "ANSI_X3.4-1968") || !strcasecmp(set, "ASCII") || !strcasecmp(set, "US-ASCII"))
            page = 20127;
        else if (!strncasecmp(set, "CP", 2) && std::atoi(set + 2) > 0)
            page = UINT(std::atoi(set + 2));
        else if (!strncasecmp(set, "ISO-8859-", 9) && std::atoi(set + 9) > 0)
            page = 28590 + UINT(std::atoi(set + 9));
        else if (!strcasecmp(set, "KOI8-R"))
            page = 20866;
        else if (!strcasecmp(set, "EUC-JP"))
            page = 20932;
        else if (!strcasecmp(set, "GB2312"))
            page = 936;
        else if (!strcasecmp(set, "BIG5"))
            page = 950;
    }
    freelocale(loc);
    return page;
}

} // namespace platform
