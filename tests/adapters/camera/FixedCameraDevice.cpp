#include "FixedCameraDevice.h"

#include "adapters/CameraAdapter.h"
#include "platform/CString.h"

#include <cstring>

namespace {
bool isTextRegister(int group, int reg)
{
    return (group == 0x40 && reg == 0x201) || (group == 0x20 && reg == 0x150) ||
           (group == 0x80 && reg >= 0x207 && reg <= 0x237 && (reg & 0x0F) == 7);
}
} // namespace

CFixedCameraDevice::CFixedCameraDevice()
{
    // Every plain setting exists with 0; the device knows nothing else.
    for (int i = 0; i < kCameraRegisterCount; ++i) {
        const CameraRegisterInfo& r = kCameraRegisters[i];
        for (int mode = 0; mode <= 6; ++mode)
            m_values[{r.group, r.reg, r.modeGroup ? mode : 0}] = 0;
    }
    m_values[{0x40, 0x200, 0}] = 1;
    m_values[{0x20, 0x100, 0}] = 0x0912;  // firmware type
    m_values[{0x20, 0x101, 0}] = 0x0913;  // boot-loader type
    m_values[{0x20, 0x110, 0}] = 0x0900;  // firmware version 9.00
}

bool CFixedCameraDevice::IsPerMode(int group, int reg)
{
    if (group == 0x80)
        return reg == 0x100 || (reg >= 0x200 && reg <= 0x23F);
    if (group != 0x40)
        return false;
    if (reg == 0x201 || (reg >= 0x152 && reg <= 0x155))
        return true;
    for (int i = 0; i < kCameraRegisterCount; ++i)
        if (kCameraRegisters[i].group == group && kCameraRegisters[i].reg == reg)
            return kCameraRegisters[i].modeGroup != 0;
    return false;
}

CFixedCameraDevice::Key CFixedCameraDevice::key(int group, int reg) const
{
    const auto it = m_selected.find(group);
    const int mode = IsPerMode(group, reg) && it != m_selected.end() ? it->second : 0;
    return {group, reg, mode};
}

bool CFixedCameraDevice::Handle(int group, const BYTE* request, int length, std::vector<BYTE>& reply)
{
    std::lock_guard lock(m_mutex);
    reply.clear();
    if (length < 3)
        return false;
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    const int word = length >= 5 ? (request[3] << 8) | request[4] : 0;
    auto answer = [&](int status, int value) {
        reply = {request[0], request[1], BYTE(status), BYTE(value >> 8), BYTE(value)};
        return true;
    };
    if (m_refused.count({group, reg}))
        return answer(0x6F, kErrorUnknownRegister);

    // Commands.
    if (group == 0x40 && reg == 0x200 && type == 0x81) {
        ++m_commits;
        return false;
    }
    if (group == 0x40 && reg == 0x200 && type == 0x80) {
        ++m_modeResets[word];
        return answer(type, 0);
    }
    if (group == 0x20 && reg == 0x170 && type == 0x80) {
        ++m_factoryResets;
        return false;
    }
    if (type >= 0x80)
        return false;

    if (reg == 0x10 && (group == 0x40 || group == 0x80)) {
        if (type == 0x02)
            m_selected[group] = word;
        return answer(type, m_selected[group]);
    }

    const Key k = key(group, reg);
    if (isTextRegister(group, reg)) {
        if (type == 0x02) {
            m_texts[k] = CString::FromUtf16BE(request + 3, length - 3).str();
            return answer(type, 0);
        }
        const std::vector<BYTE> utf16 = CString(m_texts[k].c_str()).ToUtf16BE();
        reply = {request[0], request[1], BYTE(type)};
        reply.insert(reply.end(), utf16.begin(), utf16.end());
        return true;
    }
    auto it = m_values.find(k);
    if (it == m_values.end()) {
        // Area edges, masks and the other indexed registers spring into being when written.
        if (type != 0x02)
            return answer(0x6F, kErrorUnknownRegister);
        it = m_values.emplace(k, 0).first;
    }
    if (type == 0x02)
        it->second = std::int16_t(word);
    return answer(type, it->second);
}

int CFixedCameraDevice::Value(int group, int reg, int mode) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find({group, reg, IsPerMode(group, reg) ? mode : 0});
    return it == m_values.end() ? 0 : it->second;
}

void CFixedCameraDevice::SetValue(int group, int reg, int value, int mode)
{
    std::lock_guard lock(m_mutex);
    m_values[{group, reg, IsPerMode(group, reg) ? mode : 0}] = value;
}

std::string CFixedCameraDevice::Text(int group, int reg, int mode) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_texts.find({group, reg, IsPerMode(group, reg) ? mode : 0});
    return it == m_texts.end() ? std::string() : it->second;
}

void CFixedCameraDevice::SetText(int group, int reg, const std::string& text, int mode)
{
    std::lock_guard lock(m_mutex);
    m_texts[{group, reg, IsPerMode(group, reg) ? mode : 0}] = text;
}

int CFixedCameraDevice::SelectedMode(int group) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_selected.find(group);
    return it == m_selected.end() ? 0 : it->second;
}

int CFixedCameraDevice::ModeResets(int mode) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_modeResets.find(mode);
    return it == m_modeResets.end() ? 0 : it->second;
}

std::vector<BYTE> CFixedCameraDevice::Event(int reg, int value)
{
    return {BYTE(reg >> 8), BYTE(reg), 0x70, BYTE(value >> 8), BYTE(value)};
}
