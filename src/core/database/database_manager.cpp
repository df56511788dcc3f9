/*
 * Opens user databases and shares each one by file path. An open request reads and checks the user
 * id, looks among the open databases, then among the opens in progress, and only then starts work
 * on another thread. That work ends with the path moved from pending to open, or with the pending
 * entry removed and its waiters failed; a file that is not a database is also set aside. The two
 * maps have no lock, so requests and closeAll() belong on one thread.
 */
#include "core/database/database_manager.h"

#include "core/config/app_settings.h"
#include "core/config/private_files.h"
#include "core/database/app_database.h"
#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/logging/log.h"
#include "core/user/current_user.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace mofan {

namespace {

bool isValidKeySuffix(const QByteArray& suffix)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{40}")));
    return pattern.match(QString::fromLatin1(suffix)).hasMatch();
}

// The worker's result as plain data: a null database means failure, told by error and sqliteCode.
// The encrypted flag can be true even then, because it is set before the first read of the file.
struct OpenOutcome {
    std::shared_ptr<AppDatabase> database;
    bool encrypted = false;
    QString error;
    int sqliteCode = 0;
};

// Runs off the GUI thread: SQLCipher derives the page key from the passphrase
// on first access, which is deliberately slow.
OpenOutcome openOnWorker(const QString& path, const QString& userId, const QByteArray& suffix)
{
    OpenOutcome outcome;
    // The id's bytes followed by the suffix, so "u7" and 40 digits make a 42-byte passphrase. A
    // change to either part leaves existing files unreadable.
    QByteArray key = userId.toUtf8() + suffix;
    try {
        auto connection = openAppDatabaseConnection(path, key, &outcome.encrypted);
        outcome.database = std::make_shared<AppDatabase>(std::move(connection));
    } catch (const DatabaseError& e) {
        outcome.error = e.message();
        outcome.sqliteCode = e.sqliteCode();
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    }
    key.fill('\0');
    return outcome;
}

// Moves a file that is not a database out of the way (with its rollback
// journal) so that it can still be recovered; gives the new path or "".
QString moveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".corrupt-") + stamp;
    // The stamp is exact only to the second, so a name already taken gets "-1", then "-2", and no
    // earlier copy is replaced.
    for (int n = 1; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        return QString();
    makePrivateFile(aside);
    const QString journal = path + QStringLiteral("-journal");
    // SQLite looks for a journal under the database's own name plus "-journal". The renamed pair
    // stays together, and the old journal is not applied to a new file at the original path.
    if (QFile::exists(journal))
        QFile::rename(journal, aside + QStringLiteral("-journal"));
    return aside;
}

} // namespace

std::shared_ptr<DatabaseManager> DatabaseManager::create(Options options)
{
    // The constructor is private, which rules out make_shared; shared ownership is needed because
    // openForCurrentUser() calls shared_from_this().
    return std::shared_ptr<DatabaseManager>(new DatabaseManager(std::move(options)));
}

DatabaseManager::DatabaseManager(Options options) : options_(std::move(options))
{
    if (!options_.currentUserId)
        options_.currentUserId = readCurrentUserId;
}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::closeAll()
{
    // The map is emptied first, so an open asked for later cannot be handed a database that has
    // been closed.
    const auto open = std::exchange(openDatabases_, {});
    for (const auto& database : open)
        database->close();
}

QString DatabaseManager::databaseFolder() const
{
    const QString base = options_.appSupportDir.isEmpty() ? AppSettings::instance().supportFolder() : options_.appSupportDir;
    return QDir(base).filePath(QStringLiteral("db"));
}

bool DatabaseManager::isSafeUserId(const QString& userId)
{
    // The id becomes a file name; without dots or slashes, text such as "../x" cannot lead out of
    // the folder.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
    return pattern.match(userId).hasMatch();
}

