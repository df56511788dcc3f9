#pragma once
// One connection to an SQLCipher database file, closed with the object.
// Statements are prepared one at a time; values travel only as bound parameters.
#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

struct sqlite3;

namespace mofan {

class SqliteStatement;

class SqliteConnection {
public:
    // Opens (and creates when missing) the file. Throws DatabaseError.
    static std::unique_ptr<SqliteConnection> open(const QString& path);

    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Hands the passphrase to SQLCipher's key API; must come before any
    // statement that reads the file.
    void key(const QByteArray& passphrase);

    // Prepares exactly one statement; trailing SQL is refused.
    SqliteStatement prepare(std::string_view sql);
    // Prepares and runs one statement that takes no values.
    void execute(std::string_view sql);

    qint64 changes() const;
    qint64 lastInsertRowId() const;

    bool isOpen() const { return db_ != nullptr; }
    void close();

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    [[noreturn]] void fail(int rc) const;

    sqlite3* db_ = nullptr;
};

} // namespace mofan
