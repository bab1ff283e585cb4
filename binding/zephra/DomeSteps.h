// The Zephra dome's (device type 1) settings, its per-setting steps and its bulk transfers.
//
// Each setting is one row of VIMCO_ZEPHRA_SETTINGS (adapters/DomeRegisters.h): its stem names the
// model-table key, the block field, the Select element (dome::El<Stem>) and the adapter's Set/Get;
// the row adds its caption and register. zephra::kSettings holds the records built from the rows;
// zephra::Record(zephra::Key::<Stem>) finds one.
//
// Per-setting steps: UploadDome<Stem> writes one setting to the dome and, when the dome took it,
// stores it into the online block; DownloadDome<Stem> reads one into the caller's location. Both
// skip (true, no request, no report) a setting that the model's configuration table marks absent
// (State 0), and report one status line. Indexed keys take the 0-based index first; an index out
// of range fails (false, no report).
//
// The steps work on a configuration image; the object itself holds nothing but the link, so the
// pages and the transfers build one where they need it: CDomeSteps(image).UploadDomeShutter(v).
#pragma once

#include "adapters/DomeAdapter.h"
#include "binding/common/SettingSteps.h"
#include "session/blocks/DomeSettings.h"

class CString;

// The Zephra family of the step runner.
struct ZephraFamily
{
    using Block = DOME_SETTINGS_STRUCT;
    using Adapter = CDomeAdapter;
    static constexpr int kReportType = 1;
    static Adapter* AdapterOf(CConfigImage& image) { return image.GetDomeAdapter(); }
    static Block& OnlineBlock(CConfigImage& image) { return image.DomeBlock(true); }
};
using ZephraRecord = SettingRecord<ZephraFamily>;

namespace zephra {

#define VIMCO_ZEPHRA_KEY(Stem, caption, shape, group, reg, count) Stem,
enum class Key : int { VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_KEY) };
#undef VIMCO_ZEPHRA_KEY

// The record of each shape: a plain setting stores the field as it is; an indexed one is looked up
// with its 1-based index appended and reports it.
#define VIMCO_ZEPHRA_RECORD_Word(Stem, C, R)                                                     \
    ZephraRecord{.key = #Stem, .caption = C, .reg = R, .select = dome::El##Stem,                  \
                 .field = PlainField<DOME_SETTINGS_STRUCT, &DOME_SETTINGS_STRUCT::Stem>,                  \
                 .set = AdapterSet<&CDomeAdapter::Set##Stem>, .get = AdapterGet<&CDomeAdapter::Get##Stem>}
#define VIMCO_ZEPHRA_RECORD_Op VIMCO_ZEPHRA_RECORD_Word
#define VIMCO_ZEPHRA_RECORD_Indexed(Stem, C, R)                                                  \
    ZephraRecord{.key = #Stem, .numberedKey = true, .caption = C, .reg = R,                       \
                 .select = dome::El##Stem, .count = R.count,                                            \
                 .field = ArrayField<DOME_SETTINGS_STRUCT, &DOME_SETTINGS_STRUCT::Stem>,                  \
                 .set = AdapterSet<&CDomeAdapter::Set##Stem>, .get = AdapterGet<&CDomeAdapter::Get##Stem>, \
                 .reportIndex = ReportIndex::OneBased}
#define VIMCO_ZEPHRA_RECORD_Text(Stem, C, R)                                                     \
    ZephraRecord{.key = #Stem, .numberedKey = true, .caption = C, .reg = R,                       \
                 .select = dome::El##Stem, .count = R.count,                                            \
                 .text = TextField<DOME_SETTINGS_STRUCT, &DOME_SETTINGS_STRUCT::Stem>,                    \
                 .textSize = dome::kTitleSize, .setText = AdapterSetText<&CDomeAdapter::Set##Stem>,       \
                 .getText = AdapterGetText<&CDomeAdapter::Get##Stem>, .reportIndex = ReportIndex::OneBased}
#define VIMCO_ZEPHRA_RECORD(Stem, caption, shape, group, reg, count)                                     \
    VIMCO_ZEPHRA_RECORD_##shape(Stem, caption, kDomeSettingRegisters[int(Key::Stem)]),
inline constexpr ZephraRecord kSettings[] = {VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_RECORD)};
#undef VIMCO_ZEPHRA_RECORD
#undef VIMCO_ZEPHRA_RECORD_Word
#undef VIMCO_ZEPHRA_RECORD_Op
#undef VIMCO_ZEPHRA_RECORD_Indexed
#undef VIMCO_ZEPHRA_RECORD_Text

constexpr const ZephraRecord& Record(Key key) { return kSettings[int(key)]; }

} // namespace zephra

