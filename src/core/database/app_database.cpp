#include "core/database/app_database.h"

#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QSemaphore>
#include <QThreadPool>

#include <exception>

namespace mofan {

AppDatabase::AppDatabase(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)), thread_(std::make_unique<QThreadPool>())
{
    // One thread, kept for the database's life: jobs run in the order they
    // were asked for, and the connection is only ever used there.
    thread_->setMaxThreadCount(1);
    thread_->setExpiryTimeout(-1);
    // Opened on a worker, the database is used from the application's thread.
    if (auto* app = QCoreApplication::instance())
        thread_->moveToThread(app->thread());
}

AppDatabase::~AppDatabase()
{
    close();
}

SqliteConnection& AppDatabase::openConnection()
{
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(QStringLiteral("database is closed"));
    return *connection_;
}

QCoro::Task<> AppDatabase::run(Job job)
{
    auto failure = std::make_shared<std::exception_ptr>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    thread_->start([this, job = std::move(job), failure, promise] {
        try {
            job(openConnection());
        } catch (...) {
            *failure = std::current_exception();
        }
        promise->finish();
    });
    co_await done;
    if (*failure)
        std::rethrow_exception(*failure);
}

void AppDatabase::runAndWait(Job job)
{
    // Not QFuture::waitForFinished: it may run a job that has not started
    // on the waiting thread, ahead of the jobs queued before it.
    std::exception_ptr failure;
    QSemaphore done;
    thread_->start([&] {
        try {
            job(openConnection());
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (failure)
        std::rethrow_exception(failure);
}

void AppDatabase::ensureTable(const QString& table, const char* createSql)
{
    if (ensuredTables_.contains(table))
        return;
    openConnection().execute(createSql);
    ensuredTables_.insert(table);
}

QSet<QString>& AppDatabase::jobKeys(const QString& name)
{
    return jobKeys_[name];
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
    if (closed_.exchange(true))
        return;
    // After the jobs already asked for, so that no write is lost.
    QSemaphore done;
    thread_->start([this, &done] {
        if (connection_)
            connection_->close();
        done.release();
    });
    done.acquire();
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
