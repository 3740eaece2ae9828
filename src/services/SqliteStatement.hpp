#pragma once

#include <sqlite3.h>

#include <memory>

namespace kerbside {

// A prepared SQLite statement that finalizes itself.
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// The settings file's writes, the same for the writer and for the check of a file found at start-up.
inline constexpr const char* kUpsertSettingSql =
    "INSERT INTO kv(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = ?2";
inline constexpr const char* kDeleteSettingSql = "DELETE FROM kv WHERE k = ?1";

// Null when the text does not compile against this database.
inline SqliteStatement PrepareSqlite(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return SqliteStatement(statement);
}

} // namespace kerbside
