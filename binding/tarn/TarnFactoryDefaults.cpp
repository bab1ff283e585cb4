// The Tarn device's own factory-defaults command, as the main dialog's Factory Default button
// sends it.
#include "adapters/RegisterMessage.h"
#include "adapters/TarnAdapter.h"
#include "session/ConfigImage.h"

bool CConfigImage::RestoreTarnFactoryDefaults()
{
    CTarnAdapter* tarn = GetTarnAdapter();
    // The command counts only once the device has answered it.
    return tarn && tarn->SendCommandWait(CTarnAdapter::kRegFactoryDefaults, RegisterGroup::System, RequestType::Command);
}
