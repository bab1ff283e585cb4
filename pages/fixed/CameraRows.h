// Rows of the camera-mode settings that most fixed-camera pages share: a field of the page's mode
// record with its camera steps, and the On/Off pair that shows any value but 0 as "On".
#pragma once

#include "binding/fixed/CameraSteps.h"
#include "pages/fixed/FixedCameraPage.h"

inline PageRow CameraModeRow(const char* setting, UINT caption, UINT captionText, PageControl kind, UINT control,
                             UINT selectBox, int selectIndex, std::int32_t CAMERA_MODE_STRUCT::*field,
                             bool (CCameraSteps::*up)(int, int), bool (CCameraSteps::*down)(int, int&))
{
    PageRow row;
    row.setting = setting;
    row.captionCtrl = caption;
    row.captionText = captionText;
    row.kind = kind;
    row.control = control;
    row.selectBox = selectBox;
    row.selectIndex = selectIndex;
    row.modeField = field;
    row.upload = [up](CFixedCameraPage& p, int v) {
        CCameraSteps steps = p.Camera();
        return (steps.*up)(p.ModeIndex(), v);
    };
    row.download = [down](CFixedCameraPage& p, int& v) {
        CCameraSteps steps = p.Camera();
        return (steps.*down)(p.ModeIndex(), v);
    };
    return row;
}

// A pair that writes 1 and 0; any value but 0 shows the first button, and the report says the same.
inline PageRow CameraOnOffRow(const char* setting, UINT caption, UINT captionText, UINT on, UINT off, UINT selectBox,
                              int selectIndex, std::int32_t CAMERA_MODE_STRUCT::*field,
                              bool (CCameraSteps::*up)(int, int), bool (CCameraSteps::*down)(int, int&),
                              UINT onText = kOnTextId, UINT offText = kOffTextId)
{
    PageRow row = CameraModeRow(setting, caption, captionText, PageControl::Pair, on, selectBox, selectIndex, field, up, down);
    row.control2 = off;
    row.choices = {{1, onText}, {0, offText}};
    row.fallback = 0;
    row.report = ReportAs::Choice;
    return row;
}
