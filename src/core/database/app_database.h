#pragma once
// One open per-user database file: its connection, the document table's access
// object and the stream of table changes that watchers listen to.
#include "records/broadcast.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace mofan {

class DocumentEntityDao;
class SqliteConnection;

enum class TableUpdateKind { insert, update, delete_ };

struct TableUpdate {
    QString table;
    TableUpdateKind kind = TableUpdateKind::update;
    friend bool operator==(const TableUpdate&, const TableUpdate&) = default;
};

class AppDatabase {
public:
    // Takes a connection that is keyed and has the schema (see openAppDatabaseConnection).
    explicit AppDatabase(std::unique_ptr<SqliteConnection> connection);
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;
    ~AppDatabase();

    DocumentEntityDao& documentEntityDao() { return *documentEntityDao_; }

    // Throws DatabaseError once the database is closed.
    SqliteConnection& connection();

    [[nodiscard]] Subscription watchTableUpdates(std::function<void(const TableUpdate&)> listener);
    void notifyTableUpdate(const TableUpdate& update);

    bool isClosed() const { return closed_; }
    // Stops the change stream, then closes the connection.
    void close();

private:
    std::unique_ptr<SqliteConnection> connection_;
    std::unique_ptr<DocumentEntityDao> documentEntityDao_;
    Broadcast<TableUpdate> tableUpdates_;
    bool closed_ = false;
};

// Keys a freshly opened connection before any other statement. Asks
// "pragma cipher_version" first; gives false when the library has no cipher
// support, in which case the file stays unencrypted.
bool keyDatabase(SqliteConnection& connection, const QByteArray& key);

// Creates the document table when the file is new.
void createDatabaseSchema(SqliteConnection& connection);

// Opens the file, keys it and makes sure the schema exists. Throws DatabaseError.
// `encrypted` is set to whether the key was applied.
std::unique_ptr<SqliteConnection> openAppDatabaseConnection(const QString& path, const QByteArray& key, bool* encrypted);

void closeDatabase(AppDatabase& database);

} // namespace mofan
