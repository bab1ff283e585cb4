// A device text through every path a user's text takes: typed on the camera identification page,
// written to the simulated camera (the bytes on the wire), read back, saved in a configuration
// file, loaded, shown again and written into the report. Inside the program it is the same
// Windows-1252 bytes all the way; only the box and the report show it converted.
#include "pages/fixed/CameraCableCompDlg.h"
#include "pages/fixed/CameraModeDlg.h"
#include "pages/fixed/CameraValueTables.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include "platform/DeviceText.h"
#include "session/ConfigFile.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <QFile>
#include <QLineEdit>

#include <cstring>
#include <string>
#include <vector>

using namespace pagerig;
using namespace pagetests;

namespace {

using Bytes = std::vector<BYTE>;

// The user types into a box: the whole text is replaced by what is typed, through the box's
// checks (the length limit, the code page), as a paste or key presses would.
void Type(CDialog& page, UINT id, const char* utf8)
{
    if (auto* box = Control<CKLTEditBox>(page, id)) {
        QLineEdit& edit = *box;
        edit.selectAll();
        edit.insert(QString::fromUtf8(utf8));
    }
}

// The entry is finished (the box tells the page so when the focus leaves).
void Finish(CDialog& page, UINT id) { ::SendMessage(page.m_hWnd, WM_KLT_EDIT_DONE, id, 0); }

std::string Wire(const std::string& codePage)
{
    std::string out;
    for (char c : codePage) {
        const char32_t ch = devicetext::CharOfByte(static_cast<unsigned char>(c));
        out.push_back(char(ch >> 8));
        out.push_back(char(ch & 0xFF));
    }
    return out;
}

class DeviceTextPaths : public OnlineRig
{
protected:
    // The payload of the last write of a register, as it came over the link.
    Bytes LastWritePayload(int group, int reg)
    {
        Bytes payload;
        for (const auto& r : device.Executed())
            if (r.group == group && r.message.size() >= 3 && ((r.message[0] << 8) | r.message[1]) == reg &&
                r.message[2] == 0x02)
                payload.assign(r.message.begin() + 3, r.message.end());
        return payload;
    }
    int Writes(int group, int reg)
    {
        int n = 0;
        for (const auto& r : device.Executed())
            if (r.group == group && r.message.size() >= 3 && ((r.message[0] << 8) | r.message[1]) == reg &&
                r.message[2] == 0x02)
                ++n;
        return n;
    }
    Bytes Held(int group, int reg)
    {
        Bytes data;
        device.WithRegisters([&](sim::RegisterTable& t) {
            sim::RegisterValue v;
            if (t.Get(group, reg, v))
                data = v.data;
        });
        return data;
    }
};

struct TextCase
{
    const char* name;
    const char* typed;     // what the user types and sees (UTF-8)
    const char* codePage;  // the device's bytes
};

// The camera identification holds 17 bytes; the last case fills it exactly.
const TextCase kCases[] = {
    {"Cafe", "Caf\xC3\xA9", "Caf\xE9"},
    {"Aero", "\xC3\x86r\xC3\xB8", "\xC6r\xF8"},
    {"y", "\xC3\xBF", "\xFF"},
    {"whole field", "\xC3\x86r\xC3\xB8 \xE2\x82\xAC\xC5\xA0 Br\xC3\xBBl\xC3\xA9" "es \xC3\xBF\xC5\xB8",
     "\xC6r\xF8 \x80\x8A Br\xFBl\xE9" "es \xFF\x9F"},
};

TEST_F(DeviceTextPaths, ACameraIdKeepsEveryCharacterOnEveryPath)
{
    using Page = CCameraCameraIDDlg;
    // First-series layout: four mode records of 254 bytes, the current mode and the feedback.
    constexpr std::size_t kCameraIdInFile = 428 + 4 * 254 + 8;
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string stored = c.codePage;
        ASSERT_LE(stored.size(), 17u);
        if (std::strcmp(c.name, "whole field") == 0) {
            ASSERT_EQ(stored.size(), 17u);
        }
        stored.resize(17, ' ');  // the page pads the identification with blanks
        std::string shown = c.typed;
        shown += std::string(17 - std::strlen(c.codePage), ' ');

        // Typed on the page, online: the camera gets the characters, the image the bytes.
        session.SetCurrentViewOnline(true);
        {
            Page page(&host, "Camera ID");
            ASSERT_TRUE(Show(page, Page::kTemplate, host));
            FireTimer(page, kPageReloadTimer);
            Type(page, IDC_FIXED_ID, c.typed);
            EXPECT_EQ(EditText(page, IDC_FIXED_ID), c.typed);
            EXPECT_TRUE(Control<CKLTEditBox>(page, IDC_FIXED_ID)->GetRefusalText().IsEmpty());
            Finish(page, IDC_FIXED_ID);
            Pump();
            const Bytes wire = LastWritePayload(0x20, 0x150);
            EXPECT_EQ(std::string(wire.begin(), wire.end()), Wire(stored)) << "the bytes on the wire";
            EXPECT_EQ(Held(0x20, 0x150), wire);
            EXPECT_EQ(std::string(image.CameraBlock(true).CameraId), stored);

            // Read back from the camera into a cleared field.
            std::memset(image.CameraBlock(true).CameraId, 0, sizeof image.CameraBlock(true).CameraId);
            FireTimer(page, kPageReloadTimer);
            Pump();
            EXPECT_EQ(std::string(image.CameraBlock(true).CameraId), stored);
            EXPECT_EQ(EditText(page, IDC_FIXED_ID), shown);
        }

        // Saved (the connected camera's configuration), loaded into a cleared offline view.
        const CString path(dir.filePath("id.qv"));
        ASSERT_TRUE(session.ConfigFile().Save(path, true));
        QFile f(path.ToQString());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        ASSERT_GT(file.size(), int(kCameraIdInFile + 18));
        EXPECT_EQ(std::string(file.constData() + kCameraIdInFile, 18), stored + '\0') << "the bytes in the file";
        std::memset(image.CameraBlock(false).CameraId, 0, sizeof image.CameraBlock(false).CameraId);
        ASSERT_TRUE(session.ConfigFile().Load(path));
        EXPECT_EQ(std::string(image.CameraBlock(false).CameraId), stored);

        // Shown offline, and in the report.
        session.SetCurrentViewOnline(false);
        {
            Page page(&host, "Camera ID");
            ASSERT_TRUE(Show(page, Page::kTemplate, host));
            EXPECT_EQ(EditText(page, IDC_FIXED_ID), shown);
            CKLTRichViewWnd view;
            page.WriteReport(MakeContext(view));
            const std::string markup = Markup(view);
            EXPECT_NE(markup.find("$r(552)$t" + shown + "$n"), std::string::npos) << markup;
        }
    }
}

