// The Tarn miscellaneous page: the dome's password, address, baud rate and automatic baud, and the
// thermal camera's address of the Holm Z17. Numbers are typed into four-digit boxes and written
// when the entry is finished; the password box never shows its digits.
//
// A baud-rate change over a serial line (point to point or RS-485) drops the link until the tool
// talks at the new rate, so the page asks first. The dome's rate is written on Yes; only when the
// dome took it does the tool change its rate and reconnect, and only then does the block hold
// the new code. No, or a refused write, puts the list back on the rate the dome uses.
//
// On the Holm Z17 the two addresses are written only by their "Upload" buttons, and only when they
// differ (the thermal address also not 0).
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnMiscDlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_300;
    static constexpr int kBaudTag = 100;
    CTarnMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The code the dome is known to use (-1 before the page was first shown).
    int ConfirmedBaudCode() const { return m_nConfirmedBaud; }
    bool QuestionPending() const { return m_nPendingBaud >= 0; }

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool UploadRow(const PageRow& row, int value) override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void OnQuestionAnswer(int tag, int button) override;

private:
    bool holmZ17() const;
    bool serialLine() const;
    void showNumber(UINT editId, const PageRow* row);
    void changeNumber(UINT editId, const char* setting, bool writeNow);
    void uploadAddress(const char* setting, bool valid, UINT errorText);

    int m_nConfirmedBaud = -1;
    int m_nPendingBaud = -1;
};
