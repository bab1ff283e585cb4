// What the Tarn service-pack flow asks of the user: the confirmation of a stored service-pack
// folder, the choice of another folder and the choice of the sub-components to upload. The shell
// implements it with its dialogs and hands it to the device command facade; without one the flow
// cannot ask and ends without touching the device.
#pragma once

#include "platform/CString.h"

class IServicePackQuestions
{
public:
    virtual ~IServicePackQuestions() = default;
    // The firmware confirmation dialog for a Tarn type ("Continue to upload firmware using the
    // Service Pack: %s ?"): true for Yes.
    virtual bool ConfirmServicePack(const CString& folder, int deviceType) = 0;
    // The service-pack folder selection: true with the chosen folder when left with OK.
    virtual bool ChooseServicePackFolder(CString& folder) = 0;
    // The sub-component selection over the configuration image's service-pack tables (it sets
    // their selected flags): true when left with OK.
    virtual bool ChooseServicePackComponents() = 0;
};