TEST_F(DeviceTextPaths, ACharacterTheCameraCannotHoldIsRefusedAndNothingIsWritten)
{
    using Page = CCameraCameraIDDlg;
    session.SetCurrentViewOnline(true);
    Page page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    Pump();
    const std::string before = EditText(page, IDC_FIXED_ID);
    const Bytes held = Held(0x20, 0x150);
    const int writes = Writes(0x20, 0x150);
    const std::string field = image.CameraBlock(true).CameraId;

    Type(page, IDC_FIXED_ID, "\xD0\x96");  // Cyrillic "Ж"
    CKLTEditBox* box = Control<CKLTEditBox>(page, IDC_FIXED_ID);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(EditText(page, IDC_FIXED_ID), before) << "the box did not take it";
    const std::string said = box->GetRefusalText().str();
    EXPECT_NE(said.find("\xD0\x96"), std::string::npos) << said;
    EXPECT_NE(said.find("U+0416"), std::string::npos) << said;
    // In a text too: the whole typed text is refused, never stored with a stand-in.
    Type(page, IDC_FIXED_ID, "Caf\xC3\xA9 \xD0\x96");
    EXPECT_EQ(EditText(page, IDC_FIXED_ID), before);

    // A text set in the box by other means still never reaches the camera or the image.
    box->SetText("GATE \xD0\x96");
    Finish(page, IDC_FIXED_ID);
    Pump();
    EXPECT_EQ(Writes(0x20, 0x150), writes);
    EXPECT_EQ(Held(0x20, 0x150), held);
    EXPECT_EQ(std::string(image.CameraBlock(true).CameraId), field);
}

TEST_F(DeviceTextPaths, TheLimitOfTheBoxCountsTheFieldsBytes)
{
    using Page = CCameraCameraIDDlg;
    session.SetCurrentViewOnline(true);
    Page page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    // 18 accented letters: 36 bytes of UTF-8, 18 of the code page; the field takes 17.
    std::string typed;
    for (int i = 0; i < 18; ++i)
        typed += "\xC3\xA9";
    Type(page, IDC_FIXED_ID, typed.c_str());
    Finish(page, IDC_FIXED_ID);
    Pump();
    EXPECT_EQ(std::string(image.CameraBlock(true).CameraId), std::string(17, '\xE9'));
}

// A mode name goes to the camera as the same characters as the identification.
TEST_F(DeviceTextPaths, AModeNameTravelsAsTheSameCharacters)
{
    using Page = CCameraCurrentModeDlg;
    session.SetCurrentViewOnline(true);
    Page page(&host, "Current Mode");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    Type(page, IDC_FIXED_CURRENT_MODE_NAME, "Caf\xC3\xA9");
    Finish(page, IDC_FIXED_CURRENT_MODE_NAME);
    Pump();
    const Bytes wire = LastWritePayload(0x40, 0x201);
    EXPECT_EQ(std::string(wire.begin(), wire.end()), Wire("Caf\xE9      ")) << "not UTF-8 bytes";
    EXPECT_EQ(std::string(image.CameraBlock(true).Mode[0].ModeId), "Caf\xE9      ");
    page.UpdateControlLayout();
    EXPECT_EQ(EditText(page, IDC_FIXED_CURRENT_MODE_NAME), "Caf\xC3\xA9      ");
}

} // namespace
