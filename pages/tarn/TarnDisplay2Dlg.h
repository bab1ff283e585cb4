// The Tarn dome's second display page: the titles the dome keeps for its stored scenes (with each
// scene's membership of the standard tour) and for its pan sectors (with each sector's blanking),
// one scene and one sector at a time, and the worker's transfers of the tables: a record-list page
// (pages/engine/RecordListPage.h) whose descriptor is the Tarn dome's. The scene count follows the
// model's "Prepositions", the sector count the device type; a Holm Z41 of type 27 has no blanking.
#pragma once

#include "pages/engine/RecordListPage.h"
#include "resources/ResourceIds.h"

class CTarnDisplay2Dlg : public CRecordListPage
{
public:
    static constexpr int kTemplate = IDD_TARN_SCENE_PAGES_303;
    // The transfer timers: the end of a scene or sector download.
    static constexpr UINT_PTR kScenesTimer = 200;
    static constexpr UINT_PTR kSectorsTimer = 201;

    CTarnDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The scenes of the model: "Prepositions" (64 on a Holm Z41 of type 27, else 99 without it),
    // kept within the block's 1 to 99 scenes, as the transfers keep it.
    int SceneCount() const { return Count(0); }
    // The sectors: 8 on a Lumo (type 13), else 16; by the connected device's type, and without a
    // connected Tarn dome by the type of the configuration shown.
    int SectorCount() const { return Count(1); }
};
