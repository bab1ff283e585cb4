/*
 * Maps the language of Qt's default locale to its Windows number; the region plays no part, so
 * German gives 7 for Austria as for Germany.
 */
#include "Library.h"

#include <QLocale>

namespace platform {

int UserPrimaryLanguage()
{
    switch (QLocale().language()) {
    case QLocale::Chinese: return 4;
    case QLocale::Czech: return 5;
    case QLocale::German: return 7;
    case QLocale::English: return 9;
    case QLocale::Spanish: return 10;
    case QLocale::French: return 12;
    case QLocale::Italian: return 16;
    case QLocale::Dutch: return 19;
    case QLocale::Polish: return 21;
    case QLocale::Portuguese: return 22;
    case QLocale::Russian: return 25;
    default: return 0;
    }
}

} // namespace platform
