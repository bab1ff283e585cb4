// The camera mode pages. The current-mode page (online) chooses the mode the connected camera
// runs, renames it and restores its defaults on the camera; it writes no report section. The mode
// page (offline) renames one stored mode of the configuration and restores its built-in defaults,
// and heads its mode's group in the report.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The shared part: the name box, the restore button with its question, and the button that
// follows the worker's busy flag.
class CCameraModePageBase : public CFixedCameraPage
{
public:
    using CFixedCameraPage::CFixedCameraPage;

protected:
    void OnQuestionAnswer(int tag, int button) override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    // The page's ids and what its restore does; true when the restore succeeded.
    virtual UINT NameBox() const = 0;
    virtual UINT RestoreButton() const = 0;
    virtual bool Restore() = 0;
    // Writes an entered name; true when it was kept.
    virtual bool WriteName(const CString& text) = 0;
    // Writes a name into a mode record (index: the camera's mode record), padded to its ten
    // characters; true when it was kept.
    bool WriteModeName(CAMERA_MODE_STRUCT& mode, int index, const CString& text, char pad);
    // A stored name in the name box (its bytes up to a zero or the field's end).
    void ShowName(const CAMERA_MODE_STRUCT& mode);

    static constexpr int kRestoreTag = 100;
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
    UINT NameBox() const override { return IDC_FIXED_CURRENT_MODE_NAME; }
    UINT RestoreButton() const override { return IDC_FIXED_CURRENT_MODE_RESTORE; }
    bool Restore() override;
    bool WriteName(const CString& text) override;
};

class CCameraModeDlg : public CCameraModePageBase
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_268;

    CCameraModeDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override;
    void WriteReportLines(ReportContext& context) override;
    UINT NameBox() const override { return IDC_FIXED_MODE_NAME; }
    UINT RestoreButton() const override { return IDC_FIXED_MODE_RESTORE; }
    bool Restore() override;
    bool WriteName(const CString& text) override;
};

// The longest prefix of a UTF-8 text that fits in maxBytes bytes without cutting a character.
CString CutToBytes(const CString& text, int maxBytes);
