// One offline configuration of every device type (and the camera variants whose page trees
// differ), as the report goldens and the page screenshots use them.
#pragma once

namespace reportgoldens {

struct Configuration
{
    const char* name;  // the golden files' stem
    int deviceType;
    const char* model;
    int videoType;  // 0 NTSC, 1 PAL
};

inline const Configuration kConfigurations[] = {
    {"zephra", 1, "KRM093X", 1},
    {"vantor-first-series", 2, "KRM0335", 1},
    {"vantor-qj-ntsc", 2, "KRM0495", 0},
    {"vantor-krm0465", 2, "KRM0465", 1},
    {"vantor-wdr", 2, "Vantor WDR KRM0498", 1},
    {"tarn-dome", 3, "DeZ_26DN", 1},
    {"tarn-fixed-camera", 3, "Tn_500_FIXED_DN", 1},
    {"calyx", 4, "KRM134X", 1},
    {"calyx-ntsc", 4, "KRM134X", 0},
    // The ordinary Calyx page set: the QJ and the DN camera.
    {"calyx-krm147x", 4, "KRM147X", 1},
    {"calyx-krm148x", 4, "KRM148X", 1},
    {"trav", 5, "KPX-R26H", 1},
    {"calyx-plexa", 8, "KRM134X", 1},
    {"quarn-rux", 9, "RUX-5085", 1},
    {"quarn-khs-ntsc", 9, "KHS-5085", 0},
    {"quarn-type10", 10, "KWE-30 gen2", 1},
    {"tarn-lumo", 13, "Tn_Lumo_H8", 1},
    {"holm-z41", 17, "Holm_Z41_36X_E", 1},
    {"fenn", 22, "Fenn_600_36X_E", 1},
    {"holm-z17", 23, "Holm_Z17_36X_E_320", 1},
    {"holm-z41-tessel", 27, "Holm_Z41_Tessel_36X_E", 0},
};

inline bool IsTarnFamily(int deviceType)
{
    return deviceType == 3 || deviceType == 13 || deviceType == 17 || deviceType == 22 || deviceType == 23 ||
           deviceType == 27;
}

// The session set up offline for configuration c of the model database (no defaults yet): the
// same for the goldens, the shots, the preview and the list-fit check.
template <class App, class Session>
void OpenOffline(App& app, Session& session, const Configuration& c)
{
    app.m_pDeviceSession = &session;
    session.SetDatabasePath(VIMCO_TEST_MODEL_DB);
    session.SetOfflineDeviceType(c.deviceType);
    session.SetOfflineModel(c.model);
    session.SetOfflineVideoType(c.videoType);
    session.SetOfflineFirmware("1");
    session.FindModel(false);
    // The Tarn families' pages follow the register groups of the model, as a loaded file's do.
    if (IsTarnFamily(c.deviceType))
        session.Image().SetTarnGroupsForModel(c.model);
}

} // namespace reportgoldens
