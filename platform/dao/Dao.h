// Database recordsets in the shape the program's model-database code expects (MFC's DAO classes):
// a database object, recordsets with field exchange, a filter, Open, Requery, IsEOF and MoveNext.
// Two back ends serve them: SQLite (the database we ship) and libmdb (a Jet ".mdb" file, read
// only). The back end is chosen by the file's signature, not its name.
//
// A recordset's filter is a conjunction of equality tests, "[Column] = 'text' AND [Other] = 12";
// a text literal doubles an embedded quote. The filter is parsed, never pasted into SQL: every
// literal becomes a bound parameter, and anything else in a filter is refused. Text comparisons
// ignore letter case, as on Jet. A recordset's source is a table name, quoted as an identifier
// and checked to name an existing table.
//
// Failures throw CDaoException, as the original engine does; callers catch it around their
// lookups. DAO objects belong to the thread that opened them.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class CDaoException
{
public:
    CDaoException() = default;
    CDaoException(int code, const CString& message) : m_nErrorCode(code), m_strError(message) {}
    // The message text of the error.
    CString GetErrorMessage() const { return m_strError; }
    // Hands the message to the installed reporter (the program shows it in its status log).
    void ReportError() const;

    int m_nErrorCode = 0;
    CString m_strError;
};

// Error codes of the stand-in (the original's Jet numbers where one fits).
constexpr int kDaoErrFileNotFound = 3024;
constexpr int kDaoErrNotADatabase = 3343;
constexpr int kDaoErrNoSuchTable = 3078;
constexpr int kDaoErrNoSuchColumn = 3265;
constexpr int kDaoErrBadFilter = 3075;
constexpr int kDaoErrNotOpen = 3420;
constexpr int kDaoErrNoCurrentRecord = 3021;
constexpr int kDaoErrBackend = 3000;
constexpr int kDaoErrNoJetSupport = 3170;

using DaoErrorReporter = void (*)(const CString& message);
void SetDaoErrorReporter(DaoErrorReporter reporter);

namespace platform::dao {
class Backend;
}

class CDaoDatabase
{
public:
    CDaoDatabase();
    ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Opens a database file read-only; throws CDaoException when it is missing or no database.
    void Open(const char* path);
    void Close();
    bool IsOpen() const { return m_backend != nullptr; }
    CString GetName() const { return m_strName; }
    // "SQLite" or "Jet".
    CString GetBackendName() const;
    // The table names of the database.
    std::vector<CString> GetTableNames() const;

    platform::dao::Backend* Backend() const { return m_backend.get(); }

private:
    std::unique_ptr<platform::dao::Backend> m_backend;
    CString m_strName;
};

// One field value of a row as the back end delivered it.
struct DaoValue
{
    bool isNull = true;
    CString text;
};

class CDaoFieldExchange
{
public:
    enum Operation { CollectColumns, LoadRow, ResetFields };
    Operation m_nOperation = CollectColumns;
    std::vector<CString>* m_pColumns = nullptr; // CollectColumns
    const std::vector<DaoValue>* m_pRow = nullptr; // LoadRow
    int m_nField = 0;
};

// Field exchange of one column; the name may be bracketed ("[Name]").
void DFX_Text(CDaoFieldExchange* pFX, const char* column, CString& value, int preallocated = 255);
void DFX_Long(CDaoFieldExchange* pFX, const char* column, LONG& value);

constexpr int AFX_DAO_USE_DEFAULT_TYPE = -1;
constexpr int dbOpenDynaset = 2;
constexpr int dbOpenTable = 1;
constexpr int dbOpenSnapshot = 4;

class CDaoRecordset
{
public:
    explicit CDaoRecordset(CDaoDatabase* database = nullptr);
    virtual ~CDaoRecordset();
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    virtual CString GetDefaultDBName() { return CString(); }
    virtual CString GetDefaultSQL() { return CString(); }
    virtual void DoFieldExchange(CDaoFieldExchange* pFX) {}

    // Opens the source (a table name, bracketed or not; the default SQL when none is given) on
    // the recordset's database, or on its own database of GetDefaultDBName() when it was built
    // without one. Applies m_strFilter and positions on the first row.
    virtual void Open(int openType = AFX_DAO_USE_DEFAULT_TYPE, const char* sql = nullptr, int options = 0);
    // Runs the query again with the current filter.
    virtual void Requery();
    virtual void Close();
    bool IsOpen() const { return m_bOpen; }
    bool IsBOF() const;
    bool IsEOF() const;
    void MoveNext();
    void MoveFirst();
    long GetRecordCount() const { return long(m_rows.size()); }

    CString m_strFilter;
    CString m_strSort; // accepted for shape; rows keep the back end's order
    int m_nFields = 0;
    int m_nDefaultType = dbOpenDynaset;
    CDaoDatabase* m_pDatabase = nullptr;

private:
    void RunQuery();
    void LoadCurrent();

    std::unique_ptr<CDaoDatabase> m_ownDatabase;
    CString m_strTable; // the source table as the database spells it
    std::vector<CString> m_columns;
    std::vector<std::vector<DaoValue>> m_rows;
    long m_nPos = 0;
    bool m_bOpen = false;
};

namespace platform::dao {

// One equality test of a filter.
struct Condition
{
    CString column;
    bool isText = true;
    CString text;     // a text literal, quotes undoubled
    long long number = 0;
};

// Parses "[Col] = 'x' AND Col2 = 5"; false (with a reason) for anything else. An empty filter
// gives no conditions.
bool ParseFilter(const CString& filter, std::vector<Condition>& out, CString& error);
// Quotes a text as a filter literal ('it''s').
CString QuoteLiteral(const CString& text);

class Backend
{
public:
    virtual ~Backend() = default;
    virtual CString Name() const = 0;
    virtual std::vector<CString> TableNames() = 0;
    // The rows of table (as TableNames spells it) that satisfy every condition, with the columns
    // asked for, in the table's order. Throws CDaoException.
    virtual std::vector<std::vector<DaoValue>> Select(const CString& table, const std::vector<CString>& columns,
                                                      const std::vector<Condition>& conditions)
        = 0;
};

std::unique_ptr<Backend> OpenSqlite(const CString& path);
// nullptr when the program was built without libmdb.
std::unique_ptr<Backend> OpenJet(const CString& path);
bool JetSupported();

// Case-insensitive comparison of ASCII letters, as Jet compares texts.
bool EqualsNoCase(const CString& a, const CString& b);

} // namespace platform::dao
