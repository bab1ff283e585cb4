// The Tarn alarm rules' slot words and the texts of their entries: the table the rule page, its
// report and the lists share.
#include "pages/tarn/TarnAlarmOptions.h"

#include "platform/res/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tarnalarm;

namespace {

// The string table lookup takes a function returning bool, while LoadStringInto returns a BOOL, so
// the result is compared with FALSE instead of being passed on as an int.
bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }

class TarnAlarmOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before each test of the fixture, because the item texts the tests compare come
        // out of the string table and the lookup has to be in place before a list is built.
        SetStringTableLookup(programStrings);
        // The block is a plain struct member with no initial values of its own. Zeroing it gives
        // each entry type 0 and data 0, so a test sets just the entries it is about.
        std::memset(&b, 0, sizeof b);
    }
    // Flattens a list so that one comparison covers the texts, their order and their number.
    static std::vector<std::string> texts(const std::vector<Item>& items)
    {
        std::vector<std::string> out;
        for (const Item& i : items)
            out.push_back(i.text.str());
        return out;
    }
    // An item's data is the number a slot stores, not the item's position in the list: entries
    // without an item leave gaps, and None carries 15.
    static std::vector<int> data(const std::vector<Item>& items)
    {
        std::vector<int> out;
        for (const Item& i : items)
            out.push_back(i.data);
        return out;
    }
    TARN_SETTINGS_STRUCT b;
};

TEST(TarnAlarmSlots, ASlotChangeTouchesOnlyItsFourBits)
{
    // Slot n covers bits 4(n-1) to 4n-1 of the word. Putting 8 into slot 3 of 0xFFFF clears
    // 0x0F00, which leaves 0xF0FF, and then adds 0x0800, which gives 0xF8FF.
    struct Case
    {
        std::int32_t word;
        int slot;
        int value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0xFFFF, 3, 8, 0xF8FF},
        {0xFFFF, 1, 0, 0xFFF0},
        {0x0000, 4, 11, 0xB000},
        {std::int32_t(0x12340000u | 0xFFFF), 2, 5, std::int32_t(0x12340000u | 0xFF5F)},  // upper half survives
        {std::int32_t(0xFFFFFFFFu), 4, 0, std::int32_t(0xFFFF0FFFu)},
        {0x0000, 1, 0x1F, 0x000F},  // a value above 15 is cut to its low 4 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetOptionSlot(c.word, c.slot, c.value), c.expected)
            << std::hex << c.word << " slot " << c.slot << " value " << c.value;
    EXPECT_EQ(GetOptionSlot(0x1234, 1), 4);
    EXPECT_EQ(GetOptionSlot(0x1234, 2), 3);
    EXPECT_EQ(GetOptionSlot(0x1234, 4), 1);
    // Slot 8 is the top four bits, so this word is negative as a signed 32-bit number. The result
    // has to be 15; a sign carried along by the shift would give -1.
    EXPECT_EQ(GetOptionSlot(std::int32_t(0xF0000000u), 8), 15);
}

TEST_F(TarnAlarmOptions, SlotValuesTwelveToFifteenNeverIndexTheEntries)
{
    // Entries full of data and types: a value past the twelve entries would read them.
    for (int i = 0; i < kEntries; ++i) {
        // With type 9 or data 50 in an entry, a read inside the table would bring up something
        // other than None, so a value wrapped or clamped into the range 0 to 11 would show up as
        // well.
        b.InputAlarmType[i] = b.OutputAlarmType[i] = 9;
        b.InputAlarmData[i] = b.OutputAlarmData[i] = 50;
    }
    const Layout l = MakeLayout(false, false, 3, 0);
    // Four bits can hold 0 to 15, but the table has twelve entries. None is stored as 15, and 12
    // to 14 have to read the same way.
    for (int v = 12; v <= 15; ++v) {
        EXPECT_EQ(InputText(b, l, v).str(), "None") << v;
        EXPECT_EQ(OutputText(b, l, v).str(), "None") << v;
        EXPECT_FALSE(OutputHasPeriod(b, l, v)) << v;
        EXPECT_FALSE(NamesEntry(v));
    }
    // 11 is the last index of the table and the upper edge of what counts as an entry.
    EXPECT_TRUE(NamesEntry(11));
}

