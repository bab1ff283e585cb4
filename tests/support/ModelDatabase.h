#pragma once

#include "platform/CString.h"

#include <QTemporaryDir>

#include <sqlite3.h>

namespace testsupport {

// Writes "models.db" into the folder from the given SQL and returns its path.
inline CString WriteModelDatabase(const QTemporaryDir& dir, const char* sql)
{
    const CString path(dir.path() + "/models.db");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace testsupport
