// The Tarn and Holm settings pages on CTarnPage (TarnPolicy.h), one .cpp each with its rows and
// descriptor. A page without hooks of its own is only its class name, base and template here.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

// The Tarn dome's first camera page (also the first camera page of the Tarn fixed cameras): white
// balance, gain control, the gain, sharpness, and the red and blue gain of the manual white
// balance. It opens the report's "Camera" group.
//
// The white-balance list follows the model family. The red and blue gains are enabled only with
// the manual white balance, and a Lumo has none. On a fixed camera the gain and sharpness rows are
// the camera keys: the gain row is the maximum gain while gain control is on and the fixed gain
// while it is off (caption, value, Select flag, write and entry follow), and switching gain
// control online reads the gain now in force back from the camera (timer 1, period 0).
class CTarnCamera1Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_CAMERA_PAGES_295;
    // The one-shot timer that reads the gain back after a gain-control write on a fixed camera.
    static constexpr UINT_PTR kGainReadTimer = 1;
    // The manual white balance, which the red and blue gains belong to.
    static constexpr int kManualWhiteBalance = 5;

    CTarnCamera1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    UINT CaptionTextOf(const PageRow& row) const override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;

protected:
    void ArrangeGroups() override;
    bool UploadRow(const PageRow& row, int value) override;
    void OnOtherTimer(UINT_PTR timerId) override;

private:
    UINT_PTR m_nGainTimerId = 0;
};

// The Tarn dome's second camera page: shutter mode, shutter, backlight compensation, the slowest
// automatic shutter, sync mode and line-lock delay.
//
// The shutter and slowest-shutter lists are those of the video standard (60 Hz for NTSC, 50 Hz
// otherwise) the page was opened with: the slow ones as multiples of the field time ("7.5x"), the
// others as "1/N"; an 18x colour model has no slow-shutter items (a stored slow shutter then shows
// and reports as its number).
class CTarnCamera2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_CAMERA_PAGES_296;

    CTarnCamera2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    // The video row of the open window's lists; the report takes the view's standard of now.
    int ListRow() const { return m_hWnd ? m_nVideoRow : VideoRow(); }

protected:
    void BindOtherControls() override;

private:
    int m_nVideoRow = 0;
};

// Tarn camera page 3 (the Lumo's "Setting Group 3", elsewhere "Setting Group 4"): video
// pre-compensation, the Varrel control line or audio on the coax and, on the Holm models, the
// wiper, the washer, the illuminator and the IR focus correction.
//
// Online the main board decides: pre-compensation only on boards 1, 3, 4 and 5, Varrel/audio only
// on board 2; on any other board the dome never gets the value, so the row is disabled and a
// change that still reaches the page is not written and not kept.
class CTarnCamera3Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_356;
    static constexpr int kWiperOneShot = 3;
    CTarnCamera3Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    bool IrAuto() const { return m_bIrAuto; }

protected:
    bool UploadRow(const PageRow& row, int value) override;

private:
    // "Auto" of the IR focus list: decided when the page opens, by "Illuminator Setup".
    bool m_bIrAuto = false;
};

// Tarn camera page 4 (the dome tree's "Setting Group 3" of every type but the Lumo): night mode
// with its threshold and colour, wide dynamic range, stabilisation and noise reduction.
// Stabilisation is not on the Holm Z41 of type 27; noise reduction only on the Holm and Fenn
// models, and its level only while the mode is on.
class CTarnCamera4Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_399;
    CTarnCamera4Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // Whether the noise-reduction mode was clicked since the page opened.
    bool NoiseModeClicked() const { return m_bNoiseModeClicked; }

protected:
    BOOL OnInitDialog() override
    {
        m_bNoiseModeClicked = false;
        return CTarnPage::OnInitDialog();
    }
    void AfterChange(const PageRow& row, int value) override;

private:
    bool m_bNoiseModeClicked = false;
};

// The Tarn fixed camera's "Setting Group 2": ALC level, shutter mode, fixed shutter, sensitivity
// up and backlight compensation. The fixed-shutter list holds the nine shutter times of the
// camera's video standard (1/50 first on PAL, 1/60 on NTSC); the shutter mode decides which of
// the fixed shutter (Fixed) and the sensitivity up (AES) can be used, FL neither.
namespace tarnfixed {
constexpr int kModeFixed = 0, kModeAes = 1, kModeFl = 2;  // the shutter modes
}