TEST_F(TarnAlarmOptions, TheListsFollowTheDevicesInputsAndOutputs)
{
    // Entries 2 to 11: one of each kind where the list has a text for it.
    const int inputTypes[kEntries] = {1, 2, 11, 0, 9, 10, 12, 13, 8, 14, 15, 16};
    // Entry 5 has type 0, which means not set up, and makes the gap between 4 and 6 in the output
    // lists below.
    const int outputTypes[kEntries] = {1, 5, 6, 4, 7, 0, 8, 9, 10, 10, 3, 2};
    const int outputData[kEntries] = {0, 3, 4, 0, 0, 0, 0, 0, 7, 8, 0, 0};
    for (int i = 0; i < kEntries; ++i) {
        b.InputAlarmType[i] = inputTypes[i];
        // Types 9 and 10 take an auxiliary number from the data, so entries 4 and 5 get 12 and 13
        // and read as Aux On 12 and Aux Off 13.
        b.InputAlarmData[i] = i == 4 ? 12 : i == 5 ? 13 : 0;
        b.OutputAlarmType[i] = outputTypes[i];
        b.OutputAlarmData[i] = outputData[i];
    }
    // The high byte counts the inputs and the low byte the outputs: 0x0402 is 4 inputs and 2
    // outputs.
    b.AlarmInputOutputNumber = 0x0402;

    // A Holm Z17 (device type 23): 4 inputs, 2 outputs from AlarmInputOutputNumber.
    const Layout holm = MakeLayout(false, true, 23, b.AlarmInputOutputNumber);
    // Entries within the device's own inputs are named by position, whatever their type: entry 3
    // has type 0 and is still Alarm Input 4. From entry 4 on the type chooses the text.
    EXPECT_EQ(texts(InputItems(b, holm)),
              (std::vector<std::string>{"Alarm Input 1", "Alarm Input 2", "Alarm Input 3", "Alarm Input 4", "Aux On 12",
                                        "Aux Off 13", "Tracking", "Motion Detection", "Low Pressure", "Oculo/Stirra",
                                        "High Temp Thermal Meter", "Low Temp Thermal Meter", "None"}));
    EXPECT_EQ(data(InputItems(b, holm)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15}));
    // A type without a text of its own falls back to the entry's number counted from one, so entry
    // 3 with type 4 becomes Output Option 4.
    EXPECT_EQ(texts(OutputItems(b, holm)),
              (std::vector<std::string>{"Alarm Output 1", "Alarm Output 2", "Aux Off 4", "Output Option 4", "Shot None",
                                        "OSD", "Transmit", "Tracking On", "Tracking Off", "Output Option 11",
                                        "Output Option 12", "None"}));
    EXPECT_EQ(data(OutputItems(b, holm)), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 15}))
        << "entry 5 has no type and no item";

    // A Lumo: two inputs, entries from 2 (a shot without number reads Shot None), one output.
    const Layout lumo = MakeLayout(true, false, 13, b.AlarmInputOutputNumber);
    const std::vector<std::string> lumoInputs = texts(InputItems(b, lumo));
    // An assertion rather than an expectation, since the next lines index the first three items.
    ASSERT_GE(lumoInputs.size(), 3u);
    EXPECT_EQ(lumoInputs[0], "Alarm Input 1");
    EXPECT_EQ(lumoInputs[1], "Alarm Input 2");
    EXPECT_EQ(lumoInputs[2], "Shot None");
    // Entry 3 is missing here although the Holm lists it: it has type 0 and lies past the Lumo's
    // two inputs.
    EXPECT_EQ(data(InputItems(b, lumo)), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 15}));
    const std::vector<Item> lumoOutputs = OutputItems(b, lumo);
    EXPECT_EQ(lumoOutputs.front().text.str(), "Alarm Output");
    EXPECT_EQ(data(lumoOutputs), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 15}));
    EXPECT_EQ(lumoOutputs[1].text.str(), "Aux On 3") << "type 5 reads as the list says on a Lumo too";

    // The default device: 7 inputs, three outputs and the relay; entries only by their type.
    const Layout other = MakeLayout(false, false, 3, b.AlarmInputOutputNumber);
    // Entry 3 is back in spite of its type 0, because it lies within the seven inputs of this
    // device.
    EXPECT_EQ(data(InputItems(b, other)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15}));
    EXPECT_EQ(texts(OutputItems(b, other))[3], "Alarm Relay");
    EXPECT_EQ(OutputItems(b, other)[4].data, 4);

    // A Holm count beyond the twelve entries is kept to them.
    const Layout wide = MakeLayout(false, true, 23, 0xFFFF);
    // 0xFFFF asks for 255 inputs and 255 outputs. Without the limit of twelve the lists would run
    // past the end of the entry arrays.
    EXPECT_EQ(wide.inputs, kEntries);
    EXPECT_EQ(wide.outputs, kEntries);
    // Twelve entries plus None.
    EXPECT_EQ(InputItems(b, wide).size(), size_t(kEntries + 1));
}

