// What every family's steps share: the model-table gate, the report line and the late-refusal
// memory, written once.
#include "binding/common/SettingRecord.h"

#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/LateRefusals.h"

#include <algorithm>
#include <cstring>

bool ModelTableAllows(CConfigImage& image, const char* key, int index)
{
    if (!key)
        return true;
    CString name(key);
    if (index >= 0)
        name.AppendFormat("%d", index + 1);
    ConfigEntry entry;
    CConfigImage::Host* host = image.GetHost();
    // No table or no row never blocks a step.
    if (host && host->GetConfigEntry(name, entry))
        return entry.State != 0;
    return true;
}

int OnlineDeviceType(CConfigImage& image)
{
    if (CDeviceSession* s = image.GetSession())
        return s->GetOnlineDeviceType();
    return image.DeviceType(true);
}

bool ReplyMayComeLate() { return CAppAdapter::LastOutcome() == RequestOutcome::NoReply; }

void RememberWrite(CConfigImage& image, int family, const RegisterInfo& row, int deviceType, int caption, int index)
{
    image.LateRefusals().Remember(CLateRefusals::Family(family), row.group, row.reg, {deviceType, caption, index});
}

void ForgetWrite(CConfigImage& image, int family, const RegisterInfo& row)
{
    image.LateRefusals().Forget(CLateRefusals::Family(family), row.group, row.reg);
}

void ReportStep(CConfigImage& image, int deviceType, int caption, int result, int index)
{
    image.ReportStepResult(deviceType, caption, result, index);
}

void StoreText(char* field, int size, const char* text)
{
    if (!field || size <= 0)
        return;
    // The text may be the field itself (an upload from the online block): it is moved before the
    // rest of the field is cleared.
    const std::size_t n = text ? strnlen(text, std::size_t(size - 1)) : 0;
    if (n > 0)
        std::memmove(field, text, n);
    std::memset(field + n, 0, std::size_t(size) - n);
}