// The Tarn dome's PTZ pages (dome tree only, when the dome serves the PTZ group 0x60).
// Group 1 opens the report's "PTZ" group: auto-pan speed, standard tour period, fixed PTZ speed,
// inactivity action and period, Swivex. Group 2: custom tour period (not on a Lumo), orientation
// ("Canted" only on a Holm Z41, device types 17 and 27), freeze frame.
//
// A period is stored as its list position (0 to 15); the dome interprets it. The numbers are fixed
// digits, only the units follow the interface language. A stored period outside the list shows no
// item and is reported with an empty text.
namespace tarnptz {
constexpr int kPeriods = 16;
// The text of a period position ("3 sec" ... "10 min"); empty for any other value.
CString PeriodText(int position);
}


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
class CTarnMiscDlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_300;
    static constexpr int kBaudTag = 100;
    CTarnMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The code the dome is known to use (-1 before the page was first shown).
    int ConfirmedBaudCode() const { return m_nConfirmedBaud; }

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool UploadRow(const PageRow& row, int value) override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void OnQuestionAnswer(int tag, int button) override;

private:
    bool serialLine() const;

    int m_nConfirmedBaud = -1;
    int m_nPendingBaud = -1;
};

// The Tarn family's two advanced pages, on the Tarn policy (a change is stored, then written, and
// the previous value comes back when the dome refuses it).
//
// Page 1 (401): stabilization, motion detection, camera height, Seekro sensitivity and tracker.
// The fixed-camera Tarn models have motion detection and no tracker, every other model the
// reverse: the other setting's controls stay disabled and it has no report line.
// Page 2 (405, dome models only): the Seekro timeout and its period. The period slider walks the
// period table and stores the index; it is usable only while the timeout is On and the model has
// the period. A stored index outside the table (from a dome or a file) is shown and reported as
// the number it is, never looked up in the table.
//
// Showing either page leaves the block as it is: a camera height below the slider's range or a
// negative period stays stored and reported as stored.

// The advanced pages are Tarn pages, but a setting the model switches off keeps its Select box as
// its flag says (no greyed tick), and nothing is read back after a refused write (the block has the
// previous value again; a fixed camera has no camera height to read).
class CTarnAdvancedPage : public CTarnPage
{
public:
    using CTarnPage::CTarnPage;

protected:
    void OnLookup(const PageRow&) override {}
    void ReadFromDevice() override {}
    // A slider that cannot show its stored value shows the number in its box.
    void ShowStoredNumber(UINT slider, int value);
};

class CTarnAdvanced1Dlg : public CTarnAdvancedPage
{
public:
    static constexpr int kTemplate = IDD_TARN_ADVANCED_PAGES_401;

    CTarnAdvanced1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void ArrangeGroups() override;
};

class CTarnAdvanced2Dlg : public CTarnAdvancedPage
{
public:
    static constexpr int kTemplate = IDD_TARN_ADVANCED_PAGES_405;
    // Seconds of each period index.
    static constexpr int kPeriods[] = {30, 60, 120, 180, 240, 300, 600, 900, 1200, 1500, 1800};
    static constexpr int kLastPeriod = int(std::size(kPeriods)) - 1;

    CTarnAdvanced2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
};

// The multi-alarm page of the Holm domes (device types 17, 23 and 27, when the dome serves the
// alarm group): the switch of the multi-alarm input and output support and, online, the numbers
// of physical alarm inputs and outputs the dome reports (the alarm option pages use them).
//
// Offline the switch is stored and marks the configuration modified, like every offline change.
// Online it changes the dome's whole alarm configuration, so the page asks first; the buttons
// show the choice while the question is open, but the block keeps what the dome holds. Yes (only
// while the connected dome is still in view): the switch is written (refused: the previous value
// stays), the counts are read again and shown, and the worker downloads the dome's alarm settings
// (operation 17). No, or any other answer: nothing is written and the buttons show the switch as
// it was before the click.
// "Illuminator Setup" 2 disables the switch and its Select box; 1 enables them unless the model
// switches the setting off.
class CHolmCameraMultiAlarmSettings : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_HOLM_PAGES_446;
    static constexpr int kQuestionTag = 100;
    CHolmCameraMultiAlarmSettings(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    // The worker downloads the alarm settings, or a notice says why it cannot.
    void RequestAlarmDownload();
    // The choice the open question asks about (-1: none).
    int PendingChoice() const { return m_nPending; }

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void OnQuestionAnswer(int tag, int button) override;

private:
    const PageRow& switchRow() const { return Rows().front(); }
    int m_nPending = -1;
};
