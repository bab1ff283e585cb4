// The motion detection (VMD) page of one camera mode on the camera platforms. Three variants,
// chosen at every call from the view's model:
// - a Quarn camera (types 9, 10) outside the Rux 5085 family: one area, the VMD mode of the camera
//   mode (Off, Silent, OSD), the first area's sensitivity and alarm text;
// - the Rux 5085 family: four areas chosen in the area list, each with its state (Off, Silent,
//   OSD; stored as 0, 2 and 3), its alarm text (digits, capitals and blanks), one sensitivity;
// - a Melos/Brask camera (type 8): as the single area, through the Calyx binding.
// Online the key pad drives the camera's editor of the chosen area (centre opens it, then steps
// it), the live motion level is polled ("VMDDelay" of the profile, at least 500 ms; it rests while
// the worker transfers) and Reset sends the area command. Offline the area's rectangle shows as
// text below the area list. Writes close an open area editor first.
#pragma once

#include "pages/camplatform/PlatformKeyPad.h"
#include "resources/ResourceIds.h"

class CCameraQuarnVMD : public CPlatformPadPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_MOTION_MASK_PAGES_425;
    // Offline the rectangle group stands this far below the area caption and list (client pixels)
    // while every row above it is shown, its text 100 pixels wider than the list.
    static constexpr int kRectShift = 188, kRectWiden = 100;
    // The alarm text's length on the camera (blank-padded).
    static constexpr int kTextLength = 17;
    static constexpr int kPollDefaultMs = 1000, kPollMinimumMs = 500;

    CCameraQuarnVMD(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    ~CCameraQuarnVMD() override;

    BOOL OnInitDialog() override;

    int AreaIndex() const { return ChosenArea(); }
    bool FourAreas() const;
    // The live level the bar shows (-1 without the bar).
    int Level() { return AreaLevel(); }

protected:
    std::int32_t* FieldOf(const PageRow& row) override;
    BYTE* SelectByteOf(const PageRow& row) override;
    bool UploadRow(const PageRow& row, int value) override;
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;

private:
    Binding padBinding() const;
};
