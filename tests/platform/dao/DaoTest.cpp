// The DAO-shaped recordsets over both back ends: filters parsed into bound values, case-insensitive
// text comparison, table names checked, errors raised as CDaoException.
#include "platform/dao/Dao.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

// Two-column recordset whose path and source a test sets before Open. DoFieldExchange ties the
// column names to the members, so the current row is read from m_Name and m_Value after Open,
// Requery or MoveNext.
class ItemSet : public CDaoRecordset
{
public:
    CString GetDefaultDBName() override { return m_path; }
    CString GetDefaultSQL() override { return m_source; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override
    {
        DFX_Text(pFX, "[Name]", m_Name, 255);
        DFX_Long(pFX, "[Value]", m_Value);
    }
    CString m_path;
    CString m_source = "[Items]";
    CString m_Name;
    LONG m_Value = 0;
};

// Gives each test its own database file in a temporary directory that is removed with the fixture.
// Items holds four rows, among them a lower-case beta and O'Brien for the case and quote tests;
// Other has the same columns but no rows.
class SqliteDao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = CString(m_dir.path() + "/items.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        const char* sql = "CREATE TABLE Items (Name TEXT, Value INTEGER);"
                          "INSERT INTO Items VALUES ('Alpha', 1), ('beta', 2), ('O''Brien', 3), ('Gamma', 4);"
                          "CREATE TABLE Other (Name TEXT, Value INTEGER);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed so that the recordset under test works through its own connection.
        sqlite3_close(db);
    }
    QTemporaryDir m_dir;
    CString m_path;
};

// Reads from the current row to the end, so the set must be open, and it is left at EOF. A Requery
// is needed before its rows can be read again.
std::vector<CString> Names(ItemSet& set)
{
    std::vector<CString> names;
    while (!set.IsEOF()) {
        names.push_back(set.m_Name);
        set.MoveNext();
    }
    return names;
}

} // namespace

// The table pins down the filter grammar. Blank text gives no conditions, AND is accepted in upper
// or lower case, brackets around a column are optional, and a value is quoted text or an integer.
// OR, LIKE, a second statement or a half-written term makes the whole parse fail.
TEST(DaoFilter, ParsesEqualityConjunctionsAndRefusesEverythingElse)
{
    struct Case
    {
        const char* filter;
        bool ok;
        // Number of conditions expected; it is compared only when ok is true.
        size_t count;
    };
    const Case cases[] = {
        {"", true, 0},
        {"   ", true, 0},
        {"[Product] = 'Dome'", true, 1},
        {"[Product]='Dome' AND [Model] = 'KRM093X' and Firmware = '4.5'", true, 3},
        {"[Type] = 17", true, 1},
        {"[Type] = -3", true, 1},
        {"[Model] = 'it''s'", true, 1},
        {"[Model] = 'a' OR 1=1", false, 0},
        {"[Model] = 'a'; DROP TABLE Model", false, 0},
        {"[Model] = 'unterminated", false, 0},
        {"[Model] LIKE 'a%'", false, 0},
        {"[Model] = ", false, 0},
        {"= 'x'", false, 0},
        {"[Model] = 'a' AND", false, 0},
        {"[Model = 'a'", false, 0},
    };
    for (const Case& c : cases) {
        std::vector<platform::dao::Condition> conditions;
        CString error;
        EXPECT_EQ(platform::dao::ParseFilter(c.filter, conditions, error), c.ok) << c.filter;
        if (c.ok) {
            EXPECT_EQ(conditions.size(), c.count) << c.filter;
        }
    }
    std::vector<platform::dao::Condition> conditions;
    CString error;
    // Brackets are dropped from the column, the doubled quote becomes a single one, and the
    // unquoted 9 arrives as a number. QuoteLiteral goes the other way, from it's to 'it''s'.
    ASSERT_TRUE(platform::dao::ParseFilter("[Model] = 'it''s' AND [Type] = 9", conditions, error));
    EXPECT_EQ(conditions[0].column, "Model");
    EXPECT_EQ(conditions[0].text, "it's");
    EXPECT_FALSE(conditions[1].isText);
    EXPECT_EQ(conditions[1].number, 9);
    EXPECT_EQ(platform::dao::QuoteLiteral("it's"), "'it''s'");
}

