#pragma once
// One open per-user database file: its connection and the stream of table
// changes that watchers listen to. It knows no table of its own: each feature
// makes sure of its tables with ensureTable before it uses them.
//
// The connection belongs to a thread of the database's own: every statement
// runs there as a job, one at a time in the order asked for, so that writing
// a large document never holds the user interface and a read asked for after
// a write sees it. The caller resumes on its own thread.
#include "records/broadcast.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

namespace mofan {

class SqliteConnection;

enum class TableUpdateKind { insert, update, delete_ };

struct TableUpdate {
    QString table;
    TableUpdateKind kind = TableUpdateKind::update;
    friend bool operator==(const TableUpdate&, const TableUpdate&) = default;
};

class AppDatabase {
public:
    // Takes a connection that is keyed and readable (see openAppDatabaseConnection).
    explicit AppDatabase(std::unique_ptr<SqliteConnection> connection);
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;
    ~AppDatabase();

    // A job gets the connection on the database's thread; what it throws
    // (DatabaseError once the database is closed) is thrown to the caller.
    using Job = std::function<void(SqliteConnection&)>;

    // Runs `job` after every job asked for before it.
    QCoro::Task<> run(Job job);
    // The same, blocking the caller until the job is done.
    void runAndWait(Job job);

    // Inside a job only: makes sure a feature's table exists: the first call
    // for `table` runs `createSql`, a "CREATE TABLE IF NOT EXISTS" statement,
    // so a new file gets the table and an existing one keeps its rows; later
    // calls for the same table cost nothing. Throws DatabaseError.
    void ensureTable(const QString& table, const char* createSql);
    // Inside a job only: a set of keys under `name` that lasts as long as the
    // connection, where a job leaves word for the jobs after it (the ids of
    // removed documents). Nothing of it is stored in the file.
    QSet<QString>& jobKeys(const QString& name);

    [[nodiscard]] Subscription watchTableUpdates(std::function<void(const TableUpdate&)> listener);
    void notifyTableUpdate(const TableUpdate& update);

    bool isClosed() const { return closed_; }
    // Stops the change stream, lets the jobs asked for so far finish, then
    // closes the connection; later jobs throw.
    void close();

private:
    // On the database's thread: throws DatabaseError once closed.
    SqliteConnection& openConnection();

    std::unique_ptr<SqliteConnection> connection_;
    // Touched by jobs only.
    QSet<QString> ensuredTables_;
    QHash<QString, QSet<QString>> jobKeys_;
    Broadcast<TableUpdate> tableUpdates_;
    std::atomic<bool> closed_ = false;
    // One thread that never expires: the connection's only user.
    std::unique_ptr<QThreadPool> thread_;
};

// Keys a freshly opened connection before any other statement. Asks
// "pragma cipher_version" first; gives false when the library has no cipher
// support, in which case the file stays unencrypted.
bool keyDatabase(SqliteConnection& connection, const QByteArray& key);

// Opens the file, keys it and reads its schema once, so that a file that is
// not a database under this key fails here. Throws DatabaseError.
// `encrypted` is set to whether the key was applied.
std::unique_ptr<SqliteConnection> openAppDatabaseConnection(const QString& path, const QByteArray& key, bool* encrypted);

} // namespace mofan
