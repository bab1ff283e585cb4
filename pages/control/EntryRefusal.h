// How the control dialogs refuse a typed number the device cannot take: the range beside the box
// and the same line in the status log, so that the user learns what it takes.
#pragma once

#include "platform/CString.h"

class CEditWrapper;
class IPageSession;

void RefuseEntryWithRange(CEditWrapper& box, IPageSession* session, const CString& rangeText);
