// The first page of every mode folder of the camera platforms (Quarn, Melos and Brask): the mode's
// name and the restore of its defaults; online also the camera's current mode and the copy of the
// current mode into another one. Offline the page shows the name and, in the Camera Mode row's
// place, the restore; online the four rows without a Select column.
//
// The restore on a Melos/Brask camera (Plexa block) never touches a fixed-camera record: offline
// the Plexa defaults of the page's mode fill its Plexa record; online the Plexa defaults of the
// camera's current mode are written setting by setting, then the page reads the camera again.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraQuarnMode : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_MODE_PAGES_421;
    // The questions' tags.
    static constexpr int kRestoreTag = 100, kCopyTag = 200;
    // Characters of a mode name.
    static constexpr int kNameLength = 10;

    CCameraQuarnMode(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    std::int32_t* FieldOf(const PageRow& row) override;
    BYTE* SelectByteOf(const PageRow& row) override;
    // The answer Yes to the restore's question: the mode's defaults, and the line when they are in.
    void Restore();

protected:
    bool UploadRow(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    void OnQuestionAnswer(int tag, int button) override;

private:
    void askCopy(int target);
    void copyMode();
    bool restoreDefaults();
    bool restorePlexaOnline();
    const PageRow& row(UINT control) const { return *RowOf(control); }
};
