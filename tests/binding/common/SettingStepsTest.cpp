// The one step runner over setting records, with a family of its own: the gates, the index check,
// the store rules, the report's device type and index, the late-refusal memory.
#include "binding/common/SettingSteps.h"

#include "session/DeviceRegistry.h"
#include "session/LateRefusals.h"
#include "session/PageSessionView.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Mode
{
    std::int32_t level;
};

// One member for each way a record reaches its storage: plain for PlainField, items for
// ArrayField, modes for RecordField, names for TextField. The member active is what
// TestFamily::ActiveIndex answers, and two of the store rules depend on it.
struct TestBlock
{
    std::int32_t plain;
    std::int32_t items[3];
    Mode modes[3];
    char names[2][5];
    std::int32_t active;
};

// Answers what the test says and keeps what it was asked.
class TestAdapter
{
public:
    // A setting without an index is noted as -1 in indexes. The value handed to a setter is
    // dropped by call(), so a test sees that a setter ran and for which index, not what it was
    // given.
    bool SetPlain(int value) { return call("SetPlain", -1, value); }
    bool GetPlain(int* value) { return read("GetPlain", -1, value); }
    bool SetItem(int index, int value) { return call("SetItem", index, value); }
    bool GetItem(int index, int* value) { return read("GetItem", index, value); }
    // The text becomes part of the recorded call, so a test can tell the text the adapter received
    // from the shorter one the block keeps.
    bool SetName(int index, const char* text) { return call("SetName:" + std::string(text), index, 0); }
    // Unlike the other calls this one adds nothing to indexes, so calls and indexes do not run in
    // step once a name was read. On a refusal the buffer stays as it was.
    bool GetName(int index, char* buffer, int size)
    {
        calls.push_back("GetName");
        if (answer)
            snprintf(buffer, std::size_t(size), "N%d", index);
        return answer;
    }

    bool answer = true;
    int value = 0;
    std::vector<std::string> calls;
    std::vector<int> indexes;

private:
    bool call(const std::string& what, int index, int)
    {
        calls.push_back(what);
        indexes.push_back(index);
        return answer;
    }
    // The output is written only on success. A refused read therefore leaves the caller's variable
    // alone, and whatever a test finds in its value afterwards comes from the step runner.
    bool read(const std::string& what, int index, int* out)
    {
        calls.push_back(what);
        indexes.push_back(index);
        if (answer)
            *out = value;
        return answer;
    }
};

// Everything is static because the runner asks the family without an object of it. The pointers
// belong to the running test: the fixture's constructor sets them and its destructor clears them.
struct TestFamily
{
    using Block = TestBlock;
    using Adapter = TestAdapter;
    // Differs on purpose from the type 31 the fixture gives the connected device, so a failure
    // shows whether it was reported under the family's type or the online one.
    static constexpr int kReportType = 30;
    static constexpr int kLateRefusals = CLateRefusals::kCamera;
    static inline TestAdapter* adapter = nullptr;
    static inline TestBlock* online = nullptr;
    static inline unsigned closedGates = 0;
    static Adapter* AdapterOf(CConfigImage&) { return adapter; }
    static Block& OnlineBlock(CConfigImage&) { return *online; }
    // A step may run when none of its gate bits is closed. With closedGates at 1, kPlain's upload
    // (bit 1) is held back and its download (bit 2) still runs.
    static bool GatesAllow(CConfigImage&, unsigned gates) { return (gates & closedGates) == 0; }
    static int ActiveIndex(CConfigImage&) { return online->active; }
};
using Record = SettingRecord<TestFamily>;

constexpr Record kPlain{.key = "Plain",
                        .caption = 7,
                        .reg = {"Plain", 0x120, 0x40},
                        .field = PlainField<TestBlock, &TestBlock::plain>,
                        .set = AdapterSet<&TestAdapter::SetPlain>,
                        .get = AdapterGet<&TestAdapter::GetPlain>,
                        .uploadGates = 1,
                        .downloadGates = 2};
// The record with an index: three items, a numbered key, uploads reported under the online type
// and the reported index counted from 1. The store test copies it and swaps the field and the
// rule.
constexpr Record kItem{.key = "Item",
                       .numberedKey = true,
                       .caption = 8,
                       .reg = {"Item", 0x200, 0x60, false, 0, false, true, 3},
                       .select = 10,
                       .count = 3,
                       .field = ArrayField<TestBlock, &TestBlock::items>,
                       .set = AdapterSet<&TestAdapter::SetItem>,
                       .get = AdapterGet<&TestAdapter::GetItem>,
                       .uploadReport = ReportType::Online,
                       .reportIndex = ReportIndex::OneBased};
