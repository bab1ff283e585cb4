// The device command facade: the one place where pages and dialogs send live commands to the
// connected device without knowing its family (pan, tilt, lens, wiper and auxiliary commands,
// camera keys and menus, live motion levels, the cable-compensation measurement). It picks the
// adapter from the online device type, read anew at every call, and forwards the call; a command
// for a type without such an adapter is dropped without a message. It holds no device state of
// its own besides the firmware uploader.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <functional>
#include <memory>

class IDeviceSessionLink;
class CGenericAdapter;
class CDomeAdapter;
class CCameraAdapter;
class CTarnAdapter;
class CCalyxAdapter;
class CFirmwareUploader;
class CAppAdapter;
class IServicePackQuestions;
class CMessageQueue;
class CServices;

class CConnection;

class CDeviceControl
{
public:
    // The session hands over its adapters (it owns them); any link may be null.
    CDeviceControl(IDeviceSessionLink* session, CGenericAdapter* generic, CDomeAdapter* dome, CCameraAdapter* camera,
                   CTarnAdapter* tarn, CCalyxAdapter* calyx);
    virtual ~CDeviceControl();
    CDeviceControl(const CDeviceControl&) = delete;
    CDeviceControl& operator=(const CDeviceControl&) = delete;

    // Re-links the adapters (the session builds some of them after the facade).
    void SetAdapters(CGenericAdapter* generic, CDomeAdapter* dome, CCameraAdapter* camera, CTarnAdapter* tarn,
                     CCalyxAdapter* calyx);

    static bool IsTarnType(int deviceType);  // 3, 13, 17, 22, 23, 27
    static bool IsCalyxType(int deviceType); // 4, 8

    // --- Routed by the online device type; nothing is reported back ---------------------------
    // type 1 dome, Tarn types Tarn, type 5 camera, others nothing.
    void SendPanTiltSpeed(int value);
    void SendMotionCommand(int value);
    void SendLensCommand(int value, int lens);
    // Only type 5 (camera); the camera answers it: false when it did not take it (or another type
    // is connected, which gets nothing).
    bool SendWiperCommand(int value, int action);
    // Tarn types Tarn, types 4 and 8 Calyx, every other type (also 0 and 5) the dome.
    void SendAuxCommand(int function, int value);

    // --- Fixed-family forwards (the caller knows the family) ---------------------------------
    bool SendCameraKey(int key, int action);
    bool EnterCameraMenu(int value);
    bool GetVMDAreaLevel(int mode, int area, int* level);
    bool SendVMDAreaCommand(int mode, int area);
    bool SendTarnCameraKey(int key, int action);
    bool EnterTarnMenu(int value);
    bool SendCalyxCameraKey(int key, int action);
    bool EnterCalyxMenu(int value);
    bool GetCalyxVMDAreaLevel(int area, int* level, int mode);
    bool SendCalyxVMDAreaCommand(int area, int mode);
    // The camera's BLC window and motion-area edges and their limit reads.
    bool SetBLCAreaEdge(int mode, int value, int edge);
    bool GetBLCArea(int mode, int edges[4]);
    bool GetBLCAreaLimits(int mode, int edges[4]);
    bool SetVMDAreaEdge(int mode, int area, int value, int edge);
    bool GetVMDArea(int mode, int area, int edges[4]);
    bool GetVMDAreaLimits(int mode, int area, int edges[4]);

    // Start, up to ten result polls, conversion by cable type, level write to register 0x1A2.
    // False at the first step that fails; the level goes to the caller only on success.
    bool MeasureCableCompensation(int cableType, int* level);

