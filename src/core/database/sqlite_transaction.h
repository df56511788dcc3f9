#pragma once
// A transaction that rolls back unless committed.
namespace mofan {

class SqliteConnection;

class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    ~SqliteTransaction();

    void commit();

private:
    SqliteConnection& connection_;
    bool active_ = true;
};

} // namespace mofan
