// The Tarn list steps (scenes, sectors, custom-tour slots, alarm inputs, outputs and rules, one
// element at a time), the whole custom tour, the alarm read-back and the bulk transfers of a whole
// Tarn configuration. Everything here runs on the worker thread or a page's handler and blocks on
// the dome.
//
// A transfer stops when more than five consecutive register reads went unanswered
// (ReadFailureCount): it posts the transfer failure line of its direction, hides the progress bar,
// drops the requests not yet sent (those sent keep their replies) and hands back false. A failed
// step alone only makes the result false.
#pragma once

#include "binding/tarn/TarnSteps.h"
#include "core/Services.h"
#include "platform/Types.h"

class CDeviceRegistry;
class CProgressNotifier;

class CTarnTransfers : public CTarnSteps
{
public:
    static constexpr int kMaxReadFailures = 5;
    // More consecutive unanswered reads than a transfer goes on after.
    static bool ReadFailuresExceeded(const CServices& services) { return services.ReadFailuresAbove(kMaxReadFailures); }
    // Caption ids of the whole-tour reports (the list steps report their rows' captions).
    static constexpr int kCaptionCustomTour = 2012;
    static constexpr int kCaptionCustomTourReset = 2051;
    // The pause between the requests of the alarm section and of the general download.
    static constexpr DWORD kPauseMs = 50;

    using CTarnSteps::CTarnSteps;

    // --- Indexed steps over the records of their rows (Own rows of the register map, completed in
    // TarnListSteps.cpp): true unless the device access failed; an upload stores into the online
    // block. (The titles, the scenes' in-tour flags, the alarm input, output and rule settings and
    // the custom language's name are records of the table: CTarnSteps.)
    // The preposition stored flag: 1 when the dome's register reads 0 (its "stored" sense is
    // inverted), and written back in the dome's sense.
    bool UploadTarnSceneStored(int index, int value);
    bool DownloadTarnSceneStored(int index, int* stored);
    bool UploadTarnSectorBlanking(int index, int value);
    bool DownloadTarnSectorBlanking(int index, int* flag);
    // A slot's scene (one past the scenes is the last); an empty slot's read is not reported, a
    // failed one hands out 0.
    bool UploadTarnCustomTourSlot(int slot, int scene);
    bool DownloadTarnCustomTourSlot(int slot, int* scene);
    // output 0 to 3; a value of 16 is an empty entry and is not written.
    bool UploadTarnAlarmRuleOutputPeriod(int rule, int output, int value);
    bool DownloadTarnAlarmRuleOutputPeriod(int rule, int output, int* value);

    // --- The whole custom tour. all: whatever the tour's Select flag says; quiet: the caller runs
    // the progress bar. The image's working pointers go to the online image when the session shows
    // the connected device, else to the offline one.
    bool UploadTarnCustomTour(bool all, bool quiet);
    // The steps of the whole-tour transfer of the current block, none when the tour is not
    // selected: the upload resets the order, then writes each entry that names a scene; the
    // download reads at most every slot and steps the ones past the tour's end when it meets it.
    int CustomTourSteps(bool upload, bool all);
    bool DownloadTarnCustomTour(bool all, bool quiet);
    bool ResetTarnCustomTour();
    // Whether the offline configuration selects any preposition title or any sector.
    bool AnyTarnPrepositionSelected();
    bool AnyTarnSectorSelected();
    // The lower and upper bound of an alarm input's option data; *value only on success.
    bool GetTarnInputOptionDataLimit(int input, int* value);
    bool GetTarnInputOptionDataMax(int input, int* value);

    // --- The alarm read-back: the alarm inputs, outputs and rules into the online (or offline)
    // block, then into the offline block. part: inside a larger transfer (no progress bar of its
    // own). True when the device does not serve the alarm group.
    bool DownloadTarnAlarmSettings(bool all, bool part, bool online);

    // --- Bulk transfers.
    bool UploadTarnSettings(bool all, bool online);
    bool UploadTarnFixedCameraSettings(bool all, bool online);
    bool DownloadTarnSettings(bool all, bool online, bool quiet);
    bool DownloadTarnFixedCameraSettings(bool all, bool online, bool quiet);
    // The steps the settings transfers run, the count of their progress bar: a dome's (online: the
    // download asks the Holm predicates about the current view) and a fixed camera's.
    int SettingsSteps(bool upload, bool online);
    int FixedCameraSettingsSteps(bool upload);
    bool UploadTarnPrepositionTitles(bool all);
    bool DownloadTarnPrepositionTitles(bool all);
    bool UploadTarnSectors(bool all);
    bool DownloadTarnSectors(bool all);
    // The elements a list transfer walks: the built-in count, or the model's maximum under the
    // setting name ("Prepositions", "PrivacyMasks", "VirtualMasks", "ROI"), never more than limit
    // (what the block holds).
    int ListCount(const char* settingName, int builtIn, int limit);
    // The prepositions: 64 on a Holm Z41 Vezodod, else 99, or the model's "Prepositions" maximum.
    int PrepositionListCount();

    // The alarm elements an upload wrote; the read-back copies only those into the offline block.
    struct AlarmWritten
    {
        bool inputType[tarn::kAlarmInputs] = {};
        bool inputData[tarn::kAlarmInputs] = {};
        bool outputType[tarn::kAlarmOutputs] = {};
        bool outputData[tarn::kAlarmOutputs] = {};
        bool ruleEnabled[tarn::kAlarmRules] = {};
        bool ruleInputs[tarn::kAlarmRules] = {};
        bool ruleOutputs[tarn::kAlarmRules] = {};
        bool rulePeriods[tarn::kAlarmRules] = {};
    };

    class Run;

private:
    bool alarmReadBack(bool all, bool part, bool online, const AlarmWritten* written);
    bool uploadAlarmSection(Run& r, TARN_SETTINGS_STRUCT& b);
    bool closeUpload(Run& r, TARN_SETTINGS_STRUCT& b, bool all, bool switchDisplay);
    bool uploadBaudRate(Run& r, TARN_SETTINGS_STRUCT& b, bool all);
    bool downloadAlarmLines(Run& r, TARN_SETTINGS_STRUCT& b, int fixedInputs, int fixedOutputs);
    bool blankingEnabled(int index) const;
    void listReport(int caption, int result, int reportIndex);
    TARN_SETTINGS_STRUCT& block(bool online) const;
};

// Worker operations and the image's bulk dispatch of the Tarn family.
bool TarnUploadAll(CConfigImage& image, int deviceType, bool all);
// Whether the offline configuration's model takes the setting of a Select flag: an upload of the
// configuration would send it to that model.
bool TarnOfflineModelTakes(CConfigImage& image, int deviceType, int flag);
bool TarnDownloadAll(CConfigImage& image, int deviceType, bool all, bool online);
void RegisterTarnWorkerOperations(CDeviceRegistry& registry);
