/*
 * Works out the states of the main window's buttons from a set of inputs, without touching a
 * window. Later assignments override earlier ones, so the order of the rules matters: the general
 * rules come first, then the exceptions for single models.
 */
#include "app/shell/MainButtonRules.h"

namespace {
bool isCameraType(int type) { return type == 2 || type == 8 || type == 9 || type == 10; }
bool isDayNightModel(int type, const CString& model) { return type == 2 && model == "KRM0465"; }
} // namespace

bool IsTarnDeviceType(int t) { return t == 3 || t == 13 || t == 17 || t == 22 || t == 23 || t == 27; }

MainButtonStates ComputeMainButtonStates(const MainButtonInputs& in)
{
    MainButtonStates s;
    const bool settingsOffline = in.pageShown == 2 && !in.onlineView;
    s.configOffline = in.offlineType != 0;
    s.upload = !in.onlineView;
    if (!in.connected || in.bootLoader) {
        s.configOnline = s.cameraControl = s.logs = s.factoryDefault = false;
        s.alarmIndicatorsOff = true;
    } else {
        s.configOnline = s.cameraControl = true;
        s.logs = s.factoryDefault = IsTarnDeviceType(in.onlineType);
    }
    // Saving needs page 2, and an online view of a camera type rules it out even there.
    s.save = in.pageShown == 2 && !(in.onlineView && isCameraType(in.onlineType));
    s.selectAllText = in.selectAllToggle ? 862 : 861;
    s.selectAllShown = settingsOffline;
    s.upload = settingsOffline;
    s.download = !in.bootLoader && !in.uploadPending;
    s.firmware = in.transportCanUploadFirmware && !in.vantorFirstSeries;
    s.printShown = settingsOffline;
    s.vcaShown = in.vcaSwitch && in.connected && (in.onlineType == 3 || in.onlineType == 22) && in.tarnISeriesOrFenn;
    s.debugShown = in.debugSwitch && in.connected;
    s.migrationShown = true;
    s.migration = in.onlineView && !isCameraType(in.onlineType);
    // For this one model the profile flag replaces the transport result computed above; it is not
    // combined with it.
    if (isDayNightModel(in.onlineType, in.onlineModel))
        s.firmware = in.firmwareUploadProfile;
    // Comes last so that it overrides everything above. On page 2 in the offline view the block is
    // skipped and the general rules stand.
    if (in.onlineType == 5 && in.kpxR26 && !settingsOffline) {
        s.configOnline = s.configOffline = s.logs = false;
        s.load = s.save = s.download = s.upload = s.firmware = s.print = s.factoryDefault = s.selectAll = false;
    }
    return s;
}

// Uses the same model exception as ComputeMainButtonStates, but other models get true without a
// look at the transport.
bool FirmwareEnabledAfterOperation(int onlineType, const CString& onlineModel, bool firmwareUploadProfile)
{
    return isDayNightModel(onlineType, onlineModel) ? firmwareUploadProfile : true;
}
