// The privacy mask page of the camera-platform cameras (mode-independent): the pattern that fills
// the masks, the mask the page shows (4 masks; 15 on the Rux 5085 family), whether that mask is
// active, on the Rux 5085 family also its pattern and mosaic. Online, while the shown mask is
// active, the Setup pad drives the camera's own menu of that mask: centre opens it, then steps it
// (a cycle of three presses, five on the Rux 5085 family); offline the mask's stored coordinates
// show as text below Mask Active. The page never draws the masks or edits their coordinates.
//
// The fixed-camera binding (types 9, 10) keeps its Select flags of this page as 32-bit words,
// read and written whole; the Calyx binding (type 8) as bytes. Every write closes an open mask
// menu first (the camera takes no setting while it is open); so do a change of the shown mask and
// the page's end.
#pragma once

#include "pages/camplatform/PlatformKeyPad.h"
#include "pages/engine/AreaSet.h"
#include "resources/ResourceIds.h"

class CQuarnBraskPrivacyMask : public CPlatformPadPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_MOTION_MASK_PAGES_432;
    // Offline the coordinates group stands below Mask Active by these client pixels.
    static constexpr int kSizeShift = 68, kSizeShiftRux = 78, kSecondLineShift = 98, kSizeWiden = 100;

    CQuarnBraskPrivacyMask(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    ~CQuarnBraskPrivacyMask() override;

    BOOL OnInitDialog() override;

    Binding CurrentBinding() const;
    // Masks of the model: 15 on the Rux 5085 family, otherwise 4.
    int MaskCount() const;
    // The shown mask, 0 to MaskCount() - 1, and its choice (kept in the image).
    int ShownMask() const;
    void ShowMask(int mask);
    // The Select flag a box stands for on a mask (the fixed-camera binding keeps 32-bit words, the
    // Calyx binding bytes).
    AreaFlag FlagOf(UINT box, int mask) const;
    // A mask's outline (four corners on the Rux 5085 family, else two), nullptr for none.
    const std::int32_t* Outline(int mask) const;
    // The Rux 5085 family: the shown mask's pattern, mosaic, state and outline; each read
    // regardless of the others, or up to the first that fails.
    bool ReadShownMask(bool stopAtFailure);

protected:
    std::int32_t* FieldOf(const PageRow& row) override;
    bool UploadRow(const PageRow& row, int value) override;
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;

private:
    std::int32_t* maskIndexField() const;
    std::int32_t* activeField(int mask) const;
    // The pad stands on the page while the shown mask is active.
    bool maskActive() const;
};