class CDomeSteps : public CSettingSteps<ZephraFamily>
{
public:
    using CSettingSteps::CSettingSteps;

    // Factory defaults of the image's current block (chosen by CConfigImage::SetDefaults).
    int SetDomeDefaults();

    // --- Per-setting steps, one pair per row ---
#define VIMCO_ZEPHRA_STEP_Word(Stem)                                                                     \
    bool UploadDome##Stem(int value) { return Upload(zephra::Record(zephra::Key::Stem), -1, value); }    \
    bool DownloadDome##Stem(int& value) { return Download(zephra::Record(zephra::Key::Stem), -1, value); }
#define VIMCO_ZEPHRA_STEP_Op VIMCO_ZEPHRA_STEP_Word
#define VIMCO_ZEPHRA_STEP_Indexed(Stem)                                                                  \
    bool UploadDome##Stem(int index, int value) { return Upload(zephra::Record(zephra::Key::Stem), index, value); } \
    bool DownloadDome##Stem(int index, int& value)                                                       \
    {                                                                                                    \
        return Download(zephra::Record(zephra::Key::Stem), index, value);                                \
    }
// At most 16 characters go to the dome; buffer holds dome::kTitleSize bytes.
#define VIMCO_ZEPHRA_STEP_Text(Stem)                                                                     \
    bool UploadDome##Stem(int index, const char* text)                                                   \
    {                                                                                                    \
        return UploadText(zephra::Record(zephra::Key::Stem), index, text);                               \
    }                                                                                                    \
    bool DownloadDome##Stem(int index, char* buffer)                                                     \
    {                                                                                                    \
        return DownloadText(zephra::Record(zephra::Key::Stem), index, buffer);                           \
    }
#define VIMCO_ZEPHRA_STEP(Stem, caption, shape, group, reg, count) VIMCO_ZEPHRA_STEP_##shape(Stem)
    VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_STEP)
#undef VIMCO_ZEPHRA_STEP
#undef VIMCO_ZEPHRA_STEP_Word
#undef VIMCO_ZEPHRA_STEP_Op
#undef VIMCO_ZEPHRA_STEP_Indexed
#undef VIMCO_ZEPHRA_STEP_Text

    // Whether the dome answers a read of TrackerCommunication / of alarm input 0's setting.
    bool IsDomeTrackerSupported();
    bool IsDomeAlarmInputSupported();

    // Whether a scene (title or in-tour) or sector (title or blanking) Select flag of the offline
    // image is set.
    bool AnyDomeSceneSelected() const;
    bool AnyDomeSectorSelected() const;
};

// The bulk transfers (worker operations 0, 1, 2 and 4 to 7) through the per-setting steps.
class CDomeTransfers : public CDomeSteps
{
public:
    using CDomeSteps::CDomeSteps;

    bool UploadDomeSettings(bool all);
    bool DownloadDomeSettings(bool all, bool online);
    bool UploadDomeScenes(bool all);
    bool DownloadDomeScenes(bool all);
    bool UploadDomeSectors(bool all);
    bool DownloadDomeSectors(bool all);
    // The notice of a failed step: a message dialog for a page-driven online step only.
    bool ReportDomeStepFailure(int captionId, const CString& line);
};
