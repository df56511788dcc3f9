#pragma once
// The one way to a user's local database. Opens "db/<user id>.db" in the
// application-support folder once per process and file, keyed with SQLCipher,
// and hands the same AppDatabase to every caller; opens asked for while one is
// in progress wait for it and share its outcome. A support folder changed
// since (each test has its own) opens the file there.
#include "records/one_shot.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AppDatabase;

class DatabaseManager : public std::enable_shared_from_this<DatabaseManager> {
public:
    // Gives the id of the signed-in user, nothing when no user (or no id) is stored.
    using CurrentUserIdReader = std::function<QCoro::Task<std::optional<QString>>()>;

    // Name of the setting that holds the key's fixed suffix (40 hexadecimal
    // digits, the same for every installation of a build).
    static constexpr const char* kKeySuffixSetting = "DATABASE_KEY_SUFFIX";
    static constexpr const char* kNoUserMessage = "Not Allowed to Access Database Without User";
    static constexpr const char* kUnsafeUserIdMessage =
        "The user id cannot be used as a database file name (allowed: letters, digits, '-' and '_', at most 64)";
    static constexpr const char* kBadKeySuffixMessage =
        "The database key setting DATABASE_KEY_SUFFIX is missing or is not 40 hexadecimal digits";

    struct Options {
        // The platform's application-support folder; empty: the one in AppSettings.
        QString appSupportDir;
        // The setting named by kKeySuffixSetting; never logged.
        QByteArray keySuffix;
        // Empty: the uuid of the stored user (readCurrentUserId).
        CurrentUserIdReader currentUserId;
    };

    static std::shared_ptr<DatabaseManager> create(Options options);

    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;
    ~DatabaseManager();

    // The signed-in user's database, opened on first use. Throws DatabaseError.
    QCoro::Task<std::shared_ptr<AppDatabase>> openForCurrentUser();
    // Whether a user id is stored, that is whether openForCurrentUser has a
    // database to open.
    QCoro::Task<bool> hasCurrentUser() const;

    // Closes every open database once the jobs already asked of it have run;
    // a later open opens its file again. The application calls it as it ends.
    void closeAll();

    QString databaseFolder() const;
    static bool isSafeUserId(const QString& userId);

private:
    explicit DatabaseManager(Options options);

    Options options_;
    // By the file's path.
    QHash<QString, std::shared_ptr<AppDatabase>> openDatabases_;
    QHash<QString, OneShot<std::shared_ptr<AppDatabase>>> pendingOpens_;
};

} // namespace mofan
