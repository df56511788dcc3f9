/*
 * Binds values, steps through rows and reads columns of one prepared statement, which the object
 * owns and finalizes. The usual path is bind, step, read columns after each true, then reset
 * before the next round. Bound parameters count from 1, result columns from 0. Failed binds and
 * steps throw through fail, while the column readers report no error.
 */
#include "core/database/sqlite_statement.h"

#include "core/database/database_error.h"
#include "core/database/sqlcipher_library.h"

#include <utility>

namespace mofan {

// Leaves the source null, so only one object finalizes the statement.
SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), stmt_(std::exchange(o.stmt_, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept
{
    // Moving onto itself would otherwise finalize the statement it goes on holding.
    if (this != &o) {
        if (stmt_)
            sqlCipher().finalize(stmt_);
        db_ = std::exchange(o.db_, nullptr);
        stmt_ = std::exchange(o.stmt_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    // A moved-from statement holds none.
    if (stmt_)
        sqlCipher().finalize(stmt_);
}

void SqliteStatement::fail(int rc) const
{
    const char* msg = db_ ? sqlCipher().errmsg(db_) : sqlCipher().errstr(rc);
    throw DatabaseError(QStringLiteral("%1 (code %2)").arg(QString::fromUtf8(msg)).arg(rc), rc & 0xff);
}

SqliteStatement& SqliteStatement::bind(int index, const QString& value)
{
    // utf8 ends with this call; SQLITE_TRANSIENT makes SQLite take its own copy.
    const QByteArray utf8 = value.toUtf8();
    // An empty QString must still bind as '' rather than NULL.
    const int rc = sqlCipher().bind_text(stmt_, index, utf8.isNull() ? "" : utf8.constData(),
        static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    const int rc = sqlCipher().bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    const int rc = sqlCipher().bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlCipher().step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    // The code sqlite3_reset returns repeats the last step's error, which step has already thrown.
    sqlCipher().reset(stmt_);
    // Resetting alone would keep the old values bound.
    sqlCipher().clear_bindings(stmt_);
}

int SqliteStatement::columnCount() const
{
    return sqlCipher().column_count(stmt_);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlCipher().column_name(stmt_, column));
}

int SqliteStatement::columnIndex(QStringView name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (columnName(i) == name)
            return i;
    }
    return -1;
}

// Ask before text or integer: those read NULL as an empty string and 0, and may convert the value
// so that its type is no longer defined.
bool SqliteStatement::isNull(int column) const
{
    return sqlCipher().column_type(stmt_, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    // Text first, then size: column_text may convert the value to UTF-8, and column_bytes then
    // gives the length of that form.
    const auto* data = reinterpret_cast<const char*>(sqlCipher().column_text(stmt_, column));
    const int size = sqlCipher().column_bytes(stmt_, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlCipher().column_int64(stmt_, column);
}

} // namespace mofan
