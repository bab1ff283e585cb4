/*
 * Puts the session, its image host, the configuration image and four family adapters together as
 * one heap object, wires them to each other and registers the bindings. Callers hold it through an
 * opaque pointer and get plain pointers into it, which are valid only until it is torn down.
 */
#include "app/shell/DeviceSideBuild.h"

#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/DomeAdapter.h"
#include "adapters/GenericAdapter.h"
#include "adapters/TarnAdapter.h"
#include "binding/calyx/CalyxTransfers.h"
#include "binding/fixed/CameraBinding.h"
#include "binding/fixed/CameraTransfers.h"
#include "binding/tarn/TarnBinding.h"
#include "binding/zephra/DomeBinding.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"
#include "session/WorkerThread.h"

// The order of the members matters: host and image take the session's address, so the session is
// built first and destroyed last.
struct ShellDeviceSide
{
    CDeviceSession session;
    CSessionImageHost host{session};
    CConfigImage image{&session};
};

ShellDeviceSidePtr BuildDeviceSide()
{
    ShellDeviceSidePtr side(new ShellDeviceSide);
    CDeviceSession& s = side->session;
    CMessageQueue* queue = s.GetMessageQueue();
    auto dome = std::make_unique<CDomeAdapter>(queue);
    auto camera = std::make_unique<CCameraAdapter>(queue);
    auto tarn = std::make_unique<CTarnAdapter>(queue, &s);
    auto calyx = std::make_unique<CCalyxAdapter>(queue, &s);
    side->image.SetHost(&side->host);
    // The image gets plain pointers while the local unique_ptrs still hold the adapters; the moves
    // below hand ownership to the session.
    side->image.SetAdapters(s.GetGenericAdapter(), dome.get(), camera.get(), tarn.get(), calyx.get());
    s.SetFamilyAdapter(CDeviceSession::kFamilyDome, std::move(dome));
    s.SetFamilyAdapter(CDeviceSession::kFamilyCamera, std::move(camera));
    s.SetFamilyAdapter(CDeviceSession::kFamilyTarn, std::move(tarn));
    s.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, std::move(calyx));
    RegisterFixedCameraBinding();
    RegisterFixedCameraTransfers();
    RegisterZephraBinding();
    RegisterCalyxBinding();
    RegisterTarnBinding();
    return side;
}

CDeviceSession* SessionOf(ShellDeviceSide& side) { return &side.session; }
CConfigImage* ImageOf(ShellDeviceSide& side) { return &side.image; }
// The caller owns the returned worker, which must be finished before TearDownDeviceSide because it
// was given addresses inside side.
CWorkerThread* NewWorker(ShellDeviceSide& side) { return new CWorkerThread(&side.session, &side.image); }

void TearDownDeviceSide(ShellDeviceSidePtr side) { side.reset(); }

void ShellDeviceSideDeleter::operator()(ShellDeviceSide* side) const { delete side; }
