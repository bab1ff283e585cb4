#pragma once

#include "platform/CString.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

// Writes "models.db" into the folder from the given SQL and returns its path. A statement that
// fails (a table the file has already, a typing error) fails the test: the statements after it
// would not run, and a test would go on without the rows it chose.
inline CString WriteModelDatabase(const QTemporaryDir& dir, const char* sql)
{
    const CString path(dir.path() + "/models.db");
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.str() << ": " << sqlite3_errmsg(db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "model database " << path.str() << ": " << (error ? error : "error");
    sqlite3_free(error);
    sqlite3_close(db);
    return path;
}

} // namespace testsupport