constexpr Record kName{.key = "Name",
                       .caption = 9,
                       .reg = {"Name", 0x300, 0x60, false, 0, false, true, 2, true},
                       .count = 2,
                       .text = TextField<TestBlock, &TestBlock::names>,
                       .textSize = 5,
                       .setText = AdapterSetText<&TestAdapter::SetName>,
                       .getText = AdapterGetText<&TestAdapter::GetName>};

class TestHost : public CConfigImage::Host
{
public:
    bool IsWorkerBusy() override { return false; }
    bool HasConfigTable() override { return true; }
    void FindModel(bool) override {}
    bool GetProductName(CString& out, bool) override
    {
        out = "Test";
        return true;
    }
    void SetOfflineModified(bool) override {}
    bool Reconnect(bool) override { return true; }
    bool IsOnlineView() override { return true; }
    bool IsQuarnVantor(bool) override { return false; }
    bool IsRux5085Family(bool) override { return false; }
    bool IsKweEncoder(bool) override { return false; }
    bool IsMainDialogReady() override { return false; }
    // The name is noted before the search, so lookups also lists keys without a row. Returning
    // false means there is no row, and the step then runs; a state of 0 makes the runner skip it.
    bool GetConfigEntry(const char* name, ConfigEntry& out) override
    {
        lookups.push_back(name);
        auto it = states.find(name);
        if (it == states.end())
            return false;
        out.State = it->second;
        return true;
    }
    std::map<std::string, int> states;
    std::vector<std::string> lookups;
};

struct Failure
{
    int deviceType;
    int caption;
    std::string line;
};

class SettingStepsTest : public ::testing::Test
{
protected:
    SettingStepsTest()
    {
        TestFamily::adapter = &adapter;
        TestFamily::online = &block;
        TestFamily::closedGates = 0;
        image = std::make_unique<CConfigImage>(nullptr, app.Services());
        image->SetHost(&host);
        image->Online().Identity.DeviceType = 31;
        // The lambda captures nothing and finds the running test through the static current. Its
        // image parameter hides the member of the same name.
        ops.reportStepFailure = [](CConfigImage& image, int type, int caption, const CString& line) {
            static_cast<SettingStepsTest*>(current)->failures.push_back({type, caption, line.str()});
            (void)image;
        };
        current = this;
        // Both types lead to the same ops, so a failure lands in failures whether it is reported
        // under the family's type 30 or the online type 31.
        image->Registry().RegisterFamily({30, 31}, &ops);
    }
    ~SettingStepsTest() override
    {
        TestFamily::adapter = nullptr;
        TestFamily::online = nullptr;
        current = nullptr;
    }

    int lines() const { return image->PostedLines(); }

    static inline void* current = nullptr;
    testsupport::CTestServices app;
    TestHost host;
    TestAdapter adapter;
    TestBlock block{};
    CConfigImage::FamilyOps ops{};
    // Declared after the services, the host and the ops it was given, so it is destroyed before
    // them.
    std::unique_ptr<CConfigImage> image;
    std::vector<Failure> failures;
};

// A skipped step answers true, as a successful one does. The recorded calls, the line count and
// the untouched value are what tell a skip from a run.
TEST_F(SettingStepsTest, ModelTableAndFamilyGatesSkipAStepWithoutAWordOrALine)
{
    CSettingSteps<TestFamily> steps(*image);
    host.states["Plain"] = 0;
    int value = 5;
    EXPECT_TRUE(steps.Upload(kPlain, -1, 3));
    EXPECT_TRUE(steps.Download(kPlain, -1, value));
    // A numbered key is looked up with the 1-based index: item 1 is "Item2".
    host.states["Item2"] = 0;
    EXPECT_TRUE(steps.Upload(kItem, 1, 3));
    EXPECT_TRUE(adapter.calls.empty());
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(block.plain, 0);
    EXPECT_EQ(host.lookups, (std::vector<std::string>{"Plain", "Plain", "Item2"}));

    // A row with another state, or no row, lets it run; each direction has its own gates.
    host.states["Plain"] = 1;
    // Closes the bit that kPlain needs for its upload. The key's state is 1 by now, so the gate
    // alone holds the upload back.
    TestFamily::closedGates = 1;
    EXPECT_TRUE(steps.Upload(kPlain, -1, 3));
    EXPECT_TRUE(adapter.calls.empty());
    EXPECT_TRUE(steps.Download(kPlain, -1, value));
    EXPECT_TRUE(steps.Upload(kItem, 2, 4));
    EXPECT_EQ(adapter.calls, (std::vector<std::string>{"GetPlain", "SetItem"}));
}

