// Build tool: runs an SQL script into a fresh SQLite database file.
//   vimco_build_db <script.sql> <output.db>
// The output is written beside its final name and renamed, so a failed build never leaves a
// half-built database where the program looks for one.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s script.sql output.db\n", argv[0]);
        return 2;
    }
    // A folder opens and reads as nothing: it would give an empty database and success.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(argv[1], ec)) {
        std::fprintf(stderr, "cannot read %s: not a file\n", argv[1]);
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad() || text.str().find_first_not_of(" \t\r\n") == std::string::npos) {
        std::fprintf(stderr, "%s: no SQL to run\n", argv[1]);
        return 1;
    }
    const std::string output = argv[2];
    const std::string temp = output + ".tmp";
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", temp.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    if (sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : "error");
        sqlite3_free(error);
        sqlite3_close(db);
        std::remove(temp.c_str());
        return 1;
    }
    sqlite3_exec(db, "VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "cannot rename %s to %s\n", temp.c_str(), output.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
