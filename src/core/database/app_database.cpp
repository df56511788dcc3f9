#include "core/database/app_database.h"

#include "core/database/database_error.h"
#include "core/database/document_entity_dao.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"
#include "core/database/sqlite_transaction.h"

namespace mofan {

AppDatabase::AppDatabase(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)), documentEntityDao_(std::make_unique<DocumentEntityDao>(*this))
{
}

AppDatabase::~AppDatabase() = default;

SqliteConnection& AppDatabase::connection()
{
    if (closed_ || !connection_ || !connection_->isOpen())
        throw DatabaseError(QStringLiteral("database is closed"));
    return *connection_;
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

void closeDatabase(AppDatabase& database)
{
    database.close();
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

void createDatabaseSchema(SqliteConnection& connection)
{
    SqliteTransaction transaction(connection);
    qint64 version = 0;
    {
        auto read = connection.prepare("PRAGMA user_version");
        if (read.step())
            version = read.integer(0);
    }
    if (version == 0) {
        connection.execute(DocumentEntityDao::kCreateTableSql);
        connection.execute("PRAGMA user_version = 1");
    }
    transaction.commit();
}

std::unique_ptr<SqliteConnection> openAppDatabaseConnection(const QString& path, const QByteArray& key, bool* encrypted)
{
    auto connection = SqliteConnection::open(path);
    const bool keyed = keyDatabase(*connection, key);
    if (encrypted)
        *encrypted = keyed;
    createDatabaseSchema(*connection);
    return connection;
}

} // namespace mofan