// With a count of 3, -1 and 3 are the nearest indexes outside. The empty lookups show that the
// index is checked before the model table is asked, and the line count shows that nothing is
// posted for it.
TEST_F(SettingStepsTest, AnIndexOutsideTheSettingFailsBeforeAnything)
{
    CSettingSteps<TestFamily> steps(*image);
    int value = 0;
    char buffer[5] = "x";
    for (int index : {-1, 3}) {
        EXPECT_FALSE(steps.Upload(kItem, index, 1)) << index;
        EXPECT_FALSE(steps.Download(kItem, index, value)) << index;
    }
    // The name record has two texts, so 2 is the first index outside. The next call has a good
    // index and fails for its null buffer.
    EXPECT_FALSE(steps.UploadText(kName, 2, "a"));
    EXPECT_FALSE(steps.DownloadText(kName, 0, nullptr));
    EXPECT_TRUE(adapter.calls.empty());
    EXPECT_TRUE(host.lookups.empty());
    EXPECT_EQ(lines(), 0);
    EXPECT_STREQ(buffer, "x");

    // A record that leaves the index to the adapter hands it on.
    Record unchecked = kItem;
    unchecked.checksIndex = false;
    // The adapter refuses, so nothing is stored. Index 3 would lie past the three items of the
    // block.
    adapter.answer = false;
    EXPECT_FALSE(steps.Upload(unchecked, 3, 1));
    EXPECT_EQ(adapter.indexes, std::vector<int>{3});
    EXPECT_EQ(block.items[0] + block.items[1] + block.items[2], 0);
}

TEST_F(SettingStepsTest, StoreRulesMirrorOnlyWhatTheDeviceTook)
{
    struct Case
    {
        StoreRule rule;
        int index;
        int active;
        int storedAt;  // -1: nowhere
    };
    // Read a row as rule, uploaded index, active index, record that changes. ActiveRecord writes
    // record 0, and only if the uploaded index is the active one: 2 with 2 active stores at 0, 2
    // with 1 active stores nowhere. IndexRecord writes record 2 whichever is active;
    // IndexRecordIfActive needs both to agree.
    const Case cases[] = {
        {StoreRule::Online, 2, 0, 2},
        {StoreRule::None, 2, 0, -1},
        {StoreRule::ActiveRecord, 2, 2, 0},
        {StoreRule::ActiveRecord, 2, 1, -1},
        {StoreRule::IndexRecord, 2, 1, 2},
        {StoreRule::IndexRecordIfActive, 2, 2, 2},
        {StoreRule::IndexRecordIfActive, 2, 1, -1},
    };
    CSettingSteps<TestFamily> steps(*image);
    for (const Case& c : cases) {
        Record r = kItem;
        r.store = c.rule;
        r.field = RecordField<TestBlock, &TestBlock::modes, &Mode::level>;
        for (bool answer : {false, true}) {
            // Clears what the round before stored; a 9 left from it would look like a store of
            // this round. The assignment keeps the object in place, so TestFamily::online still
            // points at it.
            block = TestBlock{};
            block.active = c.active;
            adapter.answer = answer;
            EXPECT_EQ(steps.Upload(r, c.index, 9), answer);
            // All three records are compared, so a store into a neighbour shows as well as a
            // missing one. After a refusal each must still be 0.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(block.modes[i].level, answer && i == c.storedAt ? 9 : 0)
                    << int(c.rule) << " active " << c.active << " record " << i << " answer " << answer;
        }
    }
}

