/*
 * Gives the view and its frame one background colour, without a bitmap.
 */
#include "pages-zrv/richview/RichViewWrapper.h"

void CRichViewWrapper::ApplyStyle()
{
    m_pControl->SetFrameBackColor(kBackground);
    m_pControl->SetBackground(kBackground, nullptr, TRUE);
}