TEST_F(TarnAlarmOptions, AnOutputTakesAPeriodByItsTypeAndAuxiliaryNumber)
{
    struct Case
    {
        int type;
        int data;
        bool other;  // neither Holm Z41 nor Z17
        bool holm;
    };
    // The same type and number can differ by device: type 5 with 78 takes a period on the default
    // device but not on the Holm, and 54 does the reverse. Type 6 with 50 takes none on either,
    // though type 5 with 50 does on both.
    const Case cases[] = {
        {0, 0, false, false},  {7, 1, false, false},  {8, 0, false, false},  {9, 0, false, false},
        {1, 0, true, true},    {4, 0, true, true},    {10, 7, true, true},   {5, 50, true, true},
        {5, 78, true, false},  {5, 54, false, true},  {5, 67, false, true},  {5, 86, true, false},
        {5, 3, false, false},  {6, 86, true, true},   {6, 87, true, true},   {6, 50, false, false},
    };
    for (const Case& c : cases) {
        b.OutputAlarmType[6] = c.type;
        b.OutputAlarmData[6] = c.data;
        EXPECT_EQ(OutputHasPeriod(b, MakeLayout(false, false, 3, 0), 6), c.other) << c.type << "/" << c.data;
        // 0x0808 counts eight outputs, so entry 6 is one of the Holm's own outputs here. The case
        // with type 0 still expects no period, so the type decides and not the position.
        EXPECT_EQ(OutputHasPeriod(b, MakeLayout(false, true, 17, 0x0808), 6), c.holm) << c.type << "/" << c.data;
    }
}

TEST_F(TarnAlarmOptions, PeriodCodesReadAsTheListShowsThem)
{
    // Codes outside 0 to 16 give an empty text. The seconds do not follow the code past 5: 6 is 10
    // sec and 9 is 1 min.
    const std::pair<int, const char*> cases[] = {{0, "Follow"},   {1, "1 sec"},  {5, "5 sec"},   {6, "10 sec"},
                                                 {8, "30 sec"},   {9, "1 min"},  {14, "10 min"}, {15, "Latched"},
                                                 {16, "Not Applicable"}, {17, ""}, {-1, ""}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(PeriodText(code).str(), text) << code;
    // The sixteen codes end with Latched. Not Applicable has a text but is not among them, since
    // it marks a slot without a period and is no choice for the user.
    EXPECT_EQ(PeriodCodes().size(), 16u);
    EXPECT_EQ(PeriodCodes().back(), kPeriodLatched);
}

} // namespace