TEST_F(SettingStepsTest, DownloadsChangeTheValueOnlyWhenTheReadSucceeded)
{
    CSettingSteps<TestFamily> steps(*image);
    int value = 4;
    // Set before the refused read, so 11 would be there to leak into value if the runner took it
    // without looking at the answer.
    adapter.value = 11;
    adapter.answer = false;
    EXPECT_FALSE(steps.Download(kItem, 0, value));
    EXPECT_EQ(value, 4);
    adapter.answer = true;
    EXPECT_TRUE(steps.Download(kItem, 0, value));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(block.items[0], 0) << "a download stores nothing itself";

    char buffer[5] = "old";
    adapter.answer = false;
    EXPECT_FALSE(steps.DownloadText(kName, 1, buffer));
    EXPECT_STREQ(buffer, "old");
    adapter.answer = true;
    EXPECT_TRUE(steps.DownloadText(kName, 1, buffer));
    EXPECT_STREQ(buffer, "N1");
}

TEST_F(SettingStepsTest, UploadedTextsAreCutToTheirField)
{
    CSettingSteps<TestFamily> steps(*image);
    std::memcpy(block.names[1], "wxyz", 5);
    EXPECT_TRUE(steps.UploadText(kName, 1, "abcdefg"));
    EXPECT_EQ(adapter.calls, std::vector<std::string>{"SetName:abcdefg"});
    EXPECT_STREQ(block.names[1], "abcd");
    EXPECT_TRUE(steps.UploadText(kName, 1, "a"));
    // Compares all five bytes: the "bcd" of the longer text before must be gone, not merely hidden
    // behind the new zero.
    EXPECT_EQ(std::string(block.names[1], 5), std::string("a\0\0\0\0", 5));
}

TEST_F(SettingStepsTest, TheLineNamesTheRecordsDeviceTypeAndIndex)
{
    CSettingSteps<TestFamily> steps(*image);
    adapter.answer = false;
    int value = 0;
    // Three failures in a row, read back from failures in this order. The two directions of kItem
    // differ in device type and agree in the index: item 1 is printed as "(2)" both times.
    ASSERT_FALSE(steps.Upload(kItem, 1, 1));      // online type, index + 1
    ASSERT_FALSE(steps.Download(kItem, 1, value)); // family type
    ASSERT_FALSE(steps.Upload(kPlain, -1, 1));    // no index
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].deviceType, 31);
    EXPECT_EQ(failures[1].deviceType, 30);
    EXPECT_EQ(failures[2].deviceType, 30);
    EXPECT_EQ(failures[0].caption, 8);
    EXPECT_EQ(failures[2].caption, 7);
    EXPECT_NE(failures[0].line.find("(2)"), std::string::npos) << failures[0].line;
    EXPECT_NE(failures[1].line.find("(2)"), std::string::npos) << failures[1].line;
    EXPECT_EQ(failures[2].line.find("("), std::string::npos) << failures[2].line;
}

TEST_F(SettingStepsTest, AWriteIsRememberedUntilItsRegisterIsReadAgain)
{
    CSettingSteps<TestFamily> steps(*image);
    CLateRefusals& late = image->LateRefusals();
    ASSERT_TRUE(steps.Upload(kItem, 2, 1));
    // Item 2's register: the row's + 16 x 2.
    EXPECT_FALSE(late.Report(CLateRefusals::kCamera, 0x60, 0x200, 0x20));
    // The right server and address under another family's id do not match. The next line differs
    // in the id alone and does.
    EXPECT_FALSE(late.Report(CLateRefusals::kTarn, 0x60, 0x220, 0x20));
    EXPECT_TRUE(late.Report(CLateRefusals::kCamera, 0x60, 0x220, 0x20));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].deviceType, 31);
    EXPECT_NE(failures[0].line.find("(3)"), std::string::npos) << failures[0].line;

    // Writes again so that there is a remembered write for the read to drop. The download uses the
    // same index 2 and so the same register, 0x220.
    ASSERT_TRUE(steps.Upload(kItem, 2, 1));
    int value = 0;
    ASSERT_TRUE(steps.Download(kItem, 2, value));
    EXPECT_FALSE(late.Report(CLateRefusals::kCamera, 0x60, 0x220, 0x20)) << "the read forgot the write";

    // A write the device refused in time is forgotten too.
    ASSERT_TRUE(steps.Upload(kPlain, -1, 1));
    adapter.answer = false;
    // The first upload was accepted and remembered; this one goes to the same register and is
    // refused at once. The report below must then find neither of them.
    ASSERT_FALSE(steps.Upload(kPlain, -1, 1));
    EXPECT_FALSE(late.Report(CLateRefusals::kCamera, 0x40, 0x120, 0x20));
}

} // namespace
