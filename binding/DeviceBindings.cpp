/*
 * Fills the device registry with what the camera families supply, and sets the step that ties a
 * device side's dome adapter to that side's image.
 */
#include "binding/DeviceBindings.h"

#include "adapters/DomeAdapter.h"
#include "binding/calyx/CalyxTransfers.h"
#include "binding/fixed/CameraBinding.h"
#include "binding/fixed/CameraTransfers.h"
#include "binding/tarn/TarnBinding.h"
#include "binding/zephra/DomeBinding.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"

namespace {

// The dome's alarm events land in the online dome block.
void attachToSide(CDeviceSide& side)
{
    if (CDomeAdapter* dome = side.Session().GetDomeAdapter()) {
        auto sink = std::make_shared<CDomeImageEventSink>(side.Image());
        // The adapter gets only a raw pointer, so the sink is handed to the side to keep it alive
        // after this function returns, and teardown takes the pointer back.
        dome->SetEventSink(sink.get());
        side.OnTeardown([dome] { dome->SetEventSink(nullptr); });
        side.Keep(sink);
    }
}

} // namespace

void RegisterDeviceBindings(CDeviceRegistry& registry)
{
    RegisterFixedCameraBinding(registry);
    RegisterFixedCameraTransfers(registry);
    RegisterZephraBinding(registry);
    RegisterCalyxBinding(registry);
    RegisterTarnBinding(registry);
    registry.SetSideAttachment(attachToSide);
}
