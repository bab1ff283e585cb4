// The miscellaneous page of the ordinary Calyx set: on-screen feedback, camera buttons, the heater
// (Auto or Off; a model without one has the row hidden) and "Restore All Defaults".
#pragma once

#include "pages/calyx/CalyxMiscPage.h"
#include "resources/ResourceIds.h"

class CCalyxMiscDlg : public CCalyxMiscPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_MISC_PAGES_383;
    enum : UINT {
        kFeedbackCaption = 1994, kFeedbackOn = 1995, kFeedbackOff = 1996, kFeedbackSelect = 1997,
        kButtonsCaption = 2009, kButtonsOn = 1999, kButtonsOff = 2000, kButtonsSelect = 2001,
        kHeaterCaption = 1998, kHeaterAuto = 2006, kHeaterOff = 2007, kHeaterSelect = 2008,
        kRestore = 2005,
    };

    CCalyxMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
