// What the loaded configuration file does not hold: the Select flags of the settings its layout
// lacks, their names, and the one selection rule every bulk transfer asks.
#include "session/ConfigImage.h"

void CConfigImage::SetFileGaps(const std::vector<ConfigFileGap>& gaps)
{
    ClearFileGaps();
    for (const ConfigFileGap& gap : gaps) {
        if (gap.flag < 0 || gap.flag >= kConfigSelectFlagCount)
            continue;
        if (m_fileGaps.empty())
            m_fileGaps.assign(std::size_t(kConfigSelectFlagCount), CString());
        m_fileGaps[std::size_t(gap.flag)] = gap.name.IsEmpty() ? CString("?") : gap.name;
        m_offline.Select[gap.flag] = 0;
    }
}

void CConfigImage::ClearFileGaps()
{
    m_fileGaps.clear();
    m_fileGapsLeftOut.clear();
}

bool CConfigImage::IsFileGap(int flag) const
{
    return flag >= 0 && std::size_t(flag) < m_fileGaps.size() && !m_fileGaps[std::size_t(flag)].IsEmpty();
}

std::vector<ConfigFileGap> CConfigImage::FileGaps() const
{
    std::vector<ConfigFileGap> out;
    for (std::size_t flag = 0; flag < m_fileGaps.size(); ++flag)
        if (!m_fileGaps[flag].IsEmpty())
            out.push_back({int(flag), m_fileGaps[flag]});
    return out;
}

void CConfigImage::SetByUser(int flag)
{
    if (!IsFileGap(flag))
        return;
    m_fileGaps[std::size_t(flag)].Empty();
    // The last one held: the configuration holds every setting again.
    for (const CString& name : m_fileGaps)
        if (!name.IsEmpty())
            return;
    m_fileGaps.clear();
}

bool CConfigImage::uploadsFromFile(bool upload) const
{
    return upload && !m_fileGaps.empty() && m_pCurrentSettings == &m_offline.Settings;
}

bool CConfigImage::TransferTakes(int flag, bool all, bool upload, bool deviceTakes)
{
    if (uploadsFromFile(upload) && IsFileGap(flag)) {
        // A setting the connected model never takes is no loss: the line does not name it.
        if (deviceTakes)
            m_fileGapsLeftOut.push_back(flag);
        return false;
    }
    return all || IsSelected(flag);
}

bool CConfigImage::TransferTakes32(int byteIndex, bool all, bool upload, bool deviceTakes)
{
    if (uploadsFromFile(upload) && IsFileGap(byteIndex)) {
        if (deviceTakes)
            m_fileGapsLeftOut.push_back(byteIndex);
        return false;
    }
    return all || IsSelected32(byteIndex);
}

void CConfigImage::ReportFileGapsLeftOut()
{
    std::vector<int> leftOut;
    leftOut.swap(m_fileGapsLeftOut);
    // Each name once, in the order the upload met them (a setting of every mode is one name).
    std::vector<CString> names;
    for (int flag : leftOut) {
        if (!IsFileGap(flag))
            continue;
        const CString& name = m_fileGaps[std::size_t(flag)];
        bool known = false;
        for (const CString& n : names)
            known = known || n == name;
        if (!known)
            names.push_back(name);
    }
    if (names.empty())
        return;
    CString text("not in the file: ");
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += names[i];
    }
    ReportText(text + ".");
}
