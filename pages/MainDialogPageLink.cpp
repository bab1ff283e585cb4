/*
 * Holds one program-wide link pointer, null until set, not owned.
 */
#include "pages/MainDialogPageLink.h"

namespace {
IMainDialogPageLink* g_link = nullptr;
}

void SetMainDialogPageLink(IMainDialogPageLink* link) { g_link = link; }

IMainDialogPageLink* MainDialogPageLink() { return g_link; }
