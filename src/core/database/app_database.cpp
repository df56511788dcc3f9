#include "core/database/app_database.h"

#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"

namespace mofan {

AppDatabase::AppDatabase(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection))
{
}

AppDatabase::~AppDatabase() = default;

SqliteConnection& AppDatabase::connection()
{
    if (closed_ || !connection_ || !connection_->isOpen())
        throw DatabaseError(QStringLiteral("database is closed"));
    return *connection_;
}

void AppDatabase::ensureTable(const QString& table, const char* createSql)
{
    if (ensuredTables_.contains(table))
        return;
    connection().execute(createSql);
    ensuredTables_.insert(table);
}

Subscription AppDatabase::watchTableUpdates(std::function<void(const TableUpdate&)> listener)
{
    return tableUpdates_.listen(std::move(listener));
}

void AppDatabase::notifyTableUpdate(const TableUpdate& update)
{
    if (!closed_)
        tableUpdates_.emit(update);
}

void AppDatabase::close()
{
    closed_ = true;
    if (connection_)
        connection_->close();
}

bool keyDatabase(SqliteConnection& connection, const QByteArray& key)
{
    bool hasCipher = false;
    {
        auto probe = connection.prepare("pragma cipher_version");
        hasCipher = probe.step();
    }
    if (!hasCipher)
        return false;
    connection.key(key);
    return true;
}

std::unique_ptr<SqliteConnection> openAppDatabaseConnection(const QString& path, const QByteArray& key, bool* encrypted)
{
    auto connection = SqliteConnection::open(path);
    const bool keyed = keyDatabase(*connection, key);
    if (encrypted)
        *encrypted = keyed;
    // The first read: SQLCipher derives the page key here, and a file that is
    // not a database under this key fails with "file is not a database".
    connection->prepare("SELECT count(*) FROM sqlite_master").step();
    return connection;
}

} // namespace mofan
