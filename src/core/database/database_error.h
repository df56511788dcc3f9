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

private:
    int sqliteCode_;
};

} // namespace mofan
