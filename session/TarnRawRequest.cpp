/*
 * Hands a hex request to the Tarn adapter; without an adapter it returns false.
 */
#include "session/ConfigImage.h"

#include "adapters/TarnAdapter.h"

bool CConfigImage::SendTarnRawRequest(int& group, int& reg, int& type, const char* hex, int& length)
{
    return m_pTarnAdapter && m_pTarnAdapter->WriteHexRequest(group, reg, type, hex, length);
}
