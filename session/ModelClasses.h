// Model classes as functions of a device type and model code alone, for the code that must decide
// by an identity other than the session's two (a configuration file's own header). They answer as
// the session's predicates of the same names answer for an identity with that type and model.
#pragma once

#include "platform/CString.h"

#include <initializer_list>

namespace session {

inline bool ModelIsOneOf(const CString& model, std::initializer_list<const char*> models)
{
    for (const char* m : models)
        if (model == m)
            return true;
    return false;
}

inline bool IsVantorFirstSeriesModel(int type, const CString& model)
{
    return type == 2 && ModelIsOneOf(model, {"KRM0335", "KRM0355", "KRM0356", "KRM0435", "KRM0440", "KRM0455"});
}
inline bool IsModelKrm0465(int type, const CString& model) { return (type == 2 || type == 5) && model == "KRM0465"; }
inline bool IsRux5085FamilyModel(int type, const CString& model)
{
    return type == 9 && ModelIsOneOf(model, {"RUX-5085", "KHS-5085", "KJN-9095"});
}
inline bool IsModelKhs5085(int type, const CString& model) { return type == 9 && model == "KHS-5085"; }
inline bool IsModelKjn9095(int type, const CString& model) { return type == 9 && model == "KJN-9095"; }
inline bool IsTarnFixedCameraModel(int type, const CString& model)
{
    return type == 3 && ModelIsOneOf(model, {"TnORVIN_DN", "TnORVIN_COLOR", "Tn_500_FIXED_DN", "Tn_500_FIXED_COLOR",
                                             "Tn_300_FIXED_DN", "Tn_300_FIXED_COLOR", "Tn_200_FIXED_DN",
                                             "Tn_200_FIXED_COLOR"});
}
// The Holm Z41 Tessel (device type 27) keeps 64 prepositions and no sector blanking.
inline bool IsHolmZ41TesselType(int type) { return type == 27; }

} // namespace session
