// The camera mode pages. The current-mode page (online) chooses the mode the connected camera
// runs, renames it and restores its defaults on the camera; it writes no report section. The mode
// page (offline) renames one stored mode of the configuration and restores its built-in defaults,
// and heads its mode's group in the report.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The shared part: the name box with its caption, the restore button's command (a question, a
// button that follows the worker's busy flag), and the name the box shows and writes.
class CCameraModePageBase : public CFixedCameraPage
{
public:
    struct NameIds
    {
        UINT caption, box;
        char pad;        // pads a name to its ten characters
        bool asciiOnly;  // the box takes printable ASCII only
    };
    CCameraModePageBase(CWnd* parent, const std::string& name, int resourceId, const NameIds& ids)
        : CFixedCameraPage(parent, name, resourceId), m_ids(ids)
    {
    }
    // The answer Yes to the restore's question: the restore, and its line when it succeeded.
    void RestoreMode();

protected:
    void BindOtherControls() override;
    // The stored name of the page's mode in the name box (its bytes up to a zero or the field's end).
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    // What the restore button does; true when the restore succeeded.
    virtual bool Restore() = 0;

    static constexpr int kRestoreTag = 100;
    // The restore button's row: a command that asks first.
    static PageCommand RestoreCommand();

private:
    // Writes an entered name into the page's mode record, padded to its ten characters; true when
    // it was kept.
    bool writeName(const CString& text);
    NameIds m_ids;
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
    void WriteReportLines(ReportContext& context) override;
    bool Restore() override;
};

// The longest prefix of a UTF-8 text that fits in maxBytes bytes without cutting a character.
CString CutToBytes(const CString& text, int maxBytes);
