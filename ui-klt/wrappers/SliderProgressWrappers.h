// Wrappers of the value controls: CSliderEditWrapper binds a template's "msctls_trackbar32" item
// to the slider with edit box, gives it the program's thumb pictures and layout, sets a range with
// a page size of a tenth of it and can give it a list of texts for its positions;
// CProgressBarWrapper binds a "msctls_progress32" item to the progress bar on the darker
// background. Both controls take their placeholder's place.
#pragma once

#include "ui-klt/controls/KLTProgressBar.h"
#include "ui-klt/controls/KLTSliderEdit.h"
#include "ui-klt/wrappers/WrapperBase.h"

#include <vector>

class CSliderEditWrapper : public CWrapperBaseTemplate<CKLTSliderEdit>
{
public:
    static constexpr int kThumbEnabled = 190, kThumbDisabled = 189;

    int GetPos();
    // The range, then a page of a tenth of it (at least 1). FALSE when the control refused the
    // range (high below low); the page size is then left alone.
    int SetRange(int low, int high);
    int SetPageSize(int size);
    void ClearValues();
    BOOL AddValue(const CString& text);
    BOOL AddValueId(UINT stringId);
    BOOL AddFormattedValue(UINT formatId, int value);
    // Every value from first to last; stops after the first failure. TRUE when first > last.
    BOOL AddFormattedRange(UINT formatId, int first, int last);
    const std::vector<CString>& GetValues() const { return m_values; }
    void ApplyStyle() override;

private:
    std::vector<CString> m_values;
};

class CProgressBarWrapper : public CWrapperBaseTemplate<CKLTProgressBar>
{
public:
    void ApplyStyle() override;
};
