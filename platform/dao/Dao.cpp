/*
 * Opens a database file with the back end its signature selects and serves rows of one table as a
 * recordset. Open resolves the source to an existing table and collects the column names through
 * DoFieldExchange; RunQuery parses the filter and fetches the matching rows into memory, and
 * LoadCurrent copies the current one into the bound members through DoFieldExchange again. Names
 * and values are paired by position alone, so an override must make the same DFX calls in the same
 * order on each pass. Failures are thrown as CDaoException.
 */
#include "Dao.h"

#include "platform/File.h"

#include <QFile>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<DaoErrorReporter> g_reporter{nullptr};

// Turns " [Name] " into "Name"; a null column gives an empty name, and brackets go only as a pair.
CString StripBrackets(const char* column)
{
    CString name(column ? column : "");
    name.Trim();
    if (name.GetLength() >= 2 && name[0] == '[' && name[name.GetLength() - 1] == ']')
        name = name.Mid(1, name.GetLength() - 2);
    return name;
}

} // namespace

void SetDaoErrorReporter(DaoErrorReporter reporter) { g_reporter.store(reporter); }

void CDaoException::ReportError() const
{
    // Loaded once, so the pointer tested is the pointer called even if another thread installs a
    // different reporter in between.
    if (DaoErrorReporter reporter = g_reporter.load())
        reporter(m_strError);
    else
        std::fprintf(stderr, "Database error %d: %s\n", m_nErrorCode, m_strError.c_str());
}

namespace platform::dao {

bool EqualsNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

CString QuoteLiteral(const CString& text)
{
    // O'Brien becomes 'O''Brien', which ParseFilter reads back as O'Brien.
    CString quoted = text;
    quoted.Replace("'", "''");
    return "'" + quoted + "'";
}

// A single left-to-right scan with i as the cursor, one condition per turn of the loop. "[Name] =
// 'it''s' AND Size = 12" gives the text it's for Name and the number 12 for Size. On false, out
// may still hold the conditions read before the error, so callers must not use it then.
bool ParseFilter(const CString& filter, std::vector<Condition>& out, CString& error)
{
    out.clear();
    const std::string& s = filter.str();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        // The cast matters: isspace and its relatives are undefined for negative values, which a
        // plain char above 127 can have.
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    };
    skipBlanks();
    if (i == s.size())
        return true;
    for (;;) {
        Condition cond;
        skipBlanks();
        // Column: [Name with blanks] or a bare word.
        if (i < s.size() && s[i] == '[') {
            // The text between the brackets is taken as it stands, blanks included; "[]" is
            // refused along with a missing bracket.
            const std::size_t close = s.find(']', i + 1);
            if (close == std::string::npos || close == i + 1) {
                error = "unterminated column name";
                return false;
            }
            cond.column = CString(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                ++i;
            if (i == start) {
                error = "column name expected";
                return false;
            }
            cond.column = CString(s.substr(start, i - start));
        }
        skipBlanks();
        if (i >= s.size() || s[i] != '=') {
            error = "'=' expected after " + cond.column;
            return false;
        }
        ++i;
        skipBlanks();
        if (i < s.size() && s[i] == '\'') {
            std::string value;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    // Two quotes in a row stand for one quote inside the literal; a single one
                    // ends it. The bounds test covers a quote that is the filter's last character.
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += s[i++];
            }
            if (!closed) {
                error = "unterminated text literal";
                return false;
            }
            cond.isText = true;
            cond.text = CString(value);
        } else {
            const std::size_t start = i;
            if (i < s.size() && (s[i] == '-' || s[i] == '+'))
                ++i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            // Looking at the last character consumed refuses a sign without digits, such as "-".
            // Only whole numbers pass: "12.5" stops after 12, and ".5" then fails the test for
            // AND.
            if (i == start || !std::isdigit(static_cast<unsigned char>(s[i - 1]))) {
                error = "literal expected after " + cond.column;
                return false;
            }
            cond.isText = false;
            cond.number = std::strtoll(s.substr(start, i - start).c_str(), nullptr, 10);
        }
        out.push_back(cond);
        skipBlanks();
        if (i == s.size())
            return true;
        // Only AND joins conditions.
        if (s.size() - i >= 3 && CString(s.substr(i, 3)).CompareNoCase("AND") == 0
            && (s.size() - i == 3 || std::isspace(static_cast<unsigned char>(s[i + 3])))) {
            // A filter that ends in AND also gets here; the next turn finds no column name and
            // refuses it.
            i += 3;
            continue;
        }
        error = "only AND may join conditions";
        return false;
    }
}

} // namespace platform::dao

// ---- CDaoDatabase ------------------------------------------------------------------------------

