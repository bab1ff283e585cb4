// The erase command that starts a firmware upload. The loader takes blocks only after an erase,
// and it does not answer the erase: a command that never left the program (the link was down or
// its connection was opening again) is the one sign there is. The upload then stops before any
// block and says why, instead of sending the whole image to a loader that refuses it.
#pragma once

#include "adapters/AppAdapter.h"
#include "device-link/AppServices.h"

namespace loadererase {

inline constexpr UINT kErasingFailedId = 2371;

// Sends the erase command; false, with "Erasing failed." in the status log, when it was not sent.
inline bool Send(CAppAdapter& adapter)
{
    if (adapter.SendEraseCommand())
        return true;
    const CString text = LoadStringById(kErasingFailedId);
    adapter.Services().PostStatusLine(text.IsEmpty() ? CString("Erasing failed.") : text);
    return false;
}

} // namespace loadererase