    // --- Firmware upload (DeviceControlFirmware.cpp) ------------------------------------------
    // The facade owns the uploader. The adapter of an operation that takes a device type: 1 the
    // dome, 2, 5, 9, 10 the camera, 4 and 8 the Calyx, Tarn types the Tarn, others the generic.
    CFirmwareUploader* GetFirmwareUploader() const { return m_pFirmwareUploader.get(); }
    CAppAdapter* FirmwareAdapterForType(int deviceType) const;
    bool IsValidFirmwareFile(const CString& path, int deviceType);
    bool IsFirmwareForDevice(const CString& path, int deviceType);
    bool MatchesFirmwareType(const CString& path, int deviceType);
    bool MatchesFirmwareModel(const CString& path, int deviceType);
    bool CheckFirmwareVersion(const CString& path, int deviceType);
    // Opens the image, records the upload in the profile ("Bootloader" 1 first, so a cut at any
    // later point is resumed), sends the device into its boot loader and asks for a reconnection.
    bool StartFirmwareUpload(const CString& path, int deviceType);
    // The block-wise and page-wise transfers of the open image (worker thread).
    bool TransferFirmware();
    bool TransferFirmwarePaged();
    void CancelFirmwareUpload();
    // Resumes the upload the profile records with its stored image (the caller asked the user
    // first). True when the image is open and the boot request sent: the device restarts and the
    // connection is renewed, and the transfer starts when the device reports its boot loader.
    // False when nothing can be resumed; the device then stays in its loader.
    bool ResumeFirmwareUpload();
    // Asked before a resume with the stored image path (on the application thread): true to go on
    // with the path, which the user may have replaced; false gives the resume up. Installed by
    // the program's shell; without one the stored image is taken as it is.
    using ResumeConfirmation = std::function<bool(CString& path, int deviceType)>;
    void SetResumeConfirmation(ResumeConfirmation confirm) { m_resumeConfirmation = std::move(confirm); }

    // --- Tarn service packs (DeviceControlServicePack.cpp) --------------------------------------
    // The shell's dialogs of the service-pack flow (not owned; nullptr removes them).
    void SetServicePackQuestions(IServicePackQuestions* dialogs) { m_pServicePackQuestions = dialogs; }
    // The connection whose firmware flag and reconnection the transfers drive (the device side's).
    void SetConnection(CConnection* connection) { m_pConnection = connection; }
    // For an online Tarn device: whether the folder holds images that fit its sub-components
    // (the Tarn adapter's package reader fills the service-pack tables).
    bool CheckServicePackFolder(const CString& folder);
    // Records the service pack ("Bootloader" 1, "FirmwareType", "ServicePack"), arms the uploader,
    // sends the device into its boot loader and asks for a reconnection.
    bool StartServicePackUpload(const CString& folder, int deviceType);
    // The service-pack flow with the stored folder: confirmation or another folder, the dome's
    // sub-components read back and matched, the user's choice of components, then the boot
    // request. False always once it asked (the upload starts when the device next reports its
    // boot loader with the uploader armed); false with a status line when it cannot go on.
    bool RunServicePackUpload();
    // The upload of one slot's image through its own boot loader (worker thread).
    bool TransferComponent(int component);
    // Disarms the uploader; the loader is left (register 0x184 = 0) only after a complete service
    // pack, so a failed one stays resumable.
    bool EndServicePackUpload(bool leaveLoader);

    IDeviceSessionLink* GetSession() const { return m_pSession; }
    int OnlineDeviceType() const;
    // The services of the generic adapter's queue (none without it).
    const CServices& Services() const;

protected:
    // The message queue of the generic adapter (nullptr without it).
    CMessageQueue* linkQueue() const;

    // The Zephra dome's forwards to the dome adapter's commands (adapters/DeviceControlDome.cpp).
    // Virtual so tests can see where a command was routed.
    virtual void DomePanTiltSpeed(int value);
    virtual void DomeMotionCommand(int value);
    virtual void DomeLensCommand(int value, int lens);
    virtual void DomeAuxCommand(int function, int value);

    CGenericAdapter* m_pGenericAdapter = nullptr;
    CDomeAdapter* m_pDomeAdapter = nullptr;
    CCameraAdapter* m_pCameraAdapter = nullptr;
    CTarnAdapter* m_pTarnAdapter = nullptr;
    CCalyxAdapter* m_pCalyxAdapter = nullptr;
    std::unique_ptr<CFirmwareUploader> m_pFirmwareUploader;
    ResumeConfirmation m_resumeConfirmation;
    IDeviceSessionLink* m_pSession = nullptr;
    IServicePackQuestions* m_pServicePackQuestions = nullptr;
    CConnection* m_pConnection = nullptr;
};