CDaoDatabase::CDaoDatabase() = default;
CDaoDatabase::~CDaoDatabase() = default;

void CDaoDatabase::Open(const char* path)
{
    // The old database is dropped before any check, so a failed Open leaves the object closed
    // instead of still on the previous file.
    Close();
    const CString file(path ? path : "");
    if (file.IsEmpty() || !QFile::exists(file.ToQString()))
        throw CDaoException(kDaoErrFileNotFound, "Could not find file '" + file + "'.");
    // Only a regular file is a database: a pipe in its place is refused instead of waiting for a
    // writer.
    platform::FileAccess access;
    access.read = true;
    std::FILE* f = platform::OpenRegularFile(file.c_str(), access, nullptr);
    if (!f)
        throw CDaoException(kDaoErrFileNotFound, "Could not open file '" + file + "'.");
    char bytes[32];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // Built with its length, so zero bytes are kept; the SQLite signature ends in one. The Jet
    // test needs 4 + 15 = 19 bytes, and a shorter file ends up as an unrecognized format.
    const QByteArray head(bytes, qsizetype(got));
    // The signature decides: SQLite's header text, or Jet's "Standard Jet DB"/"Standard ACE DB"
    // at offset 4.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        m_backend = platform::dao::OpenSqlite(file);
    } else if (head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")) {
        // Asked first because OpenJet returns nullptr in a build without libmdb, which would leave
        // the database looking closed with no error.
        if (!platform::dao::JetSupported())
            throw CDaoException(kDaoErrNoJetSupport, "This program was built without support for Jet database files.");
        m_backend = platform::dao::OpenJet(file);
    } else {
        throw CDaoException(kDaoErrNotADatabase, "Unrecognized database format '" + file + "'.");
    }
    m_strName = file;
}

void CDaoDatabase::Close()
{
    m_backend.reset();
    m_strName.Empty();
}

CString CDaoDatabase::GetBackendName() const { return m_backend ? m_backend->Name() : CString(); }

std::vector<CString> CDaoDatabase::GetTableNames() const
{
    if (!m_backend)
        throw CDaoException(kDaoErrNotOpen, "The database is not open.");
    return m_backend->TableNames();
}

// ---- Field exchange ------------------------------------------------------------------------------

namespace {
// Hands out the row's values in order and advances the index with each call. Past the end it
// returns nullptr, and the DFX functions then leave their member unchanged.
const DaoValue* NextValue(CDaoFieldExchange* pFX)
{
    if (!pFX->m_pRow || pFX->m_nField >= int(pFX->m_pRow->size()))
        return nullptr;
    return &(*pFX->m_pRow)[std::size_t(pFX->m_nField++)];
}
} // namespace

void DFX_Text(CDaoFieldExchange* pFX, const char* column, CString& value, int preallocated)
{
    switch (pFX->m_nOperation) {
    case CDaoFieldExchange::CollectColumns:
        pFX->m_pColumns->push_back(StripBrackets(column));
        break;
    case CDaoFieldExchange::LoadRow:
        if (const DaoValue* v = NextValue(pFX))
            value = v->isNull ? CString() : v->text;
        break;
    case CDaoFieldExchange::ResetFields:
        value.Empty();
        break;
    }
}

void DFX_Long(CDaoFieldExchange* pFX, const char* column, LONG& value)
{
    switch (pFX->m_nOperation) {
    case CDaoFieldExchange::CollectColumns:
        pFX->m_pColumns->push_back(StripBrackets(column));
        break;
    case CDaoFieldExchange::LoadRow:
        if (const DaoValue* v = NextValue(pFX)) {
            if (v->isNull) {
                value = 0;
            } else {
                // Numbers may come as "12", "12.0" or "-3"; a text that is no number reads as 0.
                const double d = std::strtod(v->text.c_str(), nullptr);
                // Clamped before the cast, as converting a double outside LONG's range is
                // undefined: "99999999999" reads as 2147483647. Within range the fraction is cut
                // off, so "12.9" gives 12.
                value = d > 2147483647.0 ? 2147483647 : d < -2147483648.0 ? LONG(-2147483647 - 1) : LONG(d);
            }
        }
        break;
    case CDaoFieldExchange::ResetFields:
        value = 0;
        break;
    }
}

// ---- CDaoRecordset ---------------------------------------------------------------------------------

CDaoRecordset::CDaoRecordset(CDaoDatabase* database) : m_pDatabase(database) {}

CDaoRecordset::~CDaoRecordset() = default;

