// A text row: a text the device holds as code-page bytes in a fixed field, edited in the row's box.
// What a finished entry stores and sends (padded to the device's length, offline and online), what
// a refused write and a character outside the code page leave, what a re-read takes, and the report
// line (trailing blanks kept, "$" escaped). The test page stands on the camera identification
// page's template with the test's own field and steps.
#include "pages/engine/SettingsPage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include "ui-klt/controls/KLTEditBox.h"

#include <cstring>
#include <string>
#include <vector>

using namespace pagerig;
using namespace pagetests;

namespace {

// Tests a text row end to end against globals that play both the device and the configuration. The
// steps built by textOf() read and write these globals, and a TextPage runs them when a test
// enters text in its box or calls its reads and prints directly. A test seeds g_fields and the
// device's answers, acts on the page, then compares the raw field bytes and the texts in
// g_uploads. The globals outlive a test, so reset() has to run before each one.
constexpr std::size_t kField = 20;
// One field per item: the box edits item 0, and the tests read item 1 and print item 2 by number.
// Each field is three bytes longer than the row's length of 17, so a write past the length shows.
char g_fields[3][kField];
bool g_takes = true;                 // the device takes a write
std::vector<std::string> g_uploads;  // the texts written, as sent
// The device's text for a read; unanswered: the read fails; skipped: the step the model switches
// off answers without reading.
std::string g_deviceText;
bool g_answers = true, g_skipped = false;
bool g_capitalsOnly = false;

// The row's text travels through its own steps, so this policy offers no number field and no flag.
// It also asks for no re-read on show, so the box starts from the text a test seeded.
class NoValuesPolicy : public CPagePolicy
{
public:
    std::int32_t* Field(CSettingsPage&, const PageSetting&) const override { return nullptr; }
    BYTE* SelectFlag(CSettingsPage&, const PageSetting&) const override { return nullptr; }
    bool Upload(CSettingsPage&, const PageSetting&, int) const override { return true; }
    bool Download(CSettingsPage&, const PageSetting&, int&) const override { return true; }
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return false; }
};
const NoValuesPolicy kPolicy;

// Only the pad differs between the two row tables; the steps are the same and work on the globals
// above.
PageText textOf(char pad)
{
    return {.field = [](CSettingsPage&, int item) { return PageTextField{g_fields[item], kField}; },
            .length = 17,
            .pad = pad,
            .pattern = "[0-9A-Z ]*",
            .patternWhen = {.test = [](const CSettingsPage&) { return g_capitalsOnly; }},
            .upload = [](CSettingsPage&, int, const char* text) {
                g_uploads.emplace_back(text);
                return g_takes;
            },
            .download = [](CSettingsPage&, int, char* buffer, int size) {
                // A skipped read leaves the buffer untouched and still returns true, so success
                // alone does not mean that a text arrived.
                if (g_answers && !g_skipped)
                    std::strncpy(buffer, g_deviceText.c_str(), std::size_t(size) - 1);
                return g_answers;
            }};
}
const PageRow kBlankRows[] = {{.setting = "Text", .caption = {IDC_FIXED_ID_CAPTION, IDS_CAMERA_ID_2},
                               .control = IDC_FIXED_ID, .text = textOf(' ')}};
const PageRow kZeroRows[] = {{.setting = "Text", .caption = {IDC_FIXED_ID_CAPTION, IDS_CAMERA_ID_2},
                              .control = IDC_FIXED_ID, .text = textOf('\0')}};
const PageDescriptor kPage{.title = IDS_CAMERA_ID, .linesWithoutRule = true};

class TextPage : public CSettingsPage
{
public:
    TextPage(CWnd* parent, std::span<const PageRow> rows) : CSettingsPage(parent, "Page", IDD_CAMERA_PAGES_COMMON_245, kPolicy)
    {
        SetDescriptor(kPage);
        SetRows(rows);
    }
    using CSettingsPage::PrintText;
    using CSettingsPage::ReadFromDevice;
    using CSettingsPage::ReadText;
};

// Returns all 20 bytes, zeros included, so a comparison also covers what stands after the text.
std::string field(int item = 0) { return std::string(g_fields[item], kField); }
// The text may have at most kField bytes; a longer one would make the unsigned subtraction wrap.
// "OLD" becomes 3 bytes and 17 zeros.
std::string bytes(const std::string& text) { return text + std::string(kField - text.size(), '\0'); }

// Turns a row bound to a control the template lacks into a failure of the running test.
void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

void reset()
{
    std::memset(g_fields, 0, sizeof g_fields);
    g_takes = g_answers = true;
    g_skipped = g_capitalsOnly = false;
    g_uploads.clear();
    g_deviceText.clear();
}

class TextRow : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        SetMissingControlHandler(failOnMissingControl);
        reset();
        SetOffline(9, "KRM0495");
        // The online identity gets the same type and model as the offline one, because a test
        // switches the view between the two.
        session.Identity(true).deviceType = 9;
        session.Identity(true).model = "KRM0495";
    }
    void TearDown() override
    {
        // The handler is set for the whole program, so it is taken back before the next test.
        SetMissingControlHandler(nullptr);
        OfflineRig::TearDown();
    }
};

