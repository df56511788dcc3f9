#pragma once
// The one error type of the local database: SQLite failures, refused user ids,
// rows that fail validation. Its text is what callers log and show.
#include <QString>

#include <stdexcept>

namespace mofan {

class DatabaseError : public std::runtime_error {
public:
    // `sqliteCode` is SQLite's primary result code, 0 when the error did not come from SQLite.
    explicit DatabaseError(const QString& message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), sqliteCode_(sqliteCode)
    {
    }

    QString message() const { return QString::fromStdString(what()); }
    int sqliteCode() const { return sqliteCode_; }

    // SQLite's answer for a file that is corrupt or encrypted with another key
    // (SQLITE_NOTADB; older libraries word it "file is encrypted or is not a database").
    static constexpr int kNotADatabaseCode = 26;
    bool isNotADatabase() const
    {
        return sqliteCode_ == kNotADatabaseCode || message().contains(QStringLiteral("file is not a database"));
    }

private:
    int sqliteCode_;
};

} // namespace mofan
