#include "pages/fixed/CameraEnhanceDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraRows.h"

CCameraEnhanceDlg::CCameraEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(CameraOnOffRow("AutoBlack", kAutoBlackCaption, 451, kAutoBlackOn, kAutoBlackOff, kAutoBlackSelect,
                          CameraSelect::AutoBlack, &CAMERA_MODE_STRUCT::AutoBlack, &CCameraSteps::UploadCameraAutoBlack,
                          &CCameraSteps::DownloadCameraAutoBlack));
    PageRow black = CameraModeRow("BlackLevel", kBlackCaption, 452, PageControl::Slider, kBlack, kBlackSelect,
                                  CameraSelect::BlackLevel, &CAMERA_MODE_STRUCT::BlackLevel,
                                  &CCameraSteps::UploadCameraBlackLevel, &CCameraSteps::DownloadCameraBlackLevel);
    black.minimum = -50;
    black.maximum = 50;
    AddRow(black);
    PageRow sharp = CameraModeRow("ContourLevel", kSharpCaption, 456, PageControl::Slider, kSharp, kSharpSelect,
                                  CameraSelect::ContourLevel, &CAMERA_MODE_STRUCT::ContourLevel,
                                  &CCameraSteps::UploadCameraContourLevel, &CCameraSteps::DownloadCameraContourLevel);
    sharp.minimum = -15;
    sharp.maximum = 15;
    AddRow(sharp);
    AddRow(CameraOnOffRow("DynamicNoiseReduction", kNoiseCaption, 457, kNoiseAuto, kNoiseOff, kNoiseSelect,
                          CameraSelect::DynamicNoiseReduction, &CAMERA_MODE_STRUCT::DynamicNoiseReduction,
                          &CCameraSteps::UploadCameraDynamicNoiseReduction,
                          &CCameraSteps::DownloadCameraDynamicNoiseReduction, 458, 459));
    PageRow range = CameraModeRow("DynamicRange", kRangeCaption, 460, PageControl::List, kRange, kRangeSelect,
                                  CameraSelect::DynamicRange, &CAMERA_MODE_STRUCT::DynamicRange,
                                  &CCameraSteps::UploadCameraDynamicRange, &CCameraSteps::DownloadCameraDynamicRange);
    range.choices = {{0, 461}, {1, 462}, {2, 463}, {3, 464}};  // Off, Low, Medium, High
    range.reportFallback = 2;                                  // a value without an item: "Medium"
    range.report = ReportAs::Choice;
    AddRow(range);
}

CCameraMidEnhanceDlg::CCameraMidEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetModeIndex(Online() ? 0 : 1);
    AddRow(CameraOnOffRow("BLCMode", kBLCCaption, 511, kBLCOn, kBLCOff, kBLCSelect, CameraSelect::BLCMode,
                          &CAMERA_MODE_STRUCT::BLCMode, &CCameraSteps::UploadCameraBLCMode,
                          &CCameraSteps::DownloadCameraBLCMode));
    AddRow(CameraOnOffRow("AutoBlack", kAutoBlackCaption, 451, kAutoBlackOn, kAutoBlackOff, kAutoBlackSelect,
                          CameraSelect::AutoBlack, &CAMERA_MODE_STRUCT::AutoBlack, &CCameraSteps::UploadCameraAutoBlack,
                          &CCameraSteps::DownloadCameraAutoBlack));
}

CCameraDNVantorEnhanceDlg::CCameraDNVantorEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(CameraOnOffRow("BLCMode", kBLCCaption, 511, kBLCOn, kBLCOff, kBLCSelect, CameraSelect::BLCMode,
                          &CAMERA_MODE_STRUCT::BLCMode, &CCameraSteps::UploadCameraBLCMode,
                          &CCameraSteps::DownloadCameraBLCMode));
    AddRow(CameraOnOffRow("AutoBlack", kAutoBlackCaption, 451, kAutoBlackOn, kAutoBlackOff, kAutoBlackSelect,
                          CameraSelect::AutoBlack, &CAMERA_MODE_STRUCT::AutoBlack, &CCameraSteps::UploadCameraAutoBlack,
                          &CCameraSteps::DownloadCameraAutoBlack));
}

REGISTER_PAGE_CLASS(CCameraEnhanceDlg, 240);
REGISTER_PAGE_CLASS(CCameraMidEnhanceDlg, 290);
REGISTER_PAGE_CLASS(CCameraDNVantorEnhanceDlg, 442);