TEST_F(TextRow, AFinishedEntryIsStoredPaddedAndWrittenOnlyWhenTheDeviceTakesIt)
{
    const std::string padded = "Caf\xE9             ";  // 17 bytes
    struct Case
    {
        const char* name;
        bool online, takes;
        char pad;
        const char* typed;       // UTF-8
        std::string stored;      // the field afterwards
        std::vector<std::string> sent;
    };
    const std::string longest(17, '\xE9');
    const std::string blanks(17, ' ');
    // 18 characters are 36 bytes as typed in UTF-8 but 18 in the code page, so the cut at 17 must
    // count converted bytes. The cases keep a pointer into this string, so it must not change
    // after them.
    std::string eighteen;
    for (int i = 0; i < 18; ++i)
        eighteen += "\xC3\xA9";
    // With a zero pad the sent text ends at its first zero, hence "AB" in g_uploads; with a blank
    // pad all 17 bytes are sent. A character outside the code page drops the whole entry, not just
    // that character.
    const Case cases[] = {
        {"offline", false, true, ' ', "Caf\xC3\xA9", bytes(padded), {}},
        {"online, taken", true, true, ' ', "Caf\xC3\xA9", bytes(padded), {padded}},
        {"online, refused: the old bytes stay", true, false, ' ', "Caf\xC3\xA9", bytes("OLD"), {padded}},
        {"outside the code page: nothing written", true, true, ' ', "GATE \xD0\x96", bytes("OLD"), {}},
        {"outside the code page offline", false, true, ' ', "GATE \xD0\x96", bytes("OLD"), {}},
        {"zeros after the text", true, true, '\0', "AB", bytes("AB"), {"AB"}},
        {"cut at the length in bytes", false, true, ' ', eighteen.c_str(), bytes(longest), {}},
        {"cut at the length", false, true, ' ', "ABCDEFGHIJKLMNOPQRS", bytes("ABCDEFGHIJKLMNOPQ"), {}},
        {"empty: blanks only", true, true, ' ', "", bytes(blanks), {blanks}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Seeded after reset(), so zeros follow the text, and before Show, which fills the box.
        std::strcpy(g_fields[0], "OLD");
        g_takes = c.takes;
        session.SetCurrentViewOnline(c.online);
        TextPage page(&host, c.pad == ' ' ? std::span<const PageRow>(kBlankRows) : std::span<const PageRow>(kZeroRows));
        ASSERT_TRUE(Show(page, IDD_CAMERA_PAGES_COMMON_245, host));
        EXPECT_EQ(EditText(page, IDC_FIXED_ID), "OLD");
        EnterText(page, IDC_FIXED_ID, c.typed);
        EXPECT_EQ(field(), c.stored);
        EXPECT_EQ(g_uploads, c.sent);
    }
}

TEST_F(TextRow, TheBoxTakesTheLengthAndThePatternUnderItsRule)
{
    for (const bool capitals : {false, true}) {
        // Set before the page is made; while the rule is false the box has no pattern at all.
        g_capitalsOnly = capitals;
        TextPage page(&host, kBlankRows);
        ASSERT_TRUE(Show(page, IDD_CAMERA_PAGES_COMMON_245, host));
        CKLTEditBox* box = Control<CKLTEditBox>(page, IDC_FIXED_ID);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetMaxLength(), 17);
        EXPECT_EQ(box->GetValidationPattern().str(), capitals ? "[0-9A-Z ]*" : "");
    }
}

TEST_F(TextRow, AReReadTakesTheDevicesTextAndAReadWithoutOneKeepsTheField)
{
    struct Case
    {
        const char* name;
        bool answers, skipped;
        std::string stored;
    };
    // A text read is stored with zeros after it, although the row pads entries with blanks. The
    // last case returns true like the first, yet keeps the old bytes.
    const Case cases[] = {
        {"read", true, false, bytes("NEW")},
        {"unanswered", false, false, bytes("OLD  ")},
        {"switched off by the model", true, true, bytes("OLD  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(g_fields, 0, sizeof g_fields);
        std::strcpy(g_fields[1], "OLD  ");
        g_deviceText = "NEW";
        g_answers = c.answers;
        g_skipped = c.skipped;
        TextPage page(&host, kBlankRows);
        EXPECT_EQ(page.ReadText(kBlankRows[0], 1), c.answers);
        EXPECT_EQ(field(1), c.stored);
        EXPECT_EQ(field(0), bytes("")) << "another item's field";
    }
    // The device's text, however long, fills the length and no more.
    g_answers = true;
    // The last case above left this set, which would keep the read below from delivering a text.
    g_skipped = false;
    // 25 bytes exceed both the length and the field: 17 are kept and the last three stay zero.
    g_deviceText = std::string(25, 'X');
    TextPage page(&host, kBlankRows);
    page.ReadFromDevice();
    EXPECT_EQ(field(0), bytes(std::string(17, 'X')));
}

TEST_F(TextRow, TheReportLineKeepsTrailingBlanksAndEscapesTheDollar)
{
    // In the markup the dollar is doubled, the code-page byte E9 becomes the UTF-8 pair C3 A9, and
    // both blanks stay before the line's end.
    std::strcpy(g_fields[0], "A$B\xE9  ");
    std::strcpy(g_fields[2], "C");
    TextPage page(&host, kBlankRows);
    CKLTRichViewWnd view;
    ReportContext context = MakeContext(view);
    page.WriteReport(context);
    // The page's own report prints item 0; item 2 is printed by hand into the same view, so both
    // lines are looked up in one markup.
    page.PrintText(context, kBlankRows[0], 2);
    const std::string markup = Markup(view);
    EXPECT_NE(markup.find("$r(552)$tA$$B\xC3\xA9  $n"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$r(552)$tC$n"), std::string::npos) << markup;
}

} // namespace
