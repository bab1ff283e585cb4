// The Tarn dome's custom tour page: the order in which the dome visits up to 50 of its stored
// scenes. The left list is the tour order of the block (CustomTour, CustomTourCount), the right
// list the scenes the block marks stored (SceneStored, read with the scene titles); the buttons
// add the available scene chosen before the tour entry chosen (at the end without one), remove,
// move up and down and clear, and read, write or reset the dome's tour. The lists are views of the
// block, rebuilt from it after every change.
//
// A tour entry is a scene number 1 to 99; an entry outside them (from a file or a dome) names no
// scene the block holds: it is neither listed nor reported, and keeps its place in the order.
// A record-list page without tables (pages/engine/RecordListPage.h): while the worker transfers,
// every button, both lists and the Select box are disabled; the end of a download is seen by its
// own timer (200 the tour, 300 the available scenes).
#pragma once

#include "pages/engine/RecordListPage.h"
#include "resources/ResourceIds.h"
#include "session/blocks/TarnSettings.h"
#include "ui-klt/wrappers/ListWrappers.h"

#include <memory>
#include <vector>

class CTarnDisplay3Dlg : public CRecordListPage
{
public:
    static constexpr int kTemplate = IDD_TARN_TOUR_PAGES_304;
    static constexpr UINT_PTR kTourTimer = 200;
    static constexpr UINT_PTR kScenesTimer = 300;
    static constexpr int kResetTag = 300;
    static constexpr int kMaxEntries = 50;

    CTarnDisplay3Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    // Chooses an available scene (a scene number).
    void SelectAvailable(int scene);

protected:
    void BindOtherControls() override;
    void ShowRecords(bool busy) override;
    void OnQuestionAnswer(int tag, int button) override;
    void WriteReportLines(ReportContext& context) override;

private:
    int count() const;
    void fillAvailableList();
    void fillTourList();
    // The tour list's entry chosen (-1 none).
    int selectedEntry();
    void selectEntry(int listIndex);
    void addScene();
    void removeScene();
    void moveScene(bool up);
    // Whether a transfer of the tour may start: a compatible device is connected and, offline, the
    // tour is selected (notSelected: what is said when it is not; 0: no need); else it says why not.
    bool mayTransfer(UINT notSelected);
    void resetTour();

    std::unique_ptr<CListBoxWrapper> m_tourList;
    std::unique_ptr<CListBoxWrapper> m_availableList;
    // The tour position of each item of the tour list.
    std::vector<int> m_positions;
};