// Reuses one open recordset with a changing m_strFilter; each new filter takes effect at the
// Requery after it.
TEST_F(SqliteDao, OpensFiltersCaseInsensitivelyAndRequeries)
{
    ItemSet set;
    set.m_path = m_path;
    set.Open();
    EXPECT_EQ(set.m_nFields, 2);
    // Names leaves the set at EOF, and the Requery below puts it back on a first row.
    EXPECT_EQ(Names(set), (std::vector<CString>{"Alpha", "beta", "O'Brien", "Gamma"}));

    set.m_strFilter = "[Name] = 'BETA'";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_FALSE(set.IsBOF());
    EXPECT_EQ(set.m_Name, "beta");
    EXPECT_EQ(set.m_Value, 2);

    // The filter becomes [Name] = 'o''brien', which has to match the stored O'Brien both through
    // the doubled quote and without regard to case.
    set.m_strFilter = "[Name] = " + platform::dao::QuoteLiteral("o'brien");
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_Value, 3);

    set.m_strFilter = "[Value] = 4";
    set.Requery();
    EXPECT_EQ(Names(set), std::vector<CString>{"Gamma"});

    set.m_strFilter = "[Name] = 'nobody'";
    set.Requery();
    // An empty result is at BOF and EOF together. The bound name is empty too, although the query
    // before it had read Gamma, and moving on from here throws.
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(set.IsBOF());
    EXPECT_TRUE(set.m_Name.IsEmpty());
    EXPECT_THROW(set.MoveNext(), CDaoException);
    set.Close();
    EXPECT_FALSE(set.IsOpen());
}

// QuoteLiteral turns x' OR '1'='1 into 'x'' OR ''1''=''1', which the parser reads back as one text
// value to compare with Name.
TEST_F(SqliteDao, QuotedValuesCannotChangeTheQuery)
{
    ItemSet set;
    set.m_path = m_path;
    // A value with quotes and SQL in it stays one value: no row, and the tables are untouched.
    set.m_strFilter = "[Name] = " + platform::dao::QuoteLiteral("x' OR '1'='1");
    set.Open();
    EXPECT_TRUE(set.IsEOF());
    set.m_strFilter = "[Name] = " + platform::dao::QuoteLiteral("'; DROP TABLE Items; --");
    set.Requery();
    EXPECT_TRUE(set.IsEOF());
    // An empty filter selects the whole table, so a count of 4 shows that Items still exists with
    // all its rows.
    set.m_strFilter.Empty();
    set.Requery();
    EXPECT_EQ(set.GetRecordCount(), 4);
    // A filter that is more than equality tests is refused before any query runs.
    set.m_strFilter = "[Name] = 'a' OR 1=1";
    EXPECT_THROW(set.Requery(), CDaoException);
}

// The source has to be a table name as a whole. A statement, a name followed by a WHERE clause and
// an empty name therefore end in the same error code as a table that does not exist.
TEST_F(SqliteDao, SourceMustNameAnExistingTable)
{
    const char* sources[] = {"[Missing]", "Items; DROP TABLE Other", "SELECT * FROM Items", "[Items] WHERE 1=1", ""};
    for (const char* source : sources) {
        ItemSet set;
        set.m_path = m_path;
        set.m_source = source;
        try {
            set.Open();
            // Reached only when Open did not throw. ADD_FAILURE records the failure without
            // leaving the test, so the remaining sources are still tried.
            ADD_FAILURE() << "opened " << source;
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.m_nErrorCode, kDaoErrNoSuchTable) << source;
        }
        EXPECT_FALSE(set.IsOpen());
    }
    // Table names compare without regard to case.
    ItemSet set;
    set.m_path = m_path;
    set.m_source = "items";
    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 4);
}

// Each block fails in its own way: an absent file, a file that is no database, a column the table
// lacks, and a Requery on a set that was not opened.
TEST_F(SqliteDao, MissingFilesColumnsAndForeignFilesRaiseErrors)
{
    {
        ItemSet set;
        set.m_path = CString(m_dir.path() + "/absent.db");
        try {
            set.Open();
            ADD_FAILURE();
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.m_nErrorCode, kDaoErrFileNotFound);
            // Find gives a position from 0 upwards on a match, so this requires the message to
            // name the missing file.
            EXPECT_GE(e.GetErrorMessage().Find("absent.db"), 0);
        }
        // SQLite's plain open call creates a missing file, which would turn a wrong path into an
        // empty database.
        EXPECT_FALSE(QFile::exists(m_dir.path() + "/absent.db")) << "opening must not create a database";
    }
    {
        QFile junk(m_dir.path() + "/junk.mdb");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("this is no database at all, just text");
        junk.close();
        ItemSet set;
        set.m_path = CString(m_dir.path() + "/junk.mdb");
        EXPECT_THROW(set.Open(), CDaoException);
    }
    {
        // The file and the Items table are fine here, so the error can come only from the unknown
        // column, and it must leave the set closed.
        class BadColumn : public ItemSet
        {
        public:
            void DoFieldExchange(CDaoFieldExchange* pFX) override { DFX_Text(pFX, "[Nope]", m_Name, 255); }
        } set;
        set.m_path = m_path;
        EXPECT_THROW(set.Open(), CDaoException);
        EXPECT_FALSE(set.IsOpen());
    }
    {
        ItemSet set;
        EXPECT_THROW(set.Requery(), CDaoException);
    }
}

