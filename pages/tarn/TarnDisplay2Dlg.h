// The Tarn dome's second display page: the titles the dome keeps for its stored scenes (with each
// scene's membership of the standard tour) and for its pan sectors (with each sector's blanking).
// The scene or sector shown is the one of its slider; its title, in-tour value and blanking are
// written at once online and stored offline. The tables move to and from the dome in bulk on the
// worker (Download, and offline Upload of the selected entries); online a table stays disabled
// until the whole of it has been read once (the block's read flags, set by the session when the
// download ends).
//
// While the worker transfers, the page disables its transfer buttons and, in both views, the value
// controls and Select boxes: the worker reads and writes the same fields. A download's end is
// seen by its own timer (200 scenes, 201 sectors), which survives a change of page.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnDisplay2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_SCENE_PAGES_303;
    enum : UINT {
        kSceneHeading = 1503, kSceneNumberCaption = 1504, kScene = 1505, kSceneTitleCaption = 1506,
        kSceneTitle = 1507, kSceneTitleSelect = 1508, kInTourCaption = 1509, kInTourYes = 1510, kInTourNo = 1511,
        kInTourSelect = 1512, kSceneDownload = 1513, kSceneUpload = 1514,
        kSectorHeading = 1515, kSectorNumberCaption = 1516, kSector = 1517, kSectorTitleCaption = 1518,
        kSectorTitle = 1519, kSectorTitleSelect = 1520, kBlankingCaption = 1521, kBlanking = 1522,
        kBlankingSelect = 1523, kSectorDownload = 1524, kSectorUpload = 1525,
    };
    // The transfer timers: the end of a scene or sector download.
    static constexpr UINT_PTR kScenesTimer = 200;
    static constexpr UINT_PTR kSectorsTimer = 201;

    CTarnDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;

    // The scenes of the model: "Prepositions" (64 on a Holm Z41 of type 27, else 99 without it),
    // kept within the block's 1 to 99 scenes, as the transfers keep it.
    int SceneCount() const;
    // The sectors: 8 on a Lumo (type 13), else 16; by the connected device's type, and without a
    // connected Tarn dome by the type of the configuration shown.
    int SectorCount() const;
    int GetSceneIndex();
    int GetSectorIndex();
    void UpdateSceneControls();
    void UpdateSectorControls();
    void StartUpload(int table);
    void StartDownload(int table);
    // The transfer timer pending (200 or 201), 0 for none.
    UINT_PTR PendingTransferTimer() const { return m_nTransferTimer; }

protected:
    UINT ReportTitle() const override { return 2010; }
    void BindOtherControls() override;
    void OnOtherTimer(UINT_PTR timerId) override;
    void WriteReportLines(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;

private:
    int sectorDeviceType() const;
    void message(UINT textId, bool warning);
    void storeTitle(UINT controlId);
    void setInTour(bool yes);
    void setBusyControls(bool enable);
    void applyEntry(const char* setting, int number, std::initializer_list<UINT> controls, UINT box, int flag);

    bool m_bBusySeen = false;
    UINT_PTR m_nTransferTimer = 0;
};
