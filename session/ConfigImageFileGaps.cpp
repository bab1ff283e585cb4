// What the loaded configuration file does not hold: the Select flags of the settings its layout
// lacks, and how the upload names them.
#include "session/ConfigImage.h"

void CConfigImage::SetFileGaps(const std::vector<int>& flags, const CString& names)
{
    ClearFileGaps();
    if (flags.empty())
        return;
    m_fileGaps.assign(std::size_t(kConfigSelectFlagCount), false);
    for (int flag : flags)
        if (flag >= 0 && flag < kConfigSelectFlagCount) {
            m_fileGaps[std::size_t(flag)] = true;
            m_offline.Select[flag] = 0;
        }
    m_fileGapNames = names;
}

void CConfigImage::ClearFileGaps()
{
    m_fileGaps.clear();
    m_fileGapNames.Empty();
}

bool CConfigImage::IsFileGap(int flag) const
{
    return flag >= 0 && std::size_t(flag) < m_fileGaps.size() && m_fileGaps[std::size_t(flag)];
}
