#pragma once

#include "session/ConfigImage.h"

namespace testsupport {

// A configuration image's owner with no device, no worker and no main dialog: what reading and
// writing configuration files needs, and a record of the image's "modified" reports.
class OfflineImageHost : public CConfigImage::Host
{
public:
    explicit OfflineImageHost(const char* productName = "Test") : productName(productName) {}

    bool IsWorkerBusy() override { return false; }
    bool HasConfigTable() override { return true; }
    void FindModel(bool) override {}
    bool GetProductName(CString& out, bool) override
    {
        out = productName;
        return true;
    }
    void SetOfflineModified(bool modified) override { offlineModified = modified; }
    bool Reconnect(bool) override { return true; }
    bool IsOnlineView() override { return false; }
    bool IsQuarnVantor(bool) override { return false; }
    bool IsRux5085Family(bool) override { return false; }
    bool IsKweEncoder(bool) override { return false; }
    bool IsMainDialogReady() override { return false; }

    CString productName;
    bool offlineModified = true;
};

} // namespace testsupport
