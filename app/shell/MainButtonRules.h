// Which of the main dialog's buttons are enabled and shown, from the state of the session and the
// view: a pure function, so every rule can be checked as a table.
#pragma once

#include "platform/CString.h"

struct MainButtonInputs
{
    bool connected = false;          // connection state 1
    bool bootLoader = false;         // the identified device runs its boot loader
    bool onlineView = false;         // the pages show the connected device
    int pageShown = 1;               // index of the page the main dialog shows
    int onlineType = 0;              // device type of the connected device
    CString onlineModel;             // model code of the connected device
    int offlineType = 0;             // device type of the offline configuration (0: none)
    bool uploadPending = false;      // a firmware upload is pending
    bool transportCanUploadFirmware = false;
    bool vantorFirstSeries = false;  // the connected device is of the Vantor first series
    bool kpxR26 = false;             // the connected device is a KPX-R26 positioning model
    bool tarnISeriesOrFenn = false;  // for the VCA data dump
    bool firmwareUploadProfile = false; // profile "FirmwareUpload" = 1
    bool vcaSwitch = false;          // profile "VCADataDump"
    bool debugSwitch = false;        // profile "VexolDebugWindow"
    bool selectAllToggle = false;
};

struct MainButtonStates
{
    bool configOffline = false, configOnline = false, cameraControl = false, logs = false;
    bool factoryDefault = false, alarmIndicatorsOff = false;
    bool save = false, upload = false, download = false, firmware = false;
    bool selectAllShown = false;
    UINT selectAllText = 861;
    bool printShown = false, vcaShown = false, debugShown = false;
    bool migrationShown = true, migration = false;
    bool load = true, print = true, selectAll = true;
};

bool IsTarnDeviceType(int deviceType);
MainButtonStates ComputeMainButtonStates(const MainButtonInputs& in);
// The firmware button's state when all buttons are enabled again after a worker operation.
bool FirmwareEnabledAfterOperation(int onlineType, const CString& onlineModel, bool firmwareUploadProfile);
