/*
 * Disables dependent controls when a feature read fails; without a session or with a busy device,
 * the feature counts as present.
 */
#include "pages/dome/DomePage.h"

bool CDomePage::Probe(bool (CConfigImage::*probe)(), std::initializer_list<UINT> controls)
{
    if (!Online() || !Session() || DeviceBusy())
        return true;
    const bool present = (Image().*probe)();
    if (!present)
        for (UINT id : controls)
            EnableControl(id, false);
    return present;
}
