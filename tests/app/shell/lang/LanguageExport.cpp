// The entry point by which the program finds a language library's tables.
#include "platform/res/ResourceTable.h"

const RcTables& VimcoLanguageTables();

extern "C" __attribute__((visibility("default"))) const RcTables* VimcoLanguageResources()
{
    return &VimcoLanguageTables();
}