QCoro::Task<bool> DatabaseManager::hasCurrentUser() const
{
    // The copy lives in the coroutine, so the reader outlasts the wait even if the manager is
    // destroyed meanwhile.
    const CurrentUserIdReader read = options_.currentUserId;
    const std::optional<QString> id = co_await read();
    co_return id && !id->isEmpty();
}

QCoro::Task<std::shared_ptr<AppDatabase>> DatabaseManager::openForCurrentUser()
{
    // Keeps the manager alive over the waits below, after which its members are used again.
    auto self = shared_from_this();
    const std::optional<QString> storedId = co_await options_.currentUserId();
    if (!storedId || storedId->isEmpty())
        throw DatabaseError(QString::fromLatin1(kNoUserMessage));
    const QString userId = *storedId;
    if (!isSafeUserId(userId))
        throw DatabaseError(QString::fromLatin1(kUnsafeUserIdMessage));

    const QString folder = databaseFolder();
    const QString path = QDir(folder).filePath(userId + QStringLiteral(".db"));
    // No co_await stands between these lookups and the insert into pendingOpens_. One added there
    // would let two callers both miss and open the same file twice.
    if (auto it = openDatabases_.constFind(path); it != openDatabases_.constEnd())
        co_return std::shared_ptr<AppDatabase>(*it);
    if (auto it = pendingOpens_.constFind(path); it != pendingOpens_.constEnd()) {
        // A copy: the entry goes when that open ends.
        OneShot<std::shared_ptr<AppDatabase>> pending = *it;
        co_return co_await pending;
    }

    OneShot<std::shared_ptr<AppDatabase>> pending;
    pendingOpens_.insert(path, pending);

    QString error;
    int sqliteCode = 0;
    // From here a failure must reach the end of the function, which settles the waiters. That is
    // why even the key suffix check, made before any file is touched, sits inside the try.
    try {
        if (!isValidKeySuffix(options_.keySuffix))
            throw DatabaseError(QString::fromLatin1(kBadKeySuffixMessage));
        // The folder above (the support folder) holds the user's data as well.
        makePrivateFolder(QFileInfo(folder).absolutePath());
        if (!makePrivateFolder(folder))
            throw DatabaseError(QStringLiteral("cannot create the database folder %1").arg(folder));

        OpenOutcome outcome = co_await QtConcurrent::run(openOnWorker, path, userId, options_.keySuffix);
        if (!outcome.database)
            throw DatabaseError(outcome.error, outcome.sqliteCode);
        if (!outcome.encrypted)
            logDebug(QStringLiteral("当前平台使用版本不支持加密，跳过加密"));
        // SQLite creates the file open to others to read; its journals take
        // the file's permissions from then on.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            makePrivateFile(path + QLatin1String(suffix));

        auto database = outcome.database;
        // Both maps are updated before the waiters are completed, so one that asks again finds the
        // open database and no leftover pending entry.
        openDatabases_.insert(path, database);
        pendingOpens_.remove(path);
        pending.complete(database);
        co_return database;
    } catch (const DatabaseError& e) {
        error = e.message();
        sqliteCode = e.sqliteCode();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }

    logDebug(error);
    // A wrong key gives the same SQLite answer as a damaged file, so both are set aside. Despite
    // the log text about deleting, the file is renamed. A bad key suffix has code 0 and other
    // wording, so it moves nothing.
    if (DatabaseError(error, sqliteCode).isNotADatabase()) {
        logDebug(QStringLiteral("【数据库文件损坏，删除旧数据:") + path + QStringLiteral("】"));
        const QString aside = moveAside(path);
        if (aside.isEmpty())
            logDebug(QStringLiteral("【无法移走损坏的数据库文件:") + path + QStringLiteral("】"));
        else
            logDebug(QStringLiteral("【损坏的数据库文件已移至:") + aside + QStringLiteral("】"));
    }
    pendingOpens_.remove(path);
    pending.fail(std::make_exception_ptr(DatabaseError(error, sqliteCode)));
    // The call fails even when the file was moved; a later call then finds the path free and
    // starts a new database.
    throw DatabaseError(error, sqliteCode);
}

} // namespace mofan