// Runs the recordset interface over a Jet file, and is skipped when the build has no support for
// it. It covers the table list, number and text filters, a value with doubled quotes, and the
// errors for an unknown column and table.
TEST(JetDao, ReadsAJetFileThroughTheSameRecordsets)
{
    if (!platform::dao::JetSupported())
        GTEST_SKIP() << "built without libmdb";
    class DateTestSet : public CDaoRecordset
    {
    public:
        CString GetDefaultDBName() override { return VIMCO_TEST_JET_FILE; }
        CString GetDefaultSQL() override { return "[datetest]"; }
        void DoFieldExchange(CDaoFieldExchange* pFX) override
        {
            DFX_Long(pFX, "[IDCol]", m_Id);
            DFX_Text(pFX, "[ShortTextCol]", m_Text, 255);
        }
        LONG m_Id = 0;
        CString m_Text;
    } set;
    CDaoDatabase db;
    db.Open(VIMCO_TEST_JET_FILE);
    EXPECT_EQ(db.GetBackendName(), "Jet");
    const std::vector<CString> tables = db.GetTableNames();
    // The list spells the table DateTest while the recordset asks for [datetest], so opening it
    // also depends on a lookup that ignores case.
    EXPECT_NE(std::find(tables.begin(), tables.end(), CString("DateTest")), tables.end());

    set.m_strFilter = "[IDCol] = 1";
    set.Open();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_Id, 1);
    EXPECT_EQ(set.m_Text, "Hello");

    set.m_strFilter = "[ShortTextCol] = 'HELLO'";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_Id, 1);

    // The doubled quotes decode to the single value Hello' OR '1'='1, which matches no row. Taken
    // as SQL it would match them all.
    set.m_strFilter = "[ShortTextCol] = 'Hello'' OR ''1''=''1'";
    set.Requery();
    EXPECT_TRUE(set.IsEOF());

    set.m_strFilter = "[NoSuchColumn] = 1";
    EXPECT_THROW(set.Requery(), CDaoException);

    class Missing : public CDaoRecordset
    {
    public:
        CString GetDefaultDBName() override { return VIMCO_TEST_JET_FILE; }
        CString GetDefaultSQL() override { return "[Model]"; }
    } missing;
    EXPECT_THROW(missing.Open(), CDaoException);
}

// Cross-checks the model database against itself: the TableName of each Model row must be among
// the tables of the same file. A model row added without its configuration table fails here, and
// the message gives the model.
TEST(ShippedModelDatabase, EveryModelRowNamesAnExistingConfigurationTable)
{
    CDaoDatabase db;
    db.Open(VIMCO_TEST_MODEL_DB);
    EXPECT_EQ(db.GetBackendName(), "SQLite");
    const std::vector<CString> tables = db.GetTableNames();
    const std::set<CString> tableSet(tables.begin(), tables.end());

    class Rows : public CDaoRecordset
    {
    public:
        // Works on the database opened above, so no path is overridden; db is declared before rows
        // and therefore outlives it.
        explicit Rows(CDaoDatabase* db) : CDaoRecordset(db) {}
        CString GetDefaultSQL() override { return "[Model]"; }
        void DoFieldExchange(CDaoFieldExchange* pFX) override
        {
            DFX_Text(pFX, "[Product]", m_Product, 255);
            DFX_Text(pFX, "[Model]", m_Model, 255);
            DFX_Text(pFX, "[TableName]", m_Table, 255);
        }
        CString m_Product, m_Model, m_Table;
    } rows(&db);
    rows.Open();
    std::set<CString> products;
    int count = 0;
    while (!rows.IsEOF()) {
        ++count;
        products.insert(rows.m_Product);
        EXPECT_EQ(tableSet.count(rows.m_Table), 1u) << rows.m_Model;
        rows.MoveNext();
    }
    // Keeps the test from passing on an empty or nearly empty table, where the loop above would
    // check little or nothing.
    EXPECT_GT(count, 100);
    // Each of these products must occur in at least one row. Other products may be present without
    // failing the test.
    for (const char* key : {"Dome", "Vantor", "Vantor QJ", "Tarn", "Tarn Lumo", "Calyx", "Trav", "HolmZ41",
                            "HolmZ41 Tessel", "HolmZ17", "Fenn", "Vantor WDR", "Vantor 7400", "Calyx 6200",
                            "Vantor QJ+", "Calyx 3R", "HolmZ41 Vezodod"})
        EXPECT_EQ(products.count(key), 1u) << key;
}