void CDaoRecordset::Open(int openType, const char* sql, int options)
{
    if (m_bOpen)
        Close();
    CDaoDatabase* db = m_pDatabase;
    if (!db) {
        // A recordset built without a database owns this one, and Close releases it. A database
        // passed in is opened here if need be but stays open after Close.
        m_ownDatabase = std::make_unique<CDaoDatabase>();
        m_ownDatabase->Open(GetDefaultDBName());
        db = m_ownDatabase.get();
    } else if (!db->IsOpen()) {
        db->Open(GetDefaultDBName());
    }

    // The source: a table name, bracketed or bare; nothing else is accepted.
    CString source = (sql && *sql) ? CString(sql) : GetDefaultSQL();
    source.Trim();
    CString table = source;
    if (table.GetLength() >= 2 && table[0] == '[' && table[table.GetLength() - 1] == ']')
        table = table.Mid(1, table.GetLength() - 2);
    bool found = false;
    for (const CString& name : db->Backend()->TableNames()) {
        if (platform::dao::EqualsNoCase(name, table)) {
            // The match ignores case, but the database's own spelling is kept because Select
            // expects the name as TableNames gives it.
            m_strTable = name;
            found = true;
            break;
        }
    }
    if (table.IsEmpty() || !found) {
        // m_bOpen is still false here, so the recordset's own database is released directly.
        m_ownDatabase.reset();
        throw CDaoException(kDaoErrNoSuchTable,
                            "The database engine cannot find the input table or query '" + table + "'.");
    }

    m_columns.clear();
    CDaoFieldExchange fx;
    fx.m_nOperation = CDaoFieldExchange::CollectColumns;
    fx.m_pColumns = &m_columns;
    // This pass only appends names to m_columns; the bound members are filled later by
    // LoadCurrent.
    DoFieldExchange(&fx);
    m_nFields = int(m_columns.size());

    m_bOpen = true;
    try {
        RunQuery();
    } catch (...) {
        // A bad filter or a failing query undoes the whole Open, own database included, before the
        // error goes on to the caller.
        Close();
        throw;
    }
}

void CDaoRecordset::Requery()
{
    if (!m_bOpen)
        throw CDaoException(kDaoErrNotOpen, "The recordset is not open.");
    RunQuery();
}

// Rows and position are replaced only once the filter has parsed and Select has returned, so a
// Requery that throws there leaves the previous rows and current position in place.
void CDaoRecordset::RunQuery()
{
    std::vector<platform::dao::Condition> conditions;
    CString error;
    if (!platform::dao::ParseFilter(m_strFilter, conditions, error))
        throw CDaoException(kDaoErrBadFilter, "Syntax error in filter '" + m_strFilter + "': " + error + ".");
    CDaoDatabase* db = m_ownDatabase ? m_ownDatabase.get() : m_pDatabase;
    m_rows = db->Backend()->Select(m_strTable, m_columns, conditions);
    m_nPos = 0;
    LoadCurrent();
}

// Off the end, or with no rows, the members are reset so that they don't keep the values of the
// last row. Each call uses a new exchange object, which starts the field index at 0 again.
void CDaoRecordset::LoadCurrent()
{
    CDaoFieldExchange fx;
    if (m_nPos >= 0 && m_nPos < long(m_rows.size())) {
        fx.m_nOperation = CDaoFieldExchange::LoadRow;
        fx.m_pRow = &m_rows[std::size_t(m_nPos)];
    } else {
        fx.m_nOperation = CDaoFieldExchange::ResetFields;
    }
    DoFieldExchange(&fx);
}

// The filter and the bound members keep their values; only the query's state and the recordset's
// own database go.
void CDaoRecordset::Close()
{
    m_bOpen = false;
    m_rows.clear();
    m_columns.clear();
    m_strTable.Empty();
    m_nPos = 0;
    m_ownDatabase.reset();
}

bool CDaoRecordset::IsBOF() const { return !m_bOpen || m_rows.empty() || m_nPos < 0; }

// With no rows, or when closed, both IsBOF and IsEOF are true.
bool CDaoRecordset::IsEOF() const { return !m_bOpen || m_rows.empty() || m_nPos >= long(m_rows.size()); }

void CDaoRecordset::MoveNext()
{
    // Stepping off the last row is allowed, stepping on from there is not: with 2 rows the
    // position goes 0, 1, 2, IsEOF is true at 2, and a third call throws.
    if (IsEOF())
        throw CDaoException(kDaoErrNoCurrentRecord, "No current record.");
    ++m_nPos;
    LoadCurrent();
}

void CDaoRecordset::MoveFirst()
{
    if (!m_bOpen)
        throw CDaoException(kDaoErrNotOpen, "The recordset is not open.");
    // On an empty result this doesn't throw; LoadCurrent resets the members and IsEOF stays true.
    m_nPos = 0;
    LoadCurrent();
}
