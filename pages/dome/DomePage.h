// The base of the Zephra dome's pages: the engine page on the dome policy, and the model probes.
#pragma once

#include "pages/dome/DomePolicy.h"

#include <initializer_list>

class CDomePage : public CSettingsPage
{
public:
    CDomePage(CWnd* parent, const std::string& name, int resourceId, const CDomePolicy& policy = CDomePolicy::Instance())
        : CSettingsPage(parent, name, resourceId, policy)
    {
    }

protected:
    // A model probe (online only; call after the base's OnInitDialog): a read of one register
    // that the dome answers only when it has the feature. When the read fails, the value controls
    // that depend on it are disabled, with no message; the Select boxes stay as they are. Returns
    // whether the feature is there (true offline: the probe reads nothing there).
    bool Probe(bool (CConfigImage::*probe)(), std::initializer_list<UINT> controls);
};
