// CKLTBrowserCombo: the path combo at the top of the folder browser. Its own list never opens
// (the browser disables it, so its button only asks the browser for the folder drop-down); when
// it takes the focus while the folder tree is dropped down, the browser shows its file view again
// and leaves the drop-down state open, so that the click's drop-down request then closes it.
#pragma once

#include "ui-klt/controls/KLTComboBox.h"

class CKLTBrowser;

class CKLTBrowserCombo : public CKLTComboBox
{
public:
    explicit CKLTBrowserCombo(CWnd* owner = nullptr) : CKLTComboBox(owner) {}
    void SetBrowser(CKLTBrowser* browser) { m_pBrowser = browser; }
    CKLTBrowser* GetBrowser() const { return m_pBrowser; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Keeps at most n items (the plain combo keeps n - 1).
    void SetMaxCount(int n) override { setMaxCount(n > 0 ? n : 0); }

private:
    CKLTBrowser* m_pBrowser = nullptr;
};
