/*
 * Opens a SQLCipher file, prepares and runs statements on it and turns SQLite result codes into
 * DatabaseError. A caller opens, then passes the key, then prepares; execute is prepare followed
 * by run. The handle db_ is null once closed: key and prepare then throw, while the two counters
 * give 0.
 */
#include "core/database/sqlite_connection.h"

#include "core/database/database_error.h"
#include "core/database/sqlcipher_library.h"
#include "core/database/sqlite_statement.h"

#include <QFile>

namespace mofan {

namespace {

QString errorText(sqlite3* db, int rc)
{
    const char* msg = db ? sqlCipher().errmsg(db) : sqlCipher().errstr(rc);
    return QStringLiteral("%1 (code %2)").arg(QString::fromUtf8(msg)).arg(rc);
}

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlCipher().open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // Read before close, since the message belongs to the handle.
        const QString text = errorText(db, rc);
        sqlCipher().close(db);
        throw DatabaseError(text, rc & 0xff);
    }
    sqlCipher().extended_result_codes(db, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::close()
{
    if (db_) {
        // Statements are owned by their callers and finalized before this point;
        // the _v2 form keeps the handle valid until they are.
        sqlCipher().close_v2(db_);
        db_ = nullptr;
    }
}

void SqliteConnection::fail(int rc) const
{
    // The low byte is the primary code: the extended code 2067 (unique constraint) gives 2067 &
    // 0xff = 19, a constraint error.
    throw DatabaseError(errorText(db_, rc), rc & 0xff);
}

void SqliteConnection::key(const QByteArray& passphrase)
{
    if (!db_)
        throw DatabaseError(QStringLiteral("database connection is closed"));
    const int rc = sqlCipher().key(db_, passphrase.constData(), static_cast<int>(passphrase.size()));
    if (rc != SQLITE_OK)
        fail(rc);
}

SqliteStatement SqliteConnection::prepare(std::string_view sql)
{
    if (!db_)
        throw DatabaseError(QStringLiteral("database connection is closed"));
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlCipher().prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlCipher().finalize(stmt);
        fail(rc);
    }
    // Owned from here on, so the throws below still finalize stmt.
    SqliteStatement statement(db_, stmt);
    // tail points past the first statement: "SELECT 1; " passes, while a second statement or even
    // a trailing comment is refused.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r')
            throw DatabaseError(QStringLiteral("only one SQL statement may be prepared at a time"));
    }
    // SQLite reports success with a null statement for blank or comment-only text.
    if (!stmt)
        throw DatabaseError(QStringLiteral("empty SQL statement"));
    return statement;
}

void SqliteConnection::execute(std::string_view sql)
{
    prepare(sql).run();
}

qint64 SqliteConnection::changes() const
{
    return db_ ? sqlCipher().changes(db_) : 0;
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return db_ ? sqlCipher().last_insert_rowid(db_) : 0;
}

} // namespace mofan
