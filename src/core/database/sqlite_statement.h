#pragma once
// A prepared statement over the SQLCipher C API. Values only ever reach SQL
// through the bind functions; indices are 1-based as in SQLite.
#include <QString>
#include <QStringView>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace mofan {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    ~SqliteStatement();

    SqliteStatement& bind(int index, const QString& value);
    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bindNull(int index);

    // Steps once: true when a row is available, false when done. Throws DatabaseError.
    bool step();
    // Steps until done (for statements without rows).
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // Index of the result column with this name, -1 when there is none.
    int columnIndex(QStringView name) const;
    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;

private:
    [[noreturn]] void fail(int rc) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace mofan
