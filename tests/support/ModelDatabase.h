#pragma once

#include "platform/CString.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testsupport {

// Runs the SQL on the database file, made when missing; true when every statement ran, else false
// with the reason in *error. The file is a test's own and temporary: it is written without the
// journal and the syncs that guard a database against a crash, which would have each statement
// wait for the disk several times (thousands of waits over the suite, long ones on a busy disk).
inline bool RunModelSql(const CString& path, const std::string& sql, std::string* error = nullptr)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        if (error)
            *error = "cannot open " + path.str() + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    const std::string all = "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;" + sql;
    const bool ok = sqlite3_exec(db, all.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error)
        *error = path.str() + ": " + (message ? message : "error");
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

// Writes the database file (by default "models.db") into the folder from the given SQL and returns
// its path. A statement that fails (a table the file has already, a typing error) fails the test:
// the statements after it would not run, and a test would go on without the rows it chose.
inline CString WriteModelDatabase(const QTemporaryDir& dir, const std::string& sql, const QString& name = "models.db")
{
    const CString path(dir.path() + "/" + name);
    std::string error;
    if (!RunModelSql(path, sql, &error))
        ADD_FAILURE() << "model database " << error;
    return path;
}

} // namespace testsupport
