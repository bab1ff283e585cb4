// The camera mode pages. The current-mode page (online) chooses the mode the connected camera
// runs, renames it and restores its defaults on the camera; it writes no report section. The mode
// page (offline) renames one stored mode of the configuration and restores its built-in defaults,
// and heads its mode's group in the report.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The shared part: the restore button's command (a question, a button that follows the worker's
// busy flag); the name box is a text row of each page.
class CCameraModePageBase : public CFixedCameraPage
{
public:
    using CFixedCameraPage::CFixedCameraPage;
    // The answer Yes to the restore's question: the restore, and its line when it succeeded.
    void RestoreMode();

protected:
    // What the restore button does; true when the restore succeeded.
    virtual bool Restore() = 0;

    static constexpr int kRestoreTag = 100;
    // The restore button's row: a command that asks first.
    static PageCommand RestoreCommand();
    // The name of the page's mode: ten characters padded with pad; the box takes pattern (nullptr:
    // any character of the code page).
    static PageText NameText(char pad, const char* pattern);
};

class CCameraCurrentModeDlg : public CCameraModePageBase
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_275;

    CCameraCurrentModeDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    bool Restore() override;
};

class CCameraModeDlg : public CCameraModePageBase
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_268;

    CCameraModeDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool Restore() override;
};

