// The motion detection pages of one camera mode: the VMD mode, and per detection area (chosen in
// the area list) its state, its sensitivity and its rectangle as text. Online a set-up group adds
// the key pad that drives the camera's area editor, the live motion level of the area (polled on
// a timer that rests while the worker runs a transfer) and the area's reset. Offline the area
// group takes the set-up group's room. The reduced pages of the first series and of the day/night
// model show the VMD mode as On/Off and work on the first area only; on the day/night model's page
// an arrow holds its key on the camera while the button is down.
#pragma once

#include "pages/fixed/CameraPadPage.h"
#include "resources/ResourceIds.h"

class CCameraVMDDlg : public CCameraPadPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_243;
    // On a reduced page's template: that page (its rows are set after, REGISTER_TABLE_PAGE).
    CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    int AreaIndex() const { return ChosenArea(); }
    // The poll period of the live motion level: setting "VMDDelay" through the session, at least
    // 500 ms.
    static int PollPeriodFromProfile(const IPageSession* session);

protected:
    enum class Variant
    {
        Full,  // VMD mode list, four areas
        Mid,   // VMD mode On/Off, the first area's sensitivity
        DN,    // VMD mode On/Off, the first area's sensitivity and rectangle
    };
    static Variant VariantOf(int resourceId);
    static PadOfPage PadOf(Variant variant);

    int MenuEnterValue() const override { return 2001 + ChosenArea(); }
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;
    std::int32_t* FieldOf(const PageRow& row) override;
    BYTE* SelectByteOf(const PageRow& row) override;
    bool UploadRow(const PageRow& row, int value) override;

    Variant m_variant = Variant::Full;
};

// The reduced pages have no class of their own (REGISTER_TABLE_PAGE, CameraVMDDlg.cpp): the first
// series' motion page CCameraMidVMDDlg edits mode record 0 online and 1 offline, whatever its name,
// and its report always shows mode record 1; the day/night model's motion page CCameraDNVantorVMDDlg
// ("(VMD)": mode record 0) has a pad that drives only that model's camera, an arrow sending its
// press when the button goes down and its release when it comes up.