// For a sample of tables, compares the setting names in the table with the union of the names
// listed for its families. The final comparison is for equality, so a missing name and a surplus
// one both fail.
TEST(ShippedModelDatabase, EveryConfigurationTableHoldsEverySettingNameOfItsFamilies)
{
    // family -> names, without regard to letter case (lookups ignore it).
    std::map<std::string, std::set<std::string>> names;
    std::ifstream in(VIMCO_TEST_SETTING_NAMES);
    ASSERT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        // A line is a family, a tab and a setting name. A line reading tarn, tab, Gain would add
        // gain to the set for tarn; a line without a tab is skipped.
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        CString name(line.substr(tab + 1));
        names[line.substr(0, tab)].insert(name.MakeLower().str());
    }
    // Indexing the map with an unknown family creates an empty set, so a misspelt family adds no
    // names and raises no error here; it can show only in the final comparison.
    auto unionOf = [&](std::initializer_list<const char*> families) {
        std::set<std::string> all;
        for (const char* f : families)
            all.insert(names[f].begin(), names[f].end());
        return all;
    };
    struct Case
    {
        const char* table;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"Config_dome_KRM093X", unionOf({"zephra"})},
        {"Config_camera_KRM0335", unionOf({"fixed-camera"})},
        {"Config_camera_KPX_R26H", unionOf({"fixed-camera"})},
        {"Config_quarn_RUX_5085", unionOf({"fixed-camera", "platform", "plexa"})},
        {"Config_plexa_Calyx_WDR_KHS_498", unionOf({"plexa", "platform", "fixed-camera"})},
        {"Config_calyx_KRM134X", unionOf({"calyx", "plexa"})},
        {"Config_tarn_DeZ_36DN", unionOf({"tarn"})},
        {"Config_tarn_Holm_Z41_Tessel_36X_E", unionOf({"tarn"})},
    };
    CDaoDatabase db;
    db.Open(VIMCO_TEST_MODEL_DB);
    for (const Case& c : cases) {
        class Names : public CDaoRecordset
        {
        public:
            // The table differs from case to case, so its name is handed in and returned as the
            // source.
            Names(CDaoDatabase* db, const char* table) : CDaoRecordset(db), m_table(table) {}
            CString GetDefaultSQL() override { return m_table; }
            void DoFieldExchange(CDaoFieldExchange* pFX) override
            {
                DFX_Text(pFX, "[ConfigName]", m_name, 255);
                DFX_Long(pFX, "[State]", m_state);
                DFX_Long(pFX, "[MaximumValue]", m_max);
                DFX_Long(pFX, "[DefaultValue]", m_default);
            }
            CString m_table, m_name;
            LONG m_state = 0, m_max = 0, m_default = 0;
        } rows(&db, c.table);
        rows.Open();
        std::set<std::string> found;
        while (!rows.IsEOF()) {
            // MakeLower changes the string it is called on, so a copy is lowered and the messages
            // keep the original spelling.
            CString lower = rows.m_name;
            // insert reports false for a name already in the set, so a setting that appears twice
            // fails even when the two differ in letter case.
            EXPECT_TRUE(found.insert(lower.MakeLower().str()).second) << c.table << ": " << rows.m_name << " twice";
            EXPECT_EQ(rows.m_state, 1);
            EXPECT_GE(rows.m_max, rows.m_default) << c.table << ": " << rows.m_name;
            rows.MoveNext();
        }
        // The defaults that depend on the video standard have a row per standard besides.
        std::set<std::string> expected = c.expected;
        const std::string table = c.table;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. Dome and tarn tables need both shutter rows, and tarn tables the
        // slow-shutter pair as well.
        if (table.rfind("Config_dome_", 0) == 0 || table.rfind("Config_tarn_", 0) == 0)
            expected.insert({"shutter_ntsc", "shutter_pal"});
        if (table.rfind("Config_tarn_", 0) == 0)
            expected.insert({"autoslowshuttermin_ntsc", "autoslowshuttermin_pal"});
        EXPECT_EQ(found, expected) << c.table;
    }
}
