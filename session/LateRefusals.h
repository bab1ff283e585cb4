// CLateRefusals: the memory of the writes a device may still refuse. A write counts as done when
// its reply says so, or stays open when its wait ran out without one; either way an error reply
// that arrives later for its register (one that answers no waiting request) is reported as that
// setting's upload failure. One entry per step family and register, until the register is read or
// written again. The configuration image owns it; the device session makes it the late-error sink
// of the adapters it builds, so a late refusal is reported by the side whose device sent it. Any
// thread: the application thread's page writes and the worker's transfers remember writes, the
// thread whose request finds the reply reports it.
#pragma once

#include "adapters/AppAdapter.h"

#include <map>
#include <mutex>
#include <tuple>

class CConfigImage;

class CLateRefusals : public ILateErrorSink
{
public:
    // The step families that remember their writes, each apart from the others.
    enum Family { kCamera = 0, kTarn = 1, kFamilies = 2 };
    // What the report of a late refusal names.
    struct Write
    {
        int deviceType = 0;
        int caption = 0;
        int index = -1;  // the mode or item the report names (-1: none)
    };

    explicit CLateRefusals(CConfigImage& image) : m_image(image) {}
    CLateRefusals(const CLateRefusals&) = delete;
    CLateRefusals& operator=(const CLateRefusals&) = delete;

    void Remember(Family family, int group, int reg, const Write& write);
    void Forget(Family family, int group, int reg);
    void ForgetAll();
    // Reports a late error reply of the register as the failed upload of the family's write that
    // waits on it, once; false when none does.
    bool Report(Family family, int group, int reg, int errorCode);
    // Hands a late error reply to every family, in the order of Family.
    void OnLateError(int group, int reg, int errorCode) override;

    // The device's error code of the late refusal this thread is reporting (-1: none), which the
    // failure notice explains instead of the last error of the link.
    static int ReportedErrorCode();

private:
    CConfigImage& m_image;
    std::mutex m_mutex;
    std::map<std::tuple<int, int, int>, Write> m_writes;  // (family, group, register)
};
