// SQLite back end of the recordsets: read-only, every filter value bound as a parameter, every
// identifier quoted, text equality without regard to letter case.
#include "Dao.h"

#include <sqlite3.h>

namespace platform::dao {
namespace {

// Doubling the quotes inside the name keeps it one identifier: a"b becomes "a""b". Names cannot be
// bound as parameters, so they have to go through here before they enter a statement.
CString QuoteIdentifier(const CString& name)
{
    CString quoted = name;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

// Each query runs through Prepare, a loop of sqlite3_step and then Finish, which releases the
// statement and turns a failed last step into an exception.
class SqliteBackend : public Backend
{
public:
    explicit SqliteBackend(const CString& path)
    {
        // Read-only mode fails on a missing file instead of creating it. With NOMUTEX the
        // connection has no lock of its own, so two threads must not use it at the same time.
        const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and the error text
            // belongs to it. The text is therefore copied before the handle is closed.
            const CString message = m_db ? CString(sqlite3_errmsg(m_db)) : CString("out of memory");
            sqlite3_close(m_db);
            m_db = nullptr;
            throw CDaoException(kDaoErrBackend, "Could not open database '" + path + "': " + message);
        }
        // A double-quoted name that names no column must be an error, never a text literal.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    }
    ~SqliteBackend() override { sqlite3_close(m_db); }

    CString Name() const override { return "SQLite"; }

    std::vector<CString> TableNames() override
    {
        std::vector<CString> names;
        sqlite3_stmt* stmt = Prepare("SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name");
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        Finish(stmt, rc);
        return names;
    }

    // For the columns Id and Name and one text condition on Code, the statement reads SELECT "Id",
    // "Name" FROM "T" WHERE "Code" = ? COLLATE NOCASE ORDER BY rowid. NOCASE folds the ASCII
    // letters only.
    std::vector<std::vector<DaoValue>> Select(const CString& table, const std::vector<CString>& columns,
                                              const std::vector<Condition>& conditions) override
    {
        CString sql = "SELECT ";
        if (columns.empty())
            sql += "*";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i)
                sql += ", ";
            sql += QuoteIdentifier(columns[i]);
        }
        sql += " FROM " + QuoteIdentifier(table);
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            sql += i ? " AND " : " WHERE ";
            sql += QuoteIdentifier(conditions[i].column);
            sql += conditions[i].isText ? " = ? COLLATE NOCASE" : " = ?";
        }
        // Without an ORDER BY, SQL promises no row order; this one makes repeated reads return the
        // rows in the same sequence.
        sql += " ORDER BY rowid";
        sqlite3_stmt* stmt = Prepare(sql);
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const Condition& c = conditions[i];
            // Parameters count from 1 and follow the order in which the loop above wrote the
            // question marks, so both loops must walk the conditions alike.
            const int index = int(i) + 1;
            if (c.isText)
                sqlite3_bind_text(stmt, index, c.text.c_str(), c.text.GetLength(), SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, index, c.number);
        }
        std::vector<std::vector<DaoValue>> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            std::vector<DaoValue> row(std::size_t(n > 0 ? n : 0));
            for (int c = 0; c < n; ++c) {
                // A Null leaves the fresh DaoValue untouched, which is how the caller tells it
                // from an empty text.
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                    continue;
                row[std::size_t(c)].isNull = false;
                // Numbers are converted to text here too. The byte count has to be asked for after
                // this call, because it then refers to the converted text.
                const unsigned char* text = sqlite3_column_text(stmt, c);
                row[std::size_t(c)].text = CString(text ? reinterpret_cast<const char*>(text) : "",
                                                   sqlite3_column_bytes(stmt, c));
            }
            rows.push_back(std::move(row));
        }
        Finish(stmt, rc);
        return rows;
    }

private:
    sqlite3_stmt* Prepare(const CString& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            // The message is copied before finalizing, since later calls on the connection may
            // replace it.
            const CString message(sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            // A missing column is the usual cause; say which statement failed.
            const int code = message.Find("no such column") >= 0 ? kDaoErrNoSuchColumn : kDaoErrBackend;
            throw CDaoException(code, "Database error: " + message);
        }
        return stmt;
    }

    void Finish(sqlite3_stmt* stmt, int rc)
    {
        // The statement is released before the check, so it does not leak when the exception is
        // thrown. A step that ended with an error thus discards the rows collected so far.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw CDaoException(kDaoErrBackend, "Database error: " + CString(sqlite3_errmsg(m_db)));
    }

    sqlite3* m_db = nullptr;
};

} // namespace

std::unique_ptr<Backend> OpenSqlite(const CString& path) { return std::make_unique<SqliteBackend>(path); }

} // namespace platform::dao
